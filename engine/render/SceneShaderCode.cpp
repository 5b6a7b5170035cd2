#include "engine/render/SceneShaderCode.h"

#include <string>

namespace SceneShaderCode {

// FSceneUniformBlock (SceneRendererInternal.h) mirrors this block; its size is checked there.
const char* const SceneUniformBlock = R"(
layout(std140, binding = 0) uniform FSceneUniforms {
  mat4 ViewProjection;
  mat4 SunShadowMatrix;
  vec4 CameraPosition;   // w: 1 in the unlit view mode
  vec4 SunDirection;     // towards the sun; w: 1 when there is a sun
  vec4 SunColor;         // illuminance; w: 1 when shadowed
  vec4 ShadowParams;     // x texel, y bias, z filter radius in texels
  vec4 SkyColor;         // upper hemisphere irradiance; w: sky light on
  vec4 GroundColor;
  vec4 FogColor;         // w: density per cm at the eye's height
  vec4 FogParams;        // x falloff per cm, y base height, z start distance, w max opacity
  vec4 Misc;             // x time, y fog on, z light count, w view distance far
} Scene;
)";

// Takes a vertex to world space with its instance matrix, which fills locations 4 to 7.
// gl_Position is invariant and uses the same product as DepthVertex; without that, opaque surfaces
// could miss the equal-depth test against the pre-pass. Cofactor example: a scale of 2 along X
// turns the normal (1, 1, 0) into (1, 2, 0) and the tangent (1, -1, 0) into (2, -1, 0), whose dot
// product is still 0.
const std::string SurfaceVertex = std::string(R"(#version 450 core
layout(location = 0) in vec3 InPosition;
layout(location = 1) in vec3 InNormal;
layout(location = 2) in vec4 InTangent;
layout(location = 3) in vec2 InUV;
layout(location = 4) in mat4 InInstance;
)") + SceneUniformBlock + R"(
out vec3 VWorldPosition;
out vec3 VWorldNormal;
out vec4 VWorldTangent;
out vec2 VUV;
invariant gl_Position;
void main() {
  vec4 World = InInstance * vec4(InPosition, 1.0);
  mat3 M = mat3(InInstance);
  // Cofactor matrix: correct normals under non-uniform scale.
  mat3 Cof = mat3(cross(M[1], M[2]), cross(M[2], M[0]), cross(M[0], M[1]));
  VWorldPosition = World.xyz;
  VWorldNormal = normalize(Cof * InNormal);
  VWorldTangent = vec4(normalize(M * InTangent.xyz), InTangent.w);
  VUV = InUV;
  gl_Position = Scene.ViewProjection * World;
}
)";

// Has no #version line, so one must go in front, along with the MATERIAL_ defines that SurfaceMain
// tests. The inputs must match SurfaceVertex's outputs. EvaluateMaterial receives an
// FMaterialInputs already filled with defaults and changes what the material sets.
// UiMaterialPrelude repeats the struct, so a field added here is needed there too if a material
// used in both places reads or writes it.
const std::string SurfacePrelude = std::string(R"(
in vec3 VWorldPosition;
in vec3 VWorldNormal;
in vec4 VWorldTangent;
in vec2 VUV;
layout(location = 0) out vec4 OutColor;
)") + SceneUniformBlock + R"(
const float PI = 3.14159265358979;
struct FMaterialInputs {
  vec3 BaseColor;
  float Metallic;
  float Specular;
  float Roughness;
  vec3 EmissiveColor;
  float Opacity;
  float OpacityMask;
  vec3 Normal;            // tangent space, +Z along the surface normal
  float ClearCoat;
  float ClearCoatRoughness;
  float AmbientOcclusion;
  // Read-only context.
  vec3 WorldPosition;     // cm
  vec3 VertexNormal;      // world
  vec2 UV;
  vec3 CameraPosition;
  float Time;
};
)";

