// The renderer's passes: uniforms, shadows, depth, surfaces and the frame order.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/GL.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialShaders.h"
#include "engine/render/OverlayRenderer.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SceneRendererInternal.h"
#include "engine/render/StaticMesh.h"
#include "engine/render/Texture.h"

using namespace SceneMath;

namespace {
// Vertex buffer binding point that feeds attributes 4 to 7, which together make up one instance
// matrix.
constexpr GLuint InstanceBinding = 1;

void Copy4(float* Dst, float A, float B, float C, float D) {
  Dst[0] = A;
  Dst[1] = B;
  Dst[2] = C;
  Dst[3] = D;
}

// The casters' box in the sun's view, as an orthographic projection.
FRenderMatrix SunProjection(const FSceneRenderer::FFrameData& Frame, const std::vector<const FRenderPrimitive*>& Casters,
                            const FRenderMatrix& SunView) {
  // The box starts inside out, so the first corner tested sets both its minimum and its maximum.
  float Min[3] = {1e30f, 1e30f, 1e30f}, Max[3] = {-1e30f, -1e30f, -1e30f};
  for (const FRenderPrimitive* P : Casters) {
    const FMeshBounds& B = P->Mesh->GetBounds();
    for (const FRenderMatrix& T : P->Transforms) {
      // The bits of Corner pick maximum or minimum for each axis: corner 5 (binary 101) takes
      // maximum X, minimum Y and maximum Z. All eight corners are needed, because after rotation
      // any of them can be the outermost in the sun's view.
      for (int Corner = 0; Corner < 8; ++Corner) {
        const FVec3 Local{(Corner & 1) ? B.Max[0] : B.Min[0], (Corner & 2) ? B.Max[1] : B.Min[1],
                          (Corner & 4) ? B.Max[2] : B.Min[2]};
        const FVec3 V = TransformPoint(SunView, TransformPoint(T, Local));
        const float C[3] = {V.X, V.Y, V.Z};
        for (int A = 0; A < 3; ++A) {
          Min[A] = std::min(Min[A], C[A]);
          Max[A] = std::max(Max[A], C[A]);
        }
      }
    }
  }
  (void)Frame;
  // Keeps casters off the very edge of the map and gives a flat caster's box some thickness.
  const float Pad = 10.0f;
  // The view looks down negative Z, so depth is the negated Z and the two ends swap. View Z from
  // -300 to 200 gives a depth range of -210 to 310 with the padding.
  return OrthographicBox(Min[0] - Pad, Max[0] + Pad, Min[1] - Pad, Max[1] + Pad, -Max[2] - Pad, -Min[2] + Pad);
}
}  // namespace

// Points attributes 4 to 7 of a vertex array at the instance buffer, one matrix column each, where
// the shaders read them as the mat4 InInstance. The array stays bound afterwards, and the draw
// calls that follow depend on that.
void FSceneRenderer::BindInstanceBuffer(uint32 VertexArray) {
  glVertexArrayVertexBuffer(VertexArray, InstanceBinding, InstanceBuffer, 0, sizeof(float) * 16);
  // Divisor 1 moves on by one matrix per instance; with 0 each vertex would fetch a different one.
  // It also lets the BaseInstance of a draw select its first matrix.
  glVertexArrayBindingDivisor(VertexArray, InstanceBinding, 1);
  for (GLuint Col = 0; Col < 4; ++Col) {
    glEnableVertexArrayAttrib(VertexArray, 4 + Col);
    // Each column is four floats, so column 2 starts at byte 32 of the 64-byte matrix.
    glVertexArrayAttribFormat(VertexArray, 4 + Col, 4, GL_FLOAT, GL_FALSE, Col * sizeof(float) * 4);
    glVertexArrayAttribBinding(VertexArray, 4 + Col, InstanceBinding);
  }
  glBindVertexArray(VertexArray);
}

