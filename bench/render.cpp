// Scene rendering on the headless context: a dense room-like scene (a few thousand
// triangles, 48 local lights, sun shadows, fog) at 1600x900 against a plain
// full-screen textured pass, and 7680x4320 read-back against one glReadPixels into a PBO.
// Reference before the tile light lists and flipped targets: dense scene 646 ms median,
// 8K read-back 108 ms (against 33.7 ms for the raw read). Each read-back benchmark reads once before
// timing: the first read allocates and touches 132 MB, which short runs otherwise count (40-52 ms).
// Steady state, load average 35: read-back 32.5 ms, mapped 31.3-32.1 ms, raw read into a PBO 31.5-33.7 ms.
// Densest room (LV_NhaBep, 5010 triangles, 10 lights), load average 7: 68.6 ms median,
// about 750 ms CPU per frame, 22 times the plain pass's CPU time.
// With zero scalars compiled as constants and 2D noise on flat room surfaces (load average 35-40,
// side by side, mean of 3 medians): 748 ms CPU per frame against 800 before; tiled 805 against 910,
// 8% above untiled (was 14%). At load average 9: room 75.7 ms median, 763 ms CPU (before 71.3 ms,
// 781 ms); tiled 72.3 ms, 802 ms CPU (before 77.0 ms, 912 ms). Per-pixel local lights are most of
// what is left (about 450 ms CPU, of it about 165 ms the spot shadow lookups).
// One pair of light loops for tiles and draw lists (a loop body runs at least once on llvmpipe),
// programs shared by materials of one source (23 surface programs to 9) and no early returns in the
// light code, side by side at load average 8-13: 653-693 ms CPU per frame against 770-772 before;
// tiled 693-734 against 804-815. At load 5: room 51-54 ms median, 574-587 ms CPU, main thread 8-9 ms.
// Local lights without their bodies: 382 ms CPU (the bodies about 285 ms of 666 then).
// With the exposure averaged without a mip chain too, side by side at load average 2-3: room
// 52.9 ms median, 624 ms CPU (before 60.4 ms, 721 ms); tiled 53.3 ms, 649 ms CPU (before 65.9 ms,
// 771 ms); plain pass 2.6 ms. Per frame then: depth pass 2.7 ms, depth read and tile lists 3 ms,
// opaque binning 1.5 ms, opaque raster 29 ms, glass, sky and post-process about 11 ms.
// llvmpipe keeps about 128k IR instructions of fragment shaders compiled; the room's variants exceed
// that, so each frame rebuilds them: cheap from Mesa's disk shader cache, but with it cold (new shader
// code, or its writer thread lagging under load) every frame compiles again on the main thread
// (0.5-6 s a frame; with MESA_SHADER_CACHE_DISABLE=true 6.5 s before sharing programs, 2.9 s after).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <cmath>
#include <vector>

#include "Dunivo2/shell/Dunivo2TextureMips.h"
#include "bench/BenchRoom.h"
#include "engine/app/ViewportRedraw.h"
#include "engine/core/time/ParallelFor.h"
#include "engine/render/DrawList.h"
#include "engine/render/GL.h"
#include "engine/render/Material.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/StaticMesh.h"
#include "engine/world/World.h"
#include "engine/world/framework/Pawn.h"
#include "engine/world/level/LevelLoader.h"
#include "engine/world/render/SceneCapture.h"

#include <ctime>