// Runs the material, then adds sun, local lights, sky and emissive light and applies fog last.
// Masked pixels are discarded before lighting; the unlit view shows base colour, or emissive for
// unlit materials. Tile T reads offsets 2T, 2T + 1 and 2T + 2, so the last tile needs the closing
// offset. The first loop covers lights without shadow maps, the second those with one. A spot in
// slot 2 with cone scale 5 stores 3 * 1024 + 5 = 3077: dividing by 1024 gives 3, so slot 2, and
// leaves 5. Cone scales must therefore stay below 1024.
const char* const SurfaceMain = R"(
// Local lights, three texels each: position and radius; colour and cone scale (0 point,
// > 0 spot, < 0 rect); direction and cone offset.
layout(binding = 1) uniform samplerBuffer LightData;
// Screen tiles: two offsets per tile (lights without, then with shadow maps) and a closing
// offset, the tiles' light indices, then the light lists of draws that do not read the tiles.
layout(binding = 2) uniform usamplerBuffer TileLights;
uniform ivec3 TileGrid;  // tiles across, tile size in pixels, 1 when this draw reads the tiles
uniform ivec3 DrawLightRange;  // without tiles: first light, first shadowed light, end in TileLights
layout(binding = 0) uniform sampler2DShadow SunShadowMap;
// Shadowed spot lights: slot + 1 rides on the cone scale in steps of 1024.
layout(binding = 3) uniform sampler2DArrayShadow SpotShadowMaps;
uniform mat4 SpotShadowMatrix[8];

vec3 Brdf(vec3 N, vec3 V, vec3 L, vec3 DiffuseColor, vec3 F0, float Roughness) {
  // No early return: llvmpipe runs every branch anyway, NoL = 0 zeroes the result.
  float NoL = max(dot(N, L), 0.0);
  vec3 VL = V + L;
  vec3 H = VL * inversesqrt(max(dot(VL, VL), 1e-8));
  float NoV = max(dot(N, V), 1e-4);
  float NoH = max(dot(N, H), 0.0);
  float VoH = max(dot(V, H), 0.0);
  float A = Roughness * Roughness;
  float A2 = A * A;
  float Dd = NoH * NoH * (A2 - 1.0) + 1.0;
  float D = A2 / (PI * Dd * Dd);
  float K = A * 0.5;
  float Vis = 0.25 / ((NoL * (1.0 - K) + K) * (NoV * (1.0 - K) + K));
  float Fw = 1.0 - VoH;
  float Fw2 = Fw * Fw;
  vec3 F = F0 + (1.0 - F0) * (Fw2 * Fw2 * Fw);
  return (DiffuseColor / PI + D * Vis * F) * NoL;
}

float ClearCoatLobe(vec3 N, vec3 V, vec3 L, float Roughness, out float Fc) {
  vec3 H = normalize(V + L);
  float NoL = max(dot(N, L), 0.0);
  float NoH = max(dot(N, H), 0.0);
  float VoH = max(dot(V, H), 0.0);
  float R2 = Roughness * Roughness;
  float A2 = R2 * R2;
  float Dd = NoH * NoH * (A2 - 1.0) + 1.0;
  float Fw = 1.0 - VoH;
  float Fw2 = Fw * Fw;
  Fc = 0.04 + 0.96 * (Fw2 * Fw2 * Fw);
  return A2 / (PI * Dd * Dd) * 0.25 * Fc * NoL;
}

float SunShadow(vec3 WorldPosition, vec3 N) {
  if (Scene.SunColor.w < 0.5) return 1.0;
  vec4 P = Scene.SunShadowMatrix * vec4(WorldPosition + N * 2.0, 1.0);
  vec3 C = P.xyz / P.w;
  if (any(lessThan(C, vec3(0.0))) || any(greaterThan(C, vec3(1.0)))) return 1.0;
  float Radius = Scene.ShadowParams.z;
  float Sum = 0.0, Count = 0.0;
  for (float Y = -Radius; Y <= Radius; Y += 1.0) {
    for (float X = -Radius; X <= Radius; X += 1.0) {
      Sum += texture(SunShadowMap, vec3(C.xy + vec2(X, Y) * Scene.ShadowParams.x, C.z - Scene.ShadowParams.y));
      Count += 1.0;
    }
  }
  return Sum / Count;
}

struct FShadingPoint {
  vec3 Position, N, V, VertexN, DiffuseColor, F0;
  float Roughness, Coat, CoatRoughness;
};

