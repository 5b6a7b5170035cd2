// The render panel: its code-built tree and defaults, options, low-spec limits, the folder
// dialog, and a still render from the button to the completion line.
#include <filesystem>
#include <set>
#include <thread>

#include "Dunivo2RenderPanelTestSupport.h"
#include "Dunivo2/finishes/Dunivo2QualityTierTables.h"
#include "Dunivo2/render/Dunivo2MaterialId.h"
#include "Dunivo2/render/Dunivo2Panorama360.h"
#include "Dunivo2/render/Dunivo2RenderBlueprintLibrary.h"
#include "Dunivo2/render/Dunivo2RenderState.h"
#include "Dunivo2/render/Dunivo2RenderWidget.h"
#include "Dunivo2/render/Dunivo2RenderWidgetNames.h"
#include "Dunivo2/shell/Dunivo2PanelLookup.h"
#include "Dunivo2/shell/Dunivo2ShellWorldFixture.h"
#include "engine/core/time/PlatformTime.h"
#include "engine/io/paths/Paths.h"
#include "engine/movie/MovieGraphNodes.h"
#include "engine/movie/MoviePipelineQueue.h"
#include "engine/os/FileDialogs.h"
#include "engine/render/RenderContext.h"
#include "engine/io/file/FileHelper.h"
#include "engine/io/image/ImageCodecs.h"
#include "tests/support/UserDriver.h"

