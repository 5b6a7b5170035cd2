#pragma once
// Draws an FRenderScene snapshot (and an optional 2-D overlay) into a render target
// with OpenGL 4.5: sun shadows, local lights, sky light, height fog, custom depth,
// post-process materials, exposure, bloom, tone mapping and vignette.
#include <memory>
#include <vector>

#include "engine/render/RenderScene.h"
#include "engine/render/RenderSettings.h"

class FRenderTarget;
class FMaterialShaderCache;
class FShaderProgram;
class FOverlayRenderer;
class UMaterial;
class UMaterialInterface;
struct FDrawList;

class FSceneRenderer {
 public:
  // Needs a current context.
  FSceneRenderer();
  ~FSceneRenderer();

  // Draws the frame into Target (scene at the settings' screen percentage, scaled to the
  // target), then the overlay. False with GetLastError() set when a pass cannot run;
  // a material that does not compile is drawn with the default material and reported.
  bool Render(const FRenderScene& Scene, const FRenderSettings& Settings, FRenderTarget& Target,
              const FDrawList* Overlay = nullptr);
  const FString& GetLastError() const { return LastError; }

  // One of SampleCount renders of a frame averaged into Target: sample 0 starts the sum, the
  // last one writes the average (in linear light, then sRGB-encoded). Target holds the finished
  // image only after the last sample; one sample is Render itself.
  bool RenderSample(const FRenderScene& Scene, const FRenderSettings& Settings, FRenderTarget& Target,
                    int32 SampleIndex, int32 SampleCount);
  // Frees the sample sum (an 8K one holds about 530 MB); the next sampled frame makes it again.
  void ReleaseSampleTarget();
  // Times a scene was drawn by this renderer (every Render and every sample).
  uint64 GetSceneDrawCount() const { return SceneDrawCount; }

  // The exposure scale the last lit frame applied to scene colour (eye adaptation times
  // 2^bias, or 2^bias alone for manual exposure); false when no lit frame was drawn yet.
  // Needs this renderer's context current: waits for that frame's read-back if pending.
  bool GetLastEyeAdaptationExposure(float& OutExposure);

  // Compiles a material now; false with a message naming it and the compiler log.
  bool CompileMaterial(const UMaterial* Material, FString& OutError);

  // The material used where a slot has none (or its material fails to compile).
  static UMaterial* GetDefaultSurfaceMaterial();

  // Sun shadow map side for an sg.ShadowQuality value (0: no shadows).
  static int32 ShadowMapSizeForQuality(int32 ShadowQuality);

  // Internal to the renderer's passes (SceneRendererInternal.h).
  struct FFrameTargets;
  struct FDrawItem;
  struct FFrameData;

 private:

  bool EnsureTargets(int32 Width, int32 Height);
  void BuildFrame(const FRenderScene& Scene, const FRenderSettings& Settings, FFrameData& Frame);
  void UploadSceneUniforms(const FRenderScene& Scene, const FRenderSettings& Settings, FFrameData& Frame);
  void DrawShadowPass(FFrameData& Frame);
  // Changes when a shadow map of these views would look different (size, views, casters).
  uint64 ShadowSignature(const FFrameData& Frame, int32 Size, const FRenderMatrix* Views, size_t NumViews) const;
  void DrawSpotShadows(const FRenderSettings& Settings, FFrameData& Frame);
  void BuildTileLights(FFrameData& Frame);
  void DrawDepthOnly(FFrameData& Frame, const float* ViewProjection, bool bCustomDepthOnly, bool bShadowCasters);
  void DrawSurfaces(FFrameData& Frame, bool bTranslucent);
  void DrawSky(const FRenderScene& Scene, FFrameData& Frame);
  uint32 RunPostProcessMaterials(const FRenderScene& Scene, FFrameData& Frame, uint32 SceneColor);
  bool RenderScene(const FRenderScene& Scene, const FRenderSettings& Settings, int32 TargetWidth,
                   int32 TargetHeight, uint32 TargetFramebuffer, float AccumulateWeight);
  // Into the framebuffer, or added into it with the weight when AccumulateWeight > 0.
  void DrawToneMapping(const FRenderScene& Scene, const FRenderSettings& Settings, FFrameData& Frame,
                       uint32 SceneColor, uint32 TargetFramebuffer, int32 TargetWidth, int32 TargetHeight,
                       float AccumulateWeight);
  bool EnsureAccumulation(int32 Width, int32 Height);
  const UMaterialInterface* ResolveMaterial(const UMaterialInterface* Material, FShaderProgram*& OutProgram);
  void BindInstanceBuffer(uint32 VertexArray);
  // Takes the pending exposure read-back when done (or after waiting for it).
  void CollectExposureReadback(bool bWait);

  std::unique_ptr<FMaterialShaderCache> Materials;
  std::unique_ptr<FFrameTargets> Targets;
  std::unique_ptr<FOverlayRenderer> OverlayRenderer;
  std::unique_ptr<FShaderProgram> DepthProgram;
  std::unique_ptr<FShaderProgram> SkyProgram;
  std::unique_ptr<FShaderProgram> LogLumProgram;
  std::unique_ptr<FShaderProgram> BrightProgram;
  std::unique_ptr<FShaderProgram> BlurProgram;
  std::unique_ptr<FShaderProgram> TonemapProgram;
  std::unique_ptr<FShaderProgram> ResolveProgram;
  uint32 AccumulationTexture = 0;  // RGBA32F sum of the samples at the output size
  uint32 AccumulationFbo = 0;
  int32 AccumulationWidth = 0, AccumulationHeight = 0;
  uint64 SceneDrawCount = 0;
  uint32 SceneUniformBuffer = 0;
  uint32 LightBuffer = 0;
  uint32 LightTexture = 0;  // buffer texture over LightBuffer
  uint32 TileBuffer = 0;
  uint32 TileTexture = 0;   // buffer texture over TileBuffer
  std::vector<float> DepthReadback;
  uint64 LastShadowSignature = 0;
  uint32 SpotShadowTexture = 0;  // depth array, one layer per shadowed spot light
  uint32 SpotShadowFramebuffer = 0;
  int32 SpotShadowSize = 0;
  uint64 LastSpotShadowSignature = 0;
  uint32 InstanceBuffer = 0;
  size_t InstanceBufferBytes = 0;
  uint32 EmptyVertexArray = 0;
  uint32 ShadowTexture = 0;
  uint32 ShadowFramebuffer = 0;
  int32 ShadowSize = 0;
  // The average log luminance of the last automatic-exposure frame, copied without a stall.
  uint32 ExposureReadBuffer = 0;
  void* ExposureFence = nullptr;  // GLsync
  float PendingExposureBias = 0;
  float PendingExposureRange[2] = {0, 0};
  float LastExposure = 0;
  bool bLastExposureKnown = false;
  FString LastError;
};