// Reflected light for unit illuminance from direction L; the clear coat only where the material sets one.
vec3 SurfaceLight(FShadingPoint S, vec3 L) {
#ifdef MATERIAL_CLEAR_COAT
  float Fc = 0.0;
  float CoatSpec = S.Coat > 0.0 ? ClearCoatLobe(S.VertexN, S.V, L, S.CoatRoughness, Fc) : 0.0;
  return Brdf(S.N, S.V, L, S.DiffuseColor, S.F0, S.Roughness) * (1.0 - S.Coat * Fc) + vec3(S.Coat * CoatSpec);
#else
  return Brdf(S.N, S.V, L, S.DiffuseColor, S.F0, S.Roughness);
#endif
}

// bShadows is constant at each call: the tile loop's lights without shadow maps get no shadow code.
vec3 LocalLight(int Index, FShadingPoint S, const bool bShadows) {
  vec4 PositionRadius = texelFetch(LightData, Index * 3);
  vec3 ToLight = PositionRadius.xyz - S.Position;
  float Dist2 = dot(ToLight, ToLight);
  float Radius = PositionRadius.w;
  vec4 ColorScale = texelFetch(LightData, Index * 3 + 1);
  vec4 DirectionOffset = texelFetch(LightData, Index * 3 + 2);
  float InvDist = inversesqrt(max(Dist2, 1e-6));
  vec3 L = ToLight * InvDist;
  float Ratio2 = Dist2 / (Radius * Radius);
  float Window = clamp(1.0 - Ratio2 * Ratio2, 0.0, 1.0);
  float Falloff = Window * Window / (Dist2 * 1e-4 + 1e-4);
  float ShadowSlot = floor(max(ColorScale.w, 0.0) / 1024.0);
  float ConeScale = abs(ColorScale.w) - ShadowSlot * 1024.0;
  float Cone = clamp(dot(-L, DirectionOffset.xyz) * ConeScale + DirectionOffset.w, 0.0, 1.0);
  Falloff *= ColorScale.w < 0.0 ? Cone : Cone * Cone * (3.0 - 2.0 * Cone);
  if (bShadows && ShadowSlot > 0.5) {
    int Slot = int(ShadowSlot) - 1;
    vec4 P = SpotShadowMatrix[Slot] * vec4(S.Position + S.VertexN * 1.0, 1.0);
    vec3 C = P.xyz / P.w;
    bool bInside = P.w > 0.0 && all(greaterThan(C, vec3(0.0))) && all(lessThan(C, vec3(1.0)));
    float Lit = texture(SpotShadowMaps, vec4(C.xy, float(Slot), C.z - 0.0002));
    Falloff *= bInside ? Lit : 1.0;
  }
  return SurfaceLight(S, L) * ColorScale.rgb * Falloff;
}

vec3 ApplyFog(vec3 Color, vec3 WorldPosition) {
  if (Scene.Misc.y < 0.5) return Color;
  vec3 Ray = WorldPosition - Scene.CameraPosition.xyz;
  float Dist = max(length(Ray) - Scene.FogParams.z, 0.0);
  if (Dist <= 0.0) return Color;
  float Falloff = max(Scene.FogParams.x, 1e-7);
  float Dz = Ray.z * Falloff;
  float Line = abs(Dz) > 1e-4 ? (1.0 - exp(-Dz)) / Dz : 1.0;
  float Density = Scene.FogColor.w;
  float Fog = min(1.0 - exp(-Density * Dist * Line), Scene.FogParams.w);
  return mix(Color, Scene.FogColor.rgb, Fog);
}

