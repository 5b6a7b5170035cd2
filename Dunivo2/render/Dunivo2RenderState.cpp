#include "Dunivo2/render/Dunivo2RenderState.h"

#include <algorithm>

#include "Dunivo2/render/Dunivo2RenderBlueprintLibrary.h"
#include "Dunivo2/render/Dunivo2RenderCamera.h"
#include "Dunivo2/render/Dunivo2RenderJobs.h"
#include "engine/core/StringUtil.h"
#include "engine/core/console/ConsoleManager.h"
#include "engine/movie/MoviePipelineQueue.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextBlock.h"
#include "engine/ui/UserWidget.h"
#include "engine/world/Engine.h"
#include "engine/world/PrimitiveComponent.h"
#include "engine/world/World.h"

void FDunivo2RenderState::ReleaseCallbacks() {
  ProgressTimer.Clear();
  PostLoadMapHook.Release();
  SurfaceMaskExecutor.Release();
  PanoramaExecutor.Release();
  StillExecutor.Release();
  MrqExecutor.Release();
  BeginFrameTimer.Clear();
}

namespace Dunivo2Render {

// A requester that is no user widget casts to null and nothing is shown; the fixed false result
// lets a caller report and fail in one return statement.
bool ReportRenderStartFailure(UObject* Requester, const FString& Reason) {
  ShowRenderStatusOnWidget(Cast<UUserWidget>(Requester), false, 0.f, Printf("Render 360 loi: %s", Reason.c_str()));
  return false;
}

FString StillFailureText(const FString& Reason) { return Printf("Render anh loi: %s", Reason.c_str()); }

bool ReportStillStartFailure(UObject* Requester, const FString& Reason) {
  ShowRenderStatusOnWidget(Cast<UUserWidget>(Requester), false, 0.f, StillFailureText(Reason));
  return false;
}

bool IsConsoleVariableOn(const FString& Name) {
  const IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(Name);
  return Variable && Variable->GetInt() != 0;
}

void StopStillProgressTimer(FDunivo2RenderState& S) { S.ProgressTimer.Clear(); }
void UnbindSurfaceMaskExecutor(FDunivo2RenderState& S) { S.SurfaceMaskExecutor.Release(); }
void UnbindPanoramaExecutor(FDunivo2RenderState& S) { S.PanoramaExecutor.Release(); }
void UnbindStillExecutor(FDunivo2RenderState& S) { S.StillExecutor.Release(); }
void UnbindPostLoadMapHook(FDunivo2RenderState& S) { S.PostLoadMapHook.Release(); }
void UnbindBeginFrameHook(FDunivo2RenderState& S) { S.BeginFrameTimer.Clear(); }

void RestoreMaterialIdOverrides(FDunivo2RenderState& S) {
  for (const FDunivo2MaterialIdOverride& Entry : S.MaterialIdOverrides) {
    UPrimitiveComponent* Component = Entry.Component.Get();
    if (!Component) continue;
    for (size_t I = 0; I < Entry.Materials.size(); ++I) Component->SetMaterial(int32(I), Entry.Materials[I].Get());
  }
  S.MaterialIdOverrides.clear();
}

void ResetForNewStart(FDunivo2RenderState& S, UWorld* World) {
  StopStillProgressTimer(S);
  RestorePlayerView(S, World);
  DestroyRenderCameras(S, World, nullptr);
  S.SurfaceMaskJob.reset();
  S.bStillWantsSurfaceMask = false;
  UnbindPostLoadMapHook(S);
  UnbindSurfaceMaskExecutor(S);
  UnbindPanoramaExecutor(S);
  UnbindStillExecutor(S);
  UnbindBeginFrameHook(S);
  RestoreMaterialIdOverrides(S);
  S.MaterialIdWorld.Reset();
  S.FinalStatus = {};
}

void ShowRenderStatusOnWidget(UUserWidget* Widget, bool bRunning, float Progress, const FString& StatusText) {
  if (!Widget) return;
  static const FName TextNames[] = {"Status", "Txt_Status", "txt_Status", "Txt_Trangthai", "txt_Trangthai",
                                    "Noidungthongbao"};
  static const FName ProgressNames[] = {"Progress", "Progress_Render", "RenderProgress", "Prg_Render", "prg_Render"};
  if (auto* Button = Cast<UButton>(Widget->GetWidgetFromName("btn_renderimage"))) Button->SetIsEnabled(!bRunning);
  for (const FName& Name : TextNames) {
    if (auto* Text = Cast<UTextBlock>(Widget->GetWidgetFromName(Name))) {
      Text->SetText(!StatusText.empty() ? StatusText : bRunning ? "Dang render anh..." : "Render xong");
      break;
    }
  }
  for (const FName& Name : ProgressNames) {
    if (auto* Bar = Cast<UProgressBar>(Widget->GetWidgetFromName(Name))) {
      Bar->SetPercent(bRunning ? std::clamp(Progress, 0.f, 1.f) : 1.f);
      break;
    }
  }
}

bool IsRenderRunning(FDunivo2RenderState& S) {
  // A world gone before its next tick cannot clear the restore frame any more.
  if (S.bViewportRestoreFrame && !S.ViewportRestoreWorld.IsValid()) S.bViewportRestoreFrame = false;
  if (S.bViewportRestoreFrame || S.SurfaceMaskJob || S.PanoramaJob) return true;
  const UMoviePipelineQueueEngineSubsystem* Queue = UMoviePipelineQueueEngineSubsystem::Get();
  const UMoviePipelineExecutorBase* Executor = Queue ? Queue->GetActiveExecutor() : nullptr;
  return Executor && Executor->IsRendering();
}

void GetRenderStatus(FDunivo2RenderState& S, bool& bIsRendering, float& Progress, FString& StatusMessage) {
  bIsRendering = false;
  Progress = 0.f;
  StatusMessage.clear();
  const UMoviePipelineQueueEngineSubsystem* Queue = GEngine ? UMoviePipelineQueueEngineSubsystem::Get() : nullptr;
  if (!Queue) return;
  bIsRendering = IsRenderRunning(S);
  const UMoviePipelineExecutorBase* Executor = Queue->GetActiveExecutor();
  if (Executor && Executor->IsRendering()) {
    Progress = std::clamp(Executor->GetStatusProgress(), 0.f, 1.f);
    StatusMessage = Executor->GetStatusMessage();
  } else if (S.SurfaceMaskJob) {
    Progress = 0.95f;
    StatusMessage = "Dang render Surface Mask (San/Tran/Tuong/Noi that)...";
  }
  if (const FDunivo2Panorama360Job* Job = S.PanoramaJob.get()) {
    const float W = Job->bHasMaterialIdPass ? 0.5f : 1.f;
    const float O = Job->bInMaterialIdPass ? 0.5f : 0.f;
    if (Job->bStitching) {
      Progress = std::min(W * 0.98f + O, 0.99f);
      StatusMessage = Job->bInMaterialIdPass ? "Dang ghep anh Material ID 360..." : "Dang ghep anh 360...";
    } else {
      Progress = std::min((float(Job->FaceIndex) + Progress) * W / 6.f + O, 0.97f);
      StatusMessage = Printf(Job->bInMaterialIdPass ? "Dang render Material ID 360: mat %d/6" : "Dang render 360: mat %d/6",
                             Job->FaceIndex + 1);
    }
    Progress = std::max(Progress, 0.f);
  }
  if (bIsRendering && StatusMessage.empty()) StatusMessage = "Dang render anh...";
}
}  // namespace Dunivo2Render

bool UDunivo2RenderBlueprintLibrary::IsMovieQualityRenderRunning(const UObject* WorldContextObject) {
  UDunivo2RenderJobs* Jobs = Dunivo2Render::FindRenderJobs(WorldContextObject);
  return Jobs && Dunivo2Render::IsRenderRunning(Jobs->Render);
}

void UDunivo2RenderBlueprintLibrary::GetMovieQualityRenderStatus(const UObject* WorldContextObject, bool& bIsRendering,
                                                                 float& Progress, FString& StatusMessage) {
  bIsRendering = false;
  Progress = 0.f;
  StatusMessage.clear();
  if (UDunivo2RenderJobs* Jobs = Dunivo2Render::FindRenderJobs(WorldContextObject)) {
    Dunivo2Render::GetRenderStatus(Jobs->Render, bIsRendering, Progress, StatusMessage);
  }
}
