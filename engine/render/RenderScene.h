#pragma once
// A frame's snapshot of what to draw: view, primitives, lights, sky, fog and
// post-process. The world layer fills it from its components; the renderer reads
// it and keeps nothing of it. Units: centimetres, degrees, Z up, X forward, Y right.
#include <optional>
#include <vector>

#include "engine/render/RenderColor.h"
#include "engine/render/RenderSettings.h"

class UStaticMesh;
class UMaterialInterface;

struct FRenderVec3 {
  double X = 0, Y = 0, Z = 0;
};

// Degrees: pitch about Y (up positive), yaw about Z, roll about X, applied roll, pitch, yaw.
struct FRenderRotator {
  double Pitch = 0, Yaw = 0, Roll = 0;
};

// Column-major 4x4 (GL layout); M[12..14] is the translation.
struct FRenderMatrix {
  float M[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  static FRenderMatrix FromTransform(const FRenderVec3& Location, const FRenderRotator& Rotation,
                                     const FRenderVec3& Scale);
};

enum class EViewMode : uint8 { Lit, Unlit };

struct FRenderView {
  FRenderVec3 Location;
  FRenderRotator Rotation;
  bool bOrthographic = false;
  float FieldOfView = 90.0f;    // horizontal, degrees
  float OrthoWidth = 1000.0f;   // cm
  float NearClip = 10.0f;       // cm
  float FarClip = 1000000.0f;   // cm; 0 or less: far enough for any room
  EViewMode ViewMode = EViewMode::Lit;
  float Time = 0.0f;            // seconds, for materials
  // Sub-pixel offset of the projection, in scene pixels (x right, y up): one sample of several.
  float JitterX = 0.0f, JitterY = 0.0f;
};

struct FRenderPrimitive {
  UStaticMesh* Mesh = nullptr;
  // One transform per instance (instanced meshes hold many).
  std::vector<FRenderMatrix> Transforms;
  // Per material slot; an empty entry or missing slot takes the mesh's material, then the default.
  std::vector<const UMaterialInterface*> Materials;
  // Drawn again over the mesh with this (translucent) material.
  const UMaterialInterface* OverlayMaterial = nullptr;
  bool bVisible = true;
  bool bCastShadow = true;
  bool bRenderCustomDepth = false;
};

enum class ERenderLightType : uint8 { Directional, Point, Spot, Rect };

struct FRenderLight {
  ERenderLightType Type = ERenderLightType::Point;
  FRenderVec3 Location;
  FRenderRotator Rotation;   // X axis = direction the light travels
  float Intensity = 1.0f;    // lux for directional, candela otherwise
  FLinearColor LightColor{1, 1, 1, 1};
  bool bUseTemperature = false;
  float Temperature = 6500.0f;
  float AttenuationRadius = 1000.0f;
  float InnerConeAngle = 0.0f;   // spot, half angle in degrees
  float OuterConeAngle = 44.0f;  // spot, half angle in degrees
  float SourceWidth = 64.0f;     // rect
  float SourceHeight = 64.0f;    // rect
  bool bCastShadows = true;
  bool bVisible = true;
};

struct FRenderSkyLight {
  bool bEnabled = false;
  float Intensity = 1.0f;
  FLinearColor LightColor{1, 1, 1, 1};
  // The sky colour follows the first visible directional light (the sun).
  bool bSkyFollowsSun = true;
};

struct FRenderHeightFog {
  bool bEnabled = false;
  float FogDensity = 0.02f;
  float FogHeightFalloff = 0.2f;
  float FogHeight = 0.0f;  // world Z of the fog's base, cm
  FLinearColor FogInscatteringColor{0.447f, 0.638f, 1.0f, 1.0f};
  float FogMaxOpacity = 1.0f;
  float StartDistance = 0.0f;
};

struct FRenderBlendable {
  const UMaterialInterface* Material = nullptr;  // a post-process material
  float Weight = 1.0f;
};

// Per-view post-process values; unset optionals take FRenderSettings' defaults.
struct FRenderPostProcess {
  std::optional<EAutoExposureMethod> AutoExposureMethod;
  std::optional<float> AutoExposureBias;
  float BloomIntensity = 0.675f;
  float BloomThreshold = 1.0f;
  float VignetteIntensity = 0.4f;
  bool bToneMapping = true;
  std::vector<FRenderBlendable> Blendables;
};

struct FRenderScene {
  FRenderView View;
  std::vector<FRenderPrimitive> Primitives;
  std::vector<FRenderLight> Lights;
  FRenderSkyLight SkyLight;
  FRenderHeightFog Fog;
  FRenderPostProcess PostProcess;
  FLinearColor BackgroundColor{0, 0, 0, 1};  // behind everything when there is no sky light
};