void main() {
  FMaterialInputs M;
  M.BaseColor = vec3(0.5);
  M.Metallic = 0.0;
  M.Specular = 0.5;
  M.Roughness = 0.5;
  M.EmissiveColor = vec3(0.0);
  M.Opacity = 1.0;
  M.OpacityMask = 1.0;
  M.Normal = vec3(0.0, 0.0, 1.0);
  M.ClearCoat = 0.0;
  M.ClearCoatRoughness = 0.1;
  M.AmbientOcclusion = 1.0;
  M.WorldPosition = VWorldPosition;
  vec3 VertexN = normalize(VWorldNormal) * (gl_FrontFacing ? 1.0 : -1.0);
  M.VertexNormal = VertexN;
  M.UV = VUV;
  M.CameraPosition = Scene.CameraPosition.xyz;
  M.Time = Scene.Misc.x;
  EvaluateMaterial(M);
#ifdef MATERIAL_MASKED
  if (M.OpacityMask < MATERIAL_CLIP_VALUE) discard;
#endif
#ifdef MATERIAL_TRANSLUCENT
  float Alpha = clamp(M.Opacity, 0.0, 1.0);
#else
  float Alpha = 1.0;
#endif
#ifdef MATERIAL_UNLIT
  OutColor = vec4(Scene.CameraPosition.w > 0.5 ? M.EmissiveColor : ApplyFog(M.EmissiveColor, VWorldPosition), Alpha);
  return;
#else
  if (Scene.CameraPosition.w > 0.5) {
    OutColor = vec4(M.BaseColor, Alpha);
    return;
  }
  vec3 T = normalize(VWorldTangent.xyz - VertexN * dot(VertexN, VWorldTangent.xyz));
  vec3 B = cross(VertexN, T) * VWorldTangent.w;
  vec3 N = normalize(mat3(T, B, VertexN) * normalize(M.Normal));
  vec3 V = normalize(Scene.CameraPosition.xyz - VWorldPosition);
  float Roughness = clamp(M.Roughness, 0.04, 1.0);
  float Metallic = clamp(M.Metallic, 0.0, 1.0);
  vec3 BaseColor = max(M.BaseColor, vec3(0.0));
  vec3 DiffuseColor = BaseColor * (1.0 - Metallic);
  vec3 F0 = mix(vec3(0.08 * clamp(M.Specular, 0.0, 1.0)), BaseColor, Metallic);
  float CoatRoughness = clamp(M.ClearCoatRoughness, 0.04, 1.0);
  float Coat = clamp(M.ClearCoat, 0.0, 1.0);
  vec3 Color = vec3(0.0);
  FShadingPoint S = FShadingPoint(VWorldPosition, N, V, VertexN, DiffuseColor, F0, Roughness, Coat, CoatRoughness);
  if (Scene.SunDirection.w > 0.5) {
    Color += SurfaceLight(S, Scene.SunDirection.xyz) * Scene.SunColor.rgb * SunShadow(VWorldPosition, VertexN);
  }
  // One pair of loops for tiles and draw lists alike: a loop body runs at least once on llvmpipe.
  ivec3 Range = DrawLightRange;
  if (TileGrid.z != 0) {
    ivec2 Tile = ivec2(gl_FragCoord.xy) / TileGrid.y;
    int TileIndex = Tile.y * TileGrid.x + Tile.x;
    Range = ivec3(texelFetch(TileLights, TileIndex * 2).r, texelFetch(TileLights, TileIndex * 2 + 1).r,
                  texelFetch(TileLights, TileIndex * 2 + 2).r);
  }
  for (int I = Range.x; I < Range.y; ++I) Color += LocalLight(int(texelFetch(TileLights, I).r), S, false);
  for (int I = Range.y; I < Range.z; ++I) Color += LocalLight(int(texelFetch(TileLights, I).r), S, true);
  if (Scene.SkyColor.w > 0.5) {
    vec3 Irradiance = mix(Scene.GroundColor.rgb, Scene.SkyColor.rgb, 0.5 + 0.5 * N.z);
    float NoV = max(dot(N, V), 1e-4);
    // Environment BRDF approximation for the ambient specular part.
    vec4 C0 = vec4(-1.0, -0.0275, -0.572, 0.022);
    vec4 C1 = vec4(1.0, 0.0425, 1.04, -0.04);
    vec4 R = Roughness * C0 + C1;
    float A004 = min(R.x * R.x, exp2(-9.28 * NoV)) * R.x + R.y;
    vec2 AB = vec2(-1.04, 1.04) * A004 + R.zw;
    vec3 Ambient = (DiffuseColor + F0 * AB.x + AB.y) * Irradiance;
    Color += Ambient * clamp(M.AmbientOcclusion, 0.0, 1.0);
  }
  Color += max(M.EmissiveColor, vec3(0.0));
  OutColor = vec4(ApplyFog(Color, VWorldPosition), Alpha);
#endif
}
)";

