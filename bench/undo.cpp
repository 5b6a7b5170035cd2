// Undo and redo with images: five tiled walls and floors of the living room each get
// 2K tile images, one undo step per surface, then the history is walked while frames
// (with garbage collection) run between the steps. Cases: textures made in code,
// images picked through the file dialog, multi-face images from files, images edited
// in the image editor. Timed: undo and redo of the last step, and the jump from the
// first entry to the last and back (every surface changes), the slowest of three rounds.
// Target: at most 20 ms each;
// the peer is the same walk with the images left out (solid tiles only).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>

#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "Dunivo2/shell/Dunivo2SnapshotSeams.h"
#include "Dunivo2/shell/Dunivo2TextureKeys.h"
#include "Dunivo2/shell/Dunivo2TextureMips.h"
#include "Dunivo2/shell/Dunivo2UndoSubsystem.h"
#include "Dunivo2/tiles/Dunivo2GachChieu.h"
#include "Dunivo2/tiles/Dunivo2ImageAdjust.h"
#include "Dunivo2/tiles/Dunivo2ImageFileDialog.h"
#include "bench/BenchImages.h"
#include "engine/io/file/FileHelper.h"
#include "engine/os/FileDialogs.h"
#include "engine/ui/SlateApplication.h"
#include "engine/ui/Widgets.h"
#include "engine/world/Engine.h"
#include "engine/world/GameInstance.h"
#include "engine/world/World.h"
#include "tests/support/AppFrame.h"

namespace {
enum class ECase { MadeInCode, PickedThroughDialog, MultiFace, Edited, NoImages };
constexpr int32 Surfaces = 5;

UDunivo2UndoSubsystem* Undo() { return GEngine->GetGameInstance()->GetSubsystem<UDunivo2UndoSubsystem>(); }
ADunivo2PlayerController* PC() {
  return Cast<ADunivo2PlayerController>(GEngine->GetCurrentWorld()->GetFirstPlayerController());
}

double Ms(const std::function<void()>& Fn) {
  const auto Start = std::chrono::steady_clock::now();
  Fn();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start).count();
}

FString WriteTileFile(const FString& Dir, int32 Seed) {
  std::vector<uint8> Bytes;
  FImageCodecs::EncodeJPEG(Tile2K(Seed), 92, Bytes);
  const FString Path = Printf("%s/tile_%d.jpg", Dir.c_str(), Seed);
  FFileHelper::SaveArrayToFile(Bytes, Path);
  return Path;
}

UTexture2D* PickThroughDialog(const FString& Path) {
  FFileDialogs::QueueAnswer(Path);
  UTexture2D* Texture = nullptr;
  PickImageFileAsTexture(PC(), Texture, true);
  return Texture;
}

double GSlowestCommitMs = 0;  // capturing a step (what undo will need is made then)

// One undo step on surface I: its image(s) by the case.
void ChangeSurface(ECase Case, const FString& Dir, const FString& Name, int32 I) {
  ADunivo2PlayerController* C = PC();
  C->ApplyScopeSurfaceNames = {Name};
  FString Status;
  switch (Case) {
    case ECase::MadeInCode:
      C->ChonMauPreviewTexture = Dunivo2TextureMips::CreateTransientTextureWithMips(Tile2K(I), true);
      C->ApplySingleTileImage(0, false, Status);
      break;
    case ECase::PickedThroughDialog:
      C->ChonMauPreviewTexture = PickThroughDialog(WriteTileFile(Dir, I));
      C->ApplySingleTileImage(0, false, Status);
      break;
    case ECase::MultiFace:
      C->ClearChonMauMultiImages();
      for (int32 K = 0; K < 3; ++K) C->ChonMauMultiPreviewTextures.emplace_back(PickThroughDialog(WriteTileFile(Dir, I * 3 + K)));
      C->ApplyMultiFaceTileImages(0, I % 2 == 0, Status);
      break;
    case ECase::Edited: {
      const FImage Pixels = Tile2K(I);
      FDunivo2ImageAdjustParams Params;
      Params.Temperature = 0.2f;
      Params.Contrast = 1.1f;
      FImage Adjusted;
      Dunivo2ImageAdjust::RenderAdjustedImage(Pixels, {}, Params, {}, Adjusted);
      C->ChonMauPreviewTexture = Dunivo2ImageAdjust::CreateWorkingTexture(Adjusted);
      C->ApplySingleTileImage(0, false, Status);
      break;
    }
    case ECase::NoImages: break;
  }
  GSlowestCommitMs = std::max(GSlowestCommitMs, Ms([] { Undo()->FlushPendingChange(); }));
}