namespace {
bool HaveContext(benchmark::State& State) {
  FString Error;
  if (GetSharedHeadlessContext(&Error)) return true;
  State.SkipWithError(Error.c_str());
  return false;
}

UMaterial* BenchMaterial() {
  static UMaterial* M = [] {
    auto* Mat = NewObject<UMaterial>(GetTransientPackage(), "M_Bench", RF_Transient);
    Mat->AddToRoot();
    FMaterialParameterDecl Tint{"Tint", EMaterialParameterType::Vector};
    Tint.VectorDefault = {0.6f, 0.55f, 0.5f, 1};
    Mat->DeclareParameter(Tint);
    Mat->SetShaderSource(
        "void EvaluateMaterial(inout FMaterialInputs M) {\n"
        "  vec2 G = fract(M.WorldPosition.xy / 60.0);\n"
        "  float Grout = step(0.97, max(G.x, G.y));\n"
        "  M.BaseColor = mix(Tint.rgb, vec3(0.2), Grout);\n"
        "  M.Roughness = mix(0.3, 0.9, Grout);\n}\n");
    return Mat;
  }();
  return M;
}

// Baseline: one textured full-screen triangle into a target; seconds per pass over Passes passes.
// OutCpuSeconds: CPU time of all threads per pass.
double TimePlainPasses(FRenderTarget& Target, int32 Passes, benchmark::State* State, double* OutCpuSeconds = nullptr);
double ProcessCpuSeconds();

FRenderScene DenseScene() {
  FRenderScene Scene;
  static UStaticMesh* Cube = [] {
    UStaticMesh* C = UStaticMesh::CreateCube(100.0f);
    C->AddToRoot();
    return C;
  }();
  // Room: floor, four walls, and 480 cubes of furniture (12 triangles each = 5760 triangles).
  auto Add = [&](FRenderVec3 Location, FRenderVec3 Scale) {
    FRenderPrimitive P;
    P.Mesh = Cube;
    P.Transforms.push_back(FRenderMatrix::FromTransform(Location, {}, Scale));
    P.Materials = {BenchMaterial()};
    Scene.Primitives.push_back(P);
  };
  Add({0, 0, -5}, {20, 20, 0.1});
  Add({1000, 0, 150}, {0.1, 20, 3});
  Add({-1000, 0, 150}, {0.1, 20, 3});
  Add({0, 1000, 150}, {20, 0.1, 3});
  Add({0, -1000, 150}, {20, 0.1, 3});
  FRenderPrimitive Furniture;
  Furniture.Mesh = Cube;
  Furniture.Materials = {BenchMaterial()};
  for (int I = 0; I < 480; ++I) {
    const double X = -900 + (I % 24) * 78.0, Y = -900 + (I / 24) * 90.0;
    Furniture.Transforms.push_back(FRenderMatrix::FromTransform({X, Y, 20.0 + (I % 5) * 10}, {0, I * 7.0, 0}, {0.3, 0.3, 0.4}));
  }
  Scene.Primitives.push_back(Furniture);
  for (int I = 0; I < 48; ++I) {
    FRenderLight L;
    L.Type = I % 3 == 0 ? ERenderLightType::Spot : ERenderLightType::Point;
    L.Location = {-850.0 + (I % 8) * 240, -850.0 + (I / 8) * 340, 260};
    L.Rotation = {-90, 0, 0};
    L.Intensity = 8;
    L.AttenuationRadius = 600;
    L.bUseTemperature = true;
    L.Temperature = 3000 + I * 50;
    Scene.Lights.push_back(L);
  }
  FRenderLight Sun;
  Sun.Type = ERenderLightType::Directional;
  Sun.Rotation = {-50, 30, 0};
  Sun.Intensity = 10;
  Scene.Lights.push_back(Sun);
  Scene.SkyLight.bEnabled = true;
  Scene.Fog.bEnabled = true;
  Scene.View.Location = {-950, -950, 170};
  Scene.View.Rotation = {-12, 45, 0};
  Scene.View.FieldOfView = 90;
  return Scene;
}

void BM_DenseScene1600x900(benchmark::State& State) {
  if (!HaveContext(State)) return;
  FString Error;
  auto Target = FRenderTarget::Create(1600, 900, Error);
  FSceneRenderer Renderer;
  const FRenderScene Scene = DenseScene();
  FRenderSettings Settings;
  Settings.ShadowQuality = int32(State.range(0));
  Renderer.Render(Scene, Settings, *Target);  // shaders compiled, shadow map drawn
  glFinish();
  const auto Start = std::chrono::steady_clock::now();
  for (auto _ : State) {
    Renderer.Render(Scene, Settings, *Target);
    glFinish();
  }
  const double FrameSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count() /
                              double(std::max<int64>(State.iterations(), 1));
  // Side by side with the plain pass, measured now under the same load.
  State.counters["x_plain_pass"] = FrameSeconds / std::max(TimePlainPasses(*Target, 20, nullptr), 1e-9);
  State.SetLabel(Printf("sg.ShadowQuality %d", Settings.ShadowQuality));
}
BENCHMARK(BM_DenseScene1600x900)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->Repetitions(5)->ReportAggregatesOnly(true);

// The same with the sun moving every frame, so the shadow map is drawn each time.
void BM_DenseSceneMovingSun1600x900(benchmark::State& State) {
  if (!HaveContext(State)) return;
  FString Error;
  auto Target = FRenderTarget::Create(1600, 900, Error);
  FSceneRenderer Renderer;
  FRenderScene Scene = DenseScene();
  FRenderSettings Settings;
  Settings.ShadowQuality = int32(State.range(0));
  Renderer.Render(Scene, Settings, *Target);
  glFinish();
  for (auto _ : State) {
    Scene.Lights.back().Rotation.Yaw += 0.5;
    Renderer.Render(Scene, Settings, *Target);
    glFinish();
  }
  State.SetLabel(Printf("sg.ShadowQuality %d", Settings.ShadowQuality));
}
BENCHMARK(BM_DenseSceneMovingSun1600x900)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->Repetitions(5)->ReportAggregatesOnly(true);


const FRoomScene& DensestRoom(bool bTiled = false) {
  static const FRoomScene Plain = LoadDensestRoom(false);
  static const FRoomScene Tiled = LoadDensestRoom(true);
  return bTiled ? Tiled : Plain;
}

double ProcessCpuSeconds() {
  timespec T{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &T);
  return double(T.tv_sec) + double(T.tv_nsec) * 1e-9;
}

// Sun shadows (sg.ShadowQuality 3), every light, r.Fog 1; CPU time of all threads per frame as well.
void RunRoomBenchmark(benchmark::State& State, bool bTiled) {
  if (!HaveContext(State)) return;
  const FRoomScene& Room = DensestRoom(bTiled);
  if (!Room.bLoaded) return State.SkipWithError("no room level loaded");
  FString Error;
  auto Target = FRenderTarget::Create(1600, 900, Error);
  FSceneRenderer Renderer;
  FRenderSettings Settings;
  Settings.ShadowQuality = 3;
  Settings.bFog = true;
  Renderer.Render(Room.Scene, Settings, *Target);
  glFinish();
  const double Cpu0 = ProcessCpuSeconds();
  const auto Start = std::chrono::steady_clock::now();
  for (auto _ : State) {
    Renderer.Render(Room.Scene, Settings, *Target);
    glFinish();
  }
  const double Frames = double(std::max<int64>(State.iterations(), 1));
  const double FrameSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count() / Frames;
  const double FrameCpu = (ProcessCpuSeconds() - Cpu0) / Frames;
  double PlainCpu = 0;
  const double Plain = std::max(TimePlainPasses(*Target, 20, nullptr, &PlainCpu), 1e-9);
  State.counters["cpu_ms"] = FrameCpu * 1000.0;
  State.counters["plain_ms"] = Plain * 1000.0;
  State.counters["plain_cpu_ms"] = PlainCpu * 1000.0;
  State.counters["x_plain_pass"] = FrameSeconds / Plain;
  State.counters["x_plain_cpu"] = FrameCpu / std::max(PlainCpu, 1e-9);
  State.SetLabel(Printf("%s, %lld triangles, %zu lights", Room.Name.c_str(), (long long)Room.Triangles,
                        Room.Scene.Lights.size()));
}
void BM_DensestRoom1600x900(benchmark::State& State) { RunRoomBenchmark(State, false); }
BENCHMARK(BM_DensestRoom1600x900)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)
    ->ReportAggregatesOnly(true);
