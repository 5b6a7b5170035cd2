#include "Dunivo2/shell/Dunivo2HistoryWidget.h"
#include "Dunivo2/shell/Dunivo2HistoryWidgetNames.h"
#include "Dunivo2/shell/Dunivo2PanelLookup.h"
#include "Dunivo2/shell/Dunivo2ProjectSaveSubsystem.h"
#include "Dunivo2/shell/Dunivo2UndoSubsystem.h"
#include "Dunivo2ShellTestSupport.h"
#include "engine/io/paths/Paths.h"
#include "engine/ui/SlateApplication.h"

namespace {
struct FHistoryPanelTest : FDunivo2ShellTest {
  UDunivo2UndoSubsystem* Undo() const {
    return UGameInstance::GetSubsystem<UDunivo2UndoSubsystem>(GEngine->GetGameInstance());
  }
  // Null while no panel is open, since closing clears the controller's pointer.
  UDunivo2HistoryWidget* Panel() const { return PC()->HistoryWidget.Get(); }
  // Five entries: "Ban dau" and four sun changes, each committed at once.
  void MakeFiveEntries() {
    Start("LV_TestBox");
    Frames(2);
    ASSERT_EQ(Undo()->GetEntries().size(), 1u);
    for (int32 I = 1; I <= 4; ++I) {
      PC()->ActiveSunSky.SolarTime = 8.f + I;
      PC()->bHasActiveSunSky = true;
      PC()->MarkDesignDirty("Đổi nắng");
      // Commits the change now, so that each pass of the loop yields an entry of its own.
      Undo()->FlushPendingChange();
    }
    ASSERT_EQ(Undo()->GetEntries().size(), 5u);
  }
  static UButton* Row(UDunivo2HistoryWidget* P, int32 I) { return Cast<UButton>(P->RowsScrollBox->GetChildAt(I)); }
  static UTextBlock* RowLabel(UDunivo2HistoryWidget* P, int32 I) {
    return Cast<UTextBlock>(Cast<UHorizontalBox>(Row(P, I)->GetContent())->GetChildAt(0));
  }
};

TEST_F(FHistoryPanelTest, ListsNewestFirstWithCurrentRedoAndSavedRows) {
  MakeFiveEntries();
  ASSERT_TRUE(Undo()->JumpTo(PC(), 2));
  PC()->ToggleHistoryWidget();
  UDunivo2HistoryWidget* P = Panel();
  ASSERT_NE(P, nullptr);
  EXPECT_TRUE(P->IsInViewport());
  EXPECT_EQ(P->GetViewportZOrder(), 1000);
  ASSERT_NE(P->GetWidgetFromName(Dunivo2HistoryNames::HistoryRoot), nullptr);
  EXPECT_EQ(Dunivo2Ui::MissingChildren(P->WidgetTree.Get(), Dunivo2HistoryNames::CodeBuilt),
            std::vector<std::string>{});
  EXPECT_EQ(P->TitleText->GetText(), "Lịch sử  (3/5)");
  ASSERT_EQ(P->RowsScrollBox->GetChildrenCount(), 5);
  const FLinearColor Grey(0.55f, 0.55f, 0.55f, 1.f);
  for (int32 I : {0, 1}) {
    EXPECT_EQ(Row(P, I)->GetStyle().Normal.TintColor, FSlateColor(UDunivo2HistoryWidget::RedoRowColor));
    EXPECT_EQ(RowLabel(P, I)->ColorAndOpacity, FSlateColor(Grey));
  }
  const FLinearColor Blue = UDunivo2HistoryWidget::CurrentRowColor;
  EXPECT_EQ(Row(P, 2)->GetStyle().Normal.TintColor, FSlateColor(Blue));
  EXPECT_EQ(Row(P, 2)->GetStyle().Hovered.TintColor,
            FSlateColor(FLinearColor(Blue.R * 1.35f, Blue.G * 1.35f, Blue.B * 1.35f, 1.35f)));
  EXPECT_EQ(Row(P, 3)->GetStyle().Normal.TintColor, FSlateColor(UDunivo2HistoryWidget::UndoRowColor));
  EXPECT_EQ(RowLabel(P, 4)->GetText(), "● Ban dau");  // the start counts as saved
  EXPECT_EQ(RowLabel(P, 2)->GetText(), "Đổi nắng");
  ASSERT_EQ(P->RowForwarders.size(), 5u);
  EXPECT_EQ(P->RowForwarders[0]->EntryIndex, 4);

  // Saving marks the current row.
  ASSERT_TRUE(FindProjectSaveSubsystem(PC())->SaveProjectToFile(PC(), FPaths::Combine(SavedDir, "h.dunivo2")));
  EXPECT_EQ(RowLabel(P, 2)->GetText(), "● Đổi nắng");
  EXPECT_EQ(RowLabel(P, 4)->GetText(), "Ban dau");
}

TEST_F(FHistoryPanelTest, RowClickJumpsThereAndTheCurrentRowOnlyRebuilds) {
  MakeFiveEntries();
  PC()->ToggleHistoryWidget();
  UDunivo2HistoryWidget* P = Panel();
  ASSERT_NE(P, nullptr);
  UButton* Before = Row(P, 0);
  P->RowForwarders[0]->HandleClicked();  // the current entry: nothing applied
  // A different button shows that the rows were rebuilt, although the index and the solar time
  // stay as they were.
  EXPECT_NE(Row(P, 0), Before);
  EXPECT_EQ(Undo()->GetCurrentIndex(), 4);
  EXPECT_EQ(PC()->ActiveSunSky.SolarTime, 12.f);

  // Row 3 is entry 4 - 3 = 1, so the solar time becomes 8 + 1 = 9.
  P->RowForwarders[3]->HandleClicked();  // entry 1: the first sun change
  EXPECT_EQ(Undo()->GetCurrentIndex(), 1);
  EXPECT_EQ(PC()->ActiveSunSky.SolarTime, 9.f);
  EXPECT_EQ(P->TitleText->GetText(), "Lịch sử  (2/5)");
}

TEST_F(FHistoryPanelTest, CloseButtonDropsThePanelAndTheToggleOpensANewOne) {
  Start("LV_TestBox");
  Frames(2);
  PC()->ToggleHistoryWidget();
  UDunivo2HistoryWidget* First = Panel();
  ASSERT_NE(First, nullptr);
  EXPECT_EQ(First->TitleText->GetText(), "Lịch sử  (1/1)");
  FSlateApplication::Get().LayoutIfNeeded();
  const FGeometry& Placed = First->GetWidgetFromName(Dunivo2HistoryNames::HistoryRoot)->GetCachedGeometry();
  EXPECT_EQ(Placed.GetAbsolutePosition(), FVector2D(60, 120));
  EXPECT_EQ(Placed.GetAbsoluteSize(), FVector2D(320, 420));
  First->HandleCloseClicked();
  EXPECT_FALSE(First->IsInViewport());
  EXPECT_EQ(Panel(), nullptr);
  PC()->ToggleHistoryWidget();
  ASSERT_NE(Panel(), nullptr);
  EXPECT_NE(Panel(), First);
  EXPECT_TRUE(Panel()->IsInViewport());
  PC()->ToggleHistoryWidget();
  EXPECT_EQ(Panel(), nullptr);
}
TEST_F(FHistoryPanelTest, TitleRowDragsThePanel) {
  Start("LV_TestBox");
  Frames(2);
  PC()->ToggleHistoryWidget();
  ASSERT_NE(Panel(), nullptr);
  FSlateApplication& Slate = FSlateApplication::Get();
  Slate.LayoutIfNeeded();
  const FVector2D Grab = Panel()->TitleRow->GetCachedGeometry().GetAbsolutePosition() + FVector2D(20, 5);
  Slate.ProcessMouseMove(Grab);
  Slate.ProcessMouseButtonDown(EKeys::LeftMouseButton, Grab);
  Slate.ProcessMouseMove(Grab + FVector2D(100, 50));
  Slate.ProcessMouseButtonUp(EKeys::LeftMouseButton, Grab + FVector2D(100, 50));
  Slate.LayoutIfNeeded();
  EXPECT_EQ(Panel()->GetWidgetFromName(Dunivo2HistoryNames::HistoryRoot)->GetCachedGeometry().GetAbsolutePosition(),
            FVector2D(160, 170));
  // Beside the panel, clicks still reach the room.
  EXPECT_FALSE(Slate.ProcessMouseButtonDown(EKeys::LeftMouseButton, FVector2D(1000, 600)));
  Slate.ProcessMouseButtonUp(EKeys::LeftMouseButton, FVector2D(1000, 600));
}
}  // namespace