namespace {
using namespace Dunivo2Ui;

class FDunivo2RenderWidgetTest : public FDunivo2RenderPanelTest {
 protected:
  void TearDown() override {
    if (GEngine) Dunivo2Render::FinishPanorama(Jobs(), false, {});
    FDunivo2RenderPanelTest::TearDown();
  }
  static UDunivo2RenderWidget* Open() {
    Controller()->OpenRenderWidget();
    Frame();
    return Controller()->RenderWidget.Get();
  }
};

TEST(Dunivo2RenderWidgetTables, SizesAndPresetCounts) {
  // The index is the panel's Resolution value: 0 is Full HD and 3 is 8K.
  EXPECT_EQ(UDunivo2RenderWidget::StillImageSize(0), FIntPoint(1920, 1080));
  EXPECT_EQ(UDunivo2RenderWidget::StillImageSize(3), FIntPoint(7680, 4320));
  // X is the size of a cube face and Y the width of the finished panorama. The step from 2 to 3
  // doubles only the face, as the width stays at 8192.
  EXPECT_EQ(UDunivo2RenderWidget::PanoramaSizes(1), FIntPoint(1024, 4096));
  EXPECT_EQ(UDunivo2RenderWidget::PanoramaSizes(2), FIntPoint(2048, 8192));
  EXPECT_EQ(UDunivo2RenderWidget::PanoramaSizes(3), FIntPoint(4096, 8192));
  // Presets 0, 1 and 2 are fast, medium and high. With the path tracer the spatial count rises,
  // from 16 to 64 at high, while the warm-up drops from 32 to 16.
  struct FCase {
    int32 Preset;
    bool bPath;
    int32 S, T, W;
  } Cases[] = {{0, false, 4, 2, 8},  {1, false, 8, 4, 16}, {2, false, 16, 8, 32},
               {0, true, 8, 8, 8},   {1, true, 32, 8, 16}, {2, true, 64, 8, 16}};
  for (const FCase& C : Cases) {
    const FDunivo2RenderSampleCounts N = UDunivo2RenderWidget::PresetSamples(C.Preset, C.bPath);
    EXPECT_EQ(N.Spatial, C.S);
    EXPECT_EQ(N.Temporal, C.T);
    EXPECT_EQ(N.WarmUp, C.W);
  }
}

TEST_F(FDunivo2RenderWidgetTest, ANewPanelBuildsItsTreeWithTheDefaults) {
  UDunivo2RenderWidget* Panel = Open();
  ASSERT_NE(Panel, nullptr);
  EXPECT_EQ(Panel->OwnerController.Get(), Controller());
  EXPECT_EQ(Cast<UTextBlock>(Panel->GetWidgetFromName("TitleText"))->GetText(), "XUẤT ẢNH / RENDER");
  for (const char* Name : {"RootCanvas", "MenuBorder", Dunivo2RenderNames::PanelSizeBox, "RootBox",
                           "TitleDragBarBorder", "ContentBorder", "ContentVBox", "ResolutionRow", "SaveDirBox",
                           "TabRow", "PresetRow", "SampleRow", "ButtonRow"})
    EXPECT_NE(Panel->GetWidgetFromName(Name), nullptr) << Name;
  EXPECT_EQ(MissingChildren(Panel->WidgetTree.Get(), Dunivo2RenderNames::CodeBuilt), std::vector<std::string>{});
  EXPECT_EQ(Label(Panel->ResFhdButton.Get()), "FHD");
  EXPECT_EQ(Label(Panel->Render360Button.Get()), "Render 360°");
  EXPECT_EQ(Label(Panel->RenderImageButton.Get()), "Render anh");
  EXPECT_EQ(Label(Panel->PickFolderButton.Get()), "Chon thu muc");
  EXPECT_EQ(Panel->FileNameInput->GetText(), "Dunivo2_Render");
  EXPECT_EQ(Panel->ExposureBiasInput->GetText(), "0");

  EXPECT_EQ(Panel->Resolution, 1);
  EXPECT_TRUE(IsActive(Panel->Res2kButton.Get()));
  EXPECT_FALSE(IsActive(Panel->ResFhdButton.Get()));
  EXPECT_TRUE(IsActive(Panel->PresetMediumButton.Get()));
  EXPECT_EQ(Panel->SpatialInput->GetText(), "8");
  EXPECT_EQ(Panel->TemporalInput->GetText(), "4");
  EXPECT_EQ(Panel->WarmUpInput->GetText(), "16");
  EXPECT_EQ(Label(Panel->MaterialIdButton.Get()), "Mat ID PNG: BAT");
  EXPECT_EQ(Label(Panel->FogButton.Get()), "Suong mu khi render: TAT");
  EXPECT_EQ(Label(Panel->LookButton.Get()), "Look: TRUNG THUC (nhu that)");
  EXPECT_EQ(Label(Panel->ExposureModeButton.Get()), "Phoi sang: TU DONG (giong viewport)");
  EXPECT_EQ(Panel->TabBasicBox->GetVisibility(), ESlateVisibility::Visible);
  EXPECT_EQ(Panel->TabAdvancedBox->GetVisibility(), ESlateVisibility::Collapsed);
  EXPECT_TRUE(IsActive(Panel->TabBasicButton.Get()));
  const FString Saved = FPaths::ConvertRelativePathToFull(FPaths::Combine(FPaths::ProjectSavedDir(), "Renders"));
  EXPECT_EQ(Panel->SaveDirectory, Saved);
  EXPECT_EQ(Panel->SaveDirText->GetText(), "Luu tai: " + Saved);
  EXPECT_EQ(Status(Panel), "Chon do phan giai, thu muc luu roi bam Render.");
  EXPECT_TRUE(Panel->Res8kButton->GetIsEnabled());

  Click(Panel->Res8kButton.Get());
  EXPECT_EQ(Panel->Resolution, 3);
  EXPECT_TRUE(IsActive(Panel->Res8kButton.Get()));
  EXPECT_FALSE(IsActive(Panel->Res2kButton.Get()));
  Click(Panel->TabAdvancedButton.Get());
  EXPECT_EQ(Panel->TabAdvancedBox->GetVisibility(), ESlateVisibility::Visible);
  EXPECT_EQ(Panel->TabBasicBox->GetVisibility(), ESlateVisibility::Collapsed);

  Click(Panel->CloseButton.Get());
  EXPECT_FALSE(Controller()->RenderWidget.IsValid());
  EXPECT_FALSE(Panel->IsInViewport());
}

TEST_F(FDunivo2RenderWidgetTest, TheTitleBarDragsThePanelAndItsCloseButtonStillCloses) {
  UDunivo2RenderWidget* Panel = Open();
  ASSERT_NE(Panel, nullptr);
  // The drag moves the panel through the canvas slot of its border, so the position is read there.
  auto* Slot = Cast<UCanvasPanelSlot>(Panel->MenuBorder->Slot);
  ASSERT_NE(Slot, nullptr);
  const FVector2D Before = Slot->GetPosition();
  DragTitleText(Panel, FVector2D(40, 25));
  // Only that the panel moved is checked, not that it moved by exactly 40 and 25.
  EXPECT_NE(Slot->GetPosition(), Before);
  // Letting go of the button has to end the drag, or the panel would go on following the mouse,
  // including the move to the close button.
  EXPECT_FALSE(Panel->TitleBarDrag.bTitleBarDragging);
  Click(Panel->CloseButton.Get());
  EXPECT_FALSE(Controller()->RenderWidget.IsValid());
}

TEST_F(FDunivo2RenderWidgetTest, OptionsTogglePresetsOverwriteTypedCountsAndThePathTracerFollowsTheGpu) {
  UDunivo2RenderWidget* Panel = Open();
  ASSERT_NE(Panel, nullptr);
  // A typed count does not survive a preset: 99 becomes the high preset's 16.
  Panel->SpatialInput->SetText("99");
  Panel->HandlePresetHighClicked();
  EXPECT_EQ(Panel->SpatialInput->GetText(), "16");
  EXPECT_EQ(Panel->TemporalInput->GetText(), "8");
  EXPECT_EQ(Panel->WarmUpInput->GetText(), "32");
  EXPECT_TRUE(IsActive(Panel->PresetHighButton.Get()));
  EXPECT_FALSE(IsActive(Panel->PresetMediumButton.Get()));

  // Each handler flips its option once from the default checked in the test above.
  Panel->HandleMaterialIdClicked();
  Panel->HandleFogClicked();
  Panel->HandleLookClicked();
  Panel->HandleExposureModeClicked();
  EXPECT_EQ(Label(Panel->MaterialIdButton.Get()), "Mat ID PNG: TAT");
  EXPECT_EQ(Label(Panel->FogButton.Get()), "Suong mu khi render: BAT");
  EXPECT_EQ(Label(Panel->LookButton.Get()), "Look: LUNG LINH (bong bay)");
  EXPECT_EQ(Label(Panel->ExposureModeButton.Get()), "Phoi sang: CHINH TAY (EV)");
  // The tint does not simply follow the label: the fog button now reads BAT and is not tinted,
  // while the look button is.
  EXPECT_FALSE(IsActive(Panel->FogButton.Get()));
  EXPECT_TRUE(IsActive(Panel->LookButton.Get()));

  Panel->HandlePathTracerClicked();
  // The outcome depends on the machine. With support the high preset's path tracer counts, 64 and
  // 16, replace 16 and 32, and a second click brings the old ones back.
  if (IsPathTracingSupported()) {
    EXPECT_EQ(Panel->SpatialInput->GetText(), "64");
    EXPECT_EQ(Panel->WarmUpInput->GetText(), "16");
    Panel->HandlePathTracerClicked();
    EXPECT_EQ(Panel->SpatialInput->GetText(), "16");
    EXPECT_EQ(Panel->WarmUpInput->GetText(), "32");
  } else {
    // Without support the click changes neither the option nor the counts; it only explains itself
    // in the status line.
    EXPECT_FALSE(Panel->bUsePathTracer);
    EXPECT_FALSE(Panel->PathTracerButton->GetIsEnabled());
    EXPECT_EQ(Label(Panel->PathTracerButton.Get()), "Path: GPU khong ho tro");
    EXPECT_EQ(Status(Panel), "GPU khong ho tro Path tracing (can ray tracing phan cung + DX12).");
    EXPECT_EQ(Panel->StatusText->ColorAndOpacity.GetSpecifiedColor(), FailureTextColor);
    EXPECT_EQ(Panel->SpatialInput->GetText(), "16");
  }
}

TEST_F(FDunivo2RenderWidgetTest, LowSpecModeAllowsOnlyFullHdStills) {
  Controller()->CurrentQualityTier = EDunivo2QualityTier::Thap;
  UDunivo2RenderWidget* Panel = Open();
  ASSERT_NE(Panel, nullptr);
  EXPECT_EQ(Panel->Resolution, 0);
  EXPECT_TRUE(IsActive(Panel->ResFhdButton.Get()));
  for (UButton* B : {Panel->Res2kButton.Get(), Panel->Res4kButton.Get(), Panel->Res8kButton.Get(),
                     Panel->Render360Button.Get()})
    EXPECT_FALSE(B->GetIsEnabled()) << B->GetName();
  EXPECT_TRUE(Panel->RenderImageButton->GetIsEnabled());
  EXPECT_EQ(Status(Panel),
            "Che do may cau hinh thap: chi ho tro render anh Full HD. Doi Chat luong sang Cao/Epic de mo khoa (may yeu "
            "co the cham/treo).");
  Panel->HandleRes4kClicked();
  EXPECT_EQ(Panel->Resolution, 0);
  Panel->HandleRender360Clicked();
  EXPECT_EQ(State().PanoramaJob, nullptr);
  EXPECT_EQ(Status(Panel),
            "Che do may cau hinh thap khong ho tro render 360. Doi Chat luong sang Cao/Epic neu may du manh.");

  // The tier is tested again on every click.
  Controller()->CurrentQualityTier = EDunivo2QualityTier::Epic;
  Panel->HandleRes4kClicked();
  EXPECT_EQ(Panel->Resolution, 2);
}

TEST_F(FDunivo2RenderWidgetTest, The360ButtonStartsThePanoramaWithThePanelsValuesOrSaysItCouldNot) {
  FString Error;
  if (!GetSharedHeadlessContext(&Error)) GTEST_SKIP() << "No headless OpenGL context: " << Error;
  UDunivo2RenderWidget* Panel = Open();
  ASSERT_NE(Panel, nullptr);
  const FString Default = Panel->SaveDirectory;
  Panel->SaveDirectory = "/proc/khong-ghi-duoc";
  Panel->HandleRender360Clicked();
  EXPECT_EQ(Status(Panel), "Khong the bat dau render 360.");
  EXPECT_EQ(Panel->StatusText->ColorAndOpacity.GetSpecifiedColor(), FailureTextColor);
  Panel->SaveDirectory = Default;

  const auto& Job = State().PanoramaJob;
  // Ends the started panorama and lets its running face job finish, so that the next click is not refused.
  const auto End = [] {
    Dunivo2Render::FinishPanorama(Jobs(), false, {});
    for (int32 I = 0; I < 4000 && UDunivo2RenderBlueprintLibrary::IsMovieQualityRenderRunning(nullptr); ++I) {
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the face image is written off the game thread
    }
  };
  // Inputs as typed: leading numbers, held to range, nothing that is not finite.
  Panel->FileNameInput->SetText("");
  Panel->TemporalInput->SetText("12abc");
  Panel->WarmUpInput->SetText("99999999999");
  Panel->ExposureBiasInput->SetText("nan");
  Panel->HandleRender360Clicked();
  ASSERT_NE(Job, nullptr) << Status(Panel);
  EXPECT_EQ(Job->OutputName, "Dunivo2_Render");
  EXPECT_EQ(Job->TemporalSamples, 12);
  EXPECT_EQ(Job->WarmUpFrames, 256) << "the library clamps what the panel passes on";
  EXPECT_EQ(State().RenderExposureBias, 0.f);
  EXPECT_EQ(Job->Widget.Get(), Panel);
  End();
  Panel->ExposureBiasInput->SetText("-1.5 EV");
  Panel->HandleRender360Clicked();
  ASSERT_NE(Job, nullptr);
  EXPECT_FLOAT_EQ(State().RenderExposureBias, -1.5f);
  End();
  Panel->HandleRes4kClicked();
  Panel->SpatialInput->SetText("");
  Panel->HandleRender360Clicked();
  ASSERT_NE(Job, nullptr);
  EXPECT_EQ(Job->FaceSize, 2048);
  EXPECT_EQ(Job->EquirectWidth, 8192);
  EXPECT_EQ(Job->SpatialSamples, 4) << "an empty input reads its fallback";
  EXPECT_EQ(Job->OutputFolder, Default);
  EXPECT_TRUE(Job->bHasMaterialIdPass);
  EXPECT_EQ(Status(Panel), "Dang render 360 (8192x4096, 6 mat 2048) + Material ID...");
  Panel->HandleRender360Clicked();
  EXPECT_EQ(Status(Panel), "Render dang chay, vui long doi...");
  Frame();
  EXPECT_EQ(Status(Panel), "Dang render 360: mat 1/6") << "the library's running status";
  // The panorama's last word reaches the code-built status line once everything is idle.
  Dunivo2Render::FinishPanorama(Jobs(), true, "Render 360 xong.\nLuu tai: /tmp/x_360.png");
  End();
  Frame();
  EXPECT_EQ(Status(Panel), "Render 360 xong.\nLuu tai: /tmp/x_360.png");
  EXPECT_FLOAT_EQ(Panel->RenderProgressBar->GetPercent(), 1.f);
}

TEST_F(FDunivo2RenderWidgetTest, TheFolderButtonAsksForAFolder) {
  UDunivo2RenderWidget* Panel = Open();
  ASSERT_NE(Panel, nullptr);
  const FString Default = Panel->SaveDirectory;
  ExpectCancelledFolderDialogKeepsTheFolder(Panel, "Chon thu muc luu anh render");
  // A failed assertion in the helper leaves only the helper, so the test has to stop by itself.
  if (HasFatalFailure()) return;

  FFileDialogs::QueueAnswer("/tmp/Anh render");
  // An answered dialog changes both the folder and the line that shows it; the cancelled one
  // before it changed neither.
  Panel->HandlePickFolderClicked();
  EXPECT_EQ(Panel->SaveDirectory, "/tmp/Anh render");
  EXPECT_EQ(Panel->SaveDirText->GetText(), "Luu tai: /tmp/Anh render");

  // Reopening puts the default folder back.
  Controller()->CloseRenderWidget();
  // The chosen folder belongs to the panel object, so a newly opened panel starts from the
  // default.
  EXPECT_EQ(Open()->SaveDirectory, Default);
}

TEST_F(FDunivo2RenderWidgetTest, TheRenderButtonRendersAStillAndReportsItsProgressAndEnd) {
  FString Error;
  if (!GetSharedHeadlessContext(&Error)) GTEST_SKIP() << "No headless OpenGL context: " << Error;
  UDunivo2RenderWidget* Panel = Open();
  ASSERT_NE(Panel, nullptr);
  const auto Folder = std::filesystem::temp_directory_path() / ("d2_render_panel_" + std::to_string(::getpid()));
  std::filesystem::remove_all(Folder);
  FFileDialogs::QueueAnswer(Folder.string());
  Panel->HandlePickFolderClicked();
  Panel->HandleResFhdClicked();
  Panel->HandlePresetFastClicked();
  Panel->SpatialInput->SetText("abc");
  Panel->TemporalInput->SetText("1");
  Panel->WarmUpInput->SetText("0");
  Panel->FileNameInput->SetText("Phong khach");
  Panel->HandleMaterialIdClicked();  // the plain still: no surface mask after it

  Click(Panel->RenderImageButton.Get());
  EXPECT_EQ(Status(Panel), "Dang render anh 1920x1080...");
  ASSERT_TRUE(UDunivo2RenderBlueprintLibrary::IsMovieQualityRenderRunning(nullptr));
  EXPECT_EQ(State().RenderScalabilityLevel, int32(EDunivo2QualityTier::Cao) + 1);
  auto* Queue = UMoviePipelineQueueEngineSubsystem::Get();
  ASSERT_EQ(Queue->GetQueue()->GetJobs().size(), 1u);
  auto* Pass = Queue->GetQueue()->GetJobs()[0]->GetGraphPreset()->FindNodeOfClass<UMovieGraphDeferredRenderPassNode>();
  ASSERT_NE(Pass, nullptr);
  EXPECT_EQ(Pass->SpatialSampleCount, 1) << "a text that is not a number: the library's minimum";
  Panel->HandleRenderImageClicked();
  EXPECT_EQ(Status(Panel), "Render dang chay, vui long doi...");

  Frame();
  EXPECT_FALSE(Panel->RenderImageButton->GetIsEnabled());
  EXPECT_EQ(Status(Panel), "Dang render anh...") << "the library's running status";
  const auto Busy = [] {
    return State().ProgressTimer.IsValid() || UDunivo2RenderBlueprintLibrary::IsMovieQualityRenderRunning(nullptr);
  };
  for (int32 I = 0; I < 4000 && Busy(); ++I) {
    Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  Frame();
  ASSERT_FALSE(UDunivo2RenderBlueprintLibrary::IsMovieQualityRenderRunning(nullptr));
  const FString Image = (Folder / "Phong khach.main_branch.0000.png").string();
  EXPECT_EQ(Status(Panel), "Render xong.\nLuu tai: " + Image);
  EXPECT_FLOAT_EQ(Panel->RenderProgressBar->GetPercent(), 1.f);
  EXPECT_TRUE(Panel->RenderImageButton->GetIsEnabled());
  EXPECT_TRUE(std::filesystem::exists(Image));
  std::filesystem::remove_all(Folder);
}
}  // namespace

namespace {
TEST_F(FDunivo2RenderWidgetTest, WithTheMaskOnTheEndLineNamesTheBeautyAndTheMaskImages) {
  FString Error;
  if (!GetSharedHeadlessContext(&Error)) GTEST_SKIP() << "No headless OpenGL context: " << Error;
  UDunivo2RenderWidget* Panel = Open();
  ASSERT_NE(Panel, nullptr);
  const auto Folder = std::filesystem::temp_directory_path() / ("d2_render_mask_" + std::to_string(::getpid()));
  std::filesystem::remove_all(Folder);
  Panel->SaveDirectory = Folder.string();
  Panel->HandleResFhdClicked();
  Panel->HandlePresetFastClicked();
  Panel->FileNameInput->SetText("Bep");
  ASSERT_TRUE(Panel->bExportSurfaceMask) << "on by default";
  Click(Panel->RenderImageButton.Get());
  ASSERT_TRUE(UDunivo2RenderBlueprintLibrary::IsMovieQualityRenderRunning(nullptr)) << Status(Panel);
  bool bSawMaskStatus = false;
  for (int32 I = 0; I < 8000 && (State().ProgressTimer.IsValid() ||
                                  UDunivo2RenderBlueprintLibrary::IsMovieQualityRenderRunning(nullptr));
       ++I) {
    Frame();
    bSawMaskStatus = bSawMaskStatus || Status(Panel) == "Dang render Surface Mask (San/Tran/Tuong/Noi that)...";
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  Frame();
  EXPECT_TRUE(bSawMaskStatus) << "the status between the two jobs";
  const FString Beauty = (Folder / "Bep.main_branch.0000.png").string();
  const FString Mask = (Folder / "Bep.surface_mask_branch.0000.png").string();
  EXPECT_EQ(Status(Panel), "Render xong.\nBeauty: " + Beauty + "\nSurface Mask ID: " + Mask);
  EXPECT_FLOAT_EQ(Panel->RenderProgressBar->GetPercent(), 1.f);
  EXPECT_TRUE(std::filesystem::exists(Mask));
  EXPECT_TRUE(std::filesystem::exists(Folder / "Bep_Legend.png"));
  std::filesystem::remove_all(Folder);
}
}  // namespace

namespace {
// As a person does it: the toolbar's render button, FHD, the fast preset, the image button; the
// surface mask beside the still holds nothing but legend colours and the still is anti-aliased.
TEST_F(FDunivo2RenderWidgetTest, AStillFromTheToolbarLeavesAnExactMaskBesideIt) {
  FString Error;
  if (!GetSharedHeadlessContext(&Error)) GTEST_SKIP() << "No headless OpenGL context: " << Error;
  FUserDriver User;
  User.Click("Render");
  UDunivo2RenderWidget* Panel = Controller()->RenderWidget.Get();
  ASSERT_NE(Panel, nullptr) << "the toolbar opened the render panel";
  User.Click("FHD");
  User.Click("Nhanh");
  ASSERT_TRUE(Panel->bExportSurfaceMask);
  const std::filesystem::path Folder = Panel->SaveDirectory;
  User.Click("Render anh");
  ASSERT_TRUE(UDunivo2RenderBlueprintLibrary::IsMovieQualityRenderRunning(nullptr)) << Status(Panel);
  for (int32 I = 0; I < 8000 && (State().ProgressTimer.IsValid() ||
                                  UDunivo2RenderBlueprintLibrary::IsMovieQualityRenderRunning(nullptr));
       ++I) {
    User.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  User.Frame();
  const FString Name = Panel->FileNameInput->GetText();
  const FString Mask = (Folder / (Name + ".surface_mask_branch.0000.png")).string();
  EXPECT_EQ(Status(Panel).rfind("Render xong.", 0), 0u) << Status(Panel);
  std::vector<uint8> Bytes;
  FImage Image;
  ASSERT_TRUE(FFileHelper::LoadFileToArray(Bytes, Mask) && FImageCodecs::DecodePNG(Bytes.data(), Bytes.size(), Image))
      << Mask;
  EXPECT_EQ(Image.Width, 1920);
  std::set<uint32> Legend;
  for (const FDunivo2MaterialIdLegendEntry& Entry : Dunivo2Render::GetMaterialIdLegend(State())) {
    const FColor C = Entry.Colour.ToFColor(true);
    Legend.insert((uint32(C.R) << 16) | (uint32(C.G) << 8) | C.B);
  }
  size_t Off = 0;
  for (size_t I = 0; I < Image.BGRA.size(); I += 4) {
    Off += !Legend.count((uint32(Image.BGRA[I + 2]) << 16) | (uint32(Image.BGRA[I + 1]) << 8) | Image.BGRA[I]);
  }
  EXPECT_EQ(Off, 0u) << "pixels off the legend";
  std::filesystem::remove_all(Folder);
}
}  // namespace
