#pragma once
// The start menu: the catalogue's room levels grouped by category as cards,
// the recently saved projects as cards, opening a project file, quitting and
// the update button.
#include <vector>

#include "Dunivo2/shell/Dunivo2RecentProjects.h"
#include "engine/io/content/SoftObjectPath.h"
#include "engine/ui/UserWidget.h"
#include "engine/ui/Widgets.h"

class ADunivo2PlayerController;
class APlayerController;
class UButton;
class UPanelWidget;
class UScrollBox;
class UTextBlock;
class UVerticalBox;
class UWrapBox;
struct FDunivo2LevelCatalogEntry;
class UDunivo2MenuLevelWidget;
class UDunivo2UpdateSubsystem;

// A level card's button carries no argument: each card binds its own forwarder.
class UDunivo2LevelCardClickForwarder : public UObject {
  D2_CLASS(UDunivo2LevelCardClickForwarder, UObject)
 public:
  TWeakObjectPtr<UDunivo2MenuLevelWidget> Owner;
  FSoftObjectPath LevelPath;
  void HandleClicked();
};

class UDunivo2RecentProjectClickForwarder : public UObject {
  D2_CLASS(UDunivo2RecentProjectClickForwarder, UObject)
 public:
  TWeakObjectPtr<UDunivo2MenuLevelWidget> Owner;
  FString FilePath;
  void HandleClicked();
};

class UDunivo2MenuLevelWidget : public UUserWidget {
  D2_CLASS(UDunivo2MenuLevelWidget, UUserWidget)
 public:
  UDunivo2MenuLevelWidget();

  TWeakObjectPtr<ADunivo2PlayerController> OwnerController;
  TObjectPtr<UTextBlock> TitleText;
  TObjectPtr<UButton> QuitButton;
  TObjectPtr<UButton> UpdateButton;
  TObjectPtr<UTextBlock> UpdateButtonText;
  TObjectPtr<UButton> LevelsTabButton;
  TObjectPtr<UButton> RecentTabButton;
  TObjectPtr<UButton> OpenFileButton;
  TObjectPtr<UScrollBox> LevelScrollBox;
  TObjectPtr<UPanelWidget> GroupsContainer;
  TObjectPtr<UPanelWidget> RecentContainer;
  std::vector<TObjectPtr<UDunivo2LevelCardClickForwarder>> LevelCardForwarders;
  std::vector<TObjectPtr<UDunivo2RecentProjectClickForwarder>> RecentProjectForwarders;

  bool bMenuUiReady = false;
  uint8 ActiveMenuTab = 0;  // 0 levels, 1 recent projects

  void EnsureMenuUi();
  void SwitchTab(uint8 Tab);
  void RebuildLevelList();
  void RebuildRecentList();
  // The recent cards under their header, or the empty-list text.
  void ShowRecentCards(const std::vector<FDunivo2RecentProjectEntry>& Entries);
  void RefreshUpdateButton();
  void HandleLevelCardClicked(const FSoftObjectPath& LevelPath);
  void OpenRecentProject(const FString& FilePath);
  // Cursor on, UI-only input with the mouse free: how the menu is used.
  static void ApplyMenuInputMode(APlayerController& Controller);

  void HandleLevelsTabClicked();
  void HandleRecentTabClicked();
  void HandleOpenFileClicked();
  void HandleQuitClicked();
  void HandleUpdateClicked();
  void HandleUpdateStateChanged();
  // Starts the download of a known release, or restarts into a downloaded one.
  static void AdvanceUpdate(UDunivo2UpdateSubsystem* Update);

 protected:
  void NativeOnInitialized() override;
  void NativeConstruct() override;

 private:
  void LookUpMenuWidgets();
  void BuildDefaultTree();
  void BindMenuHandlers();
  // OwnerController, else the owning player when it is ours.
  ADunivo2PlayerController* FindController() const;
  UDunivo2UpdateSubsystem* FindUpdateService() const;
  UWrapBox* AddCardGroup(UPanelWidget* Container, const FString& Header, const FMargin& HeaderPadding);
  // A card: a button in a fixed-width box, added to Cards; returns the column inside the button.
  UVerticalBox* AddCardShell(UWrapBox* Cards, UButton*& OutButton);
  void AddLevelCard(UWrapBox* Cards, const FDunivo2LevelCatalogEntry& Entry);
  void AddRecentCard(UWrapBox* Cards, const FDunivo2RecentProjectEntry& Entry);
  void AddEmptyListText(UPanelWidget* Container, const FString& Text);
};
