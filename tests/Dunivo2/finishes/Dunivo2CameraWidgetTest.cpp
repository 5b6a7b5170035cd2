// The camera settings panel: value texts, preview while dragging, commit on release and buttons.
#include "Dunivo2/finishes/Dunivo2CameraWidget.h"
#include "Dunivo2/finishes/Dunivo2CameraWidgetNames.h"
#include "Dunivo2/shell/Dunivo2PanelLookup.h"
#include "Dunivo2ScenePanelsTestSupport.h"

namespace {
struct FCameraPanelTest : FDunivo2ScenePanelsTest {
  // The panel is opened through the controller, so the tests get the one that the controller keeps
  // and refreshes.
  UDunivo2CameraWidget* Open() {
    Start("LV_TestBox");
    PC()->OpenCameraWidget();
    return PC()->CameraWidget.Get();
  }
  // Reads the saved slot, not the controller. False means that nothing could be loaded, which is
  // how the tests show that a change was only previewed.
  static bool SlotHolds(FDunivo2CameraSettings& Out) { return Dunivo2CameraSettings::LoadFromSlot(Out); }
};

TEST_F(FCameraPanelTest, ShowsTheControllerSettingsInItsTree) {
  UDunivo2CameraWidget* Panel = Open();
  ASSERT_NE(Panel, nullptr);
  EXPECT_EQ(Dunivo2Ui::MissingChildren(Panel->WidgetTree.Get(), Dunivo2CameraNames::CodeBuilt),
            std::vector<std::string>{});
  EXPECT_EQ(Panel->GetViewportZOrder(), 60);
  const std::vector<FString> Texts = TextsOf(Panel);
  for (const char* Expected : {"CÀI ĐẶT CAMERA", "Góc nhìn (FOV)", "Tốc độ di chuyển", "Tốc độ zoom", "Cận cảnh (near)",
                               "Viễn cảnh (far)", "Bề rộng Ortho", "Góc cúi tối đa", "Góc ngẩng tối đa", "Phép chiếu",
                               "Phối cảnh", "Trực giao", "Mặc định", "Đóng"}) {
    EXPECT_NE(std::find(Texts.begin(), Texts.end(), Expected), Texts.end()) << Expected;
  }
  const std::pair<UTextBlock*, const char*> Values[] = {
      {Panel->FovValue.Get(), "90°"},        {Panel->MoveSpeedValue.Get(), "450"},  {Panel->ZoomValue.Get(), "120"},
      {Panel->NearClipValue.Get(), "10 cm"}, {Panel->FarClipValue.Get(), "1000 m"}, {Panel->OrthoWidthValue.Get(), "2048"},
      {Panel->PitchMinValue.Get(), "-85°"},  {Panel->PitchMaxValue.Get(), "85°"},
  };
  for (const auto& [Text, Expected] : Values) EXPECT_EQ(TextOf(Text), Expected);
  EXPECT_TRUE(IsActive(Panel->PerspectiveButton.Get()));
  EXPECT_FALSE(IsActive(Panel->OrthoButton.Get()));
  EXPECT_FLOAT_EQ(Panel->FarClipSlider->GetStepSize(), 1000.f);

  PC()->CameraSettings.FarClip = 250000.f;
  Panel->RefreshFromController();
  EXPECT_EQ(Panel->FarClipValue->GetText(), "2500 m");
}

// Moves must reach the controller at once but leave the slot empty. Only the release writes it.
TEST_F(FCameraPanelTest, DraggingPreviewsContinuouslyAndSavesOnceOnRelease) {
  UDunivo2CameraWidget* Panel = Open();
  ASSERT_NE(Panel, nullptr);
  FDunivo2CameraSettings Saved;
  PressSlider(Panel->FovSlider.Get(), 60.f);
  MoveSlider(Panel->FovSlider.Get(), 100.f);
  // A drag sets the value from a position on the track, so it may land slightly off 100. The text
  // check below therefore uses the slider's own value.
  EXPECT_NEAR(PC()->CameraSettings.FieldOfView, 100.f, 1.f);
  EXPECT_EQ(Panel->FovValue->GetText(), Printf("%.0f°", double(Panel->FovSlider->GetValue())));
  EXPECT_FALSE(SlotHolds(Saved));  // previews are not saved
  MoveSlider(Panel->FovSlider.Get(), 40.f);
  EXPECT_NEAR(PC()->CameraSettings.FieldOfView, 40.f, 1.f);
  ReleaseSlider(Panel->FovSlider.Get(), 40.f);
  ASSERT_TRUE(SlotHolds(Saved));
  EXPECT_FLOAT_EQ(Saved.FieldOfView, PC()->CameraSettings.FieldOfView);
}

TEST_F(FCameraPanelTest, ValuesSetFromCodeFireNothingAndPitchMinStaysBelowPitchMax) {
  UDunivo2CameraWidget* Panel = Open();
  ASSERT_NE(Panel, nullptr);
  // Both pitch sliders are set to the same angle, which no valid setting may have. Until the
  // commit, the controller and the texts keep the old values.
  Panel->PitchMinSlider->SetValue(0.f);
  Panel->PitchMaxSlider->SetValue(0.f);
  EXPECT_FLOAT_EQ(PC()->CameraSettings.PitchMin, -85.f);  // the guard: no change event from code
  EXPECT_EQ(Panel->PitchMinValue->GetText(), "-85°");
  Panel->HandleSliderCommit();
  // The commit reads both sliders as 0 and moves the minimum to one degree below the maximum, so
  // the pair becomes -1 and 0.
  EXPECT_FLOAT_EQ(PC()->CameraSettings.PitchMin, -1.f);
  EXPECT_FLOAT_EQ(PC()->CameraSettings.PitchMax, 0.f);
  // The commit refreshed the open panel from the controller.
  EXPECT_FLOAT_EQ(Panel->PitchMinSlider->GetValue(), -1.f);
  EXPECT_EQ(Panel->PitchMinValue->GetText(), "-1°");
  // A commit while the panel writes its own sliders does nothing.
  Panel->bSyncingControls = true;
  Panel->FovSlider->SetValue(30.f);
  Panel->HandleSliderCommit();
  Panel->HandleSliderChanged(30.f);
  Panel->bSyncingControls = false;
  EXPECT_FLOAT_EQ(PC()->CameraSettings.FieldOfView, 90.f);
}

TEST_F(FCameraPanelTest, ProjectionButtonsCommitAndResetReturnsToThePerspectiveDefaults) {
  UDunivo2CameraWidget* Panel = Open();
  ASSERT_NE(Panel, nullptr);
  // A projection button has no drag or release, so one click both changes the controller and
  // saves.
  Click(Panel->OrthoButton.Get());
  EXPECT_TRUE(PC()->CameraSettings.bOrthographic);
  EXPECT_TRUE(IsActive(Panel->OrthoButton.Get()));
  EXPECT_FALSE(IsActive(Panel->PerspectiveButton.Get()));
  FDunivo2CameraSettings Saved;
  ASSERT_TRUE(SlotHolds(Saved));
  EXPECT_TRUE(Saved.bOrthographic);

  PressSlider(Panel->MoveSpeedSlider.Get(), 2000.f);
  ReleaseSlider(Panel->MoveSpeedSlider.Get(), 2000.f);
  // The exact speed does not matter. It only has to be far from the default of 450, so that the
  // reset has something to undo.
  EXPECT_GT(PC()->CameraSettings.MoveSpeed, 1000.f);
  Click(Panel->ResetButton.Get());
  EXPECT_EQ(PC()->CameraSettings, FDunivo2CameraSettings());
  EXPECT_FALSE(Panel->bOrthographic);
  EXPECT_TRUE(IsActive(Panel->PerspectiveButton.Get()));
  EXPECT_FLOAT_EQ(Panel->MoveSpeedSlider->GetValue(), 450.f);
  EXPECT_EQ(Panel->MoveSpeedValue->GetText(), "450");
  // Reset saves as well, so the slot must hold the defaults and not the orthographic settings
  // stored earlier in this test.
  ASSERT_TRUE(SlotHolds(Saved));
  EXPECT_EQ(Saved, FDunivo2CameraSettings());

  // Close commits what the sliders show (a keyboard change was only previewed), then closes.
  Panel->ZoomSlider->SetValue(500.f);
  Click(Panel->CloseButton.Get());
  EXPECT_FALSE(PC()->CameraWidget.IsValid());
  ASSERT_TRUE(SlotHolds(Saved));
  EXPECT_FLOAT_EQ(Saved.ZoomStep, 500.f);
}

// The player controller is only passed as the owner when the widget is created. The panel is not
// connected to its camera settings, so the values read "-".
TEST_F(FCameraPanelTest, WithoutAControllerItChangesOnlyItselfAndCloseRemovesIt) {
  Start("LV_TestBox");
  auto* Panel = CreateWidget<UDunivo2CameraWidget>(PC());
  Panel->AddToViewport(60);
  EXPECT_EQ(Panel->FovValue->GetText(), "-");
  Click(Panel->OrthoButton.Get());
  // The button still switches the panel's own flag, while the controller's settings and the saved
  // slot stay untouched.
  EXPECT_TRUE(Panel->bOrthographic);
  EXPECT_FALSE(PC()->CameraSettings.bOrthographic);
  FDunivo2CameraSettings Saved;
  EXPECT_FALSE(SlotHolds(Saved));
  // With no controller to do the closing, the panel has to take itself off the viewport.
  Click(Panel->CloseButton.Get());
  EXPECT_FALSE(Panel->IsInViewport());
}
}  // namespace