struct FWalk {  // the slowest of each step, milliseconds
  double UndoMs = 0, RedoMs = 0, JumpBackMs = 0, JumpForwardMs = 0;
  int32 Decodes = 0, DerivedMaps = 0, Entries = 0, Failed = 0;
  double AtlasMs = 0;  // building atlases (pixel copy and texture)
  double Worst() const { return std::max({UndoMs, RedoMs, JumpBackMs, JumpForwardMs}); }
};

void Frames(int32 N) {
  for (int32 I = 0; I < N; ++I) RunAppFrame(1.f / 60.f);
}

// A fresh room with five tiled surfaces and one undo step per surface; then Rounds walks.
FWalk Run(ECase Case, int32 Rounds) {
  const FString Dir = Printf("/tmp/d2-bench-undo-%d", int(getpid()));
  std::filesystem::create_directories(Dir);
  setenv("DUNIVO2_SAVED_DIR", (Dir + "/saved").c_str(), 1);
  FSlateApplication::Get().Reset();
  FSlateApplication::Get().SetViewportSize(FIntPoint(1600, 900));
  UEngine::Init("/Game/LevelMap/LV_PhongKhach");
  Frames(1);
  ADunivo2PlayerController* C = PC();
  C->SetDesignMode();
  std::vector<FString> Names;
  for (TActorIterator<AActor> It(C->GetWorld()); It && int32(Names.size()) < Surfaces; ++It) {
    if (!It->ActorHasTag("Tuong") && !It->ActorHasTag("San")) continue;
    if (ApplyGachChieuToActor(*It, FVector2D(60, 30), 0.3f, 0, 0.5f, 0.f, nullptr) < 1) continue;
    C->GachChieuBuildSettingsByActor[It->GetName()] = FDunivo2KichThuocSettings();
    Names.push_back(It->GetName());
  }
  Undo()->ResetHistory(C, "Ban dau");
  for (int32 I = 0; I < int32(Names.size()); ++I) {
    if (Case == ECase::NoImages) {
      // The same five steps without images: the tile layout of each surface changes.
      FDunivo2KichThuocSettings Settings;
      Settings.TileSize = FVector2D(33 + I * 7, 17 + I * 3);
      C->ApplyScopeSurfaceNames = {Names[size_t(I)]};
      C->SelectedRegionActors.clear();
      for (TActorIterator<AActor> It(C->GetWorld()); It; ++It) {
        if (It->GetName() == Names[size_t(I)]) C->SelectedRegionActors.emplace_back(*It);
      }
      FString Status;
      C->LayGachChieuOnSelectedRegions(Settings, Status);
      Undo()->FlushPendingChange();
    } else {
      ChangeSurface(Case, Dir, Names[size_t(I)], I);
    }
    Frames(1);
  }
  C->ChonMauPreviewTexture = nullptr;  // the panel's own references go as the panel closes
  C->ClearChonMauMultiImages();
  Frames(2);

  // What each surface shows at the end, to compare after the walk.
  const auto Shown = [&] {
    std::vector<UTexture*> Maps;
    for (TActorIterator<AActor> It(C->GetWorld()); It; ++It) {
      if (UMaterialInstanceDynamic* M = FindGachChieuMaterial(*It)) Maps.push_back(M->K2_GetTextureParameterValue("GachColorMap"));
    }
    return Maps;
  };
  const std::vector<UTexture*> ShownAtEnd = Shown();
  FWalk Sum;
  const int32 Last = int32(Undo()->GetEntries().size()) - 1;
  Sum.Entries = Last + 1;
  // Timed, then what the apply counted (its counters start again at every apply).
  const auto Step = [&](double& Slowest, const std::function<void()>& Fn) {
    Slowest = std::max(Slowest, Ms(Fn));
    const FDunivo2TextureKeyCounters& Counters = Dunivo2TextureKeyCounters();
    Sum.Decodes += Counters.Decodes;
    Sum.DerivedMaps += Counters.DerivedMaps;
    const FDunivo2AtlasBuildTimings Atlas = Dunivo2SnapshotSeams().GetAtlasBuildTimings();
    Sum.AtlasMs += Atlas.PixelCopyMs + Atlas.TextureCreateMs;
    Frames(2);
  };
  for (int32 R = 0; R < Rounds; ++R) {
    Step(Sum.UndoMs, [&] { Sum.Failed += !Undo()->Undo(C); });
    Step(Sum.RedoMs, [&] { Sum.Failed += !Undo()->Redo(C); });
    Step(Sum.JumpBackMs, [&] { Sum.Failed += !Undo()->JumpTo(C, 0); });
    Step(Sum.JumpForwardMs, [&] { Sum.Failed += !Undo()->JumpTo(C, Last); });
    Sum.Failed += Shown() != ShownAtEnd;
  }
  UEngine::Shutdown();
  FSlateApplication::Get().Reset();
  CollectGarbage();
  std::filesystem::remove_all(Dir);
  return Sum;
}