// Fills the uniform block from the scene and sends the block, the lights and the instance matrices
// to the GPU. The shadow matrix and ShadowSize must be final by now, and no draw may come earlier,
// since even the shadow passes read the instance buffer. Also leaves the sky colours and scale in
// Frame.
void FSceneRenderer::UploadSceneUniforms(const FRenderScene& Scene, const FRenderSettings& Settings,
                                         FFrameData& Frame) {
  FSceneUniformBlock& U = Frame.Uniforms;
  std::memcpy(U.ViewProjection, Frame.ViewProjection.M, sizeof(U.ViewProjection));
  std::memcpy(U.SunShadowMatrix, Frame.SunShadowMatrix.M, sizeof(U.SunShadowMatrix));
  Copy4(U.CameraPosition, Frame.Eye.X, Frame.Eye.Y, Frame.Eye.Z, Frame.bUnlit ? 1.0f : 0.0f);
  // Stays 0 without a sun; the sky and fog scales below check SunLight before they use it.
  float SunIlluminance = 0;
  if (Frame.SunLight >= 0) {
    const FRenderLight& Sun = Scene.Lights[size_t(Frame.SunLight)];
    FLinearColor C = Sun.LightColor;
    if (Sun.bUseTemperature) {
      const FLinearColor T = TemperatureToColor(Sun.Temperature);
      C = {C.R * T.R, C.G * T.G, C.B * T.B, 1};
    }
    SunIlluminance = std::max(Sun.Intensity, 0.0f);
    Copy4(U.SunDirection, Frame.SunTo.X, Frame.SunTo.Y, Frame.SunTo.Z, 1);
    Copy4(U.SunColor, C.R * SunIlluminance, C.G * SunIlluminance, C.B * SunIlluminance, Frame.bSunShadows ? 1.0f : 0.0f);
  }
  const int32 Quality = Settings.ShadowQuality;
  // A 2048 map gives about 0.00049, the step of one texel in texture coordinates.
  const float Texel = ShadowSize > 0 ? 1.0f / float(ShadowSize) : 0.0f;
  // One bilinear comparison tap; above quality 3 four of them, a 3 x 3 texel footprint.
  Copy4(U.ShadowParams, Texel, 0.0015f, Quality >= 4 ? 0.5f : 0.0f, 1);

  // Sky: a gradient that follows the sun, scaled with the sun's illuminance.
  const FRenderSkyLight& Sky = Scene.SkyLight;
  float SunHeight = Frame.SunLight >= 0 ? Frame.SunTo.Z : 0.3f;
  FLinearColor Zenith, Horizon;
  SkyColorsForSun(SunHeight, Zenith, Horizon);
  // A quarter of the sun's illuminance, but at least 0.05: intensity 10 gives 2.5, while 0.1 would
  // give 0.025 and is raised to 0.05.
  const float SkyScale = (Sky.bSkyFollowsSun && Frame.SunLight >= 0) ? std::max(SunIlluminance * 0.25f, 0.05f) : 1.0f;
  // Without a sun to follow, the gradient turns white and only the sky light's own colour tints
  // it.
  if (!Sky.bSkyFollowsSun || Frame.SunLight < 0) Zenith = Horizon = FLinearColor(1, 1, 1, 1);
  // These Frame colours leave out the sky light's intensity, which is applied only to the ambient
  // terms uploaded below.
  Frame.SkyZenith = {Zenith.R * SkyScale * Sky.LightColor.R, Zenith.G * SkyScale * Sky.LightColor.G,
                     Zenith.B * SkyScale * Sky.LightColor.B, 1};
  Frame.SkyHorizon = {Horizon.R * SkyScale * Sky.LightColor.R, Horizon.G * SkyScale * Sky.LightColor.G,
                      Horizon.B * SkyScale * Sky.LightColor.B, 1};
  Frame.SkyScale = SkyScale;
  const float SkyIntensity = Sky.bEnabled ? std::max(Sky.Intensity, 0.0f) : 0.0f;
  Copy4(U.SkyColor, Frame.SkyZenith.R * SkyIntensity, Frame.SkyZenith.G * SkyIntensity,
        Frame.SkyZenith.B * SkyIntensity, Sky.bEnabled ? 1.0f : 0.0f);
  Copy4(U.GroundColor, Frame.SkyHorizon.R * SkyIntensity * 0.35f, Frame.SkyHorizon.G * SkyIntensity * 0.35f,
        Frame.SkyHorizon.B * SkyIntensity * 0.35f, 0);

  // Height fog, with the engine's density and falloff per 1000 cm.
  const FRenderHeightFog& Fog = Scene.Fog;
  // ApplyFog tests this flag through Misc.y and returns the colour unchanged when it is 0.
  const bool bFog = Settings.bFog && Fog.bEnabled && !Frame.bUnlit && Fog.FogDensity > 0.0f;
  const FLinearColor& F = Fog.FogInscatteringColor;
  const float FogScale = Frame.SunLight >= 0 ? std::max(SunIlluminance * 0.1f, 0.05f) : 1.0f;
  // Density at the eye's height, so pixels only integrate along their ray.
  const float FogFalloff = std::max(std::max(Fog.FogHeightFalloff, 0.0f) / 1000.0f, 1e-7f);
  // Example: density 0.02, falloff 0.2 and an eye 1000 cm above the fog height give 0.00002 *
  // exp(-0.2), about 0.0000164 per cm.
  const float EyeDensity = std::max(Fog.FogDensity, 0.0f) / 1000.0f * std::exp(-FogFalloff * (Frame.Eye.Z - Fog.FogHeight));
  Copy4(U.FogColor, F.R * FogScale, F.G * FogScale, F.B * FogScale, EyeDensity);
  // The falloff goes up without the 1e-7 floor used above; ApplyFog applies the same floor itself,
  // so the density at the eye and the integral along the ray agree.
  Copy4(U.FogParams, std::max(Fog.FogHeightFalloff, 0.0f) / 1000.0f, Fog.FogHeight, std::max(Fog.StartDistance, 0.0f),
        std::clamp(Fog.FogMaxOpacity, 0.0f, 1.0f));
  Copy4(U.Misc, Scene.View.Time, bFog ? 1.0f : 0.0f, float(Frame.GpuLights.size()), Frame.Far);

  glNamedBufferSubData(SceneUniformBuffer, 0, sizeof(FSceneUniformBlock), &U);
  glBindBufferBase(GL_UNIFORM_BUFFER, 0, SceneUniformBuffer);
  // Room for one light even when there are none, so the buffer texture has storage behind it. The
  // shader fetches three RGBA32F texels per light, which fixes the layout of FGpuLight.
  const size_t LightBytes = std::max<size_t>(Frame.GpuLights.size(), 1) * sizeof(FGpuLight);
  glNamedBufferData(LightBuffer, GLsizeiptr(LightBytes), Frame.GpuLights.empty() ? nullptr : Frame.GpuLights.data(),
                    GL_STREAM_DRAW);
  glTextureBuffer(LightTexture, GL_RGBA32F, LightBuffer);
  const size_t InstanceBytes = std::max<size_t>(Frame.InstanceData.size(), 16) * sizeof(float);
  // The instance buffer only grows, and holds at least one matrix. Reallocating drops the old
  // contents, which is fine because the frame's data is written right after.
  if (InstanceBytes > InstanceBufferBytes) {
    glNamedBufferData(InstanceBuffer, GLsizeiptr(InstanceBytes), nullptr, GL_STREAM_DRAW);
    InstanceBufferBytes = InstanceBytes;
  }
  if (!Frame.InstanceData.empty()) {
    glNamedBufferSubData(InstanceBuffer, 0, GLsizeiptr(Frame.InstanceData.size() * sizeof(float)),
                         Frame.InstanceData.data());
  }
}

