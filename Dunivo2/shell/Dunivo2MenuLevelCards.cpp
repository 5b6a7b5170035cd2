// The start menu's card lists and what a card click does.
#include "Dunivo2/shell/Dunivo2LevelCatalog.h"
#include "Dunivo2/shell/Dunivo2MenuLevelWidget.h"
#include "Dunivo2/shell/Dunivo2PanelBuilders.h"
#include "Dunivo2/shell/Dunivo2PanelStyle.h"
#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "Dunivo2/shell/Dunivo2UpdateSubsystem.h"
#include "engine/core/StringUtil.h"
#include "engine/io/paths/Paths.h"
#include "engine/ui/Border.h"
#include "engine/ui/BoxPanels.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContainerPanels.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextBlock.h"
#include "engine/world/Engine.h"
#include "engine/world/GameplayStatics.h"
#include "engine/world/World.h"

// A click event carries no argument, so each card gets its own forwarder object that remembers its
// level or file. Both classes are bound under the name "HandleClicked".
D2_REGISTER_FUNCTION(UDunivo2LevelCardClickForwarder, HandleClicked);
D2_REGISTER_FUNCTION(UDunivo2RecentProjectClickForwarder, HandleClicked);

namespace {
// Card width, also the width at which card texts wrap. With the image height below it gives a 16:9
// picture: 240 / 16 * 9 = 135.
constexpr float CardWidth = 240.f;
constexpr float CardImageHeight = 135.f;

// The menu leaves the screen for a level that is about to load.
void LeaveMenuForTravel(UDunivo2MenuLevelWidget& Menu, ADunivo2PlayerController& Controller) {
  // The opposite of ApplyMenuInputMode. A caller whose level change does not come about has to
  // show the menu and set its input mode again.
  Menu.RemoveFromParent();
  Controller.SetInputMode(FInputModeGameOnly());
  Controller.bShowMouseCursor = false;
}
}  // namespace

// The menu is held weakly, so a click that arrives after the menu is gone is dropped.
void UDunivo2LevelCardClickForwarder::HandleClicked() {
  if (UDunivo2MenuLevelWidget* Menu = Owner.Get()) Menu->HandleLevelCardClicked(LevelPath);
}

// Takes the same route as a project path handed over at start-up.
void UDunivo2RecentProjectClickForwarder::HandleClicked() {
  if (UDunivo2MenuLevelWidget* Menu = Owner.Get()) Menu->OpenRecentProject(FilePath);
}

// Adds a heading and an empty wrap box to the container and returns the box, which the caller
// fills with cards.
UWrapBox* UDunivo2MenuLevelWidget::AddCardGroup(UPanelWidget* Container, const FString& Header,
                                                const FMargin& HeaderPadding) {
  using namespace Dunivo2Ui;
  UWidgetTree* Tree = WidgetTree.Get();
  UPanelSlot* HeaderSlot = Container->AddChild(MakeText(Tree, Header, TitleFontSize, "Bold", TitleGoldColor));
  // Padding belongs to the slot type. In a container that is not a vertical box the cast gives
  // null and the heading simply gets no padding.
  if (auto* Slot = Cast<UVerticalBoxSlot>(HeaderSlot)) Slot->SetPadding(HeaderPadding);
  auto* Cards = Tree->ConstructWidget<UWrapBox>();
  // Gap between cards: four in a row take 4 * 240 + 3 * 12 = 996.
  Cards->SetInnerSlotPadding(FVector2D(12, 12));
  if (auto* Slot = Cast<UVerticalBoxSlot>(Container->AddChild(Cards))) Slot->SetPadding(FMargin(0, 0, 0, 6));
  return Cards;
}

// Uses WidgetTree without a test; both list builders have checked it before they call.
void UDunivo2MenuLevelWidget::AddEmptyListText(UPanelWidget* Container, const FString& Text) {
  auto* Block = WidgetTree->ConstructWidget<UTextBlock>();
  Block->SetText(Text);
  Dunivo2Ui::ApplyMutedTextStyle(Block);
  Container->AddChild(Block);
}

