/*
 * Makes OpenGL 4.5 core contexts through EGL without a window and shares one of them across the
 * process. Create opens a display, picks a config, makes the context and, for the default display,
 * a pbuffer, then makes the result current. A step that ends creation returns null with the EGL
 * error in the message. The shared context is created once and made current on the calling thread
 * at each request.
 */
#include "engine/render/RenderContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <mutex>

#include "engine/core/Log.h"
#include "engine/render/GL.h"

namespace {
const char* EglErrorName(EGLint Error) {
  switch (Error) {
    case EGL_SUCCESS: return "EGL_SUCCESS";
    case EGL_NOT_INITIALIZED: return "EGL_NOT_INITIALIZED";
    case EGL_BAD_ALLOC: return "EGL_BAD_ALLOC";
    case EGL_BAD_ATTRIBUTE: return "EGL_BAD_ATTRIBUTE";
    case EGL_BAD_CONFIG: return "EGL_BAD_CONFIG";
    case EGL_BAD_CONTEXT: return "EGL_BAD_CONTEXT";
    case EGL_BAD_DISPLAY: return "EGL_BAD_DISPLAY";
    case EGL_BAD_MATCH: return "EGL_BAD_MATCH";
    case EGL_BAD_PARAMETER: return "EGL_BAD_PARAMETER";
    default: return "EGL error";
  }
}

// eglGetError also clears the error, so this must run straight after the failing call, and once
// per failure.
FString EglFailure(const char* Step) {
  return Printf("OpenGL 4.5 headless context: %s failed (%s). Install Mesa's EGL drivers "
                "(libegl-mesa0, libgl1-mesa-dri) or set LIBGL_ALWAYS_SOFTWARE=1.",
                Step, EglErrorName(eglGetError()));
}

// Surfaceless Mesa first, then the default display with a small pbuffer.
EGLDisplay OpenDisplay(bool& bNeedsPbuffer) {
  bNeedsPbuffer = false;
  auto GetPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  // The extension entry point can be absent, and a surfaceless display can fail to initialise;
  // both cases fall through to the default display.
  if (GetPlatformDisplay) {
    EGLDisplay Display = GetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint Major = 0, Minor = 0;
    if (Display != EGL_NO_DISPLAY && eglInitialize(Display, &Major, &Minor)) return Display;
  }
  EGLDisplay Display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  EGLint Major = 0, Minor = 0;
  if (Display != EGL_NO_DISPLAY && eglInitialize(Display, &Major, &Minor)) {
    bNeedsPbuffer = true;
    return Display;
  }
  return EGL_NO_DISPLAY;
}
}  // namespace

// Needs a current context for real names; a null string is shown as "?".
FString FRenderContext::GetDescription() const {
  const auto* Renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const auto* Version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return Printf("%s | %s", Renderer ? Renderer : "?", Version ? Version : "?");
}

std::unique_ptr<FHeadlessRenderContext> FHeadlessRenderContext::Create(FString& OutError) {
  bool bNeedsPbuffer = false;
  EGLDisplay Display = OpenDisplay(bNeedsPbuffer);
  if (Display == EGL_NO_DISPLAY) {
    OutError = EglFailure("eglInitialize");
    return nullptr;
  }
  if (!eglBindAPI(EGL_OPENGL_API)) {
    OutError = EglFailure("eglBindAPI(OpenGL)");
    return nullptr;
  }
  // A surface type mask of 0 asks for no surface support, so it rules out no config on the
  // surfaceless display.
  const EGLint ConfigAttribs[] = {EGL_SURFACE_TYPE, bNeedsPbuffer ? EGL_PBUFFER_BIT : 0,
                                  EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
  EGLConfig Config = nullptr;
  EGLint NumConfigs = 0;
  eglChooseConfig(Display, ConfigAttribs, &Config, 1, &NumConfigs);
  // Having no config is fatal only with a pbuffer, which must be created from one. The surfaceless
  // path goes on with EGL_NO_CONFIG_KHR.
  if (NumConfigs == 0 && bNeedsPbuffer) {
    OutError = EglFailure("eglChooseConfig");
    return nullptr;
  }
  const EGLint ContextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 4, EGL_CONTEXT_MINOR_VERSION, 5,
                                   EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                   EGL_NONE};
  EGLContext Context =
      eglCreateContext(Display, NumConfigs ? Config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, ContextAttribs);
  if (Context == EGL_NO_CONTEXT) {
    OutError = EglFailure("eglCreateContext(4.5 core)");
    return nullptr;
  }
  EGLSurface Surface = EGL_NO_SURFACE;
  if (bNeedsPbuffer) {
    const EGLint PbufferAttribs[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
    Surface = eglCreatePbufferSurface(Display, Config, PbufferAttribs);
  }
  // The constructor is private, so std::make_unique cannot call it.
  std::unique_ptr<FHeadlessRenderContext> Result(new FHeadlessRenderContext());
  Result->Display = Display;
  Result->Context = Context;
  Result->Surface = Surface;
  // Result owns the context and surface by now, so a failure here frees both through the
  // destructor. The message is built first, before the destructor's own EGL calls can replace the
  // error.
  if (!Result->MakeCurrent()) {
    OutError = EglFailure("eglMakeCurrent");
    return nullptr;
  }
  D2_LOG(LogRender, Log, "Headless OpenGL context: %s", Result->GetDescription().c_str());
  return Result;
}

FHeadlessRenderContext::~FHeadlessRenderContext() {
  if (!Display) return;
  // Unbinds first, because EGL delays the destruction of a context or surface that is still
  // current.
  eglMakeCurrent(Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (Surface) eglDestroySurface(Display, Surface);
  if (Context) eglDestroyContext(Display, Context);
}

bool FHeadlessRenderContext::MakeCurrent() {
  // The same surface serves for drawing and reading; without one the context is bound surfaceless.
  return eglMakeCurrent(Display, Surface ? Surface : EGL_NO_SURFACE, Surface ? Surface : EGL_NO_SURFACE,
                        Context) == EGL_TRUE;
}

FHeadlessRenderContext* GetSharedHeadlessContext(FString* OutError) {
  static std::once_flag Once;
  static std::unique_ptr<FHeadlessRenderContext> Shared;
  static FString CreateError;
  // Creation is tried once even when it fails: later callers get null and the stored message
  // again. Concurrent first callers wait here for the result.
  std::call_once(Once, [] { Shared = FHeadlessRenderContext::Create(CreateError); });
  if (!Shared && OutError) *OutError = CreateError;
  // A context is current per thread, so having been made current at creation is not enough for a
  // caller on another thread.
  if (Shared) Shared->MakeCurrent();
  return Shared.get();
}