// Used for the pre-pass, custom depth and shadow maps, with DrawDepthOnly supplying the camera's
// or the light's matrix. It reads just position and instance matrix, at the same locations as
// SurfaceVertex, so both work with the same vertex arrays. Keep the multiplication order the same
// as in SurfaceVertex: invariant gives equal depth only for equal calculations on equal inputs.
const char* const DepthVertex = R"(#version 450 core
layout(location = 0) in vec3 InPosition;
layout(location = 4) in mat4 InInstance;
uniform mat4 DepthViewProjection;
invariant gl_Position;
void main() { gl_Position = DepthViewProjection * (InInstance * vec4(InPosition, 1.0)); }
)";

// Empty because the depth is written by the fixed pipeline. It has no discard either, so a masked
// surface would fill its holes with depth; that is why the camera's pre-pass leaves masked items
// out.
const char* const DepthFragment = R"(#version 450 core
void main() {}
)";

// One triangle over the viewport; VUV runs 0..1 (to 2 off-screen) with v up.
const char* const FullscreenCorner = R"(#version 450 core
out vec2 VUV;
vec2 FullscreenCorner() {
  vec2 P = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  VUV = P;
  return P;
}
)";

// Needs no vertex buffer: vertex ids 0, 1 and 2 give the corners (0, 0), (2, 0) and (0, 2), which
// become (-1, -1), (3, -1) and (-1, 3) in clip space and cover the viewport. Calling
// FullscreenCorner also writes VUV, so a main that leaves the call out would leave VUV undefined.
// FullscreenCorner has to stay in front, as it carries the #version line.
const std::string FullscreenVertex = std::string(FullscreenCorner) + R"(
void main() { gl_Position = vec4(FullscreenCorner() * 2.0 - 1.0, 0.0, 1.0); }
)";

// The sky lies on the far plane: drawn after opaque surfaces, only where none is.
const std::string SkyVertex = std::string(FullscreenCorner) + R"(
void main() { gl_Position = vec4(FullscreenCorner() * 2.0 - 1.0, 1.0, 1.0); }
)";

// Exposure is one value per frame: averaged once per vertex, not per pixel (and without a
// mip chain, whose levels llvmpipe would draw one by one, waiting for each).
const std::string TonemapVertex = std::string(FullscreenCorner) + R"(
flat out float VExposure;
layout(binding = 2) uniform sampler2D LogLuminance;
uniform int ExposureMode;      // 0 manual, 1 automatic, 2 none (unlit view)
uniform float ExposureBias;
uniform vec2 AutoExposureRange;
void main() {
  vec2 P = FullscreenCorner();
  float Exposure = exp2(ExposureBias);
  if (ExposureMode == 1) {
    ivec2 Size = textureSize(LogLuminance, 0);
    float Sum = 0.0;
    for (int Y = 0; Y < Size.y; ++Y) {
      for (int X = 0; X < Size.x; ++X) Sum += texelFetch(LogLuminance, ivec2(X, Y), 0).r;
    }
    float AvgLum = exp2(Sum / float(Size.x * Size.y));
    Exposure *= 0.18 / clamp(AvgLum, AutoExposureRange.x, AutoExposureRange.y);
  }
  VExposure = Exposure;
  // Render targets hold the top row first: drawn upside down.
  gl_Position = vec4(P.x * 2.0 - 1.0, 1.0 - P.y * 2.0, 0.0, 1.0);
}
)";

