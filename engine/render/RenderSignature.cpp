#include "engine/render/RenderSignature.h"

#include <cstring>
#include <string_view>
#include <type_traits>

#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/StaticMesh.h"

namespace RenderSignature {
namespace {
// FNV-1a over the bytes of each value, 64 bits.
class FHasher {
 public:
  void Bytes(const void* Data, size_t Size) {
    const auto* P = static_cast<const uint8*>(Data);
    for (size_t I = 0; I < Size; ++I) Value = (Value ^ P[I]) * 0x100000001B3ull;
  }
  template <class T>
  void Add(const T& V) {
    static_assert(std::is_trivially_copyable_v<T>);
    Bytes(&V, sizeof(V));
  }
  void Add(std::string_view Text) {
    Add(Text.size());
    Bytes(Text.data(), Text.size());
  }
  uint64 Get() const { return Value; }

 private:
  uint64 Value = 0xCBF29CE484222325ull;
};

void AddTexture(FHasher& H, const UTexture* Texture) {
  H.Add(Texture);
  if (Texture) {
    H.Add(Texture->GetResourceVersion());
    H.Add(Texture->SRGB);
  }
}

void AddMaterial(FHasher& H, const UMaterialInterface* Material) {
  for (int32 Depth = 0; Material && Depth < 16; ++Depth) {
    H.Add(Material);
    if (const auto* Base = Cast<UMaterial>(Material)) {
      H.Add(Base->GetShaderVersion());
      H.Add(Base->BlendMode);
      H.Add(Base->TwoSided);
      for (const FMaterialParameterDecl& Decl : Base->GetParameters()) AddTexture(H, Decl.TextureDefault.Get());
      return;
    }
    const auto* Instance = Cast<UMaterialInstance>(Material);
    if (!Instance) return;
    for (const FScalarParameterValue& P : Instance->ScalarParameterValues) {
      H.Add(std::string_view(P.ParameterName));
      H.Add(P.ParameterValue);
    }
    for (const FVectorParameterValue& P : Instance->VectorParameterValues) {
      H.Add(std::string_view(P.ParameterName));
      H.Add(P.ParameterValue);
    }
    for (const FTextureParameterValue& P : Instance->TextureParameterValues) {
      H.Add(std::string_view(P.ParameterName));
      AddTexture(H, P.ParameterValue.Get());
    }
    Material = Instance->Parent.Get();
  }
}

bool ReadsTime(const UMaterialInterface* Material) {
  const UMaterial* Base = Material ? Material->GetMaterial() : nullptr;
  return Base && Base->GetShaderSource().find(".Time") != FString::npos;  // M.Time, P.Time
}

// Field by field: padding bytes are not part of a value.
void AddVec(FHasher& H, const FRenderVec3& V) {
  H.Add(V.X);
  H.Add(V.Y);
  H.Add(V.Z);
}
void AddRot(FHasher& H, const FRenderRotator& R) {
  H.Add(R.Pitch);
  H.Add(R.Yaw);
  H.Add(R.Roll);
}
void AddLight(FHasher& H, const FRenderLight& L) {
  H.Add(L.Type);
  AddVec(H, L.Location);
  AddRot(H, L.Rotation);
  H.Add(L.Intensity);
  H.Add(L.LightColor);
  H.Add(L.bUseTemperature);
  H.Add(L.Temperature);
  H.Add(L.AttenuationRadius);
  H.Add(L.InnerConeAngle);
  H.Add(L.OuterConeAngle);
  H.Add(L.SourceWidth);
  H.Add(L.SourceHeight);
  H.Add(L.bCastShadows);
  H.Add(L.bVisible);
}
}  // namespace

uint64 OfView(const FRenderScene& Scene) {
  FHasher H;
  const FRenderView& V = Scene.View;
  AddVec(H, V.Location);
  AddRot(H, V.Rotation);
  H.Add(V.bOrthographic);
  H.Add(V.FieldOfView);
  H.Add(V.OrthoWidth);
  H.Add(V.NearClip);
  H.Add(V.FarClip);
  H.Add(V.ViewMode);
  H.Add(V.JitterX);
  H.Add(V.JitterY);
  return H.Get();
}

uint64 OfScene(const FRenderScene& Scene) {
  FHasher H;
  H.Add(Scene.Primitives.size());
  for (const FRenderPrimitive& P : Scene.Primitives) {
    H.Add(P.Mesh);
    if (P.Mesh) H.Add(P.Mesh->GetGeometryVersion());
    H.Add(P.Transforms.size());
    if (!P.Transforms.empty()) H.Bytes(P.Transforms.data(), P.Transforms.size() * sizeof(FRenderMatrix));
    H.Add(P.Materials.size());
    for (const UMaterialInterface* M : P.Materials) AddMaterial(H, M);
    AddMaterial(H, P.OverlayMaterial);
    H.Add(P.bVisible);
    H.Add(P.bCastShadow);
    H.Add(P.bRenderCustomDepth);
  }
  H.Add(Scene.Lights.size());
  for (const FRenderLight& L : Scene.Lights) AddLight(H, L);
  const FRenderSkyLight& Sky = Scene.SkyLight;
  H.Add(Sky.bEnabled);
  H.Add(Sky.Intensity);
  H.Add(Sky.LightColor);
  H.Add(Sky.bSkyFollowsSun);
  const FRenderHeightFog& Fog = Scene.Fog;
  H.Add(Fog.bEnabled);
  H.Add(Fog.FogDensity);
  H.Add(Fog.FogHeightFalloff);
  H.Add(Fog.FogHeight);
  H.Add(Fog.FogInscatteringColor);
  H.Add(Fog.FogMaxOpacity);
  H.Add(Fog.StartDistance);
  const FRenderPostProcess& Post = Scene.PostProcess;
  H.Add(Post.AutoExposureMethod.has_value() ? int32(*Post.AutoExposureMethod) : -1);
  H.Add(Post.AutoExposureBias.value_or(-1e30f));
  H.Add(Post.BloomIntensity);
  H.Add(Post.BloomThreshold);
  H.Add(Post.VignetteIntensity);
  H.Add(Post.bToneMapping);
  for (const FRenderBlendable& B : Post.Blendables) {
    AddMaterial(H, B.Material);
    H.Add(B.Weight);
  }
  H.Add(Scene.BackgroundColor);
  return H.Get();
}

uint64 OfSettings(const FRenderSettings& Settings) {
  FHasher H;
  H.Add(Settings.ShadowQuality);
  H.Add(Settings.PostProcessQuality);
  H.Add(Settings.bFog);
  H.Add(Settings.ScreenPercentage);
  H.Add(Settings.MaxAnisotropy);
  H.Add(Settings.MaxTextureSide);
  H.Add(Settings.MipMapLODBias);
  H.Add(Settings.DefaultAutoExposureMethod);
  H.Add(Settings.DefaultAutoExposureBias);
  H.Add(Settings.AutoExposureMaxBrightness);
  H.Add(Settings.AutoExposureMinBrightness);
  return H.Get();
}

uint64 OfDrawList(const FDrawList& Widgets) {
  FHasher H;
  H.Add(Widgets.Commands.size());
  for (const FDrawCommand& C : Widgets.Commands) {
    H.Add(C.Kind);
    H.Add(C.Rect);
    H.Add(C.UV);
    H.Add(C.Color);
    AddTexture(H, C.Texture);
    H.Add(C.AtlasPage);
    AddMaterial(H, C.Material);
    H.Add(C.GlyphRects.size());
    if (!C.GlyphRects.empty()) H.Bytes(C.GlyphRects.data(), C.GlyphRects.size() * sizeof(FDrawRect));
    if (!C.GlyphUVs.empty()) H.Bytes(C.GlyphUVs.data(), C.GlyphUVs.size() * sizeof(FDrawRect));
  }
  return H.Get();
}

bool ChangesOverTime(const FRenderScene& Scene) {
  for (const FRenderPrimitive& P : Scene.Primitives) {
    for (const UMaterialInterface* M : P.Materials) {
      if (ReadsTime(M)) return true;
    }
    if (ReadsTime(P.OverlayMaterial)) return true;
  }
  for (const FRenderBlendable& B : Scene.PostProcess.Blendables) {
    if (ReadsTime(B.Material)) return true;
  }
  return false;
}
}  // namespace RenderSignature
