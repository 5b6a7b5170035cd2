#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/GL.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialShaders.h"
#include "engine/render/OverlayRenderer.h"
#include "engine/render/RenderCapabilities.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SceneRendererInternal.h"
#include "engine/render/SceneShaderCode.h"
#include "engine/render/StaticMesh.h"

using namespace SceneMath;

namespace {
// Cap on one primitive's light list. Lights are tested in buffer order, so once 64 have matched,
// later ones are left out whatever their brightness or distance.
constexpr int32 MaxLightsPerDraw = 64;

// Storage is immutable, so a texture made here cannot be resized; a new size means a new texture.
// The mipmapped filter is used only with more than one level.
uint32 MakeTexture(GLenum Format, int32 W, int32 H, int32 Levels = 1) {
  uint32 T = 0;
  glCreateTextures(GL_TEXTURE_2D, 1, &T);
  glTextureStorage2D(T, Levels, Format, W, H);
  glTextureParameteri(T, GL_TEXTURE_MIN_FILTER, Levels > 1 ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
  glTextureParameteri(T, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTextureParameteri(T, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTextureParameteri(T, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return T;
}

// Zero for Color or Depth means no such attachment. The framebuffer does not own what it is given:
// the textures have to be deleted separately.
uint32 MakeFbo(uint32 Color, uint32 Depth) {
  uint32 F = 0;
  glCreateFramebuffers(1, &F);
  if (Color) glNamedFramebufferTexture(F, GL_COLOR_ATTACHMENT0, Color, 0);
  if (Depth) glNamedFramebufferTexture(F, GL_DEPTH_ATTACHMENT, Depth, 0);
  // A new framebuffer draws to colour attachment 0 by default, and a depth-only one has nothing
  // there.
  if (!Color) glNamedFramebufferDrawBuffer(F, GL_NONE);
  return F;
}

void Copy4(float* Dst, float A, float B, float C, float D) {
  Dst[0] = A;
  Dst[1] = B;
  Dst[2] = C;
  Dst[3] = D;
}

// World-space box of a primitive (all instances).
bool PrimitiveBounds(const FRenderPrimitive& P, FVec3& OutMin, FVec3& OutMax) {
  const FMeshBounds& B = P.Mesh->GetBounds();
  bool bAny = false;
  for (const FRenderMatrix& T : P.Transforms) {
    // The three low bits of Corner choose max or min per axis: 5 (binary 101) is max X, min Y, max
    // Z. All eight corners are needed because a rotated or mirrored transform can make any of them
    // the extreme one.
    for (int Corner = 0; Corner < 8; ++Corner) {
      const FVec3 Local{(Corner & 1) ? B.Max[0] : B.Min[0], (Corner & 2) ? B.Max[1] : B.Min[1],
                        (Corner & 4) ? B.Max[2] : B.Min[2]};
      const FVec3 W = TransformPoint(T, Local);
      if (!bAny) {
        OutMin = OutMax = W;
        bAny = true;
      }
      OutMin = {std::min(OutMin.X, W.X), std::min(OutMin.Y, W.Y), std::min(OutMin.Z, W.Z)};
      OutMax = {std::max(OutMax.X, W.X), std::max(OutMax.Y, W.Y), std::max(OutMax.Z, W.Z)};
    }
  }
  // False only when there are no transforms, in which case the outputs are left untouched.
  // BuildFrame skips such primitives beforehand, so it can ignore the result.
  return bAny;
}

// The result is linear colour already multiplied by intensity, so channels may exceed 1: colour
// (1, 0.5, 0) at intensity 4 without temperature gives (4, 2, 0). The temperature tints the light
// colour rather than replacing it, and negative intensity counts as zero.
FLinearColor LightColorOf(const FRenderLight& L) {
  FLinearColor C = L.LightColor;
  if (L.bUseTemperature) {
    const FLinearColor T = TemperatureToColor(L.Temperature);
    C = {C.R * T.R, C.G * T.G, C.B * T.B, 1};
  }
  const float I = std::max(L.Intensity, 0.0f);
  return {C.R * I, C.G * I, C.B * I, 1};
}

}  // namespace

// GL ignores zero names when deleting, so a set that was only partly filled can be destroyed too.
FSceneRenderer::FFrameTargets::~FFrameTargets() {
  const uint32 Textures[] = {SceneColor[0], SceneColor[1], Depth, CustomDepth, LogLum, Bloom[0], Bloom[1]};
  const uint32 Fbos[] = {SceneFbo[0], SceneFbo[1], CustomDepthFbo, LogLumFbo, BloomFbo[0], BloomFbo[1]};
  glDeleteTextures(7, Textures);
  glDeleteFramebuffers(6, Fbos);
}

FSceneRenderer::FSceneRenderer() {
  RenderCapabilities::ProbeCurrentContext();
  Materials = std::make_unique<FMaterialShaderCache>();
  OverlayRenderer = std::make_unique<FOverlayRenderer>(*Materials);
  FString Error;
  DepthProgram = FShaderProgram::Create("Depth pass", SceneShaderCode::DepthVertex, SceneShaderCode::DepthFragment, Error);
  SkyProgram = FShaderProgram::Create("Sky pass", SceneShaderCode::SkyVertex, SceneShaderCode::SkyFragment, Error);
  LogLumProgram = FShaderProgram::Create("Exposure pass", SceneShaderCode::FullscreenVertex,
                                         SceneShaderCode::LogLuminanceFragment, Error);
  BrightProgram = FShaderProgram::Create("Bloom pass", SceneShaderCode::FullscreenVertex,
                                         SceneShaderCode::BloomBrightFragment, Error);
  BlurProgram = FShaderProgram::Create("Blur pass", SceneShaderCode::FullscreenVertex, SceneShaderCode::BlurFragment, Error);
  TonemapProgram = FShaderProgram::Create("Tone mapping pass", SceneShaderCode::TonemapVertex,
                                          SceneShaderCode::TonemapFragment, Error);
  ResolveProgram = FShaderProgram::Create("Sample resolve pass", SceneShaderCode::FullscreenVertex,
                                          SceneShaderCode::SampleResolveFragment, Error);
  if (!Error.empty()) {
    LastError = Error;
    D2_LOG(LogRender, Error, "%s", Error.c_str());
  }
  glCreateBuffers(1, &SceneUniformBuffer);
  glNamedBufferData(SceneUniformBuffer, sizeof(FSceneUniformBlock), nullptr, GL_DYNAMIC_DRAW);
  glCreateBuffers(1, &LightBuffer);
  glCreateBuffers(1, &TileBuffer);
  glCreateTextures(GL_TEXTURE_BUFFER, 1, &LightTexture);
  glCreateTextures(GL_TEXTURE_BUFFER, 1, &TileTexture);
  const uint32 NoTiles[3] = {0, 0, 0};  // a valid, empty list until the first frame fills it
  glNamedBufferData(TileBuffer, sizeof(NoTiles), NoTiles, GL_STREAM_DRAW);
  glTextureBuffer(TileTexture, GL_R32UI, TileBuffer);
  glNamedBufferData(LightBuffer, sizeof(FGpuLight), nullptr, GL_STREAM_DRAW);
  glTextureBuffer(LightTexture, GL_RGBA32F, LightBuffer);
  glCreateBuffers(1, &InstanceBuffer);
  glCreateVertexArrays(1, &EmptyVertexArray);
}

FSceneRenderer::~FSceneRenderer() {
  const uint32 Buffers[] = {SceneUniformBuffer, LightBuffer, InstanceBuffer, TileBuffer};
  glDeleteBuffers(4, Buffers);
  const uint32 BufferTextures[] = {LightTexture, TileTexture};
  glDeleteTextures(2, BufferTextures);
  glDeleteVertexArrays(1, &EmptyVertexArray);
  if (ExposureFence) glDeleteSync(static_cast<GLsync>(ExposureFence));
  if (ExposureReadBuffer) glDeleteBuffers(1, &ExposureReadBuffer);
  if (ShadowTexture) glDeleteTextures(1, &ShadowTexture);
  if (ShadowFramebuffer) glDeleteFramebuffers(1, &ShadowFramebuffer);
  if (SpotShadowTexture) glDeleteTextures(1, &SpotShadowTexture);
  if (SpotShadowFramebuffer) glDeleteFramebuffers(1, &SpotShadowFramebuffer);
  if (AccumulationTexture) glDeleteTextures(1, &AccumulationTexture);
  if (AccumulationFbo) glDeleteFramebuffers(1, &AccumulationFbo);
}

// Built on the first call and shared by all renderers in the process. It is added to the root set
// so that garbage collection keeps it, since a static pointer alone is no reference the collector
// sees.
UMaterial* FSceneRenderer::GetDefaultSurfaceMaterial() {
  static UMaterial* Default = [] {
    auto* M = NewObject<UMaterial>(GetTransientPackage(), "DefaultSurfaceMaterial", RF_Transient);
    M->AddToRoot();
    M->SetShaderSource("void EvaluateMaterial(inout FMaterialInputs M) { M.BaseColor = vec3(0.5); }\n");
    return M;
  }();
  return Default;
}

// Values above 3 all give 4096. BuildFrame also uses a result of 0 as the switch that turns sun
// shadows off.
int32 FSceneRenderer::ShadowMapSizeForQuality(int32 ShadowQuality) {
  if (ShadowQuality <= 0) return 0;
  if (ShadowQuality == 1) return 1024;
  if (ShadowQuality == 2) return 1536;
  if (ShadowQuality == 3) return 2048;
  return 4096;
}

bool FSceneRenderer::CompileMaterial(const UMaterial* Material, FString& OutError) {
  if (!Material) {
    OutError = "no material";
    return false;
  }
  // The domain decides which pass the program is built for; anything other than post-process or UI
  // is compiled as a surface.
  const EMaterialPass Pass = Material->MaterialDomain == MD_PostProcess ? EMaterialPass::PostProcess
                             : Material->MaterialDomain == MD_UI        ? EMaterialPass::Ui
                                                                        : EMaterialPass::Surface;
  return Materials->GetProgram(Material, Pass, &OutError) != nullptr;
}

// Keeps the current set while the size matches; any change replaces all targets, so their contents
// do not survive a resize. Assigning the empty new set frees the old textures before the new ones
// are allocated, which keeps both from being in memory together.
bool FSceneRenderer::EnsureTargets(int32 Width, int32 Height) {
  if (Targets && Targets->Width == Width && Targets->Height == Height) return true;
  Targets = std::make_unique<FFrameTargets>();
  FFrameTargets& T = *Targets;
  T.Width = Width;
  T.Height = Height;
  T.Depth = MakeTexture(GL_DEPTH_COMPONENT32F, Width, Height);
  for (int I = 0; I < 2; ++I) {
    T.SceneColor[I] = MakeTexture(GL_RGBA16F, Width, Height);
    // Both colour targets share one depth texture, so a pass can switch between them and still
    // test against the same scene depth.
    T.SceneFbo[I] = MakeFbo(T.SceneColor[I], T.Depth);
  }
  T.CustomDepth = MakeTexture(GL_DEPTH_COMPONENT32F, Width, Height);
  T.CustomDepthFbo = MakeFbo(0, T.CustomDepth);
  T.LogLum = MakeTexture(GL_R16F, LogLumSize, LogLumSize);
  T.LogLumFbo = MakeFbo(T.LogLum, 0);
  // Integer division would give 0 for sides below 4, which is not a valid texture size. 1920 x
  // 1080 gives 480 x 270.
  T.BloomWidth = std::max(Width / 4, 1);
  T.BloomHeight = std::max(Height / 4, 1);
  for (int I = 0; I < 2; ++I) {
    T.Bloom[I] = MakeTexture(GL_RGBA16F, T.BloomWidth, T.BloomHeight);
    T.BloomFbo[I] = MakeFbo(T.Bloom[I], 0);
  }
  const GLenum Status = glCheckNamedFramebufferStatus(T.SceneFbo[0], GL_FRAMEBUFFER);
  if (Status != GL_FRAMEBUFFER_COMPLETE) {
    LastError = Printf("scene targets of %d x %d could not be created (status 0x%X)", Width, Height, Status);
    // Dropping the set makes the next call try again; left in place, its size would match and the
    // early return would report success.
    Targets.reset();
    return false;
  }
  return true;
}

// The returned material and OutProgram belong together, so callers must use the returned one and
// not the one they asked for. The default is substituted for a null material, one outside the
// surface domain, or one without a program. OutProgram can still be null if the default has none
// either.
const UMaterialInterface* FSceneRenderer::ResolveMaterial(const UMaterialInterface* Material,
                                                          FShaderProgram*& OutProgram) {
  const UMaterial* Base = Material ? Material->GetMaterial() : nullptr;
  OutProgram = Base && Base->MaterialDomain == MD_Surface ? Materials->GetSurfaceProgram(*Material) : nullptr;
  if (OutProgram) return Material;
  UMaterial* Default = GetDefaultSurfaceMaterial();
  OutProgram = Materials->GetProgram(Default, EMaterialPass::Surface);
  return Default;
}

void FSceneRenderer::BuildFrame(const FRenderScene& Scene, const FRenderSettings& Settings, FFrameData& Frame) {
  const FRenderView& View = Scene.View;
  FVec3 X, Y, Z;
  RotatorAxes(View.Rotation, X, Y, Z);
  Frame.Eye = ToVec3(View.Location);
  Frame.View = ViewMatrix(Frame.Eye, X, Y, Z);
  const float Aspect = float(Frame.Width) / float(std::max(Frame.Height, 1));
  Frame.Near = std::max(View.NearClip, 0.01f);
  Frame.Far = View.FarClip > Frame.Near ? View.FarClip : 0.0f;
  if (View.bOrthographic) {
    const float W = std::max(View.OrthoWidth, 1.0f);
    const float Far = Frame.Far > 0 ? Frame.Far : 1.0e6f;
    Frame.Near = std::min(Frame.Near, 1.0f);
    Frame.Far = Far;
    Frame.Projection = Orthographic(W, W / Aspect, -Far, Far);
    Frame.Near = -Far;
  } else {
    Frame.Projection = Perspective(View.FieldOfView, Aspect, Frame.Near, Frame.Far);
  }
  if (View.JitterX != 0.0f || View.JitterY != 0.0f) {
    // Shift the image in normalised device coordinates: two units span the width.
    FRenderMatrix Shift;
    Shift.M[12] = 2.0f * View.JitterX / float(std::max(Frame.Width, 1));
    Shift.M[13] = 2.0f * View.JitterY / float(std::max(Frame.Height, 1));
    Frame.Projection = Multiply(Shift, Frame.Projection);
  }
  Frame.ViewProjection = Multiply(Frame.Projection, Frame.View);
  Invert(Frame.ViewProjection, Frame.InvViewProjection);
  Frame.bUnlit = View.ViewMode == EViewMode::Unlit;

  // Lights: the first visible directional light is the sun; the rest go to the light buffer.
  std::vector<int32> LocalLights;
  for (size_t I = 0; I < Scene.Lights.size(); ++I) {
    const FRenderLight& L = Scene.Lights[I];
    if (!L.bVisible || L.Intensity <= 0.0f) continue;
    if (L.Type == ERenderLightType::Directional) {
      if (Frame.SunLight < 0) Frame.SunLight = int32(I);
      continue;
    }
    FVec3 LX, LY, LZ;
    RotatorAxes(L.Rotation, LX, LY, LZ);
    const FLinearColor C = LightColorOf(L);
    FGpuLight G{};
    // Cone term clamp(cos * |Scale| + Offset): smoothstep between the cones for spots,
    // the cosine for rect lights, 1 for points.
    float ConeScale = 0.0f, ConeOffset = 1.0f;
    if (L.Type == ERenderLightType::Spot) {
      const float Outer = std::clamp(L.OuterConeAngle, 1.0f, 89.0f);
      const float Inner = std::clamp(L.InnerConeAngle, 0.0f, Outer);
      const float CosOuter = float(std::cos(Outer * 3.14159265 / 180.0));
      const float CosInner = std::max(float(std::cos(Inner * 3.14159265 / 180.0)), CosOuter + 1e-3f);
      ConeScale = std::min(1.0f / (CosInner - CosOuter), SpotConeScaleLimit);
      ConeOffset = -CosOuter * ConeScale;
      // Shadowed spots carry their shadow slot + 1 above the cone scale.
      const int32 Slot = int32(Frame.SpotShadowViewProjections.size());
      if (L.bCastShadows && !Frame.bUnlit && Settings.ShadowQuality > 0 && Slot < MaxSpotShadows) {
        const FRenderMatrix SpotView = ViewMatrix(ToVec3(L.Location), LX, LY, LZ);
        const FRenderMatrix SpotProjection =
            Perspective(std::min(Outer * 2.0f + 4.0f, 179.0f), 1.0f, 2.0f, std::max(L.AttenuationRadius, 3.0f));
        Frame.SpotShadowViewProjections.push_back(Multiply(SpotProjection, SpotView));
        ConeScale += SpotShadowSlotStep * float(Slot + 1);
      }
    } else if (L.Type == ERenderLightType::Rect) {
      ConeScale = -1.0f;
      ConeOffset = 0.0f;
    }
    Copy4(G.PositionRadius, float(L.Location.X), float(L.Location.Y), float(L.Location.Z),
          std::max(L.AttenuationRadius, 1.0f));
    Copy4(G.ColorScale, C.R, C.G, C.B, ConeScale);
    Copy4(G.DirectionOffset, LX.X, LX.Y, LX.Z, ConeOffset);
    LocalLights.push_back(int32(Frame.GpuLights.size()));
    Frame.GpuLights.push_back(G);
  }
  if (Frame.SunLight >= 0) {
    FVec3 LX, LY, LZ;
    RotatorAxes(Scene.Lights[size_t(Frame.SunLight)].Rotation, LX, LY, LZ);
    Frame.SunTo = LX * -1.0f;
  }
  Frame.bSunShadows = !Frame.bUnlit && Frame.SunLight >= 0 && Scene.Lights[size_t(Frame.SunLight)].bCastShadows &&
                      ShadowMapSizeForQuality(Settings.ShadowQuality) > 0;

  // Draw items, instance data and per-primitive light lists.
  Frame.LightLists.push_back({});  // list 0: no lights
  for (const FRenderPrimitive& P : Scene.Primitives) {
    if (!P.bVisible || !P.Mesh || P.Transforms.empty() || P.Mesh->GetIndices().empty()) continue;
    FVec3 Min, Max;
    PrimitiveBounds(P, Min, Max);
    const uint32 BaseInstance = uint32(Frame.InstanceData.size() / 16);
    for (const FRenderMatrix& T : P.Transforms) Frame.InstanceData.insert(Frame.InstanceData.end(), T.M, T.M + 16);
    int32 ListIndex = 0;
    std::vector<int32> List;
    for (int32 Index : LocalLights) {
      const FGpuLight& G = Frame.GpuLights[size_t(Index)];
      const float R = G.PositionRadius[3];
      const float Cx = std::clamp(G.PositionRadius[0], Min.X, Max.X);
      const float Cy = std::clamp(G.PositionRadius[1], Min.Y, Max.Y);
      const float Cz = std::clamp(G.PositionRadius[2], Min.Z, Max.Z);
      const FVec3 D = FVec3{Cx, Cy, Cz} - FVec3{G.PositionRadius[0], G.PositionRadius[1], G.PositionRadius[2]};
      if (Dot(D, D) < R * R && int32(List.size()) < MaxLightsPerDraw) List.push_back(Index);
    }
    if (!List.empty()) {
      // Lights without shadow maps first: the shader runs shadow code for the rest only.
      std::stable_partition(List.begin(), List.end(), [&Frame](int32 Index) {
        return !SceneLightTiles::HasShadowMap(Frame.GpuLights[size_t(Index)]);
      });
      ListIndex = int32(Frame.LightLists.size());
      Frame.LightLists.push_back(std::move(List));
    }
    const FVec3 Centre = (Min + Max) * 0.5f;
    const FVec3 ToEye = Centre - Frame.Eye;
    const uint32 VertexArray = P.Mesh->GetVertexArray();
    if (P.bRenderCustomDepth) Frame.bAnyCustomDepth = true;
    auto MakeItem = [&](const FStaticMeshSection& S, const UMaterialInterface* Requested, bool bOverlay) {
      FDrawItem Item;
      Item.Primitive = &P;
      Item.Material = ResolveMaterial(Requested, Item.Program);
      if (!Item.Program) return;
      const UMaterial* Base = Item.Material->GetMaterial();
      Item.VertexArray = VertexArray;
      Item.FirstIndex = S.FirstIndex;
      Item.IndexCount = S.NumTriangles * 3;
      Item.BaseInstance = BaseInstance;
      Item.InstanceCount = uint32(P.Transforms.size());
      Item.LightList = ListIndex;
      Item.Distance = Dot(ToEye, ToEye);
      Item.bTwoSided = Base->TwoSided;
      Item.bTranslucent = bOverlay || Base->BlendMode == BLEND_Translucent || Base->BlendMode == BLEND_Additive;
      Item.bAdditive = Base->BlendMode == BLEND_Additive;
      Item.bMasked = Base->BlendMode == BLEND_Masked;
      Item.bOverlay = bOverlay;
      Item.bCastShadow = P.bCastShadow && !Item.bTranslucent;
      Item.bCustomDepth = P.bRenderCustomDepth && !bOverlay;
      (Item.bTranslucent ? Frame.Translucent : Frame.Opaque).push_back(Item);
    };
    for (const FStaticMeshSection& S : P.Mesh->GetSections()) {
      const size_t Slot = size_t(S.MaterialIndex);
      const UMaterialInterface* Requested =
          (Slot < P.Materials.size() && P.Materials[Slot]) ? P.Materials[Slot] : P.Mesh->GetMaterial(S.MaterialIndex);
      MakeItem(S, Requested, false);
      if (P.OverlayMaterial) MakeItem(S, P.OverlayMaterial, true);
    }
  }
  std::stable_sort(Frame.Opaque.begin(), Frame.Opaque.end(),
                   [](const FDrawItem& A, const FDrawItem& B) { return A.Program < B.Program; });
  std::stable_sort(Frame.Translucent.begin(), Frame.Translucent.end(), [](const FDrawItem& A, const FDrawItem& B) {
    if (A.bOverlay != B.bOverlay) return !A.bOverlay;  // overlays last, over their surfaces
    return A.Distance > B.Distance;
  });
}