// The same room with every surface tiled: its frame time stays within 10% of the untiled room's.
void BM_DensestRoomTiled1600x900(benchmark::State& State) { RunRoomBenchmark(State, true); }
BENCHMARK(BM_DensestRoomTiled1600x900)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The viewport's frame policy (FViewportRedraw) on the densest room at 1600x900, sun shadows
// at sg.ShadowQuality 3, every light, fog; each frame also computes the signatures.
struct FViewportFrames {
  FSceneRenderer Renderer;
  std::unique_ptr<FRenderTarget> Target;
  FViewportRedraw Redraw;
  FRenderSettings Settings;
  FDrawList NoWidgets;
  FViewportFrames() {
    FString Error;
    Target = FRenderTarget::Create(1600, 900, Error);
    Settings.ShadowQuality = 3;
    Settings.bFog = true;
  }
  // Wall milliseconds of one frame of the policy (0 draws: a kept frame).
  double Frame(const FRenderScene& Scene, bool bForceFull = false, float* OutScale = nullptr) {
    const auto Start = std::chrono::steady_clock::now();
    const FViewportRedraw::FDecision D =
        Redraw.Decide(FViewportRedraw::Describe(Scene, Settings, NoWidgets, 1600, 900), bForceFull);
    if (D.bDraw) {
      FRenderSettings Scaled = Settings;
      Scaled.ScreenPercentage *= D.Scale;
      Renderer.Render(Scene, Scaled, *Target, &NoWidgets);
      glFinish();
    }
    const double Ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start).count();
    if (D.bDraw) Redraw.Drawn(D, Ms);
    if (OutScale) *OutScale = D.bDraw ? D.Scale : 0.f;
    return Ms;
  }
  // Today's frame: the whole scene at full scale.
  double FullFrame(const FRenderScene& Scene) {
    const auto Start = std::chrono::steady_clock::now();
    Renderer.Render(Scene, Settings, *Target, &NoWidgets);
    glFinish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start).count();
  }
};

