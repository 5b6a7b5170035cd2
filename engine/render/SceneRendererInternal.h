#pragma once
// Per-frame data shared by the renderer's passes (internal to engine/render).
#include <array>
#include <vector>

#include "engine/render/SceneMath.h"
#include "engine/render/SceneRenderer.h"

class FShaderProgram;

constexpr int32 LogLumSize = 64;

struct FSceneRenderer::FFrameTargets {
  int32 Width = 0, Height = 0;
  uint32 SceneColor[2] = {0, 0};  // RGBA16F
  uint32 Depth = 0;               // DEPTH32F
  uint32 SceneFbo[2] = {0, 0};    // colour i + depth
  uint32 CustomDepth = 0;
  uint32 CustomDepthFbo = 0;
  bool bCustomDepthClear = false;  // cleared and not drawn into since
  uint32 LogLum = 0;  // LogLumSize x LogLumSize R16F: log2 luminance over the frame
  uint32 LogLumFbo = 0;
  uint32 Bloom[2] = {0, 0};  // quarter size
  uint32 BloomFbo[2] = {0, 0};
  int32 BloomWidth = 0, BloomHeight = 0;
  ~FFrameTargets();
};

struct FSceneRenderer::FDrawItem {
  const FRenderPrimitive* Primitive = nullptr;
  const UMaterialInterface* Material = nullptr;
  FShaderProgram* Program = nullptr;
  uint32 VertexArray = 0;
  uint32 FirstIndex = 0;
  uint32 IndexCount = 0;
  uint32 BaseInstance = 0;
  uint32 InstanceCount = 0;
  int32 LightList = 0;  // index into FFrameData::LightLists
  float Distance = 0;
  bool bTwoSided = false;
  bool bTranslucent = false;
  bool bAdditive = false;
  bool bOverlay = false;
  bool bCastShadow = true;
  bool bCustomDepth = false;
  bool bMasked = false;
};

// Spot lights with shadow maps, and how a spot's cone scale carries its slot (slot + 1 steps).
constexpr int32 MaxSpotShadows = 8;
constexpr float SpotConeScaleLimit = 1000.0f;
constexpr float SpotShadowSlotStep = 1024.0f;

// Three RGBA32F texels of the light buffer texture.
struct FGpuLight {
  float PositionRadius[4];
  float ColorScale[4];       // w: cone scale, 0 point, > 0 spot, < 0 rect
  float DirectionOffset[4];  // w: cone offset
};

// The std140 block FSceneUniforms (SceneUniformBlock in SceneShaderCode.cpp), member for member.
struct FSceneUniformBlock {
  float ViewProjection[16];
  float SunShadowMatrix[16];
  float CameraPosition[4];
  float SunDirection[4];
  float SunColor[4];
  float ShadowParams[4];
  float SkyColor[4];
  float GroundColor[4];
  float FogColor[4];
  float FogParams[4];
  float Misc[4];
};
// Two mat4 and nine vec4, no padding under std140; change both sides together.
static_assert(sizeof(FSceneUniformBlock) == 2 * 64 + 9 * 16, "FSceneUniformBlock must match FSceneUniforms");

struct FSceneRenderer::FFrameData {
  int32 Width = 0, Height = 0;  // internal (screen percentage) size
  FRenderMatrix View, Projection, ViewProjection, InvViewProjection;
  SceneMath::FVec3 Eye;
  float Near = 10, Far = 0;
  bool bUnlit = false;
  bool bAnyCustomDepth = false;
  bool bSunShadows = false;
  FRenderMatrix SunShadowMatrix;  // to [0,1] texture space
  FRenderMatrix SunViewProjection;
  std::vector<FRenderMatrix> SpotShadowViewProjections;  // by slot
  std::vector<FRenderMatrix> SpotShadowMatrices;         // by slot, to [0,1] texture space
  int32 SunLight = -1;            // index into scene lights
  SceneMath::FVec3 SunTo;         // direction towards the sun
  FLinearColor SkyZenith, SkyHorizon;
  float SkyScale = 1;
  std::vector<float> InstanceData;
  std::vector<FDrawItem> Opaque, Translucent;
  std::vector<std::vector<int32>> LightLists;
  // Per light list: first light, first shadowed light and end in TileLights.
  std::vector<std::array<int32, 3>> LightListRanges;
  std::vector<FGpuLight> GpuLights;
  // Screen tiles of TileSize pixels (SceneLightTiles::Build's layout).
  std::vector<uint32> TileLights;
  int32 TilesX = 0, TilesY = 0;
  bool bTileLights = false;
  FSceneUniformBlock Uniforms{};
};

namespace SceneLightTiles {
constexpr int32 TileSize = 16;
inline bool HasShadowMap(const FGpuLight& Light) { return Light.ColorScale[3] >= SpotShadowSlotStep; }
// Light lists per screen tile from the depth buffer (bottom row first, 1 = nothing drawn):
// a light is listed when its sphere meets the view-space box of the tile's depth range.
// OutData: per tile two offsets (lights without, then with a shadow map), one closing
// offset, then the light indices.
void Build(const std::vector<float>& Depth, int32 Width, int32 Height, const FRenderMatrix& InvProjection,
           const FRenderMatrix& View, const std::vector<FGpuLight>& Lights, int32& OutTilesX, int32& OutTilesY,
           std::vector<uint32>& OutData);
}  // namespace SceneLightTiles
