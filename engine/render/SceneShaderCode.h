#pragma once
// GLSL of the renderer's own passes and the frame around material code.
#include <string>

namespace SceneShaderCode {
extern const std::string SurfaceVertex;
// Fragment: before the material's code (inputs, uniforms, helpers) and after it (lighting, main).
extern const std::string SurfacePrelude;
extern const char* const SurfaceMain;
extern const char* const DepthVertex;
extern const char* const DepthFragment;
extern const std::string FullscreenVertex;
extern const std::string SkyVertex;
extern const char* const SkyFragment;
extern const std::string TonemapVertex;
extern const char* const PostPrelude;
extern const char* const PostMain;
extern const char* const LogLuminanceFragment;
extern const char* const BloomBrightFragment;
extern const char* const BlurFragment;
extern const char* const TonemapFragment;
extern const char* const SampleResolveFragment;
extern const char* const OverlayVertex;
extern const char* const OverlayFragment;
extern const char* const UiMaterialPrelude;
extern const char* const UiMaterialMain;
}  // namespace SceneShaderCode