double Median(std::vector<double> V) {
  std::sort(V.begin(), V.end());
  return V.empty() ? 0.0 : V[V.size() / 2];
}

// The camera walks and turns through the room (2 cm and 1 degree a frame): median frame
// time against the same walk drawn in full every frame. Target: at most 33 ms.
void BM_DensestRoomWhileMoving1600x900(benchmark::State& State) {
  if (!HaveContext(State)) return;
  const FRoomScene& Room = DensestRoom();
  if (!Room.bLoaded) return State.SkipWithError("no room level loaded");
  FViewportFrames Frames;
  FRenderScene Scene = Room.Scene;
  const FRenderView Start = Scene.View;
  Frames.FullFrame(Scene);
  std::vector<double> Ours, Full;
  double ScaleSum = 0;
  int32 Step = 0;
  const auto MoveTo = [&](int32 I) {
    Scene.View.Location.X = Start.Location.X + 2.0 * std::sin(I * 0.05) * 20;
    Scene.View.Location.Y = Start.Location.Y + 2.0 * I * 0.2;
    Scene.View.Rotation.Yaw = Start.Rotation.Yaw + std::sin(I * 0.03) * 30;
  };
  for (auto _ : State) {
    MoveTo(++Step);
    float Scale = 0;
    Ours.push_back(Frames.Frame(Scene, false, &Scale));
    ScaleSum += Scale;
  }
  for (int32 I = 1; I <= int32(Ours.size()); ++I) {
    MoveTo(I);
    Full.push_back(Frames.FullFrame(Scene));
  }
  const double OursMedian = Median(Ours), FullMedian = Median(Full);
  State.counters["median_ms"] = OursMedian;
  State.counters["full_scale_median_ms"] = FullMedian;
  State.counters["x_full_scale"] = OursMedian / std::max(FullMedian, 1e-9);
  State.counters["x_target_33ms"] = OursMedian / FViewportRedraw::BudgetMs;
  State.counters["mean_scale"] = ScaleSum / std::max<double>(1, double(Ours.size()));
  State.SetLabel(Room.Name);
}
BENCHMARK(BM_DensestRoomWhileMoving1600x900)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(60);