// Hashes what decides the contents of a shadow map: its size, the light views, and each caster's
// mesh, index range, geometry version and instance matrices. Callers keep the old map while the
// value stays the same, so a new input that changes shadow depth has to be mixed in here too.
uint64 FSceneRenderer::ShadowSignature(const FFrameData& Frame, int32 Size, const FRenderMatrix* Views,
                                       size_t NumViews) const {
  uint64 Hash = 1469598103934665603ull;
  auto Mix = [&Hash](const void* Data, size_t Bytes) {
    const auto* P = static_cast<const uint8*>(Data);
    for (size_t I = 0; I < Bytes; ++I) Hash = (Hash ^ P[I]) * 1099511628211ull;
  };
  Mix(&Size, sizeof(Size));
  for (size_t I = 0; I < NumViews; ++I) Mix(Views[I].M, sizeof(Views[I].M));
  for (const FDrawItem& Item : Frame.Opaque) {
    if (!Item.bCastShadow) continue;
    // Catches a mesh whose geometry version changes while its pointer and index range stay as they
    // were.
    const uint32 Version = Item.Primitive->Mesh->GetGeometryVersion();
    const uint32 Range[4] = {Item.FirstIndex, Item.IndexCount, Item.InstanceCount, Version};
    Mix(&Item.Primitive->Mesh, sizeof(void*));
    Mix(Range, sizeof(Range));
    // A matrix is 16 floats, so a BaseInstance of 3 starts at float 48.
    Mix(Frame.InstanceData.data() + size_t(Item.BaseInstance) * 16, size_t(Item.InstanceCount) * 16 * sizeof(float));
  }
  // 0 is reserved: Render uses it for a frame without sun shadows, and DrawSpotShadows stores it
  // to force a redraw.
  return Hash == 0 ? 1 : Hash;
}

