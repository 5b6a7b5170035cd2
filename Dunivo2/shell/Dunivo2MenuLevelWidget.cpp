#include "Dunivo2/shell/Dunivo2MenuLevelWidget.h"

#include "Dunivo2/shell/Dunivo2ClickBinding.h"
#include "Dunivo2/shell/Dunivo2MenuLevelWidgetNames.h"
#include "Dunivo2/shell/Dunivo2PanelBuilders.h"
#include "Dunivo2/shell/Dunivo2PanelLookup.h"
#include "Dunivo2/shell/Dunivo2PanelStyle.h"
#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "Dunivo2/shell/Dunivo2ProjectSaveSubsystem.h"
#include "Dunivo2/shell/Dunivo2UpdateSubsystem.h"
#include "engine/ui/Border.h"
#include "engine/ui/BoxPanels.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasPanel.h"
#include "engine/ui/ScrollBox.h"
#include "engine/ui/TextBlock.h"

// BindMenuHandlers refers to these methods by string, so the names have to match.
D2_REGISTER_FUNCTION(UDunivo2MenuLevelWidget, HandleLevelsTabClicked);
D2_REGISTER_FUNCTION(UDunivo2MenuLevelWidget, HandleRecentTabClicked);
D2_REGISTER_FUNCTION(UDunivo2MenuLevelWidget, HandleOpenFileClicked);
D2_REGISTER_FUNCTION(UDunivo2MenuLevelWidget, HandleQuitClicked);
D2_REGISTER_FUNCTION(UDunivo2MenuLevelWidget, HandleUpdateClicked);
// Bound to the update service's event, not to a button.
D2_REGISTER_FUNCTION(UDunivo2MenuLevelWidget, HandleUpdateStateChanged);

namespace {
namespace N = Dunivo2MenuLevelNames;

// A toggle-styled button with a label in a size box of minimum Width x Height.
USizeBox* MakeMenuButton(UWidgetTree* Tree, const char* ButtonName, const char* LabelName, const FString& Label,
                         float Width, float Height, bool bActive) {
  // The name goes to the button and not to the box around it, so lookups return the button and
  // reach the box as its parent.
  auto* Button = Tree->ConstructWidget<UButton>(UButton::StaticClass(), ButtonName);
  // Only a label whose text changes later needs a name; the others pass null.
  Button->SetContent(Dunivo2Ui::MakeButtonLabel(Tree, Label, LabelName ? FName(LabelName) : NAME_None));
  Dunivo2Ui::ApplyToggleButtonStyle(Button, bActive);
  auto* Box = Tree->ConstructWidget<USizeBox>();
  // A minimum, not a fixed size: a longer text, such as the update label with a version in it,
  // widens the button.
  Box->SetMinDesiredWidth(Width);
  Box->SetMinDesiredHeight(Height);
  Box->SetContent(Button);
  return Box;
}
}  // namespace

// Lets the menu itself take keyboard focus, which a user widget does not do by default.
UDunivo2MenuLevelWidget::UDunivo2MenuLevelWidget() { bIsFocusable = true; }

// An owner set explicitly goes before the owning player. The result can be null, so callers test
// it.
ADunivo2PlayerController* UDunivo2MenuLevelWidget::FindController() const {
  if (ADunivo2PlayerController* Owner = OwnerController.Get()) return Owner;
  return GetOwningPlayer<ADunivo2PlayerController>();
}

// The default tree is made before the menu is first shown.
void UDunivo2MenuLevelWidget::NativeOnInitialized() {
  Super::NativeOnInitialized();
  EnsureMenuUi();
}