// Builds the list anew on every call, so opening the tab again picks up a changed catalogue.
// Without a container or a tree it does nothing.
void UDunivo2MenuLevelWidget::RebuildLevelList() {
  if (!GroupsContainer || !WidgetTree) return;
  GroupsContainer->ClearChildren();
  // Goes together with the cards just removed; otherwise each rebuild would leave another set of
  // unused forwarders in the list.
  LevelCardForwarders.clear();
  const std::vector<FDunivo2LevelCatalogGroup> Groups =
      UDunivo2LevelCatalogLibrary::GroupCatalogEntries(UDunivo2LevelCatalogLibrary::LoadDefaultLevelCatalog());
  for (const FDunivo2LevelCatalogGroup& Group : Groups) {
    // Three entries under "Khac" give "Khac  (3)". The cast matches the %d, since size() is wider
    // than an int on 64-bit platforms.
    const FString Header = Printf("%s  (%d)", Group.CategoryLabel.c_str(), int32(Group.Entries.size()));
    UWrapBox* Cards = AddCardGroup(GroupsContainer.Get(), Header, FMargin(2, 14, 0, 8));
    for (const FDunivo2LevelCatalogEntry& Entry : Group.Entries) AddLevelCard(Cards, Entry);
  }
  if (Groups.empty()) {
    AddEmptyListText(GroupsContainer.Get(), "Chua co level nao. Chay console: Dunivo2.BuildLevelCatalog");
  }
}

// Makes the part both card kinds share: a size box holding a button holding a column. The column
// is returned for the content, the button is handed out for binding, and since the content sits
// inside the button the whole card is clickable.
UVerticalBox* UDunivo2MenuLevelWidget::AddCardShell(UWrapBox* Cards, UButton*& OutButton) {
  UWidgetTree* Tree = WidgetTree.Get();
  auto* CardBox = Tree->ConstructWidget<USizeBox>();
  CardBox->SetWidthOverride(CardWidth);
  OutButton = Tree->ConstructWidget<UButton>();
  Dunivo2Ui::ApplyToggleButtonStyle(OutButton, false);
  CardBox->SetContent(OutButton);
  auto* Column = Tree->ConstructWidget<UVerticalBox>();
  OutButton->SetContent(Column);
  UWrapBoxSlot* Slot = Cards->AddChildToWrapBox(CardBox);
  // Left and top alignment keeps a short card at its own height beside a taller one in the same
  // row.
  Slot->SetHorizontalAlignment(HAlign_Left);
  Slot->SetVerticalAlignment(VAlign_Top);
  return Column;
}

void UDunivo2MenuLevelWidget::AddLevelCard(UWrapBox* Cards, const FDunivo2LevelCatalogEntry& Entry) {
  using namespace Dunivo2Ui;
  UWidgetTree* Tree = WidgetTree.Get();
  UButton* Button = nullptr;
  UVerticalBox* Column = AddCardShell(Cards, Button);

  auto* ImageBox = Tree->ConstructWidget<USizeBox>();
  ImageBox->SetWidthOverride(CardWidth);
  ImageBox->SetHeightOverride(CardImageHeight);
  auto* Frame = Tree->ConstructWidget<UBorder>();
  Frame->SetBrushColor(FLinearColor(0.08f, 0.10f, 0.12f, 1));
  // No padding and filled alignment let the picture cover the frame, so the dark colour is only a
  // backdrop.
  Frame->SetPadding(FMargin(0));
  Frame->SetHorizontalAlignment(HAlign_Fill);
  Frame->SetVerticalAlignment(VAlign_Fill);
  ImageBox->SetContent(Frame);
  auto* Preview = Tree->ConstructWidget<UImage>();
  FSlateBrush Brush;
  // May be null when no picture loads. The card is still made, and the fixed image box keeps it in
  // line with the others.
  Brush.SetResourceObject(UDunivo2LevelCatalogLibrary::ResolvePreviewTexture(Entry));
  Brush.SetImageSize(FVector2D(CardWidth, CardImageHeight));
  Preview->SetBrush(Brush);
  Frame->SetContent(Preview);
  UVerticalBoxSlot* ImageSlot = Column->AddChildToVerticalBox(ImageBox);
  ImageSlot->SetPadding(FMargin(0, 0, 0, 8));
  ImageSlot->SetHorizontalAlignment(HAlign_Center);

  UTextBlock* Name = MakeText(Tree, Entry.DisplayName, BodyFontSize, "Regular", ButtonLabelColor);
  Name->SetJustification(ETextJustify::Center);
  Name->SetWrapTextAt(CardWidth);
  Column->AddChildToVerticalBox(Name)->SetHorizontalAlignment(HAlign_Center);

  // Made anew for each card, since one shared forwarder could remember only one level.
  auto* Forwarder = NewObject<UDunivo2LevelCardClickForwarder>(this);
  Forwarder->Owner = this;
  Forwarder->LevelPath = Entry.LevelPath;
  Button->OnClicked.AddUnique(Forwarder, "HandleClicked");
  // The list holds the forwarder until the next rebuild, so it lives on after this method for as
  // long as its card.
  LevelCardForwarders.emplace_back(Forwarder);
}