// Unprojects the pixel at the near and the far plane; the difference is the view ray, with the eye
// position cancelled out. The square root makes the gradient change fastest near the horizon: Up
// 0.25 is already halfway to the zenith colour. Below the horizon the colour darkens to 30
// percent, reached at Up -0.25. The sun's disc fades in between about 1.8 and 1.0 degrees from its
// centre, which needs SunDirectionTo to have unit length.
const char* const SkyFragment = R"(#version 450 core
in vec2 VUV;
out vec4 OutColor;
uniform mat4 InvViewProjection;
uniform vec3 SkyZenith;
uniform vec3 SkyHorizon;
uniform vec3 SunDirectionTo;
uniform vec3 SunDiscColor;
void main() {
  vec4 Far = InvViewProjection * vec4(VUV * 2.0 - 1.0, 1.0, 1.0);
  vec4 Near = InvViewProjection * vec4(VUV * 2.0 - 1.0, -1.0, 1.0);
  vec3 Dir = normalize(Far.xyz / Far.w - Near.xyz / Near.w);
  float Up = clamp(Dir.z, -1.0, 1.0);
  vec3 Color = Up >= 0.0 ? mix(SkyHorizon, SkyZenith, pow(Up, 0.5)) : SkyHorizon * mix(1.0, 0.3, min(-Up * 4.0, 1.0));
  float SunDot = dot(Dir, SunDirectionTo);
  Color += SunDiscColor * smoothstep(0.9995, 0.99985, SunDot);
  OutColor = vec4(Color, 1.0);
}
)";

// Comes before the text that defines EvaluatePostProcess and gives it the inputs and sampling
// helpers. LinearizeDepth turns a 0..1 depth value into view distance. With near 10 and an
// infinite far plane, depth 0.5 gives 2 * 10 / 1 = 20 cm; with far 1000 it gives 20000 / 1010,
// about 19.8 cm. A depth of 1, where nothing was drawn, returns 1e8 before the infinite form can
// divide by zero.
const char* const PostPrelude = R"(#version 450 core
in vec2 VUV;
out vec4 OutColor;
layout(binding = 0) uniform sampler2D PostSceneColor;
layout(binding = 1) uniform sampler2D PostSceneDepth;
layout(binding = 2) uniform sampler2D PostCustomDepth;
uniform vec2 PostViewSize;
uniform vec2 PostDepthParams;  // near, far (far 0: infinite)
uniform float PostWeight;
uniform float PostTime;
struct FPostProcessInputs {
  vec2 UV;
  vec2 ViewSize;
  vec2 InvViewSize;
  vec4 SceneColor;
  float SceneDepth;   // view distance in cm
  float CustomDepth;  // view distance in cm; very large where nothing wrote custom depth
  float Time;
};
float LinearizeDepth(float D) {
  if (D >= 1.0) return 1e8;
  float Ndc = D * 2.0 - 1.0;
  float N = PostDepthParams.x, F = PostDepthParams.y;
  return F > 0.0 ? (2.0 * N * F) / (F + N - Ndc * (F - N)) : (2.0 * N) / (1.0 - Ndc);
}
vec4 SampleSceneColor(vec2 UV) { return texture(PostSceneColor, UV); }
float SampleSceneDepth(vec2 UV) { return LinearizeDepth(texture(PostSceneDepth, UV).r); }
float SampleCustomDepth(vec2 UV) { return LinearizeDepth(texture(PostCustomDepth, UV).r); }
)";

const char* const PostMain = R"(
void main() {
  FPostProcessInputs P;
  P.UV = VUV;
  P.ViewSize = PostViewSize;
  P.InvViewSize = 1.0 / PostViewSize;
  // This pixel's own texels, one to one: a filtered read at an inexact centre would blend neighbours.
  ivec2 Texel = ivec2(gl_FragCoord.xy);
  P.SceneColor = texelFetch(PostSceneColor, Texel, 0);
  P.SceneDepth = LinearizeDepth(texelFetch(PostSceneDepth, Texel, 0).r);
  P.CustomDepth = LinearizeDepth(texelFetch(PostCustomDepth, Texel, 0).r);
  P.Time = PostTime;
  vec4 Result = EvaluatePostProcess(P);
  OutColor = vec4(mix(P.SceneColor.rgb, Result.rgb, clamp(Result.a * PostWeight, 0.0, 1.0)), 1.0);
}
)";