// When the walk stops, the next frame is drawn at full scale and equals a full frame of the
// same view drawn without the policy (bytes compared).
void BM_FrameAfterMotionIsTheFullFrame(benchmark::State& State) {
  if (!HaveContext(State)) return;
  const FRoomScene& Room = DensestRoom();
  if (!Room.bLoaded) return State.SkipWithError("no room level loaded");
  FViewportFrames Frames;
  FRenderScene Scene = Room.Scene;
  double AfterMs = 0, FullMs = 0;
  size_t Differing = 0;
  float LastMovingScale = 1, AfterScale = 0;
  for (auto _ : State) {
    for (int32 I = 0; I < 12; ++I) {
      Scene.View.Rotation.Yaw = Room.Scene.View.Rotation.Yaw + I;
      Frames.Frame(Scene, false, &LastMovingScale);
    }
    AfterMs = Frames.Frame(Scene, false, &AfterScale);
    std::vector<uint8> After, Reference;
    Frames.Target->ReadPixelsBGRA(After);
    FullMs = Frames.FullFrame(Scene);
    Frames.Target->ReadPixelsBGRA(Reference);
    Differing = 0;
    for (size_t B = 0; B < After.size(); ++B) Differing += After[B] != Reference[B];
  }
  State.counters["after_motion_ms"] = AfterMs;
  State.counters["full_frame_ms"] = FullMs;
  State.counters["x_full_frame"] = AfterMs / std::max(FullMs, 1e-9);
  State.counters["last_moving_scale"] = LastMovingScale;
  State.counters["after_motion_scale"] = AfterScale;
  State.counters["differing_bytes"] = double(Differing);
  State.SetLabel(Differing == 0 && AfterScale == 1.f ? "identical to the full frame" : "DIFFERS FROM THE FULL FRAME");
}
BENCHMARK(BM_FrameAfterMotionIsTheFullFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Nothing changes: one frame of the viewport is capturing the world, the signatures and the
// decision; CPU time of all threads against a full frame's. Target: under 1 ms.
void BM_IdleViewportFrameCpu(benchmark::State& State) {
  if (!HaveContext(State)) return;
  const FRoomScene& Room = DensestRoom();
  if (!Room.bLoaded || !Room.World) return State.SkipWithError("no room level loaded");
  FViewportFrames Frames;
  FRenderScene Scene;
  SceneCapture::CaptureWorld(*Room.World, nullptr, Scene);
  Scene.View = Room.Scene.View;
  Frames.Frame(Scene, true);
  int32 Drawn = 0;
  const double Cpu0 = ProcessCpuSeconds();
  for (auto _ : State) {
    FRenderScene Now;
    SceneCapture::CaptureWorld(*Room.World, nullptr, Now);
    Now.View = Room.Scene.View;
    float Scale = 0;
    Frames.Frame(Now, false, &Scale);
    Drawn += Scale > 0;
  }
  const double IdleCpuMs = (ProcessCpuSeconds() - Cpu0) * 1e3 / double(std::max<int64>(State.iterations(), 1));
  const double FullCpu0 = ProcessCpuSeconds();
  for (int32 I = 0; I < 5; ++I) Frames.FullFrame(Scene);
  const double FullCpuMs = (ProcessCpuSeconds() - FullCpu0) * 1e3 / 5;
  State.counters["idle_cpu_ms"] = IdleCpuMs;
  State.counters["full_frame_cpu_ms"] = FullCpuMs;
  State.counters["x_full_frame"] = IdleCpuMs / std::max(FullCpuMs, 1e-9);
  State.counters["frames_drawn"] = Drawn;
}
BENCHMARK(BM_IdleViewportFrameCpu)->Unit(benchmark::kMicrosecond)->Iterations(200);

// A tile image of Side x Side on the kitchen's first wall (projected tiles with the image as
// colour map), the view at the player start: median frame time after the first (upload) frame.
double WallImageFrameMs(int32 Side, int32 Frames, FString& OutLabel) {
  UWorld* World = DensestRoom().World;
  AActor* Wall = nullptr;
  for (TActorIterator<AActor> It(World); It && !Wall; ++It) {
    if (It->ActorHasTag("Tuong")) Wall = *It;
  }
  if (!Wall) return -1;
  FImage Photo;
  Photo.Width = Photo.Height = Side;
  Photo.BGRA.resize(size_t(Side) * size_t(Side) * 4);
  ParallelFor(Side, [&](int32 Y) {
    uint32 Seed = 977u * uint32(Y) + 1;
    for (int32 X = 0; X < Side; ++X) {
      Seed = Seed * 1664525u + 1013904223u;
      uint8* P = &Photo.BGRA[(size_t(Y) * size_t(Side) + size_t(X)) * 4];
      const int32 Vein = int32(40 * std::sin(X * 0.004 + std::sin(Y * 0.003) * 2));
      P[0] = uint8(std::clamp(150 + Vein + int32(Seed >> 28), 0, 255));
      P[1] = uint8(std::clamp(160 + Vein + int32(Seed >> 29), 0, 255));
      P[2] = uint8(std::clamp(170 + Vein, 0, 255));
      P[3] = 255;
    }
  });
  UTexture2D* Texture = Dunivo2TextureMips::CreateTransientTextureWithMips(Photo, true);
  Texture->AddToRoot();
  ApplyGachChieuToActor(Wall, FVector2D(60, 30), 0.3f, 0, 0.5f, 0.f, Texture);
  FRenderScene Scene;
  SceneCapture::CaptureWorld(*World, nullptr, Scene);
  Scene.View = DensestRoom().Scene.View;
  for (FRenderLight& Light : Scene.Lights) Light.bVisible = true;
  Scene.Fog.bEnabled = true;
  FViewportFrames Viewport;
  Viewport.FullFrame(Scene);  // uploads
  std::vector<double> Times;
  for (int32 I = 0; I < Frames; ++I) Times.push_back(Viewport.FullFrame(Scene));
  RestoreGachChieuOriginalMaterials(Wall);
  Texture->RemoveFromRoot();
  OutLabel = Wall->GetName();
  return Median(Times);
}

// Target: the frame with an 8000 x 8000 image on the wall within 10% of the same frame with 2048 x 2048.
void BM_WallImage8000VsWallImage2048(benchmark::State& State) {
  if (!HaveContext(State)) return;
  if (!DensestRoom().bLoaded || !DensestRoom().World) return State.SkipWithError("no room level loaded");
  double Big = 0, Small = 0;
  FString Wall;
  for (auto _ : State) {
    Small = WallImageFrameMs(2048, 7, Wall);
    Big = WallImageFrameMs(8000, 7, Wall);
  }
  State.counters["image8000_ms"] = Big;
  State.counters["image2048_ms"] = Small;
  State.counters["x_image2048"] = Big / std::max(Small, 1e-9);
  State.SetLabel(Wall);
}
BENCHMARK(BM_WallImage8000VsWallImage2048)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_PlainTexturedPass1600x900(benchmark::State& State) {
  if (!HaveContext(State)) return;
  FString Error;
  auto Target = FRenderTarget::Create(1600, 900, Error);
  TimePlainPasses(*Target, 0, &State);
}
BENCHMARK(BM_PlainTexturedPass1600x900)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)
    ->ReportAggregatesOnly(true);

