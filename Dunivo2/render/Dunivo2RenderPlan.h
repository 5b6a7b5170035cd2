#pragma once
// The render plan (tiling and screen percentage of a still or panorama face), the
// console lines the queue runs at the start and end of a job, and the viewport
// settings put back after a render.
#include <vector>

#include "engine/core/CoreTypes.h"

class UMovieGraphConfig;
class UWorld;
class UDunivo2RenderJobs;
struct FDunivo2RenderState;

// Tiles per image axis in the upper 32 bits, screen percentage in the lower.
struct FDunivo2RenderPlan {
  int32 TileCount = 1;
  int32 ScreenPercentage = 100;
  uint64 Pack() const { return (uint64(uint32(TileCount)) << 32) | uint32(ScreenPercentage); }
  static FDunivo2RenderPlan Unpack(uint64 Packed) { return {int32(Packed >> 32), int32(uint32(Packed))}; }
  friend bool operator==(const FDunivo2RenderPlan&, const FDunivo2RenderPlan&) = default;
};

// Inputs of the two command lists.
struct FDunivo2RenderCommandInputs {
  float ExposureBias = 0.f;        // E
  bool bCapBrightness = false;     // C
  int32 Preset = 1;                // P: 0 fast, 1 medium, 2 high
  bool bImageMode = true;          // I: stills and panorama faces
  bool bPathTracer = false;        // T
  bool bFogOff = false;            // F
  int32 ScreenPercentage = 100;    // S
  int32 TsrHistoryPercentage = 0;  // H
  int32 SavedTsrHistory = 0;       // V
};

namespace Dunivo2Render {
// Reads "Dunivo2.Render.TileCount" and the scalability level of the render state.
FDunivo2RenderPlan ComputeRenderPlan(const FDunivo2RenderState& S, int32 Preset, int32 Width, int32 Height,
                                     bool bPathTracer);
// The lists with the render state's scalability level and tile size and the current sg.* values.
std::vector<FString> BuildStartConsoleCommands(const FDunivo2RenderState& S, const FDunivo2RenderCommandInputs& In);
std::vector<FString> BuildEndConsoleCommands(const FDunivo2RenderState& S, const FDunivo2RenderCommandInputs& In);
// Puts both lists into the graph's start/end console-commands node (made when missing).
bool AddRenderConsoleCommands(const FDunivo2RenderState& S, UMovieGraphConfig* Graph, float ExposureBias,
                              FString& OutError, bool bCapBrightness, int32 Preset, bool bImageMode, bool bPathTracer,
                              bool bFogOff, int32 ScreenPercentage, int32 TsrHistoryPercentage, int32 SavedTsrHistory);
// The restore frame lasts until the world's next tick.
void RestoreViewportSettings(UDunivo2RenderJobs& Jobs, UWorld* World);
// For a still or panorama face of that size and plan: sets TileRenderSize and
// SavedTsrHistoryPercentage (the current value, 50..200, 100 when missing) and
// returns the TSR history percentage to render with.
int32 PrepareTsrHistory(FDunivo2RenderState& S, const FDunivo2RenderPlan& Plan, int32 Width, int32 Height);
}  // namespace Dunivo2Render