// Stores the logarithm so that TonemapVertex, which averages the texels and applies exp2, gets a
// geometric mean that a few bright pixels cannot dominate. Luminances 0.25 and 4 become -2 and 2,
// average 0 and give 1, where a plain mean would be 2.125. The 1e-5 floor keeps black pixels
// finite, at about -16.6. Only the red channel is read later.
const char* const LogLuminanceFragment = R"(#version 450 core
in vec2 VUV;
out vec4 OutColor;
layout(binding = 0) uniform sampler2D Source;
void main() {
  vec3 C = texture(Source, VUV).rgb;
  float Lum = max(dot(C, vec3(0.2126, 0.7152, 0.0722)), 1e-5);
  OutColor = vec4(log2(Lum), 0.0, 0.0, 1.0);
}
)";

// Keeps the part of the colour that lies above the threshold. Exposure is applied first, so
// Threshold is in exposed units, and TonemapFragment adds the bloom after exposing the scene
// colour. Luminance 3 with threshold 1 scales the colour by 2/3, which leaves luminance 2 and the
// same hue. At or below the threshold the result is black, and the 1e-4 floor avoids a division by
// zero.
const char* const BloomBrightFragment = R"(#version 450 core
in vec2 VUV;
out vec4 OutColor;
layout(binding = 0) uniform sampler2D Source;
uniform float Threshold;
uniform float Exposure;
void main() {
  vec3 C = texture(Source, VUV).rgb * Exposure;
  float Lum = dot(C, vec3(0.2126, 0.7152, 0.0722));
  float Knee = max(Lum - Threshold, 0.0) / max(Lum, 1e-4);
  OutColor = vec4(C * Knee, 1.0);
}
)";

// Nine samples along one line: the centre and four on each side, spaced by Step in texture
// coordinates. The centre weight plus twice the other four comes to about 1, so the blur keeps the
// overall brightness; changed weights should keep that sum. One run along x and one along y give a
// 9 x 9 blur with 18 reads per pixel instead of 81. Source must not be the texture being drawn to.
const char* const BlurFragment = R"(#version 450 core
in vec2 VUV;
out vec4 OutColor;
layout(binding = 0) uniform sampler2D Source;
uniform vec2 Step;
void main() {
  const float W[5] = float[](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);
  vec3 C = texture(Source, VUV).rgb * W[0];
  for (int I = 1; I < 5; ++I) {
    C += texture(Source, VUV + Step * float(I)).rgb * W[I];
    C += texture(Source, VUV - Step * float(I)).rgb * W[I];
  }
  OutColor = vec4(C, 1.0);
}
)";

const char* const TonemapFragment = R"(#version 450 core
in vec2 VUV;
flat in float VExposure;
out vec4 OutColor;
layout(binding = 0) uniform sampler2D SceneColor;
layout(binding = 1) uniform sampler2D Bloom;
uniform int ExposureMode;      // 0 manual, 1 automatic, 2 none (unlit view)
uniform float BloomIntensity;
uniform float VignetteIntensity;
uniform int ToneMapping;
uniform int ExactCopy;  // the scene has the target's size: read its texels one to one
vec3 Aces(vec3 X) {
  return clamp((X * (2.51 * X + 0.03)) / (X * (2.43 * X + 0.59) + 0.14), 0.0, 1.0);
}
void main() {
  vec3 C;
  if (ExactCopy != 0) {
    // Drawn upside down: target row y shows scene row (height - 1 - y).
    ivec2 Size = textureSize(SceneColor, 0);
    C = texelFetch(SceneColor, ivec2(gl_FragCoord.x, Size.y - 1 - int(gl_FragCoord.y)), 0).rgb;
  } else {
    C = texture(SceneColor, VUV).rgb;
  }
  if (ExposureMode == 2) {
    OutColor = vec4(clamp(C, 0.0, 1.0), 1.0);
    return;
  }
  C *= VExposure;
  C += texture(Bloom, VUV).rgb * BloomIntensity;
  if (ToneMapping != 0) C = Aces(C * 0.6);
  vec2 D = VUV - 0.5;
  C *= mix(1.0, smoothstep(0.8, 0.2, length(D) * 1.1), clamp(VignetteIntensity, 0.0, 1.0));
  OutColor = vec4(clamp(C, 0.0, 1.0), 1.0);
}
)";

// The average of the accumulated samples, texel for texel, into the (sRGB) output target.
const char* const SampleResolveFragment = R"(#version 450 core
out vec4 OutColor;
layout(binding = 0) uniform sampler2D Accumulated;
void main() { OutColor = vec4(texelFetch(Accumulated, ivec2(gl_FragCoord.xy), 0).rgb, 1.0); }
)";

