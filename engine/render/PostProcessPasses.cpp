// Passes after the scene: sky background, post-process materials, exposure, bloom, tone mapping.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/GL.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialShaders.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SceneRendererInternal.h"

using namespace SceneMath;

// Draws the sky as a single triangle without vertex attributes, tested against the depth already
// in the bound framebuffer. The caller has to bind that framebuffer and set the viewport.
void FSceneRenderer::DrawSky(const FRenderScene& Scene, FFrameData& Frame) {
  SkyProgram->Use();
  glUniformMatrix4fv(SkyProgram->Location("InvViewProjection"), 1, GL_FALSE, Frame.InvViewProjection.M);
  const float I = std::max(Scene.SkyLight.Intensity, 0.0f);
  glUniform3f(SkyProgram->Location("SkyZenith"), Frame.SkyZenith.R * I, Frame.SkyZenith.G * I, Frame.SkyZenith.B * I);
  glUniform3f(SkyProgram->Location("SkyHorizon"), Frame.SkyHorizon.R * I, Frame.SkyHorizon.G * I,
              Frame.SkyHorizon.B * I);
  glUniform3f(SkyProgram->Location("SunDirectionTo"), Frame.SunTo.X, Frame.SunTo.Y, Frame.SunTo.Z);
  const float* Sun = Frame.Uniforms.SunColor;
  // A negative SunLight means no sun light, and the zero factor then makes the disc black.
  const float Disc = Frame.SunLight >= 0 ? 20.0f : 0.0f;
  glUniform3f(SkyProgram->Location("SunDiscColor"), Sun[0] * Disc, Sun[1] * Disc, Sun[2] * Disc);
  glEnable(GL_DEPTH_TEST);
  // GL_LEQUAL lets a fragment at the far plane pass where the depth is still at its cleared value
  // of 1; GL_LESS would reject it.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glBindVertexArray(EmptyVertexArray);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  // Depth writes must come back on, because the mask also blocks depth clears.
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

// Applies the blendables in list order, alternating between two colour targets: each pass reads
// Current and writes Next. Three applied materials go 0 to 1 to 0 to 1, so SceneColor[1] is
// returned; with none it is SceneColor[0]. Skipped entries do not swap, so callers must use the
// returned texture instead of assuming a slot.
uint32 FSceneRenderer::RunPostProcessMaterials(const FRenderScene& Scene, FFrameData& Frame, uint32 SceneColor) {
  int32 Current = 0;
  glBindVertexArray(EmptyVertexArray);
  for (const FRenderBlendable& Blendable : Scene.PostProcess.Blendables) {
    if (!Blendable.Material || Blendable.Weight <= 0.0f) continue;
    const UMaterial* Base = Blendable.Material->GetMaterial();
    if (!Base || Base->MaterialDomain != MD_PostProcess) continue;
    FShaderProgram* Program = Materials->GetProgram(Base, EMaterialPass::PostProcess);
    if (!Program) continue;
    const int32 Next = 1 - Current;
    // The other colour target shares the scene depth, which is read as a texture here.
    glBindFramebuffer(GL_FRAMEBUFFER, Targets->SceneFbo[Next]);
    // Sampling a texture that is attached to the bound framebuffer is a feedback loop with
    // undefined results. Without a depth attachment the depth test also passes for every fragment,
    // whatever state earlier passes left.
    glNamedFramebufferTexture(Targets->SceneFbo[Next], GL_DEPTH_ATTACHMENT, 0, 0);
    glViewport(0, 0, Frame.Width, Frame.Height);
    Program->Use();
    glBindTextureUnit(0, Targets->SceneColor[Current]);
    glBindTextureUnit(1, Targets->Depth);
    glBindTextureUnit(2, Targets->CustomDepth);
    glUniform2f(Program->Location("PostViewSize"), float(Frame.Width), float(Frame.Height));
    glUniform2f(Program->Location("PostDepthParams"), Frame.Near, Frame.Far);
    // Weights of 0 or less were skipped above, so the shader gets a value above 0 and up to 1.
    glUniform1f(Program->Location("PostWeight"), std::min(Blendable.Weight, 1.0f));
    glUniform1f(Program->Location("PostTime"), Scene.View.Time);
    // Parameter textures start at unit 4, clear of units 0 to 2 bound above.
    Materials->BindParameters(*Program, *Blendable.Material, 4);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glNamedFramebufferTexture(Targets->SceneFbo[Next], GL_DEPTH_ATTACHMENT, Targets->Depth, 0);
    Current = Next;
  }
  (void)SceneColor;
  return Targets->SceneColor[Current];
}

void FSceneRenderer::DrawToneMapping(const FRenderScene& Scene, const FRenderSettings& Settings, FFrameData& Frame,
                                     uint32 SceneColor, uint32 TargetFramebuffer, int32 TargetWidth,
                                     int32 TargetHeight, float AccumulateWeight) {
  const FRenderPostProcess& Post = Scene.PostProcess;
  const EAutoExposureMethod Method = Post.AutoExposureMethod.value_or(Settings.DefaultAutoExposureMethod);
  const float Bias = Post.AutoExposureBias.value_or(Settings.DefaultAutoExposureBias);
  const bool bAuto = Method != EAutoExposureMethod::Manual && !Frame.bUnlit;
  glBindVertexArray(EmptyVertexArray);
  glTextureParameteri(SceneColor, GL_TEXTURE_MIN_FILTER, GL_LINEAR);

  if (bAuto) {
    glBindFramebuffer(GL_FRAMEBUFFER, Targets->LogLumFbo);
    glViewport(0, 0, LogLumSize, LogLumSize);
    LogLumProgram->Use();
    glBindTextureUnit(0, SceneColor);
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }
  const float Exposure = std::exp2(Bias);
  const bool bBloom = !Frame.bUnlit && Post.BloomIntensity > 0.0f && Settings.PostProcessQuality > 0;
  if (bBloom) {
    glBindFramebuffer(GL_FRAMEBUFFER, Targets->BloomFbo[0]);
    glViewport(0, 0, Targets->BloomWidth, Targets->BloomHeight);
    BrightProgram->Use();
    glUniform1f(BrightProgram->Location("Threshold"), std::max(Post.BloomThreshold, 0.0f));
    // Automatic exposure is applied in the tone mapping pass; the threshold uses the bias only.
    glUniform1f(BrightProgram->Location("Exposure"), Exposure);
    glBindTextureUnit(0, SceneColor);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    BlurProgram->Use();
    for (int Pass = 0; Pass < 2; ++Pass) {
      const bool bHorizontal = Pass == 0;
      glBindFramebuffer(GL_FRAMEBUFFER, Targets->BloomFbo[bHorizontal ? 1 : 0]);
      glBindTextureUnit(0, Targets->Bloom[bHorizontal ? 0 : 1]);
      glUniform2f(BlurProgram->Location("Step"), bHorizontal ? 1.5f / float(Targets->BloomWidth) : 0.0f,
                  bHorizontal ? 0.0f : 1.5f / float(Targets->BloomHeight));
      glDrawArrays(GL_TRIANGLES, 0, 3);
    }
  } else {
    const float Zero[4] = {0, 0, 0, 0};
    glClearTexImage(Targets->Bloom[0], 0, GL_RGBA, GL_FLOAT, Zero);
  }

  glBindFramebuffer(GL_FRAMEBUFFER, TargetFramebuffer);
  glViewport(0, 0, TargetWidth, TargetHeight);
  glEnable(GL_FRAMEBUFFER_SRGB);
  TonemapProgram->Use();
  glUniform1i(TonemapProgram->Location("ExactCopy"), Frame.Width == TargetWidth && Frame.Height == TargetHeight);
  glBindTextureUnit(0, SceneColor);
  glBindTextureUnit(1, Targets->Bloom[0]);
  glBindTextureUnit(2, Targets->LogLum);
  glUniform1i(TonemapProgram->Location("ExposureMode"), Frame.bUnlit ? 2 : (bAuto ? 1 : 0));
  glUniform1f(TonemapProgram->Location("ExposureBias"), Bias);
  glUniform2f(TonemapProgram->Location("AutoExposureRange"), std::max(Settings.AutoExposureMinBrightness, 1e-4f),
              std::max(Settings.AutoExposureMaxBrightness, Settings.AutoExposureMinBrightness + 1e-4f));
  glUniform1f(TonemapProgram->Location("BloomIntensity"), bBloom ? Post.BloomIntensity : 0.0f);
  glUniform1f(TonemapProgram->Location("VignetteIntensity"), Frame.bUnlit ? 0.0f : Post.VignetteIntensity);
  glUniform1i(TonemapProgram->Location("ToneMapping"), Post.bToneMapping ? 1 : 0);
  if (AccumulateWeight > 0.0f) {
    // Sum += colour x weight, in linear light (the sum target is not sRGB).
    glEnable(GL_BLEND);
    glBlendColor(0, 0, 0, AccumulateWeight);
    glBlendFunc(GL_CONSTANT_ALPHA, GL_ONE);
    glBlendEquation(GL_FUNC_ADD);
  }
  glDrawArrays(GL_TRIANGLES, 0, 3);
  if (AccumulateWeight > 0.0f) glDisable(GL_BLEND);

  if (Frame.bUnlit) return;
  if (ExposureFence) {
    glDeleteSync(static_cast<GLsync>(ExposureFence));
    ExposureFence = nullptr;
  }
  if (!bAuto) {
    LastExposure = Exposure;
    bLastExposureKnown = true;
    return;
  }
  // The log luminance goes to a buffer now and is read once the GPU has finished it.
  constexpr GLsizei Bytes = GLsizei(LogLumSize * LogLumSize * sizeof(float));
  if (!ExposureReadBuffer) {
    glCreateBuffers(1, &ExposureReadBuffer);
    glNamedBufferStorage(ExposureReadBuffer, Bytes, nullptr, GL_CLIENT_STORAGE_BIT);
  }
  glBindBuffer(GL_PIXEL_PACK_BUFFER, ExposureReadBuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glGetTextureSubImage(Targets->LogLum, 0, 0, 0, 0, LogLumSize, LogLumSize, 1, GL_RED, GL_FLOAT, Bytes, nullptr);
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  ExposureFence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  PendingExposureBias = Bias;
  PendingExposureRange[0] = std::max(Settings.AutoExposureMinBrightness, 1e-4f);
  PendingExposureRange[1] = std::max(Settings.AutoExposureMaxBrightness, Settings.AutoExposureMinBrightness + 1e-4f);
}

// Without bWait this only polls. With it, the call flushes, so the fence can signal, and waits up
// to 5 seconds. If the fence has not signalled, it is kept for a later call and LastExposure stays
// at its previous value.
void FSceneRenderer::CollectExposureReadback(bool bWait) {
  if (!ExposureFence) return;
  GLsync Fence = static_cast<GLsync>(ExposureFence);
  const GLenum Status = glClientWaitSync(Fence, bWait ? GL_SYNC_FLUSH_COMMANDS_BIT : 0,
                                         bWait ? GLuint64(5'000'000'000) : 0);
  if (Status != GL_ALREADY_SIGNALED && Status != GL_CONDITION_SATISFIED) return;
  glDeleteSync(Fence);
  ExposureFence = nullptr;
  std::vector<float> LogLuminance(size_t(LogLumSize * LogLumSize));
  glGetNamedBufferSubData(ExposureReadBuffer, 0, GLsizeiptr(LogLuminance.size() * sizeof(float)), LogLuminance.data());
  // As the tone mapping pass computes it.
  double Sum = 0;
  for (float Value : LogLuminance) Sum += Value;
  const float Mean = float(Sum / double(LogLuminance.size()));
  // The texels are base-2 logarithms, so this is the geometric mean: a mean of -2 gives 0.25, and
  // with bias 0 and a range containing 0.25 the exposure is 0.18 / 0.25 = 0.72. A NaN or infinite
  // mean falls back to the range minimum.
  const float Average = std::isfinite(Mean) ? std::exp2(Mean) : PendingExposureRange[0];
  LastExposure = std::exp2(PendingExposureBias) * 0.18f /
                 std::clamp(Average, PendingExposureRange[0], PendingExposureRange[1]);
  bLastExposureKnown = true;
}

// May block on the GPU. It returns false, leaving OutExposure alone, until a first exposure is
// known; after a timed-out wait it still reports the previous one.
bool FSceneRenderer::GetLastEyeAdaptationExposure(float& OutExposure) {
  CollectExposureReadback(true);
  if (!bLastExposureKnown) return false;
  OutExposure = LastExposure;
  return true;
}