double TimePlainPasses(FRenderTarget& Target, int32 Passes, benchmark::State* State, double* OutCpuSeconds) {
  FString Error;
  static const char* Vs = "#version 450 core\nout vec2 UV;\nvoid main(){vec2 P=vec2((gl_VertexID<<1)&2,gl_VertexID&2);"
                          "UV=P;gl_Position=vec4(P*2.0-1.0,0.0,1.0);}\n";
  static const char* Fs = "#version 450 core\nin vec2 UV;out vec4 C;layout(binding=0) uniform sampler2D T;"
                          "void main(){C=texture(T,UV);}\n";
  auto Program = FShaderProgram::Create("Baseline", Vs, Fs, Error);
  UTexture2D* Texture = UTexture2D::CreateTransient(1600, 900);
  uint32 Vao = 0;
  glCreateVertexArrays(1, &Vao);
  auto Pass = [&] {
    glBindFramebuffer(GL_FRAMEBUFFER, Target.GetFramebuffer());
    glViewport(0, 0, Target.GetWidth(), Target.GetHeight());
    Program->Use();
    glBindTextureUnit(0, Texture->GetGLTexture());
    glBindVertexArray(Vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glFinish();
  };
  double Seconds = 0;
  if (State) {
    for (auto _ : *State) Pass();
  } else {
    Pass();
    const double Cpu0 = ProcessCpuSeconds();
    const auto Start = std::chrono::steady_clock::now();
    for (int32 I = 0; I < Passes; ++I) Pass();
    Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count() / std::max(Passes, 1);
    if (OutCpuSeconds) *OutCpuSeconds = (ProcessCpuSeconds() - Cpu0) / std::max(Passes, 1);
  }
  glDeleteVertexArrays(1, &Vao);
  return Seconds;
}

void BM_ReadBack8K(benchmark::State& State) {
  if (!HaveContext(State)) return;
  FString Error;
  auto Target = FRenderTarget::Create(7680, 4320, Error);
  if (!Target) return State.SkipWithError(Error.c_str());
  std::vector<uint8> Pixels;
  Target->ReadPixelsBGRA(Pixels);  // steady state: the memory is allocated and touched once, as over a movie
  for (auto _ : State) {
    Target->ReadPixelsBGRA(Pixels);
    benchmark::DoNotOptimize(Pixels.data());
  }
  State.SetBytesProcessed(int64(State.iterations()) * 7680 * 4320 * 4);
}
BENCHMARK(BM_ReadBack8K)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3)->ReportAggregatesOnly(true);