void BM_UndoRedoWithImages(benchmark::State& State) {
  const auto Case = ECase(State.range(0));
  FWalk Ours, Peer;
  GSlowestCommitMs = 0;
  for (auto _ : State) {
    Ours = Run(Case, 3);
    Peer = Run(ECase::NoImages, 3);
  }
  State.counters["undo_ms"] = Ours.UndoMs;
  State.counters["redo_ms"] = Ours.RedoMs;
  State.counters["jump_first_ms"] = Ours.JumpBackMs;
  State.counters["jump_last_ms"] = Ours.JumpForwardMs;
  State.counters["worst_ms"] = Ours.Worst();
  State.counters["no_images_worst_ms"] = Peer.Worst();
  State.counters["x_no_images"] = Ours.Worst() / std::max(Peer.Worst(), 1e-6);
  State.counters["x_target_20ms"] = Ours.Worst() / 20.0;
  State.counters["entries"] = Ours.Entries;
  State.counters["slowest_commit_ms"] = GSlowestCommitMs;
  if (Ours.Failed || Peer.Failed || Ours.Entries != Surfaces + 1 || Peer.Entries < 2) {
    State.SkipWithError(Printf("a history step failed or the history is not one entry per surface (%d %d %d %d)", Ours.Failed, Peer.Failed, Ours.Entries, Peer.Entries).c_str());
  }
  State.counters["decodes"] = Ours.Decodes;
  State.counters["derived_maps"] = Ours.DerivedMaps;
  State.counters["atlas_build_ms"] = Ours.AtlasMs;
  const char* Names[] = {"textures made in code", "picked through the dialog", "multi-face from files",
                         "edited in the image editor"};
  State.SetLabel(Names[State.range(0)]);
}
BENCHMARK(BM_UndoRedoWithImages)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kMillisecond);

// Picking an 8000 x 8000 PNG through the file dialog (read, decode, mip chain, project-image
// key), against decoding the same file alone. Target: under 1 s.
void BM_PickImage8000Png(benchmark::State& State) {
  const FString Dir = Printf("/tmp/d2-bench-pick-%d", int(getpid()));
  std::filesystem::create_directories(Dir);
  setenv("DUNIVO2_SAVED_DIR", (Dir + "/saved").c_str(), 1);
  FImage Photo;
  Photo.Width = Photo.Height = 8000;
  Photo.BGRA.resize(size_t(8000) * 8000 * 4);
  const FImage Tile = Tile2K(3);
  for (int32 Y = 0; Y < 8000; ++Y) {
    for (int32 X = 0; X < 8000; ++X) {
      std::memcpy(&Photo.BGRA[(size_t(Y) * 8000 + size_t(X)) * 4], &Tile.BGRA[(size_t(Y % 2048) * 2048 + size_t(X % 2048)) * 4], 4);
    }
  }
  std::vector<uint8> Png;
  FImageCodecs::EncodePNG(Photo, Png);
  Photo = {};
  const FString Path = Dir + "/big.png";
  FFileHelper::SaveArrayToFile(Png, Path);
  FSlateApplication::Get().Reset();
  UEngine::Init("/Game/LevelMap/LV_PhongKhach");
  Frames(1);
  double PickMs = 0, DecodeMs = 0;
  for (auto _ : State) {
    UTexture2D* Texture = nullptr;
    PickMs = Ms([&] { Texture = PickThroughDialog(Path); });
    if (!Texture) State.SkipWithError("the pick failed");
    Texture = nullptr;
    Frames(1);
    FImage Decoded;
    DecodeMs = Ms([&] { FImageCodecs::DecodePNG(Png.data(), Png.size(), Decoded); });
  }
  State.counters["pick_ms"] = PickMs;
  State.counters["decode_only_ms"] = DecodeMs;
  State.counters["x_decode_only"] = PickMs / std::max(DecodeMs, 1e-9);
  State.counters["x_target_1s"] = PickMs / 1000.0;
  State.counters["file_MB"] = double(Png.size()) / 1e6;
  UEngine::Shutdown();
  FSlateApplication::Get().Reset();
  CollectGarbage();
  std::filesystem::remove_all(Dir);
}
BENCHMARK(BM_PickImage8000Png)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace

BENCHMARK_MAIN();
