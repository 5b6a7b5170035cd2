#include "Dunivo2/finishes/Dunivo2ChatLuongWidget.h"

#include "Dunivo2/finishes/Dunivo2ChatLuongWidgetNames.h"
#include "Dunivo2/shell/Dunivo2PanelBuilders.h"
#include "Dunivo2/shell/Dunivo2PanelFrame.h"
#include "Dunivo2/shell/Dunivo2PanelLookup.h"
#include "Dunivo2/shell/Dunivo2PanelStyle.h"
#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "engine/ui/Widgets.h"

// BindHandlers passes its handlers as strings, so renaming one means changing it here, in the
// class and in the string that names it.
D2_REGISTER_FUNCTION(UDunivo2ChatLuongWidget, BuildDefaultUi);
D2_REGISTER_FUNCTION(UDunivo2ChatLuongWidget, HandleThapClicked);
D2_REGISTER_FUNCTION(UDunivo2ChatLuongWidget, HandleCaoClicked);
D2_REGISTER_FUNCTION(UDunivo2ChatLuongWidget, HandleEpicClicked);
D2_REGISTER_FUNCTION(UDunivo2ChatLuongWidget, HandleCinematicClicked);
D2_REGISTER_FUNCTION(UDunivo2ChatLuongWidget, HandleCloseClicked);

namespace {
using namespace Dunivo2Ui;
namespace N = Dunivo2ChatLuongNames;

struct FTierButton {
  TObjectPtr<UButton> UDunivo2ChatLuongWidget::*Member;
  EDunivo2QualityTier Tier;
  const char* Name;
  const char* Title;
  const char* Description;
  const char* Handler;
};
const FTierButton TierButtons[] = {
    {&UDunivo2ChatLuongWidget::ThapButton, EDunivo2QualityTier::Thap, N::ThapButton, "Thấp",
     "Nhẹ nhất - cho máy yếu / mobile", "HandleThapClicked"},
    {&UDunivo2ChatLuongWidget::CaoButton, EDunivo2QualityTier::Cao, N::CaoButton, "Cao", "Cân bằng - mặc định",
     "HandleCaoClicked"},
    {&UDunivo2ChatLuongWidget::EpicButton, EDunivo2QualityTier::Epic, N::EpicButton, "Epic", "Chi tiết cao - PC khá",
     "HandleEpicClicked"},
    {&UDunivo2ChatLuongWidget::CinematicButton, EDunivo2QualityTier::Cinematic, N::CinematicButton, "Cinematic",
     "Vật liệu gốc của phòng - PC mạnh", "HandleCinematicClicked"},
};
}  // namespace

// A tier with no row in the table falls back to the name of the middle default, Cao.
FString UDunivo2ChatLuongWidget::TierDisplayName(EDunivo2QualityTier Tier) {
  for (const FTierButton& B : TierButtons) {
    if (B.Tier == Tier) return B.Title;
  }
  return "Cao";
}

// Epic with bLowVideoMemory true gives two lines; Thap with the same flag gives one, since there
// is no lower tier to move to.
FString UDunivo2ChatLuongWidget::MakeStatusText(EDunivo2QualityTier Tier, bool bLowVideoMemory) {
  FString Text = "Mức hiện tại: " + TierDisplayName(Tier);
  if (Tier != EDunivo2QualityTier::Thap && bLowVideoMemory) {
    Text += "\n(Máy của bạn cấu hình thấp — mức này có thể chậm hoặc treo)";
  }
  return Text;
}

