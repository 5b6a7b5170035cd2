#pragma once
// A room level with the application's controller, a panel carrying the status names the
// render library writes, a temporary output folder, and helpers that run a render to its
// end and read what it left behind.
#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include "Dunivo2/render/Dunivo2MaterialId.h"
#include "Dunivo2/render/Dunivo2Panorama360.h"
#include "Dunivo2/render/Dunivo2SurfaceMask.h"
#include "Dunivo2/render/Dunivo2RenderBlueprintLibrary.h"
#include "Dunivo2/render/Dunivo2RenderState.h"
#include "Dunivo2/shell/Dunivo2ShellWorldFixture.h"
#include "Dunivo2RenderJobsAccess.h"
#include "engine/core/time/Async.h"
#include "engine/core/time/PlatformTime.h"
#include "engine/io/file/FileHelper.h"
#include "engine/io/image/ImageCodecs.h"
#include "engine/movie/MoviePipelineQueue.h"
#include "engine/render/RenderContext.h"
#include "engine/world/PrimitiveComponent.h"

// A panel with the status text and progress bar names the render looks for.
class UDunivo2RenderStatusTestPanel : public UUserWidget {
  D2_CLASS(UDunivo2RenderStatusTestPanel, UUserWidget)
 protected:
  void NativeOnInitialized() override {
    auto* Box = WidgetTree->ConstructWidget<UVerticalBox>();
    WidgetTree->RootWidget = Box;
    Box->AddChild(WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), "Txt_Status"));
    Box->AddChild(WidgetTree->ConstructWidget<UProgressBar>(UProgressBar::StaticClass(), "Progress"));
  }
};

class FDunivo2RenderJobTest : public FDunivo2ShellWorldTest, public FDunivo2RenderJobsAccess {
 protected:
  void SetUp() override {
    FString Error;
    if (!GetSharedHeadlessContext(&Error)) GTEST_SKIP() << "No headless OpenGL context: " << Error;
    Clock = std::make_unique<FEngineClock::FScopedDriven>(0.0);
    StartOn(Level());
    ASSERT_NE(Controller(), nullptr);
    Folder = std::filesystem::temp_directory_path() / ("d2_renderjob_" + std::to_string(::getpid()));
    std::filesystem::remove_all(Folder);
    Panel = CreateWidget<UDunivo2RenderStatusTestPanel>(Controller());
    Panel->AddToRoot();
    PanelRef = Panel;
  }
  void TearDown() override {
    MoviePipeline::SetMaxRenderSizeOverride(0);
    if (PanelRef.IsValid()) Panel->RemoveFromRoot();
    // A render a failed expectation left running puts the room back; the rest of the render
    // state ends with the test's game instance.
    if (GEngine) {
      Dunivo2Render::FinishPanorama(Jobs(), false, {});
      Dunivo2Render::FinishSurfaceMask(Jobs(), false);
    }
    FDunivo2ShellWorldTest::TearDown();
    std::filesystem::remove_all(Folder);
    Clock.reset();
  }

  virtual FString Level() const { return "/Game/LevelMap/LV_TestBox"; }
  // "" once a level change has taken the panel with its world.
  FString PanelStatus() const {
    return PanelRef.IsValid() ? Cast<UTextBlock>(Panel->GetWidgetFromName("Txt_Status"))->GetText() : FString();
  }
  static bool Busy() {
    // A progress timer dies with its world's timers.
    const FDunivo2RenderState& S = State();
    return (S.ProgressTimer.IsValid() && S.ProgressTimer.HasWorld()) ||
           UDunivo2RenderBlueprintLibrary::IsMovieQualityRenderRunning(nullptr);
  }
  // One frame with posted game-thread work, recording each new panel status text.
  void Step() {
    FGameThreadQueue::Drain();  // finished work posted back may set the final text here
    RecordStatus();
    RunAppFrame(StepSeconds);
    RecordStatus();
  }
  void RecordStatus() {
    const FString Text = PanelStatus();
    if (SeenStatus.empty() || SeenStatus.back() != Text) SeenStatus.push_back(Text);
  }
  // Frames until Done; the limit is wall time (a frame count would run out on a loaded machine
  // while file writes and ffmpeg are still on their way), well inside the suite's test timeout.
  template <class FPredicate>
  bool RunUntil(FPredicate Done, std::chrono::seconds Limit = std::chrono::seconds(120)) {
    const auto Deadline = std::chrono::steady_clock::now() + Limit;
    while (std::chrono::steady_clock::now() < Deadline) {
      if (Done()) return true;
      Step();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return Done();
  }
  bool RunUntilIdle() { return RunUntil([] { return !Busy(); }); }
  bool Saw(const FString& Text) const { return std::find(SeenStatus.begin(), SeenStatus.end(), Text) != SeenStatus.end(); }

  using FMaterialSnapshot = std::vector<std::pair<UPrimitiveComponent*, std::vector<UMaterialInterface*>>>;
  static FMaterialSnapshot Materials() {
    FMaterialSnapshot Out;
    for (UPrimitiveComponent* Component : Dunivo2Render::GatherMaterialIdComponents(World())) {
      std::vector<UMaterialInterface*> Slots;
      for (int32 I = 0; I < Component->GetNumMaterials(); ++I) Slots.push_back(Component->GetMaterial(I));
      Out.emplace_back(Component, std::move(Slots));
    }
    return Out;
  }
  static bool ReadPng(const std::filesystem::path& Path, FImage& Out) {
    std::vector<uint8> Bytes;
    return FFileHelper::LoadFileToArray(Bytes, Path.string()) && FImageCodecs::DecodePNG(Bytes.data(), Bytes.size(), Out);
  }
  static uint32 Rgb(const uint8* Bgra) { return (uint32(Bgra[2]) << 16) | (uint32(Bgra[1]) << 8) | Bgra[0]; }
  static std::set<uint32> LegendColours() {
    std::set<uint32> Out;
    for (const FDunivo2MaterialIdLegendEntry& Entry : Dunivo2Render::GetMaterialIdLegend(State())) {
      const FColor C = Entry.Colour.ToFColor(true);
      Out.insert((uint32(C.R) << 16) | (uint32(C.G) << 8) | C.B);
    }
    return Out;
  }
  // Share of the image's pixels whose colour is one of Colours.
  static double ShareOf(const FImage& Image, const std::set<uint32>& Colours) {
    size_t Hits = 0;
    for (size_t I = 0; I < Image.BGRA.size(); I += 4) Hits += Colours.count(Rgb(&Image.BGRA[I]));
    return Image.BGRA.empty() ? 0.0 : double(Hits) / double(Image.BGRA.size() / 4);
  }

  std::unique_ptr<FEngineClock::FScopedDriven> Clock;
  float StepSeconds = 1.f / 60.f;  // the driven clock's move per stepped frame
  std::filesystem::path Folder;
  UDunivo2RenderStatusTestPanel* Panel = nullptr;
  TWeakObjectPtr<UDunivo2RenderStatusTestPanel> PanelRef;
  std::vector<FString> SeenStatus;
};
