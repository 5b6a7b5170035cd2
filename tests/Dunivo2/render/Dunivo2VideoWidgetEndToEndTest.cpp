// The video panel as the user drives it: dragged by its title bar, and a waypoint video
// from the buttons to the encoded file through the render library and the encoder.
#include <filesystem>
#include <thread>

#include "Dunivo2/render/Dunivo2RenderBlueprintLibrary.h"
#include "Dunivo2/render/Dunivo2VideoWidgetTestSupport.h"
#include "engine/render/RenderContext.h"

namespace fs = std::filesystem;

namespace {
TEST_F(FDunivo2VideoWidgetTest, TheTitleBarDragsThePanel) {
  UDunivo2VideoWidget* Panel = Open();
  ASSERT_NE(Panel, nullptr);
  auto* Slot = Cast<UCanvasPanelSlot>(Panel->MenuBorder->Slot);
  ASSERT_NE(Slot, nullptr);
  const FVector2D Before = Slot->GetPosition();
  DragTitleText(Panel, FVector2D(40, 25));
  EXPECT_EQ(Slot->GetPosition(), Before + FVector2D(40, 25));
  EXPECT_FALSE(Panel->TitleBarDrag.bTitleBarDragging);
}
}  // namespace

namespace {
// From the waypoint buttons to the encoded file, through the render library and the encoder.
TEST_F(FDunivo2VideoWidgetTest, AWaypointVideoRendersAndEncodesEndToEnd) {
  FString Error;
  if (!GetSharedHeadlessContext(&Error)) GTEST_SKIP() << "No headless OpenGL context: " << Error;
  if (!UDunivo2RenderBlueprintLibrary::IsVideoEncodingAvailable()) GTEST_SKIP() << "No encoder";
  UDunivo2VideoWidget* Panel = Open();
  ASSERT_NE(Panel, nullptr);
  const fs::path Out = fs::temp_directory_path() / ("d2_video_e2e_" + std::to_string(::getpid()));
  fs::remove_all(Out);
  FFileDialogs::QueueAnswer(Out.string());
  Panel->HandlePickFolderClicked();
  Panel->HandleModeWaypointClicked();
  const FVector Home = Controller()->GetPawn()->GetActorLocation();
  Panel->HandleAddWaypointClicked();
  PlaceView(Home + FVector(60, 0, 0), FRotator(0, 30, 0));
  Panel->HandleAddWaypointClicked();
  Panel->DurationInput->SetText("0.5");
  Panel->FpsInput->SetText("4");
  Panel->FileNameInput->SetText("Duong camera");
  Panel->HandleCreateClicked();
  ASSERT_EQ(Status(Panel), "Dang render 2 frame @ 1920x1080...");
  const FString Expected = (Out / "Duong camera.mp4").string();
  EXPECT_EQ(Panel->LastOutputPath, Expected);
  Frame();
  EXPECT_FALSE(Panel->CreateButton->GetIsEnabled());
  EXPECT_FALSE(Panel->RecordButton->GetIsEnabled());

  const auto Busy = [] {
    bool bBusy = false;
    float Progress = 0.f;
    FString Status, Last;
    UDunivo2RenderBlueprintLibrary::GetVideoRenderStatus(nullptr, bBusy, Progress, Status, Last);
    return bBusy;
  };
  for (int32 I = 0; I < 20000 && Busy(); ++I) {
    Frame();  // takes the encoder's result off the game-thread queue, as the app's loop does
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  Frame();
  ASSERT_FALSE(Busy());
  EXPECT_EQ(Status(Panel), "Hoan tat.\nLuu tai: " + Expected);
  EXPECT_FALSE(StatusIsError(Panel));
  EXPECT_FLOAT_EQ(Panel->RenderProgressBar->GetPercent(), 1.f);
  EXPECT_TRUE(Panel->CreateButton->GetIsEnabled());
  EXPECT_GT(fs::file_size(Expected), 0u);
  fs::remove_all(Out);
}
}  // namespace