// Maps pixels to clip space: in an 800 pixel wide viewport x = 200 becomes -0.5, while 0 and 800
// land on -1 and 1. ViewportSize must be nonzero and in the same units as InPosition. All vertices
// get the same depth, so which quad ends up on top depends on the draw order.
const char* const OverlayVertex = R"(#version 450 core
layout(location = 0) in vec2 InPosition;  // pixels, y down
layout(location = 1) in vec2 InUV;
layout(location = 2) in vec4 InColor;
uniform vec2 ViewportSize;
out vec2 VUV;
out vec4 VColor;
void main() {
  VUV = InUV;
  VColor = InColor;
  // Render targets hold the top row first, so pixel y runs with GL's row order.
  gl_Position = vec4(InPosition.x / ViewportSize.x * 2.0 - 1.0, InPosition.y / ViewportSize.y * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Every mode is tinted by the vertex colour, so white shows an image unchanged. Coverage takes its
// colour from the vertex and lets the red channel scale only the alpha: coverage 0.5 with vertex
// alpha 0.8 gives 0.4. Alpha is not multiplied into the colour, so the blend function has to do
// that.
const char* const OverlayFragment = R"(#version 450 core
in vec2 VUV;
in vec4 VColor;
out vec4 OutColor;
layout(binding = 0) uniform sampler2D Image;
uniform int Mode;  // 0 solid, 1 image, 2 coverage (alpha in R)
void main() {
  if (Mode == 0) OutColor = VColor;
  else if (Mode == 1) OutColor = texture(Image, VUV) * VColor;
  else OutColor = vec4(VColor.rgb, VColor.a * texture(Image, VUV).r);
}
)";

// Unlike SurfacePrelude it starts with its own #version line, so nothing may be put in front of
// it. VUV and VColor match the outputs of OverlayVertex. There is no Scene block here, so material
// text that reads Scene directly would not compile; such values have to come through the struct,
// where UiMaterialMain fills them with constants.
const char* const UiMaterialPrelude = R"(#version 450 core
in vec2 VUV;
in vec4 VColor;
out vec4 OutColor;
struct FMaterialInputs {
  vec3 BaseColor;
  float Metallic;
  float Specular;
  float Roughness;
  vec3 EmissiveColor;
  float Opacity;
  float OpacityMask;
  vec3 Normal;
  float ClearCoat;
  float ClearCoatRoughness;
  float AmbientOcclusion;
  vec3 WorldPosition;
  vec3 VertexNormal;
  vec2 UV;
  vec3 CameraPosition;
  float Time;
};
)";

// Base colour and emissive both start white and are multiplied, so a material that sets just one
// of them shows that one: base (1, 0, 0) with emissive left alone is red. Setting both shows their
// product. Time, camera and world position are constants here, so effects driven by them stand
// still. Opacity is clamped before the vertex colour tints the result; OpacityMask and the
// lighting inputs have no effect.
const char* const UiMaterialMain = R"(
void main() {
  FMaterialInputs M;
  M.BaseColor = vec3(1.0);
  M.Metallic = 0.0;
  M.Specular = 0.5;
  M.Roughness = 0.5;
  M.EmissiveColor = vec3(1.0);
  M.Opacity = 1.0;
  M.OpacityMask = 1.0;
  M.Normal = vec3(0.0, 0.0, 1.0);
  M.ClearCoat = 0.0;
  M.ClearCoatRoughness = 0.1;
  M.AmbientOcclusion = 1.0;
  M.WorldPosition = vec3(0.0);
  M.VertexNormal = vec3(0.0, 0.0, 1.0);
  M.UV = VUV;
  M.CameraPosition = vec3(0.0);
  M.Time = 0.0;
  EvaluateMaterial(M);
  // UI materials are unlit: the emissive colour (or base colour when it stays white) is shown.
  OutColor = vec4(M.EmissiveColor * M.BaseColor, clamp(M.Opacity, 0.0, 1.0)) * VColor;
}
)";

}  // namespace SceneShaderCode