void UDunivo2MenuLevelWidget::NativeConstruct() {
  Super::NativeConstruct();
  // After the first run this only repeats the lookup and the binding.
  EnsureMenuUi();
  // Stays on the tab used last and rebuilds its list, so a menu shown again has current cards.
  SwitchTab(ActiveMenuTab);
  RefreshUpdateButton();
  // A project named on the command line is handed out once.
  auto* Controller = FindController();
  // Comes last because opening the project may take this menu off the screen.
  if (UDunivo2ProjectSaveSubsystem* Service = FindProjectSaveSubsystem(Controller)) {
    const FString StartupPath = Service->TakeStartupProjectPath();
    if (!StartupPath.empty()) OpenRecentProject(StartupPath);
  }
}

void UDunivo2MenuLevelWidget::LookUpMenuWidgets() {
  UWidgetTree* Tree = WidgetTree.Get();
  Dunivo2Ui::FindChildInto(Tree, TitleText, N::TitleText);
  Dunivo2Ui::FindChildInto(Tree, UpdateButtonText, N::UpdateButtonText);
  Dunivo2Ui::FindChildInto(Tree, QuitButton, N::QuitButton);
  Dunivo2Ui::FindChildInto(Tree, UpdateButton, N::UpdateButton);
  Dunivo2Ui::FindChildInto(Tree, LevelsTabButton, N::LevelsTabButton);
  Dunivo2Ui::FindChildInto(Tree, RecentTabButton, N::RecentTabButton);
  Dunivo2Ui::FindChildInto(Tree, OpenFileButton, N::OpenFileButton);
  Dunivo2Ui::FindChildInto(Tree, LevelScrollBox, N::LevelScrollBox);
  Dunivo2Ui::FindChildInto(Tree, GroupsContainer, N::GroupsContainer);
  Dunivo2Ui::FindChildInto(Tree, RecentContainer, N::RecentContainer);
}

void UDunivo2MenuLevelWidget::BindMenuHandlers() {
  Dunivo2Ui::BindClicks(this, {
      {LevelsTabButton, "HandleLevelsTabClicked"},
      {RecentTabButton, "HandleRecentTabClicked"},
      {OpenFileButton, "HandleOpenFileClicked"},
      {QuitButton, "HandleQuitClicked"},
      {UpdateButton, "HandleUpdateClicked"},
  });
  if (UDunivo2UpdateSubsystem* Update = FindUpdateService()) {
    Update->OnUpdateStateChanged.AddUnique(this, "HandleUpdateStateChanged");
  }
}

// Searches from the controller when there is one, else from this widget. The cast gives both
// branches of the conditional a common type.
UDunivo2UpdateSubsystem* UDunivo2MenuLevelWidget::FindUpdateService() const {
  const ADunivo2PlayerController* Controller = FindController();
  return FindUpdateSubsystem(Controller ? static_cast<const UObject*>(Controller) : this);
}

void UDunivo2MenuLevelWidget::EnsureMenuUi() {
  if (bMenuUiReady) {
    LookUpMenuWidgets();
    BindMenuHandlers();
    return;
  }
  LookUpMenuWidgets();
  UWidgetTree* Tree = WidgetTree.Get();
  if ((!LevelScrollBox || !GroupsContainer || !RecentContainer) && Tree) {
    BuildDefaultTree();
    LookUpMenuWidgets();
  }
  if (!UpdateButton && Tree) {
    if (auto* Header = Tree->FindWidget<UHorizontalBox>(N::HeaderRow)) {
      USizeBox* Box = MakeMenuButton(Tree, N::UpdateButton, N::UpdateButtonText, "Cap nhat", 190, 48, true);
      UHorizontalBoxSlot* Slot =
          Cast<UHorizontalBoxSlot>(Header->InsertChildAt(std::max(Header->GetChildrenCount() - 2, 0), Box));
      if (Slot) {
        Slot->SetVerticalAlignment(VAlign_Center);
        Slot->SetPadding(FMargin(0, 0, 10, 0));
      }
      Box->SetVisibility(ESlateVisibility::Collapsed);
      LookUpMenuWidgets();
    }
  }
  if (!OpenFileButton && Tree) {
    if (auto* Tabs = Tree->FindWidget<UHorizontalBox>(N::TabRow)) {
      Tabs->AddChildToHorizontalBox(MakeMenuButton(Tree, N::OpenFileButton, nullptr, "Mo file...", 140, 44, false))
          ->SetPadding(FMargin(10, 0, 0, 0));
      LookUpMenuWidgets();
    }
  }
  Dunivo2Ui::ApplyDefaultFontsToWidgetTree(Tree);
  BindMenuHandlers();
  bMenuUiReady = true;
}