void UDunivo2MenuLevelWidget::RebuildRecentList() {
  if (!RecentContainer || !WidgetTree) return;
  ShowRecentCards(Dunivo2RecentProjects::GetRecentProjects());
}

// Repeats the guard of RebuildRecentList because it can also be called directly with a list of
// entries. Old cards are cleared before the empty test, so a list that has become empty shows only
// the hint.
void UDunivo2MenuLevelWidget::ShowRecentCards(const std::vector<FDunivo2RecentProjectEntry>& Entries) {
  if (!RecentContainer || !WidgetTree) return;
  RecentContainer->ClearChildren();
  RecentProjectForwarders.clear();
  if (Entries.empty()) {
    AddEmptyListText(RecentContainer.Get(), "Chua co phong da luu. Hay luu thiet ke tu man hinh chinh.");
    return;
  }
  UWrapBox* Cards =
      AddCardGroup(RecentContainer.Get(), Printf("Phong da luu  (%d)", int32(Entries.size())), FMargin(2, 4, 0, 8));
  for (const FDunivo2RecentProjectEntry& Entry : Entries) AddRecentCard(Cards, Entry);
}

void UDunivo2MenuLevelWidget::AddRecentCard(UWrapBox* Cards, const FDunivo2RecentProjectEntry& Entry) {
  using namespace Dunivo2Ui;
  UWidgetTree* Tree = WidgetTree.Get();
  UButton* Button = nullptr;
  UVerticalBox* Column = AddCardShell(Cards, Button);

  // A project without a title shows its file name without extension: "a/b/room.dat" gives "room",
  // while the last line of the card shows "room.dat".
  const FString Title = Entry.DisplayName.empty() ? FPaths::GetBaseFilename(Entry.FilePath) : Entry.DisplayName;
  UTextBlock* TitleBlock = MakeText(Tree, Title, TitleFontSize, "Bold", TitleGoldColor);
  TitleBlock->SetJustification(ETextJustify::Center);
  TitleBlock->SetWrapTextAt(CardWidth);
  Column->AddChildToVerticalBox(TitleBlock)->SetPadding(FMargin(0, 0, 0, 6));
  // Returns the slot so that the caller can add padding. Wrapping is on only for the file name,
  // which can be longer than the card.
  auto AddMuted = [&](const FString& Text, bool bWrap) {
    auto* Block = Tree->ConstructWidget<UTextBlock>();
    Block->SetText(Text);
    ApplyMutedTextStyle(Block);
    Block->SetJustification(ETextJustify::Center);
    if (bWrap) Block->SetWrapTextAt(CardWidth);
    return Column->AddChildToVerticalBox(Block);
  };
  AddMuted(Entry.SavedAt, false)->SetPadding(FMargin(0, 0, 0, 4));
  AddMuted(FPaths::GetCleanFilename(Entry.FilePath), true);

  // Only the path is stored. Whether the file can still be opened is found out on the click.
  auto* Forwarder = NewObject<UDunivo2RecentProjectClickForwarder>(this);
  Forwarder->Owner = this;
  Forwarder->FilePath = Entry.FilePath;
  Button->OnClicked.AddUnique(Forwarder, "HandleClicked");
  RecentProjectForwarders.emplace_back(Forwarder);
}

