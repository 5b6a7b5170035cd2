#pragma once
// A room level with the video panel open; helpers that place the player's view.
#include "Dunivo2RenderPanelTestSupport.h"
#include "Dunivo2/render/Dunivo2VideoRender.h"
#include "Dunivo2/render/Dunivo2VideoWidget.h"

class FDunivo2VideoWidgetTest : public FDunivo2RenderPanelTest {
 protected:
  void SetUp() override {
    FDunivo2RenderPanelTest::SetUp();
    UDunivo2VideoWidget::RenderCalls = {};
  }
  void TearDown() override {
    UDunivo2VideoWidget::RenderCalls = {};
    FDunivo2RenderPanelTest::TearDown();  // the video job ends with the game instance
  }
  static UDunivo2VideoWidget* Open() {
    Controller()->OpenVideoWidget();
    Frame();
    return Controller()->VideoWidget.Get();
  }
  // Puts the pawn and the view rotation where a user would have flown them.
  static void PlaceView(const FVector& Location, const FRotator& Rotation) {
    Controller()->GetPawn()->SetActorLocation(Location, false, nullptr, ETeleportType::TeleportPhysics);
    Controller()->SetControlRotation(Rotation);
  }
  static FVector ViewLocation() {
    FVector L;
    FRotator R;
    Controller()->GetPlayerViewPoint(L, R);
    return L;
  }
  static bool StatusIsError(const UDunivo2VideoWidget* Panel) {
    return Panel->StatusText->ColorAndOpacity.GetSpecifiedColor() == UDunivo2VideoWidget::StatusErrorColor;
  }
};