void UDunivo2MenuLevelWidget::BuildDefaultTree() {
  using namespace Dunivo2Ui;
  UWidgetTree* Tree = WidgetTree.Get();
  auto* Root = Tree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), "MenuRootCanvas");
  Tree->RootWidget = Root;
  auto* Shell = Tree->ConstructWidget<UBorder>(UBorder::StaticClass(), "MenuShellBorder");
  Shell->SetBrushColor(FLinearColor(0.04f, 0.05f, 0.07f, 1));
  Shell->SetPadding(FMargin(24));
  UCanvasPanelSlot* ShellSlot = Root->AddChildToCanvas(Shell);
  ShellSlot->SetAnchors(FAnchors(0, 0, 1, 1));
  ShellSlot->SetOffsets(FMargin(0));

  auto* Column = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), "MenuRootVBox");
  Shell->SetContent(Column);

  auto* Header = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), N::HeaderRow);
  Column->AddChildToVerticalBox(Header)->SetPadding(FMargin(0, 0, 0, 16));
  UHorizontalBoxSlot* TitleSlot = Header->AddChildToHorizontalBox(
      MakeText(Tree, "CHON KHONG GIAN", TitleFontSize, "Bold", TitleGoldColor, N::TitleText));
  TitleSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
  TitleSlot->SetVerticalAlignment(VAlign_Center);
  USizeBox* UpdateBox = MakeMenuButton(Tree, N::UpdateButton, N::UpdateButtonText, "Cap nhat", 190, 48, true);
  UHorizontalBoxSlot* UpdateSlot = Header->AddChildToHorizontalBox(UpdateBox);
  UpdateSlot->SetVerticalAlignment(VAlign_Center);
  UpdateSlot->SetPadding(FMargin(0, 0, 10, 0));
  UpdateBox->SetVisibility(ESlateVisibility::Collapsed);
  Header->AddChildToHorizontalBox(MakeMenuButton(Tree, N::QuitButton, nullptr, "Thoat ung dung", 150, 48, false))
      ->SetVerticalAlignment(VAlign_Center);

  auto* Tabs = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), N::TabRow);
  Column->AddChildToVerticalBox(Tabs)->SetPadding(FMargin(0, 0, 0, 12));
  Tabs->AddChildToHorizontalBox(MakeMenuButton(Tree, N::LevelsTabButton, nullptr, "Chon khong gian", 180, 44, true))
      ->SetPadding(FMargin(0, 0, 10, 0));
  Tabs->AddChildToHorizontalBox(MakeMenuButton(Tree, N::RecentTabButton, nullptr, "Phong da luu", 180, 44, false));
  Tabs->AddChildToHorizontalBox(MakeMenuButton(Tree, N::OpenFileButton, nullptr, "Mo file...", 140, 44, false))
      ->SetPadding(FMargin(10, 0, 0, 0));

  auto* Scroll = Tree->ConstructWidget<UScrollBox>(UScrollBox::StaticClass(), N::LevelScrollBox);
  Scroll->SetOrientation(Orient_Vertical);
  Scroll->SetScrollBarVisibility(ESlateVisibility::Visible);
  Column->AddChildToVerticalBox(Scroll)->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
  Scroll->AddChild(Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), N::GroupsContainer));
  auto* Recent = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), N::RecentContainer);
  Recent->SetVisibility(ESlateVisibility::Collapsed);
  Scroll->AddChild(Recent);
  CheckCodeBuiltChildren(Tree, N::CodeBuilt);
}

