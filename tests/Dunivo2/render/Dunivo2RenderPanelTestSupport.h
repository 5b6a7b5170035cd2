#pragma once
// A room level on a driven clock without scripted dialog answers, for the render and video
// panels; helpers that read a panel's buttons and status line.
#include "Dunivo2/shell/Dunivo2PanelStyle.h"
#include "Dunivo2/shell/Dunivo2ShellWorldFixture.h"
#include "Dunivo2RenderJobsAccess.h"
#include "engine/core/time/PlatformTime.h"
#include "engine/os/FileDialogs.h"

class FDunivo2RenderPanelTest : public FDunivo2ShellWorldTest, public FDunivo2RenderJobsAccess {
 protected:
  void SetUp() override {
    Clock = std::make_unique<FEngineClock::FScopedDriven>(0.0);
    StartOn("/Game/LevelMap/LV_TestBox");
    ASSERT_NE(Controller(), nullptr);
    FFileDialogs::ClearScriptedAnswers();
  }
  void TearDown() override {
    FFileDialogs::ClearScriptedAnswers();
    FDunivo2ShellWorldTest::TearDown();
    Clock.reset();
  }
  static FString Label(const UButton* Button) { return Cast<UTextBlock>(Button->GetContent())->GetText(); }
  static bool IsActive(const UButton* Button) {
    return Button->GetStyle().Normal.TintColor == FSlateColor(Dunivo2Ui::ActiveToggleTints.Normal);
  }
  template <class TPanel>
  static FString Status(const TPanel* Panel) {
    return Panel->StatusText->GetText();
  }
  // Presses the left button on the panel's title text, moves by Delta and lets go.
  static void DragTitleText(UUserWidget* Panel, const FVector2D& Delta) {
    FSlateApplication& Slate = FSlateApplication::Get();
    const FVector2D From = CentreOf(Panel->GetWidgetFromName("TitleText"));
    Slate.ProcessMouseMove(From);
    Slate.ProcessMouseButtonDown(EKeys::LeftMouseButton.GetFName(), From);
    Slate.ProcessMouseMove(From + Delta);
    Slate.ProcessMouseButtonUp(EKeys::LeftMouseButton.GetFName(), From + Delta);
  }
  // A cancelled folder dialog: the panel says so and keeps its folder; the one dialog shown
  // asked for a folder with Title.
  template <class TPanel>
  static void ExpectCancelledFolderDialogKeepsTheFolder(TPanel* Panel, const FString& Title) {
    const FString Default = Panel->SaveDirectory;
    FFileDialogs::QueueCancel();
    Click(Panel->PickFolderButton.Get());
    EXPECT_EQ(Status(Panel), "Khong chon duoc thu muc (giu mac dinh).");
    EXPECT_EQ(Panel->SaveDirectory, Default);
    ASSERT_EQ(FFileDialogs::GetShownRequests().size(), 1u);
    EXPECT_EQ(FFileDialogs::GetShownRequests()[0].Kind, EFileDialogKind::PickFolder);
    EXPECT_EQ(FFileDialogs::GetShownRequests()[0].Title, Title);
  }
  std::unique_ptr<FEngineClock::FScopedDriven> Clock;
};