// The same frame handed over in the mapped pixel-pack buffer (no copy into the caller's memory).
void BM_ReadBackMapped8K(benchmark::State& State) {
  if (!HaveContext(State)) return;
  FString Error;
  auto Target = FRenderTarget::Create(7680, 4320, Error);
  if (!Target) return State.SkipWithError(Error.c_str());
  Target->ReadPixelsBGRAMapped([](const uint8*, size_t) {});  // the pack buffer made and touched
  for (auto _ : State) {
    Target->ReadPixelsBGRAMapped([](const uint8* Pixels, size_t Bytes) {
      benchmark::DoNotOptimize(Pixels);
      benchmark::DoNotOptimize(Bytes);
    });
  }
  State.SetBytesProcessed(int64(State.iterations()) * 7680 * 4320 * 4);
}
BENCHMARK(BM_ReadBackMapped8K)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3)->ReportAggregatesOnly(true);

// Baseline: one glReadPixels into a pixel-pack buffer, mapped (its bytes not read).
void BM_RawReadPixelsIntoPbo8K(benchmark::State& State) {
  if (!HaveContext(State)) return;
  FString Error;
  auto Target = FRenderTarget::Create(7680, 4320, Error);
  if (!Target) return State.SkipWithError(Error.c_str());
  const GLsizeiptr Bytes = GLsizeiptr(7680) * 4320 * 4;
  uint32 Pbo = 0;
  glCreateBuffers(1, &Pbo);
  glNamedBufferData(Pbo, Bytes, nullptr, GL_STREAM_READ);
  {  // one untimed read first, as above
    glBindFramebuffer(GL_READ_FRAMEBUFFER, Target->GetFramebuffer());
    glBindBuffer(GL_PIXEL_PACK_BUFFER, Pbo);
    glReadPixels(0, 0, 7680, 4320, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glMapNamedBufferRange(Pbo, 0, Bytes, GL_MAP_READ_BIT);
    glUnmapNamedBuffer(Pbo);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  }
  for (auto _ : State) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, Target->GetFramebuffer());
    glBindBuffer(GL_PIXEL_PACK_BUFFER, Pbo);
    glReadPixels(0, 0, 7680, 4320, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    const void* Mapped = glMapNamedBufferRange(Pbo, 0, Bytes, GL_MAP_READ_BIT);
    benchmark::DoNotOptimize(Mapped);
    glUnmapNamedBuffer(Pbo);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  }
  glDeleteBuffers(1, &Pbo);
  State.SetBytesProcessed(int64(State.iterations()) * Bytes);
}
BENCHMARK(BM_RawReadPixelsIntoPbo8K)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3)
    ->ReportAggregatesOnly(true);
}  // namespace

BENCHMARK_MAIN();