// Tab 0 is the level list and tab 1 the recent list; another value would hide both. Only the list
// being shown is rebuilt, so a click on the active tab also refreshes it.
void UDunivo2MenuLevelWidget::SwitchTab(uint8 Tab) {
  ActiveMenuTab = Tab;
  Dunivo2Ui::ApplyToggleButtonStyle(LevelsTabButton.Get(), Tab == 0);
  Dunivo2Ui::ApplyToggleButtonStyle(RecentTabButton.Get(), Tab == 1);
  if (GroupsContainer) GroupsContainer->SetVisibility(Tab == 0 ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
  if (RecentContainer) RecentContainer->SetVisibility(Tab == 1 ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
  if (Tab == 0) RebuildLevelList();
  if (Tab == 1) RebuildRecentList();
}

void UDunivo2MenuLevelWidget::RefreshUpdateButton() {
  if (!UpdateButton || !UpdateButtonText) return;
  // Hides the surrounding box and not just the button; otherwise its minimum width of 190 would
  // leave a gap in the header.
  UWidget* Shown = UpdateButton->GetParent() ? static_cast<UWidget*>(UpdateButton->GetParent()) : UpdateButton.Get();
  const UDunivo2UpdateSubsystem* Update = FindUpdateService();
  // Without a service the phase is KhongCo, which ends in the default branch, so the cases that
  // use Update never see null.
  const EDunivo2UpdatePhase Phase = Update ? Update->GetPhase() : EDunivo2UpdatePhase::KhongCo;
  FString Label;
  bool bEnabled = true;
  switch (Phase) {
    case EDunivo2UpdatePhase::CoBanMoi: Label = Printf("Cap nhat len %s", Update->GetLatestVersion().c_str()); break;
    case EDunivo2UpdatePhase::DangTai:
      // The doubled %% prints one percent sign: 42 gives "Dang tai... 42%". The button is disabled
      // because a click has nothing to do during the download.
      Label = Printf("Dang tai... %d%%", UDunivo2UpdateSubsystem::GetDownloadPercent());
      bEnabled = false;
      break;
    case EDunivo2UpdatePhase::SanSangKhoiDongLai: Label = "Khoi dong lai de cap nhat"; break;
    // Returns before the label is set; the old text stays but is hidden with the box.
    default: Shown->SetVisibility(ESlateVisibility::Collapsed); return;
  }
  Shown->SetVisibility(ESlateVisibility::Visible);
  UpdateButton->SetIsEnabled(bEnabled);
  UpdateButtonText->SetText(Label);
}

void UDunivo2MenuLevelWidget::HandleLevelsTabClicked() { SwitchTab(0); }
void UDunivo2MenuLevelWidget::HandleRecentTabClicked() { SwitchTab(1); }

void UDunivo2MenuLevelWidget::HandleOpenFileClicked() {
  if (ADunivo2PlayerController* Controller = FindController()) Controller->RequestOpenProjectFile();
}

void UDunivo2MenuLevelWidget::HandleQuitClicked() {
  // Sent through the owning player, so an explicitly set OwnerController plays no part here.
  if (APlayerController* Player = GetOwningPlayer()) Player->ConsoleCommand("quit");
}

void UDunivo2MenuLevelWidget::HandleUpdateClicked() { AdvanceUpdate(FindUpdateService()); }

// Takes the service as an argument so that the update question can call it after the menu is gone.
// One call makes one step: the first click starts the download, a later one restarts into the
// update, and in other phases nothing happens.
void UDunivo2MenuLevelWidget::AdvanceUpdate(UDunivo2UpdateSubsystem* Update) {
  if (!Update) return;
  if (Update->GetPhase() == EDunivo2UpdatePhase::CoBanMoi) {
    Update->StartUpdateDownload();
  } else if (Update->GetPhase() == EDunivo2UpdatePhase::SanSangKhoiDongLai) {
    Update->ApplyUpdateAndRestart();
  }
}
void UDunivo2MenuLevelWidget::HandleUpdateStateChanged() { RefreshUpdateButton(); }