// Draws the shadow casters' depth as seen from the sun. Render has already set SunViewProjection
// and calls this only when the signature changed.
void FSceneRenderer::DrawShadowPass(FFrameData& Frame) {
  // Needs the sun view before uniforms are uploaded: computes the shadow matrices.
  const int32 Wanted = Frame.bSunShadows ? ShadowSize : 0;
  // Reached when shadows have just been switched off: the signature drops to 0 and differs from
  // the last one, but there is nothing to draw.
  if (!Wanted) return;
  glBindFramebuffer(GL_FRAMEBUFFER, ShadowFramebuffer);
  glViewport(0, 0, ShadowSize, ShadowSize);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth away from the light, more so on slopes, so that lit surfaces do not
  // shadow themselves. Works together with the depth bias in the shader.
  glPolygonOffset(1.5f, 4.0f);
  DrawDepthOnly(Frame, Frame.SunViewProjection.M, false, true);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

// Keeps one depth array layer per shadowed spot light and redraws the layers only when their
// signature changes. Runs before DrawSurfaces, which binds the array and uploads the matrices made
// here.
void FSceneRenderer::DrawSpotShadows(const FRenderSettings& Settings, FFrameData& Frame) {
  const int32 Count = int32(Frame.SpotShadowViewProjections.size());
  const int32 Size = Settings.ShadowQuality >= 3 ? 1024 : 512;
  // Without shadowed spots a missing texture is made at 1 x 1, so there is something to bind; an
  // existing one is kept whatever its size. The first shadowed spot then finds 1 != 512 or 1024
  // and gets real storage.
  if (!SpotShadowTexture || (Count > 0 && Size != SpotShadowSize)) {
    if (SpotShadowTexture) glDeleteTextures(1, &SpotShadowTexture);
    if (!SpotShadowFramebuffer) glCreateFramebuffers(1, &SpotShadowFramebuffer);
    SpotShadowSize = Count > 0 ? Size : 1;
    glCreateTextures(GL_TEXTURE_2D_ARRAY, 1, &SpotShadowTexture);
    // Slot is the layer index, so a frame may not have more shadowed spots than MaxSpotShadows.
    glTextureStorage3D(SpotShadowTexture, 1, GL_DEPTH_COMPONENT32F, SpotShadowSize, SpotShadowSize, MaxSpotShadows);
    glTextureParameteri(SpotShadowTexture, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTextureParameteri(SpotShadowTexture, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTextureParameteri(SpotShadowTexture, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTextureParameteri(SpotShadowTexture, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glTextureParameteri(SpotShadowTexture, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTextureParameteri(SpotShadowTexture, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // ShadowSignature does not return 0, so the new, empty texture is sure to be drawn.
    LastSpotShadowSignature = 0;
  }
  // To [0,1] texture space for the surfaces.
  FRenderMatrix Bias;
  // Maps clip coordinates from -1..1 to 0..1: -1 becomes 0 and 0.5 becomes 0.75. Elements 12 to 14
  // are the translation, as the matrices are stored by column.
  Bias.M[0] = Bias.M[5] = Bias.M[10] = 0.5f;
  Bias.M[12] = Bias.M[13] = Bias.M[14] = 0.5f;
  // Rebuilt each frame, even when the maps are kept, because the surfaces take the matrices from
  // this frame's data.
  Frame.SpotShadowMatrices.clear();
  for (const FRenderMatrix& ViewProjection : Frame.SpotShadowViewProjections) {
    Frame.SpotShadowMatrices.push_back(Multiply(Bias, ViewProjection));
  }
  // Leaves the last signature alone, so if the same spots and casters come back the stored layers
  // are still used.
  if (Count == 0) return;
  const uint64 Signature =
      ShadowSignature(Frame, SpotShadowSize, Frame.SpotShadowViewProjections.data(), size_t(Count));
  if (Signature == LastSpotShadowSignature) return;
  LastSpotShadowSignature = Signature;
  glBindFramebuffer(GL_FRAMEBUFFER, SpotShadowFramebuffer);
  // The framebuffer has no colour attachment, so colour output is switched off.
  glNamedFramebufferDrawBuffer(SpotShadowFramebuffer, GL_NONE);
  glViewport(0, 0, SpotShadowSize, SpotShadowSize);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 4.0f);
  for (int32 Slot = 0; Slot < Count; ++Slot) {
    glNamedFramebufferTextureLayer(SpotShadowFramebuffer, GL_DEPTH_ATTACHMENT, SpotShadowTexture, 0, Slot);
    glClear(GL_DEPTH_BUFFER_BIT);
    DrawDepthOnly(Frame, Frame.SpotShadowViewProjections[size_t(Slot)].M, false, true);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
}

// Draws depth for the opaque list in one of three ways: custom depth items, shadow casters, or,
// with both flags false, the camera's pre-pass. The caller binds and clears the framebuffer and
// sets the viewport. Colour writes are off during the loop, because the scene framebuffer has
// colour too, and on again at the end.
void FSceneRenderer::DrawDepthOnly(FFrameData& Frame, const float* ViewProjection, bool bCustomDepthOnly,
                                   bool bShadowCasters) {
  DepthProgram->Use();
  glUniformMatrix4fv(DepthProgram->Location("DepthViewProjection"), 1, GL_FALSE, ViewProjection);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  for (const FDrawItem& Item : Frame.Opaque) {
    if (bCustomDepthOnly && !Item.bCustomDepth) continue;
    if (bShadowCasters && !Item.bCastShadow) continue;
    if (!bCustomDepthOnly && !bShadowCasters && Item.bMasked) continue;  // masked draws write depth in the base pass
    // Shadow passes draw both sides, so they do not depend on the winding order that Render sets
    // only after them.
    if (Item.bTwoSided || bShadowCasters) glDisable(GL_CULL_FACE); else glEnable(GL_CULL_FACE);
    BindInstanceBuffer(Item.VertexArray);
    // The offset is in bytes and indices are 32 bits wide: FirstIndex 300 becomes 1200.
    glDrawElementsInstancedBaseInstance(GL_TRIANGLES, GLsizei(Item.IndexCount), GL_UNSIGNED_INT,
                                        reinterpret_cast<const void*>(uintptr_t(Item.FirstIndex) * 4),
                                        GLsizei(Item.InstanceCount), Item.BaseInstance);
  }
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// Reads the depth pre-pass back to the CPU, sorts the lights into screen tiles and uploads one
// index buffer that holds the tile data followed by the draws' own lists. Has to run after the
// pre-pass and before DrawSurfaces.
void FSceneRenderer::BuildTileLights(FFrameData& Frame) {
  Frame.bTileLights = false;
  Frame.TileLights.clear();
  FRenderMatrix InvProjection;
  // In the unlit view, without lights or with a projection that cannot be inverted, bTileLights
  // stays false and the draws use their own lists.
  if (!Frame.bUnlit && !Frame.GpuLights.empty() && Invert(Frame.Projection, InvProjection)) {
    DepthReadback.resize(size_t(Frame.Width) * size_t(Frame.Height));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // Copying into client memory waits until the GPU has finished the pre-pass.
    glGetTextureImage(Targets->Depth, 0, GL_DEPTH_COMPONENT, GL_FLOAT, GLsizei(DepthReadback.size() * sizeof(float)),
                      DepthReadback.data());
    SceneLightTiles::Build(DepthReadback, Frame.Width, Frame.Height, InvProjection, Frame.View, Frame.GpuLights,
                           Frame.TilesX, Frame.TilesY, Frame.TileLights);
    Frame.bTileLights = true;
  }
  // The draws' own lists follow the tiles' (lights without shadow maps first).
  Frame.LightListRanges.assign(Frame.LightLists.size(), {0, 0, 0});
  // List 0 is skipped and keeps the range {0, 0, 0}, so a draw that uses it loops over no lights.
  for (size_t List = 1; List < Frame.LightLists.size(); ++List) {
    const std::vector<int32>& Lights = Frame.LightLists[List];
    const auto Shadowed = std::find_if(Lights.begin(), Lights.end(), [&Frame](int32 Index) {
      return SceneLightTiles::HasShadowMap(Frame.GpuLights[size_t(Index)]);
    });
    const int32 First = int32(Frame.TileLights.size());
    // First light, first shadowed light and end. With 40 entries before it, a list of five whose
    // last two have shadow maps becomes {40, 43, 45}. This relies on the lights without shadow
    // maps coming first.
    Frame.LightListRanges[List] = {First, First + int32(Shadowed - Lights.begin()), First + int32(Lights.size())};
    Frame.TileLights.insert(Frame.TileLights.end(), Lights.begin(), Lights.end());
  }
  // One unused entry keeps the buffer from being empty.
  if (Frame.TileLights.empty()) Frame.TileLights.push_back(0);
  glNamedBufferData(TileBuffer, GLsizeiptr(Frame.TileLights.size() * sizeof(uint32)), Frame.TileLights.data(),
                    GL_STREAM_DRAW);
  glTextureBuffer(TileTexture, GL_R32UI, TileBuffer);
}

// Shades the opaque or the translucent list. Texture units 0 to 3 match the bindings in
// SurfaceMain. The opaque call relies on the depth pre-pass, the tile data and the spot shadow
// matrices being ready; depth and blend state is put back at the end.
void FSceneRenderer::DrawSurfaces(FFrameData& Frame, bool bTranslucent) {
  std::vector<FDrawItem>& Items = bTranslucent ? Frame.Translucent : Frame.Opaque;
  glEnable(GL_DEPTH_TEST);
  glBindTextureUnit(0, ShadowTexture);
  glBindTextureUnit(1, LightTexture);
  glBindTextureUnit(2, TileTexture);
  glBindTextureUnit(3, SpotShadowTexture);
  FShaderProgram* Current = nullptr;
  for (const FDrawItem& Item : Items) {
    // Uniforms belong to a program, so these are set once for each switch; items with the same
    // program in a row share them.
    if (Item.Program != Current) {
      Current = Item.Program;
      Current->Use();
      glUniform1i(Current->Location("SunShadowMap"), 0);
      if (!Frame.SpotShadowMatrices.empty()) {
        // One call uploads the whole array from the first matrix, which needs FRenderMatrix to be
        // exactly 16 tightly packed floats.
        glUniformMatrix4fv(Current->Location("SpotShadowMatrix[0]"), GLsizei(Frame.SpotShadowMatrices.size()),
                           GL_FALSE, Frame.SpotShadowMatrices[0].M);
      }
    }
    if (bTranslucent) {
      glEnable(GL_BLEND);
      if (Item.bAdditive) glBlendFunc(GL_ONE, GL_ONE); else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      // Translucent items are tested against the depth of opaque ones but do not write it, so they
      // cannot hide each other.
      glDepthMask(GL_FALSE);
      glDepthFunc(GL_LEQUAL);
      if (Item.bOverlay) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        // A negative offset pulls the overlay towards the camera, so it wins over the surface it
        // lies on.
        glPolygonOffset(-1.0f, -4.0f);
      } else {
        glDisable(GL_POLYGON_OFFSET_FILL);
      }
    } else {
      glDisable(GL_BLEND);
      // Unmasked items already have their depth from the pre-pass: they need no write, and
      // GL_LEQUAL lets the equal depth through where GL_LESS would reject it. Masked items were
      // left out there, so they test and write here.
      glDepthMask(Item.bMasked ? GL_TRUE : GL_FALSE);
      glDepthFunc(Item.bMasked ? GL_LESS : GL_LEQUAL);
    }
    if (Item.bTwoSided) glDisable(GL_CULL_FACE); else glEnable(GL_CULL_FACE);
    // Units 0 to 3 are taken above, so 4 is the first one free for the material.
    Materials->BindParameters(*Current, *Item.Material, 4);
    // Opaque surfaces are in the depth pre-pass, so their pixels take the tiles' lists.
    const std::vector<int32>& Lights = Frame.LightLists[size_t(Item.LightList)];
    // Masked and translucent surfaces are not in the depth the tiles were built from, so they use
    // their own list. So does a draw whose list is empty, which then loops over no lights.
    const bool bTiles = Frame.bTileLights && !bTranslucent && !Item.bMasked && !Lights.empty();
    glUniform3i(Current->Location("TileGrid"), Frame.TilesX, SceneLightTiles::TileSize, bTiles ? 1 : 0);
    const std::array<int32, 3> Range = Frame.LightListRanges[size_t(Item.LightList)];
    glUniform3i(Current->Location("DrawLightRange"), Range[0], Range[1], Range[2]);
    BindInstanceBuffer(Item.VertexArray);
    glDrawElementsInstancedBaseInstance(GL_TRIANGLES, GLsizei(Item.IndexCount), GL_UNSIGNED_INT,
                                        reinterpret_cast<const void*>(uintptr_t(Item.FirstIndex) * 4),
                                        GLsizei(Item.InstanceCount), Item.BaseInstance);
  }
  glDisable(GL_BLEND);
  glDisable(GL_POLYGON_OFFSET_FILL);
  // glClear obeys the depth mask, so leaving writes off would stop later depth clears from
  // working.
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

bool FSceneRenderer::Render(const FRenderScene& Scene, const FRenderSettings& Settings, FRenderTarget& Target,
                            const FDrawList* Overlay) {
  LastError.clear();
  if (!RenderScene(Scene, Settings, Target.GetWidth(), Target.GetHeight(), Target.GetFramebuffer(), 0.0f)) return false;
  if (Overlay) OverlayRenderer->Draw(*Overlay, Target);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  const GLenum Error = glGetError();
  if (Error == GL_OUT_OF_MEMORY) {
    LastError = "out of graphics memory while rendering";
    return false;
  }
  return true;
}

void FSceneRenderer::ReleaseSampleTarget() {
  if (AccumulationTexture) glDeleteTextures(1, &AccumulationTexture);
  if (AccumulationFbo) glDeleteFramebuffers(1, &AccumulationFbo);
  AccumulationTexture = AccumulationFbo = 0;
  AccumulationWidth = AccumulationHeight = 0;
}

bool FSceneRenderer::EnsureAccumulation(int32 Width, int32 Height) {
  if (AccumulationTexture && AccumulationWidth == Width && AccumulationHeight == Height) return true;
  if (AccumulationTexture) glDeleteTextures(1, &AccumulationTexture);
  if (AccumulationFbo) glDeleteFramebuffers(1, &AccumulationFbo);
  glCreateTextures(GL_TEXTURE_2D, 1, &AccumulationTexture);
  glTextureStorage2D(AccumulationTexture, 1, GL_RGBA32F, Width, Height);
  glCreateFramebuffers(1, &AccumulationFbo);
  glNamedFramebufferTexture(AccumulationFbo, GL_COLOR_ATTACHMENT0, AccumulationTexture, 0);
  AccumulationWidth = Width;
  AccumulationHeight = Height;
  if (glCheckNamedFramebufferStatus(AccumulationFbo, GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    LastError = Printf("sample target of %d x %d could not be created", Width, Height);
    glDeleteTextures(1, &AccumulationTexture);
    glDeleteFramebuffers(1, &AccumulationFbo);
    AccumulationTexture = AccumulationFbo = 0;
    return false;
  }
  return true;
}

bool FSceneRenderer::RenderSample(const FRenderScene& Scene, const FRenderSettings& Settings, FRenderTarget& Target,
                                  int32 SampleIndex, int32 SampleCount) {
  if (SampleCount <= 1) return Render(Scene, Settings, Target);
  LastError.clear();
  if (!ResolveProgram) {
    LastError = "renderer shaders failed to compile";
    return false;
  }
  const int32 W = Target.GetWidth(), H = Target.GetHeight();
  if (!EnsureAccumulation(W, H)) return false;
  if (SampleIndex <= 0) {
    const float Zero[4] = {0, 0, 0, 0};
    glClearTexImage(AccumulationTexture, 0, GL_RGBA, GL_FLOAT, Zero);
  }
  if (!RenderScene(Scene, Settings, W, H, AccumulationFbo, 1.0f / float(SampleCount))) return false;
  if (SampleIndex >= SampleCount - 1) {
    glBindFramebuffer(GL_FRAMEBUFFER, Target.GetFramebuffer());
    glViewport(0, 0, W, H);
    glDisable(GL_BLEND);
    glEnable(GL_FRAMEBUFFER_SRGB);
    ResolveProgram->Use();
    glBindTextureUnit(0, AccumulationTexture);
    glBindVertexArray(EmptyVertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (glGetError() == GL_OUT_OF_MEMORY) {
    LastError = "out of graphics memory while rendering";
    return false;
  }
  return true;
}

bool FSceneRenderer::RenderScene(const FRenderScene& Scene, const FRenderSettings& Settings, int32 TargetWidth,
                                 int32 TargetHeight, uint32 TargetFramebuffer, float AccumulateWeight) {
  if (!DepthProgram || !TonemapProgram || !SkyProgram) {
    LastError = "renderer shaders failed to compile";
    return false;
  }
  ++SceneDrawCount;
  UTexture::SetMaxAnisotropy(Settings.MaxAnisotropy);
  UTexture2D::SetMaxDrawnSide(Settings.MaxTextureSide);
  CollectExposureReadback(false);
  const float Percentage = std::clamp(Settings.ScreenPercentage, 10.0f, 400.0f);
  const int32 MaxSize = GetMaxRenderTargetSize();
  FFrameData Frame;
  Frame.Width = std::clamp(int32(std::lround(TargetWidth * Percentage / 100.0f)), 1, MaxSize);
  Frame.Height = std::clamp(int32(std::lround(TargetHeight * Percentage / 100.0f)), 1, MaxSize);
  if (!EnsureTargets(Frame.Width, Frame.Height)) return false;

  BuildFrame(Scene, Settings, Frame);

  // Sun shadow map sized by sg.ShadowQuality.
  const int32 WantedShadow = Frame.bSunShadows ? ShadowMapSizeForQuality(Settings.ShadowQuality) : 0;
  if (WantedShadow && WantedShadow != ShadowSize) {
    if (ShadowTexture) glDeleteTextures(1, &ShadowTexture);
    if (ShadowFramebuffer) glDeleteFramebuffers(1, &ShadowFramebuffer);
    glCreateTextures(GL_TEXTURE_2D, 1, &ShadowTexture);
    glTextureStorage2D(ShadowTexture, 1, GL_DEPTH_COMPONENT32F, WantedShadow, WantedShadow);
    glTextureParameteri(ShadowTexture, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTextureParameteri(ShadowTexture, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTextureParameteri(ShadowTexture, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTextureParameteri(ShadowTexture, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glTextureParameteri(ShadowTexture, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTextureParameteri(ShadowTexture, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    ShadowFramebuffer = 0;
    glCreateFramebuffers(1, &ShadowFramebuffer);
    glNamedFramebufferTexture(ShadowFramebuffer, GL_DEPTH_ATTACHMENT, ShadowTexture, 0);
    glNamedFramebufferDrawBuffer(ShadowFramebuffer, GL_NONE);
    ShadowSize = WantedShadow;
  }
  if (!ShadowTexture) {  // the shader always samples something
    glCreateTextures(GL_TEXTURE_2D, 1, &ShadowTexture);
    glTextureStorage2D(ShadowTexture, 1, GL_DEPTH_COMPONENT32F, 1, 1);
    glTextureParameteri(ShadowTexture, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  }
  if (Frame.bSunShadows) {
    std::vector<const FRenderPrimitive*> Casters;
    for (const FDrawItem& Item : Frame.Opaque) {
      if (Item.bCastShadow && (Casters.empty() || Casters.back() != Item.Primitive)) Casters.push_back(Item.Primitive);
    }
    if (Casters.empty()) {
      Frame.bSunShadows = false;
    } else {
      FVec3 Up = std::fabs(Frame.SunTo.Z) > 0.99f ? FVec3{1, 0, 0} : FVec3{0, 0, 1};
      const FVec3 Forward = Frame.SunTo * -1.0f;
      FVec3 Right = Normalize(FVec3{Up.Y * Forward.Z - Up.Z * Forward.Y, Up.Z * Forward.X - Up.X * Forward.Z,
                                    Up.X * Forward.Y - Up.Y * Forward.X});
      Up = FVec3{Forward.Y * Right.Z - Forward.Z * Right.Y, Forward.Z * Right.X - Forward.X * Right.Z,
                 Forward.X * Right.Y - Forward.Y * Right.X};
      const FRenderMatrix SunView = ViewMatrix(FVec3{0, 0, 0}, Forward, Right, Up);
      Frame.SunViewProjection = Multiply(SunProjection(Frame, Casters, SunView), SunView);
      FRenderMatrix Bias;
      Bias.M[0] = Bias.M[5] = Bias.M[10] = 0.5f;
      Bias.M[12] = Bias.M[13] = Bias.M[14] = 0.5f;
      Frame.SunShadowMatrix = Multiply(Bias, Frame.SunViewProjection);
    }
  }
  UploadSceneUniforms(Scene, Settings, Frame);
  // The sun's shadow map is kept while its casters and the sun stay as they were.
  const uint64 Signature = Frame.bSunShadows ? ShadowSignature(Frame, ShadowSize, &Frame.SunViewProjection, 1) : 0;
  if (Signature != LastShadowSignature) DrawShadowPass(Frame);
  LastShadowSignature = Signature;
  DrawSpotShadows(Settings, Frame);

  glFrontFace(GL_CW);  // the world's handedness flips in view space
  glCullFace(GL_BACK);
  if (Frame.bAnyCustomDepth) {
    glBindFramebuffer(GL_FRAMEBUFFER, Targets->CustomDepthFbo);
    glViewport(0, 0, Frame.Width, Frame.Height);
    glClear(GL_DEPTH_BUFFER_BIT);
    DrawDepthOnly(Frame, Frame.ViewProjection.M, true, false);
    Targets->bCustomDepthClear = false;
  } else if (!Targets->bCustomDepthClear) {
    const float One = 1.0f;
    glClearTexImage(Targets->CustomDepth, 0, GL_DEPTH_COMPONENT, GL_FLOAT, &One);
    Targets->bCustomDepthClear = true;
  }

  glBindFramebuffer(GL_FRAMEBUFFER, Targets->SceneFbo[0]);
  glViewport(0, 0, Frame.Width, Frame.Height);
  glDisable(GL_FRAMEBUFFER_SRGB);
  const FLinearColor& Bg = Scene.BackgroundColor;
  glClearColor(Bg.R, Bg.G, Bg.B, 1.0f);
  glClearDepth(1.0);
  // With a sky every pixel is drawn: the colour needs no clear.
  const bool bSky = Scene.SkyLight.bEnabled && !Frame.bUnlit;
  glClear(bSky ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  DrawDepthOnly(Frame, Frame.ViewProjection.M, false, false);
  BuildTileLights(Frame);
  DrawSurfaces(Frame, false);
  if (bSky) DrawSky(Scene, Frame);
  DrawSurfaces(Frame, true);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);

  const uint32 SceneColor = RunPostProcessMaterials(Scene, Frame, Targets->SceneColor[0]);
  DrawToneMapping(Scene, Settings, Frame, SceneColor, TargetFramebuffer, TargetWidth, TargetHeight, AccumulateWeight);
  return true;
}