// Checks everything that can refuse the click while the menu is still up, then removes the menu
// and leaves the level change to the next tick.
void UDunivo2MenuLevelWidget::HandleLevelCardClicked(const FSoftObjectPath& LevelPath) {
  if (LevelPath.IsNull()) return;
  ADunivo2PlayerController* Controller = FindController();
  // A version below the minimum opens no level; the question leads to the update instead.
  if (UDunivo2UpdateSubsystem* Update = FindUpdateService(); Update && Update->IsUpdateRequired()) {
    if (!Controller) return;
    // The answer comes later, when the controller may be gone, so the callback holds it weakly and
    // does not use the menu at all.
    TWeakObjectPtr<ADunivo2PlayerController> WeakController(Controller);
    Controller->ShowConfirmDialog(
        "CẬP NHẬT BẮT BUỘC",
        "Phiên bản này đã quá cũ và không thể tiếp tục sử dụng. Bấm Xác nhận để tải bản cập nhật.",
        [WeakController]() {
          // The update service is looked up again at confirmation, so the step taken fits the
          // phase at that moment, not the one at the click.
          if (ADunivo2PlayerController* C = WeakController.Get()) AdvanceUpdate(FindUpdateSubsystem(C));
        });
    return;
  }
  if (!Controller) return;
  // "/Game/LevelMap/LV_A.LV_A" becomes "/Game/LevelMap/LV_A", the form that is passed to
  // OpenLevel.
  const FString PackageName = LevelPath.GetLongPackageName();
  // A name the engine cannot travel to keeps the menu up instead of leaving an empty screen.
  if (PackageName.empty() || UEngine::ResolveLevelPackage(PackageName).empty()) return;
  LeaveMenuForTravel(*this, *Controller);
  UWorld* World = Controller->GetWorld();
  if (!World) return;
  TWeakObjectPtr<ADunivo2PlayerController> WeakController(Controller);
  // Waiting one tick lets the click handler of the removed menu return before the level changes.
  // The name is captured by value because it is used after this method has ended.
  World->GetTimerManager().SetTimerForNextTick([WeakController, PackageName]() {
    ADunivo2PlayerController* C = WeakController.Get();
    if (!C) return;
    UGameplayStatics::OpenLevel(C, PackageName, true);
    // No pending travel after OpenLevel means the level was refused, so the menu and its input
    // mode are brought back.
    if (GEngine && GEngine->HasPendingTravel()) return;
    C->ShowMenuLevelWidget();
    UDunivo2MenuLevelWidget::ApplyMenuInputMode(*C);
  });
}

// Used by the recent cards and by the start-up project. The open call's outcome is read from the
// engine's pending travel, not from a return value.
void UDunivo2MenuLevelWidget::OpenRecentProject(const FString& FilePath) {
  if (FilePath.empty()) return;
  ADunivo2PlayerController* Controller = FindController();
  if (!Controller) return;
  Controller->RequestOpenProjectPath(FilePath);
  // Only a level change takes the menu away; a failed open, or one applied here, keeps it usable.
  if (GEngine && GEngine->HasPendingTravel()) {
    LeaveMenuForTravel(*this, *Controller);
  } else {
    ApplyMenuInputMode(*Controller);
  }
}

// Gives all input to the interface and shows the cursor; DoNotLock lets the mouse leave the
// window.
void UDunivo2MenuLevelWidget::ApplyMenuInputMode(APlayerController& Controller) {
  Controller.bShowMouseCursor = true;
  Controller.SetInputMode(FInputModeUIOnly().SetLockMouseToViewportBehavior(EMouseLockMode::DoNotLock));
}
