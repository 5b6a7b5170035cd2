#pragma once
// A room level with the video panel open; helpers that place the player's view.
#include "Dunivo2/render/Dunivo2VideoRender.h"
#include "Dunivo2/render/Dunivo2VideoWidget.h"
#include "Dunivo2/shell/Dunivo2ShellWorldFixture.h"
#include "engine/core/time/PlatformTime.h"
#include "engine/os/FileDialogs.h"

class FDunivo2VideoWidgetTest : public FDunivo2ShellWorldTest {
 protected:
  void SetUp() override {
    Clock = std::make_unique<FEngineClock::FScopedDriven>(0.0);
    StartOn("/Game/LevelMap/LV_TestBox");
    ASSERT_NE(Controller(), nullptr);
    FFileDialogs::ClearScriptedAnswers();
    UDunivo2VideoWidget::RenderCalls = {};
    Dunivo2Render::VideoState() = {};  // no job of an earlier test
  }
  void TearDown() override {
    UDunivo2VideoWidget::RenderCalls = {};
    Dunivo2Render::VideoState() = {};
    FFileDialogs::ClearScriptedAnswers();
    FDunivo2ShellWorldTest::TearDown();
    Clock.reset();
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
  static FString Label(const UButton* Button) { return Cast<UTextBlock>(Button->GetContent())->GetText(); }
  static bool IsActive(const UButton* Button) {
    return Button->GetStyle().Normal.TintColor == FSlateColor(Dunivo2Ui::ActiveToggleTints.Normal);
  }
  static FString Status(const UDunivo2VideoWidget* Panel) { return Panel->StatusText->GetText(); }
  static bool StatusIsError(const UDunivo2VideoWidget* Panel) {
    return Panel->StatusText->ColorAndOpacity.GetSpecifiedColor() == UDunivo2VideoWidget::StatusErrorColor;
  }
  std::unique_ptr<FEngineClock::FScopedDriven> Clock;
};
