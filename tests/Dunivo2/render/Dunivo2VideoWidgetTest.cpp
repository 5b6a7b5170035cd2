// The video panel: its code-built tree and defaults, the output choices, the create step
// with its refusals, the job follow-up in the tick, the folder dialog and the share buttons.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "Dunivo2/finishes/Dunivo2QualityTier.h"
#include "Dunivo2/render/Dunivo2RenderState.h"
#include "Dunivo2/render/Dunivo2VideoWidgetNames.h"
#include "Dunivo2/render/Dunivo2VideoWidgetTestSupport.h"
#include "Dunivo2/shell/Dunivo2PanelLookup.h"
#include "engine/io/paths/Paths.h"
#include "engine/os/DesktopOpener.h"
#include "tests/support/FakeDesktop.h"

namespace {
namespace fs = std::filesystem;

// PATH holds only a folder of fakes: an encoder (when asked for) and a desktop opener that
// records its arguments.
class FDunivo2VideoPanelTest : public FDunivo2VideoWidgetTest {
 protected:
  std::unique_ptr<FFakeDesktop> Desktop;
  fs::path Dir;
  std::vector<FDunivo2VideoRenderRequest> Requests;
  FDunivo2VideoRenderStatus Job;

  void SetUp() override {
    Desktop = std::make_unique<FFakeDesktop>("d2_video_panel");
    Dir = Desktop->Dir;
    SetEncoderPresent(true);
    FDunivo2VideoWidgetTest::SetUp();
  }
  void TearDown() override {
    FDunivo2VideoWidgetTest::TearDown();
    Desktop.reset();
  }
  void WriteScript(const FString& Name, const FString& Body) { Desktop->WriteScript(Name, Body); }
  void SetEncoderPresent(bool bPresent) {
    if (bPresent)
      WriteScript("ffmpeg", "exit 0");
    else
      Desktop->Remove("ffmpeg");
  }
  // The render library's calls answered by the test: starts succeed unless told otherwise.
  void FakeRenderCalls(bool bStarts = true) {
    UDunivo2VideoWidget::RenderCalls.Start = [this, bStarts](UObject*, const FDunivo2VideoRenderRequest& R,
                                                             FString& Expected) {
      Requests.push_back(R);
      Expected = bStarts ? R.SaveDirectory + "/" + R.FileName + ".mp4" : FString();
      return bStarts;
    };
    UDunivo2VideoWidget::RenderCalls.Status = [this] { return Job; };
  }
  FString TakeCalls(size_t Lines = 0) { return Desktop->TakeCalls(Lines); }
  static void RecordSamples(UDunivo2VideoWidget* Panel, size_t N) {
    Panel->RecordedLocations.assign(N, FVector(10, 20, 30));
    Panel->RecordedRotations.assign(N, FRotator(0, 45, 0));
  }
};

TEST_F(FDunivo2VideoPanelTest, ANewPanelShowsItsControlsAndDefaults) {
  UDunivo2VideoWidget* Panel = Open();
  ASSERT_NE(Panel, nullptr);
  EXPECT_EQ(Panel->OwnerController.Get(), Controller());
  EXPECT_EQ(Cast<UTextBlock>(Panel->GetWidgetFromName("TitleText"))->GetText(), "VIDEO / ẢNH ĐỘNG");
  for (const char* Name : {"RootCanvas", "MenuBorder", "PanelSize", "RootBox", "TitleDragBarBorder", "TitleDragBar",
                           "ContentBorder", "ContentVBox", "ModeRow", "FreeModeBox", "WaypointBox", "WaypointEditRow",
                           "DurationRow", "KindRow", "FormatRow", "ResolutionRow", "FpsRow", "AaRow", "SampleRow",
                           "SaveDirBox", "ShareRow", "Dunivo2FitBox"})
    EXPECT_NE(Panel->GetWidgetFromName(Name), nullptr) << Name;
  EXPECT_EQ(Dunivo2Ui::MissingChildren(Panel->WidgetTree.Get(), Dunivo2VideoNames::CodeBuilt),
            std::vector<std::string>{});
  const std::pair<UButton*, const char*> Labels[] = {
      {Panel->ModeFreeButton.Get(), "Ghi tay"},
      {Panel->ModeWaypointButton.Get(), "Duong camera (muot)"},
      {Panel->RecordButton.Get(), "GHI"},
      {Panel->AddWaypointButton.Get(), "+ Dat diem tai camera"},
      {Panel->RemoveWaypointButton.Get(), "Xoa diem cuoi"},
      {Panel->ClearWaypointsButton.Get(), "Xoa het"},
      {Panel->LookModeButton.Get(), "Huong nhin: Theo duong di"},
      {Panel->PreviewButton.Get(), "Xem truoc"},
      {Panel->KindVideoButton.Get(), "Video MP4"},
      {Panel->KindAnimatedButton.Get(), "Anh dong"},
      {Panel->FormatWebpButton.Get(), "WebP"},
      {Panel->FormatGifButton.Get(), "GIF"},
      {Panel->PingPongButton.Get(), "Loop ping-pong: BAT"},
      {Panel->ResFhdButton.Get(), "FHD"},
      {Panel->Res2kButton.Get(), "2K"},
      {Panel->Res4kButton.Get(), "4K"},
      {Panel->AaNoneButton.Get(), "Khong"},
      {Panel->AaTsrButton.Get(), "TSR"},
      {Panel->AaTaaButton.Get(), "TAA"},
      {Panel->PathTracerButton.Get(), "Path Tracer: TAT"},
      {Panel->PickFolderButton.Get(), "Chon thu muc"},
      {Panel->CreateButton.Get(), "Tao video / anh dong"},
      {Panel->OpenFolderButton.Get(), "Mo thu muc"},
      {Panel->TikTokButton.Get(), "TikTok"},
      {Panel->YouTubeButton.Get(), "YouTube"},
      {Panel->CloseButton.Get(), "X"},
  };
  for (const auto& [Button, Text] : Labels) {
    ASSERT_NE(Button, nullptr) << Text;
    EXPECT_EQ(Label(Button), Text);
  }
  EXPECT_EQ(Panel->DurationInput->GetText(), "8");
  EXPECT_EQ(Panel->FpsInput->GetText(), "30");
  EXPECT_EQ(Panel->FileNameInput->GetText(), "Dunivo2_Video");
  EXPECT_EQ(Panel->SpatialInput->GetText(), "2");
  EXPECT_EQ(Panel->TemporalInput->GetText(), "2");
  EXPECT_EQ(Panel->RecordInfoText->GetText(), "Da ghi: 0.0s (0 frame)");
  EXPECT_EQ(Panel->WaypointInfoText->GetText(), "So diem: 0");

  // Free mode, MP4 with ping-pong on, Full HD, TSR.
  EXPECT_EQ(Panel->PathMode, 0);
  EXPECT_TRUE(IsActive(Panel->ModeFreeButton.Get()));
  EXPECT_EQ(Panel->FreeModeBox->GetVisibility(), ESlateVisibility::Visible);
  EXPECT_EQ(Panel->WaypointBox->GetVisibility(), ESlateVisibility::Collapsed);
  EXPECT_TRUE(IsActive(Panel->KindVideoButton.Get()));
  EXPECT_EQ(Panel->FormatRow->GetVisibility(), ESlateVisibility::Collapsed);
  EXPECT_TRUE(Panel->bPingPong);
  EXPECT_TRUE(IsActive(Panel->ResFhdButton.Get()));
  EXPECT_FALSE(IsActive(Panel->Res2kButton.Get()));
  EXPECT_TRUE(IsActive(Panel->AaTsrButton.Get()));
  EXPECT_FALSE(IsActive(Panel->AaNoneButton.Get()));
  const FString Videos = FPaths::ConvertRelativePathToFull(FPaths::Combine(FPaths::ProjectSavedDir(), "Videos"));
  EXPECT_EQ(Panel->SaveDirectory, Videos);
  EXPECT_EQ(Panel->SaveDirText->GetText(), "Luu tai: " + Videos);
  EXPECT_EQ(Status(Panel), "Bam GHI, di chuyen camera, bam DUNG, roi Tao video/anh dong.");
  EXPECT_FALSE(StatusIsError(Panel));

  // Reopened without an encoder, the panel says so.
  Click(Panel->CloseButton.Get());
  EXPECT_FALSE(Panel->IsInViewport());
  SetEncoderPresent(false);
  Panel = Open();
  EXPECT_EQ(Status(Panel), "Khong tim thay ffmpeg.exe — khong the encode video/anh dong.");
  EXPECT_TRUE(StatusIsError(Panel));
}

// Follows the buttons through choices that affect one another: the output kind sets ping-pong and
// shows or hides the format row, and the path tracer overrides how the anti-aliasing buttons look.
TEST_F(FDunivo2VideoPanelTest, OutputChoicesRestyleTheirButtons) {
  UDunivo2VideoWidget* Panel = Open();
  ASSERT_NE(Panel, nullptr);
  Click(Panel->KindAnimatedButton.Get());
  EXPECT_EQ(Panel->OutputKind, EDunivo2VideoOutputKind::AnimatedImage);
  EXPECT_TRUE(Panel->bPingPong);
  EXPECT_EQ(Panel->FormatRow->GetVisibility(), ESlateVisibility::Visible);
  EXPECT_TRUE(IsActive(Panel->KindAnimatedButton.Get()));
  EXPECT_FALSE(IsActive(Panel->KindVideoButton.Get()));
  Panel->HandleFormatGifClicked();
  EXPECT_EQ(Panel->AnimatedFormat, EDunivo2AnimatedFormat::Gif);
  EXPECT_TRUE(IsActive(Panel->FormatGifButton.Get()));
  EXPECT_FALSE(IsActive(Panel->FormatWebpButton.Get()));
  Panel->HandlePingPongClicked();
  EXPECT_EQ(Label(Panel->PingPongButton.Get()), "Loop ping-pong: TAT");
  EXPECT_FALSE(IsActive(Panel->PingPongButton.Get()));
  // Animated is already the chosen kind, yet choosing it again turns ping-pong back on after the
  // toggle above switched it off.
  Panel->HandleKindAnimatedClicked();
  EXPECT_EQ(Label(Panel->PingPongButton.Get()), "Loop ping-pong: BAT");
  Panel->HandleKindVideoClicked();
  EXPECT_FALSE(Panel->bPingPong);
  EXPECT_EQ(Panel->FormatRow->GetVisibility(), ESlateVisibility::Collapsed);
  EXPECT_EQ(Panel->AnimatedFormat, EDunivo2AnimatedFormat::Gif) << "the format stays chosen";

  Panel->HandleRes4kClicked();
  // The resolution is kept as an index into the sizes: 1 stands for 2560x1440 and 2 for 3840x2160.
  EXPECT_EQ(Panel->Resolution, 2);
  EXPECT_TRUE(IsActive(Panel->Res4kButton.Get()));
  EXPECT_FALSE(IsActive(Panel->ResFhdButton.Get()));
  EXPECT_EQ(UDunivo2VideoWidget::VideoSize(1), FIntPoint(2560, 1440));
  EXPECT_EQ(UDunivo2VideoWidget::VideoSize(2), FIntPoint(3840, 2160));

  Panel->HandleAaTaaClicked();
  Panel->HandlePathTracerClicked();
  EXPECT_EQ(Label(Panel->PathTracerButton.Get()), "Path Tracer: BAT");
  EXPECT_TRUE(IsActive(Panel->PathTracerButton.Get()));
  // TAA was chosen just before, but with the path tracer on none of the three buttons is lit. The
  // choice itself is kept, and a button lights up again once the tracer is off.
  for (UButton* B : {Panel->AaNoneButton.Get(), Panel->AaTsrButton.Get(), Panel->AaTaaButton.Get()})
    EXPECT_FALSE(IsActive(B)) << B->GetName();
  Panel->HandleAaNoneClicked();
  EXPECT_EQ(Panel->AntiAliasingMode, 0) << "the AA choice stays settable under the path tracer";
  Panel->HandlePathTracerClicked();
  EXPECT_TRUE(IsActive(Panel->AaNoneButton.Get()));
  EXPECT_FALSE(IsActive(Panel->PathTracerButton.Get()));
}

TEST_F(FDunivo2VideoPanelTest, CreateFromWaypointsHandsTheSampledPathAndSettingsToTheRender) {
  FakeRenderCalls();
  UDunivo2VideoWidget* Panel = Open();
  ASSERT_NE(Panel, nullptr);
  Panel->HandleModeWaypointClicked();
  const FVector Home = Controller()->GetPawn()->GetActorLocation();
  for (int32 I = 0; I < 3; ++I) {
    PlaceView(Home + FVector(80.0 * I, 40.0 * (I % 2), 0), FRotator(0, 20.0 * I, 0));
    Panel->HandleAddWaypointClicked();
  }
  Panel->HandleKindAnimatedClicked();
  Panel->HandleAaTaaClicked();
  Panel->HandlePathTracerClicked();
  Panel->FileNameInput->SetText("Phong khach");
  Panel->HandleCreateClicked();  // below the fold of the scrolled content
  ASSERT_EQ(Requests.size(), 1u);
  const FDunivo2VideoRenderRequest& R = Requests[0];
  EXPECT_EQ(R.Locations.size(), 240u);
  EXPECT_EQ(R.Rotations.size(), 240u);
  EXPECT_TRUE(R.Locations.front().Equals(Panel->WaypointLocations.front(), 1e-3));
  EXPECT_TRUE(R.Locations.back().Equals(Panel->WaypointLocations.back(), 1e-3));
  EXPECT_EQ(R.FieldOfView, Panel->WaypointFieldOfView);
  EXPECT_EQ(R.Fps, 30);
  EXPECT_EQ(R.Width, 1920);
  EXPECT_EQ(R.Height, 1080);
  EXPECT_EQ(R.FileName, "Phong khach");
  EXPECT_EQ(R.SaveDirectory, Panel->SaveDirectory);
  EXPECT_EQ(R.OutputKind, EDunivo2VideoOutputKind::AnimatedImage);
  EXPECT_EQ(R.AnimatedFormat, EDunivo2AnimatedFormat::WebP);
  EXPECT_TRUE(R.bPingPong);
  EXPECT_TRUE(R.bUsePathTracer);
  EXPECT_EQ(R.AntiAliasingMode, 2);
  EXPECT_EQ(R.SpatialSamples, 2);
  EXPECT_EQ(R.TemporalSamples, 2);
  EXPECT_EQ(Status(Panel), "Dang render 240 frame @ 1920x1080...");
  EXPECT_FALSE(StatusIsError(Panel));
  EXPECT_EQ(Panel->LastOutputPath, Panel->SaveDirectory + "/Phong khach.mp4");
  EXPECT_EQ(State().RenderScalabilityLevel, int32(EDunivo2QualityTier::Cao) + 1);
}

TEST_F(FDunivo2VideoPanelTest, CreateHoldsTheTypedNumbersToRangeAndStopsARecordingFirst) {
  FakeRenderCalls();
  UDunivo2VideoWidget* Panel = Open();
  ASSERT_NE(Panel, nullptr);
  Panel->HandleRecordClicked();
  Panel->TickCameraPath(0.2f);
  // Counted before the create, so the comparison with the request shows that stopping the
  // recording neither adds nor drops a sample.
  const size_t Samples = Panel->RecordedLocations.size();
  ASSERT_GT(Samples, 1u);
  // Out of range or empty input is corrected rather than refused: 0 fps becomes 1, 100 spatial
  // samples become 64, and empty fields fall back to 2 samples and the default file name.
  Panel->FpsInput->SetText("0");
  Panel->SpatialInput->SetText("100");
  Panel->TemporalInput->SetText("");
  Panel->FileNameInput->SetText("");
  Panel->HandleRes2kClicked();
  Panel->HandleCreateClicked();
  EXPECT_FALSE(Panel->bRecording);
  ASSERT_EQ(Requests.size(), 1u);
  EXPECT_EQ(Requests[0].Locations.size(), Samples);
  EXPECT_EQ(Requests[0].Fps, 1);
  EXPECT_EQ(Requests[0].SpatialSamples, 64);
  EXPECT_EQ(Requests[0].TemporalSamples, 2);
  EXPECT_EQ(Requests[0].FileName, "Dunivo2_Video");
  EXPECT_EQ(Requests[0].Width, 2560);
  EXPECT_EQ(Status(Panel), Printf("Dang render %d frame @ 2560x1440...", int32(Samples)));
}

// Start is set to fail here, so the create is refused even when the panel's own checks pass. Each
// step removes the previous obstacle, so that the next reason is the one shown.
TEST_F(FDunivo2VideoPanelTest, CreateIsRefusedWithItsOwnReason) {
  FakeRenderCalls(false);
  UDunivo2VideoWidget* Panel = Open();
  ASSERT_NE(Panel, nullptr);
  const auto ExpectRefusal = [&](const FString& Text) {
    // Emptied on each attempt, so the checks on Requests after a call speak of that attempt alone.
    Requests.clear();
    Panel->HandleCreateClicked();
    EXPECT_EQ(Status(Panel), Text);
    EXPECT_TRUE(StatusIsError(Panel)) << Text;
  };
  ExpectRefusal("Chua co duong camera. Hay GHI truoc.");
  // A single sample makes no path and is refused with the same text as none at all.
  RecordSamples(Panel, 1);
  ExpectRefusal("Chua co duong camera. Hay GHI truoc.");
  EXPECT_TRUE(Requests.empty());

  RecordSamples(Panel, 10);
  Controller()->CurrentQualityTier = EDunivo2QualityTier::Thap;
  ExpectRefusal("Che do may cau hinh thap khong ho tro xuat video. Doi Chat luong sang Cao/Epic neu may du manh.");
  EXPECT_TRUE(Requests.empty());
  // Lifts the tier refusal, so that the next attempt fails for the missing encoder.
  Controller()->CurrentQualityTier = EDunivo2QualityTier::Epic;

  SetEncoderPresent(false);
  ExpectRefusal("Khong tim thay ffmpeg.exe.");
  EXPECT_TRUE(Requests.empty());
  SetEncoderPresent(true);

  // The library's reason, else the panel's own line.
  ExpectRefusal("Khong the bat dau render video.");
  // The request did reach Start this time, which shows that the refusal came from the call and not
  // from a check before it.
  EXPECT_EQ(Requests.size(), 1u);
  EXPECT_TRUE(Panel->LastOutputPath.empty());
  // With a status text present, a failed start shows that text in place of the panel's general
  // line.
  Job.StatusMessage = "Movie Pipeline dang render";
  ExpectRefusal("Movie Pipeline dang render");
  Frame();
  EXPECT_TRUE(StatusIsError(Panel)) << "the tick does not repeat the reason as a normal line";

  // Waypoints: at least two, and the recorded samples are not used instead.
  Panel->HandleModeWaypointClicked();
  Panel->HandleAddWaypointClicked();
  ExpectRefusal("Can it nhat 2 diem de tao duong camera.");
  EXPECT_TRUE(Requests.empty());
  EXPECT_EQ(Panel->RecordedLocations.size(), 10u);
}

// Plays a job by changing Job between frames: idle, busy, finished, then a second one that fails.
// The tick has to lock the buttons, show progress and take over the result.
TEST_F(FDunivo2VideoPanelTest, TheTickFollowsTheJobAndItsEndIsShownOnce) {
  FakeRenderCalls();
  UDunivo2VideoWidget* Panel = Open();
  ASSERT_NE(Panel, nullptr);
  Frame();
  EXPECT_TRUE(Panel->RecordButton->GetIsEnabled());
  EXPECT_TRUE(Panel->CreateButton->GetIsEnabled());
  Panel->HandleRecordClicked();
  Frame();
  EXPECT_FALSE(Panel->CreateButton->GetIsEnabled()) << "no create while recording";
  // Gathers enough samples for the create below, which would otherwise be refused for want of a
  // path.
  Panel->TickCameraPath(0.2f);
  Panel->HandleRecordClicked();
  Panel->HandleCreateClicked();
  ASSERT_EQ(Requests.size(), 1u);

  Job.bBusy = true;
  // Above the full value on purpose: the bar must stop at 1.
  Job.Progress = 1.7f;
  Job.StatusMessage = "Dang render khung hinh...";
  Frame();
  EXPECT_FALSE(Panel->RecordButton->GetIsEnabled()) << "no recording while a video renders";
  EXPECT_FALSE(Panel->CreateButton->GetIsEnabled());
  EXPECT_FLOAT_EQ(Panel->RenderProgressBar->GetPercent(), 1.f);
  EXPECT_EQ(Status(Panel), "Dang render khung hinh...");

  // The fields are the busy flag, the progress, the status text and the path of the last output.
  Job = {false, 1.f, "Hoan tat.\nLuu tai: /tmp/x/Video.mp4", "/tmp/x/Video.mp4"};
  Frame();
  EXPECT_TRUE(Panel->RecordButton->GetIsEnabled());
  EXPECT_TRUE(Panel->CreateButton->GetIsEnabled());
  EXPECT_EQ(Panel->LastOutputPath, "/tmp/x/Video.mp4");
  EXPECT_EQ(Status(Panel), "Hoan tat.\nLuu tai: /tmp/x/Video.mp4");
  EXPECT_FALSE(StatusIsError(Panel));
  // Later lines of the panel are not overwritten by the finished job.
  Panel->HandleModeWaypointClicked();
  // There are no waypoints yet, so this puts a newer line on the panel. Job still reports its
  // finished text in the three frames that follow, and that text must not come back.
  Panel->HandlePreviewClicked();
  Frames(3);
  EXPECT_EQ(Status(Panel), "Can it nhat 2 diem de xem truoc.");

  // A panel opened later shows how the last job ended.
  Panel->HandleCloseClicked();
  Panel = Open();
  EXPECT_EQ(Status(Panel), "Hoan tat.\nLuu tai: /tmp/x/Video.mp4");

  // A job that fails says so, in the error colour.
  Job = {true, 0.92f, "Dang encode (ffmpeg)...", ""};
  Frame();
  // Progress is 1 here just as after the successful job, so it cannot tell failure from success.
  // The two ends differ in their text and in the output path, which is empty here.
  Job = {false, 1.f, "Encode loi (code 1). Xem Output Log.", ""};
  Frame();
  EXPECT_EQ(Status(Panel), "Encode loi (code 1). Xem Output Log.");
  EXPECT_TRUE(StatusIsError(Panel));
}

TEST_F(FDunivo2VideoPanelTest, FolderDialogAndShareButtons) {
  FakeRenderCalls();
  UDunivo2VideoWidget* Panel = Open();
  ASSERT_NE(Panel, nullptr);
  ExpectCancelledFolderDialogKeepsTheFolder(Panel, "Chon thu muc luu video");
  if (HasFatalFailure()) return;

  const fs::path Out = Dir / "Video ra";
  fs::create_directories(Out);
  FFileDialogs::QueueAnswer(Out.string());
  Panel->HandlePickFolderClicked();
  EXPECT_EQ(Panel->SaveDirectory, Out.string());
  EXPECT_EQ(Panel->SaveDirText->GetText(), "Luu tai: " + Out.string());

  // Before any job the folder opens; after one, the file manager shows the video selected.
  // The button lies in the scrolled part of the panel: the wheel brings it into view first.
  UWidget* OpenFolder = Panel->OpenFolderButton.Get();
  UScrollBox* Scroll = nullptr;
  for (UWidget* Up = OpenFolder->GetLayoutParent(); Up && !Scroll; Up = Up->GetLayoutParent()) Scroll = Cast<UScrollBox>(Up);
  ASSERT_NE(Scroll, nullptr);
  const auto InView = [&] {
    const FVector2D At = CentreOf(OpenFolder);
    const FGeometry& G = Scroll->GetCachedGeometry();
    return At.Y > G.GetAbsolutePosition().Y && At.Y < G.GetAbsolutePosition().Y + G.GetAbsoluteSize().Y;
  };
  for (int32 I = 0; I < 50 && !InView(); ++I) FSlateApplication::Get().ProcessMouseWheel(-1, CentreOf(Scroll));
  ASSERT_TRUE(InView());
  Click(OpenFolder);
  EXPECT_EQ(TakeCalls(1), "xdg-open [" + Out.string() + "]\n");
  const fs::path Video = Out / "Dunivo2_Video.mp4";
  std::ofstream(Video) << "mp4";
  Job = {false, 1.f, "Hoan tat.", Video.string()};
  Frame();
  EXPECT_EQ(Panel->LastOutputPath, Video.string());
  Desktop->AddProgram("gdbus");
  Click(Panel->OpenFolderButton.Get());
  EXPECT_EQ(TakeCalls(1), "gdbus [call] [--session] [--timeout] [10] [--dest] [org.freedesktop.FileManager1] "
                          "[--object-path] [/org/freedesktop/FileManager1] [--method] "
                          "[org.freedesktop.FileManager1.ShowItems] [['" + FDesktopOpener::FileUri(Video.string()) +
                          "']] ['']\n");

  // The share buttons hand their pages over and the panel goes on at once, even while the
  // browser is still starting.
  Desktop->AddProgram("xdg-open", "sleep 5");
  const auto Start = std::chrono::steady_clock::now();
  Click(Panel->TikTokButton.Get());
  EXPECT_EQ(TakeCalls(1), "xdg-open [https://www.tiktok.com/upload]\n");
  Click(Panel->YouTubeButton.Get());
  EXPECT_EQ(TakeCalls(1), "xdg-open [https://www.youtube.com/upload]\n");
  EXPECT_LT(std::chrono::steady_clock::now() - Start, std::chrono::seconds(10));
}
}  // namespace
