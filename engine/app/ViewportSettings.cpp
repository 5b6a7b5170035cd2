/*
 * Registers the renderer's console variables with their defaults and help texts while static
 * objects are constructed, so they exist before main runs. Each static object holds one
 * registration and gives it back when it is destroyed at exit. Apart from the near clip plane,
 * which has a getter here, the variables have no accessor, so readers go through the console
 * manager and the name string is what ties them to a setting. Renaming one therefore breaks its
 * readers without a compile error.
 */
#include "engine/app/ViewportSettings.h"

#include <algorithm>

#include "engine/core/console/AutoConsole.h"

namespace {
// The template argument decides how console text is parsed: text that does not parse as a float is
// refused and the old value stays.
TAutoConsoleVariable<float> CVarScreenPercentage("r.ScreenPercentage", 100.0f,
                                                 "Resolution the scene is drawn at, in percent of the viewport.");
// The range in the help text is not enforced on writing. Any int32 that parses is stored, so code
// that reads the variable has to cope with values such as 9 or -1.
TAutoConsoleVariable<int32> CVarShadowQuality("sg.ShadowQuality", 3, "Sun shadows: 0 off, 1..4 map size and filtering.");
TAutoConsoleVariable<int32> CVarPostProcessQuality("sg.PostProcessQuality", 3, "Post-processing: 0 drops bloom.");
TAutoConsoleVariable<int32> CVarFog("r.Fog", 1, "Height fog: 0 off, 1 on.");
TAutoConsoleVariable<int32> CVarMaxAnisotropy("r.MaxAnisotropy", 8, "Anisotropic filtering of mipmapped textures.");
TAutoConsoleVariable<float> CVarMipMapLODBias("r.MipMapLODBias", 0.0f, "Texture mip bias.");
// Read this through GetNearClipPlane, which applies a lower limit; the variable itself keeps
// whatever was typed.
TAutoConsoleVariable<float> CVarNearClipPlane("r.SetNearClipPlane", 10.0f, "Near clip plane in centimetres.");
TAutoConsoleVariable<int32> CVarAutoExposureMethod("r.DefaultFeature.AutoExposure.Method", 0,
                                                   "Exposure when the view sets none: 0 histogram, 1 basic, 2 manual.");
TAutoConsoleVariable<float> CVarAutoExposureBias("r.DefaultFeature.AutoExposure.Bias", 0.0f,
                                                 "Exposure compensation in stops when the view sets none.");
TAutoConsoleVariable<float> CVarAutoExposureMax("r.DefaultFeature.AutoExposure.MaxBrightness", 8.0f,
                                                "Brightest average the automatic exposure adapts to.");

// Set by the quality settings; this renderer has no matching feature, so they are only kept.
TAutoConsoleVariable<int32> CVarApplyPhysicalCamera("r.DefaultFeature.AutoExposure.ApplyPhysicalCameraExposure", 1,
                                                    "Kept; not used by this renderer.");
TAutoConsoleVariable<int32> CVarExtendLuminance("r.DefaultFeature.AutoExposure.ExtendDefaultLuminanceRange", 1,
                                                "Kept; not used by this renderer.");
TAutoConsoleVariable<float> CVarLensAttenuation("r.EyeAdaptation.LensAttenuation", 0.78f, "Kept; not used by this renderer.");
// The registration is what lets a write succeed: for an unknown name SetConsoleVariableByName
// returns false, while here the value is stored and can be read back.
TAutoConsoleVariable<int32> CVarAntiAliasing("r.AntiAliasingMethod", 4, "Kept; not used by this renderer.");
TAutoConsoleVariable<int32> CVarDynamicGI("r.DynamicGlobalIlluminationMethod", 1, "Kept; not used by this renderer.");
TAutoConsoleVariable<int32> CVarReflectionMethod("r.ReflectionMethod", 1, "Kept; not used by this renderer.");
TAutoConsoleVariable<int32> CVarLumenHardwareRT("r.Lumen.HardwareRayTracing", 0, "Kept; not used by this renderer.");
TAutoConsoleVariable<int32> CVarLumenReflectionsDownsample("r.Lumen.Reflections.DownsampleFactor", 1,
                                                           "Kept; not used by this renderer.");
TAutoConsoleVariable<int32> CVarRayTracing("r.RayTracing", 0, "Kept; ray tracing is not supported.");
TAutoConsoleVariable<int32> CVarPathTracing("r.PathTracing", 0, "Kept; path tracing is not supported.");
TAutoConsoleVariable<int32> CVarPathTracingBounces("r.PathTracing.MaxBounces", 32, "Kept; path tracing is not supported.");
TAutoConsoleVariable<int32> CVarMaterialQuality("r.MaterialQualityLevel", 1, "Kept; not used by this renderer.");
TAutoConsoleVariable<int32> CVarStreamingPool("r.Streaming.PoolSize", 1000, "Kept; textures are not streamed.");
TAutoConsoleVariable<int32> CVarFullyLoadTextures("r.Streaming.FullyLoadUsedTextures", 0, "Kept; textures are not streamed.");
// This is a float, unlike most of its neighbours, so a fractional percentage is not cut to a whole
// number.
TAutoConsoleVariable<float> CVarTsrHistory("r.TSR.History.ScreenPercentage", 100.0f, "Kept; not used by this renderer.");
TAutoConsoleVariable<int32> CVarViewDistance("sg.ViewDistanceQuality", 3, "Kept; not used by this renderer.");
TAutoConsoleVariable<int32> CVarGlobalIllumination("sg.GlobalIlluminationQuality", 3, "Kept; not used by this renderer.");
TAutoConsoleVariable<int32> CVarReflectionQuality("sg.ReflectionQuality", 3, "Kept; not used by this renderer.");
TAutoConsoleVariable<int32> CVarEffectsQuality("sg.EffectsQuality", 3, "Kept; not used by this renderer.");
TAutoConsoleVariable<int32> CVarFoliageQuality("sg.FoliageQuality", 3, "Kept; not used by this renderer.");
TAutoConsoleVariable<int32> CVarShadingQuality("sg.ShadingQuality", 3, "Kept; not used by this renderer.");
}  // namespace

// A perspective projection needs a near plane above zero, so 0 or -5 comes back as 0.01 while the
// default 10 passes unchanged.
float ViewportSettings::GetNearClipPlane() { return std::max(CVarNearClipPlane.GetValueOnGameThread(), 0.01f); }
