// The lighting, camera and quality panels fit the viewport and move by their title bars.
#include "Dunivo2/finishes/Dunivo2AnhSangWidget.h"
#include "Dunivo2/finishes/Dunivo2CameraWidget.h"
#include "Dunivo2/finishes/Dunivo2ChatLuongWidget.h"
#include "Dunivo2ScenePanelsTestSupport.h"
#include "engine/ui/Widgets.h"

namespace {
using FScenePanelsFrameTest = FDunivo2ScenePanelsTest;

TEST_F(FScenePanelsFrameTest, EachPanelFitsTheViewportAndDragsByItsTitleBarInsideIt) {
  Start("LV_TestBox");
  // Each panel has its own opener and its own member on the controller, so a row holds a member
  // function pointer, a small getter and the expected start position. The same steps then run for
  // all three.
  struct FCase {
    const char* Name;
    void (ADunivo2PlayerController::*Open)();
    UUserWidget* (*Panel)(ADunivo2PlayerController*);
    FVector2D Start;
  } Cases[] = {
      {"lighting", &ADunivo2PlayerController::OpenAnhSangWidget,
       [](ADunivo2PlayerController* C) -> UUserWidget* { return C->AnhSangWidget.Get(); }, {60, 60}},
      {"camera", &ADunivo2PlayerController::OpenCameraWidget,
       [](ADunivo2PlayerController* C) -> UUserWidget* { return C->CameraWidget.Get(); }, {48, 96}},
      {"quality", &ADunivo2PlayerController::OpenChatLuongWidget,
       [](ADunivo2PlayerController* C) -> UUserWidget* { return C->ChatLuongWidget.Get(); }, {48, 96}},
  };
  const FVector2D Viewport = Slate().GetViewportSizeInSlateUnits();
  for (const FCase& C : Cases) {
    (PC()->*C.Open)();
    UUserWidget* Panel = C.Panel(PC());
    ASSERT_NE(Panel, nullptr) << C.Name;
    auto* Fit = Panel->WidgetTree->FindWidget<USizeBox>("Dunivo2FitBox");
    ASSERT_NE(Fit, nullptr) << C.Name;
    EXPECT_GT(Fit->MaxDesiredHeight, 0.f) << C.Name;
    // The cap leaves a margin: in a viewport 1000 units high a panel may want at most 920.
    EXPECT_LE(Fit->MaxDesiredHeight, Viewport.Y * 0.92f) << C.Name;
    // Opening again shows the same panel and does not nest a second fit box.
    (PC()->*C.Open)();
    EXPECT_EQ(C.Panel(PC()), Panel) << C.Name;
    int32 FitBoxes = 0;
    Panel->WidgetTree->ForEachWidget([&FitBoxes](UWidget* W) { FitBoxes += W->GetName() == "Dunivo2FitBox"; });
    EXPECT_EQ(FitBoxes, 1) << C.Name;

    UWidget* Title = Panel->WidgetTree->FindWidget("TitleDragBarBorder");
    auto* Slot = Cast<UCanvasPanelSlot>(Panel->WidgetTree->FindWidget("MenuBorder")->Slot);
    ASSERT_NE(Slot, nullptr) << C.Name;
    EXPECT_EQ(Slot->GetPosition(), C.Start) << C.Name;
    DragTitle(Title, {100, 50});
    EXPECT_EQ(Slot->GetPosition(), C.Start + FVector2D(100, 50)) << C.Name;
    // Overshoots to the right and upwards, so the panel must stop with its right edge at the
    // viewport's edge and its top at 0.
    DragTitle(Title, {5000, -5000});
    // The cached geometry is as old as the last layout, so lay out before measuring the width.
    Slate().LayoutIfNeeded();
    const double Width = Panel->WidgetTree->FindWidget("MenuBorder")->GetCachedGeometry().LocalSize.X;
    EXPECT_NEAR(Slot->GetPosition().X, Viewport.X - Width, 0.5) << C.Name;
    EXPECT_EQ(Slot->GetPosition().Y, 0) << C.Name;
    // A right-button press on the title bar does not drag.
    const FVector2D Before = Slot->GetPosition();
    // The title bar has moved, so its centre is read again. The path leads back down and to the
    // left, where there is room, so a drag would show and not be hidden by the clamping.
    const FVector2D From = CentreOf(Title);
    Slate().ProcessMouseButtonDown(EKeys::RightMouseButton.GetFName(), From);
    Slate().ProcessMouseMove(From + FVector2D(-200, 200));
    Slate().ProcessMouseButtonUp(EKeys::RightMouseButton.GetFName(), From + FVector2D(-200, 200));
    EXPECT_EQ(Slot->GetPosition(), Before) << C.Name;
  }
}
}  // namespace