void UDunivo2ChatLuongWidget::BuildDefaultTree(UWidgetTree* Tree) {
  UVerticalBox* Content =
      BuildFloatingPanelFrame(Tree, "CHẤT LƯỢNG HIỂN THỊ", FlushPanelStyle("ChatLuongRootCanvas", 420, 54)).Content;

  UTextBlock* Status = MakeText(Tree, "Mức hiện tại: Cao", BodyFontSize, "Regular", ButtonLabelColor, N::StatusText);
  Status->SetAutoWrapText(true);
  Content->AddChildToVerticalBox(Status)->SetPadding(FMargin(0, 0, 0, 8));

  for (const FTierButton& B : TierButtons) {
    auto* Button = Tree->ConstructWidget<UButton>(UButton::StaticClass(), B.Name);
    ApplyToggleButtonStyle(Button, false);
    auto* Texts = Tree->ConstructWidget<UVerticalBox>();
    Texts->AddChildToVerticalBox(MakeText(Tree, B.Title, BodyFontSize, "Regular", ButtonLabelColor));
    auto* Description = Tree->ConstructWidget<UTextBlock>();
    Description->SetText(B.Description);
    Description->SetAutoWrapText(true);
    ApplyMutedTextStyle(Description);
    Texts->AddChildToVerticalBox(Description);
    Button->SetContent(Texts);
    auto* Box = Tree->ConstructWidget<USizeBox>();
    Box->SetMinDesiredHeight(56);
    Box->SetContent(Button);
    Content->AddChildToVerticalBox(Box)->SetPadding(FMargin(0, 4, 0, 4));
  }

  auto* Close = Tree->ConstructWidget<UButton>(UButton::StaticClass(), N::CloseButton);
  Close->SetContent(MakeButtonLabel(Tree, "Đóng"));
  ApplyToggleButtonStyle(Close, false);
  auto* CloseBox = Tree->ConstructWidget<USizeBox>();
  CloseBox->SetMinDesiredHeight(50);
  CloseBox->SetContent(Close);
  Content->AddChildToVerticalBox(CloseBox)->SetPadding(FMargin(0, 10, 0, 0));
  CheckCodeBuiltChildren(Tree, N::CodeBuilt);
}

void UDunivo2ChatLuongWidget::LookUpMembers() {
  Find(StatusText, N::StatusText);
  for (const FTierButton& B : TierButtons) Find(this->*B.Member, B.Name);
  Find(CloseButton, N::CloseButton);
}

// NativeConstruct can run more than once for one widget; AddUnique keeps a repeated bind from
// making one click call its handler twice.
void UDunivo2ChatLuongWidget::BindHandlers() {
  for (const FTierButton& B : TierButtons) {
    if (UButton* Button = (this->*B.Member).Get()) Button->OnClicked.AddUnique(this, B.Handler);
  }
  if (CloseButton) CloseButton->OnClicked.AddUnique(this, "HandleCloseClicked");
}

void UDunivo2ChatLuongWidget::RefreshFromController() {
  const ADunivo2PlayerController* Controller = OwnerController.Get();
  const EDunivo2QualityTier Tier = Controller ? Controller->CurrentQualityTier : EDunivo2QualityTier::Cao;
  for (const FTierButton& B : TierButtons) ApplyToggleButtonStyle((this->*B.Member).Get(), B.Tier == Tier);
  if (!StatusText) return;
  // The video-memory test runs only when the warning could show.
  StatusText->SetText(MakeStatusText(Tier, Tier != EDunivo2QualityTier::Thap && IsLowVideoMemoryMachine()));
}

void UDunivo2ChatLuongWidget::OnPanelConstructed() {
  RefreshFromController();
  FitToViewport({.ReserveAtLeast = 96.f});
}

// The refresh reads the tier back from the controller instead of using the argument, so the
// highlight shows what the controller holds after the call. With no controller the click changes
// nothing and Cao stays highlighted.
void UDunivo2ChatLuongWidget::ChooseTier(EDunivo2QualityTier Tier) {
  if (ADunivo2PlayerController* Controller = OwnerController.Get()) Controller->ApplyQualityTier(Tier);
  RefreshFromController();
}

void UDunivo2ChatLuongWidget::HandleThapClicked() { ChooseTier(EDunivo2QualityTier::Thap); }
void UDunivo2ChatLuongWidget::HandleCaoClicked() { ChooseTier(EDunivo2QualityTier::Cao); }
void UDunivo2ChatLuongWidget::HandleEpicClicked() { ChooseTier(EDunivo2QualityTier::Epic); }
void UDunivo2ChatLuongWidget::HandleCinematicClicked() { ChooseTier(EDunivo2QualityTier::Cinematic); }

// Closing is left to the controller while there is one; the panel takes itself off the screen just
// when the controller is gone.
void UDunivo2ChatLuongWidget::HandleCloseClicked() {
  if (ADunivo2PlayerController* Controller = OwnerController.Get()) {
    Controller->CloseChatLuongWidget();
    return;
  }
  RemoveFromParent();
}
