#include "engine/app/Viewport.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>
#include <cstring>

#include "engine/app/EngineLoop.h"
#include "engine/app/ViewportSettings.h"
#include "engine/core/Log.h"
#include "engine/core/time/PlatformTime.h"
#include "engine/io/file/AtomicFile.h"
#include "engine/io/image/ImageCodecs.h"
#include "engine/movie/MoviePipelineQueue.h"
#include "engine/render/GL.h"
#include "engine/render/GameUserSettings.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/SlateApplication.h"
#include "engine/world/Engine.h"
#include "engine/world/World.h"
#include "engine/world/render/SceneCapture.h"

namespace {
// Set as the last step of a successful Init, so a non-null pointer means that the renderer and
// target have been created.
FAppViewport* GViewport = nullptr;
FString GViewportError;  // why a headless run has no renderer
}  // namespace

FAppViewport::FAppViewport() = default;
FAppViewport::~FAppViewport() { Shutdown(); }

FAppViewport* FAppViewport::Get() { return GViewport; }

int32 FAppViewport::GetWidth() const {
  int32 W = HeadlessWidth, H = HeadlessHeight;
  if (Window) Window->GetDrawableSize(W, H);
  // Keeps the side at 1 or more, so the render target is never asked for with a zero size, even if
  // the window reports one.
  return std::max(W, 1);
}

int32 FAppViewport::GetHeight() const {
  int32 W = HeadlessWidth, H = HeadlessHeight;
  if (Window) Window->GetDrawableSize(W, H);
  return std::max(H, 1);
}

bool FAppViewport::Init(bool bHeadless, int32 Width, int32 Height, FString& OutError) {
  HeadlessWidth = std::max(Width, 1);
  HeadlessHeight = std::max(Height, 1);
  if (bHeadless) {
    FHeadlessRenderContext* Context = GetSharedHeadlessContext(&OutError);
    if (!Context || !Context->MakeCurrent()) {
      // The context getter may have explained the failure already; this text only fills the gap
      // when it has not.
      if (OutError.empty()) OutError = "the headless OpenGL context cannot be made current";
      return false;
    }
    Virtual = {EWindowMode::Windowed, HeadlessWidth, HeadlessHeight, false};
  } else {
    FWindowDesc Desc;
    int32 DesktopW = 0, DesktopH = 0;
    // If the desktop size is unknown, the description keeps its default size.
    if (FSdlWindow::GetDesktopResolution(DesktopW, DesktopH) && DesktopW > 0 && DesktopH > 0) {
      Desc.Width = DesktopW;
      Desc.Height = DesktopH;
    }
    Window = FSdlWindow::Create(Desc, OutError);
    if (!Window) return false;
  }
  // Created only after one of the branches above has obtained a context, which its GL calls depend
  // on.
  Renderer = std::make_unique<FSceneRenderer>();
  if (!Renderer->GetLastError().empty()) {
    OutError = "the renderer could not start: " + Renderer->GetLastError();
    Renderer.reset();
    Window.reset();
    return false;
  }
  // Making the target now turns an allocation failure into a start-up error instead of a failure
  // in the first frame.
  if (!EnsureTarget(GetWidth(), GetHeight(), OutError)) {
    Renderer.reset();
    Window.reset();
    return false;
  }
  ConnectWindowHooks();
  // Render-queue frames are drawn by the viewport's renderer in its own context,
  // so textures and meshes uploaded for the viewport serve both.
  MoviePipeline::SetRendererProvider([this](FString& OutProviderError) -> FSceneRenderer* {
    // This callback captures the viewport and can run at any time until Shutdown removes it. It
    // makes the context current first, which KeepViewExposure needs.
    FRenderContext* Context = Window ? static_cast<FRenderContext*>(Window.get()) : GetSharedHeadlessContext(&OutProviderError);
    if (!Context || !Context->MakeCurrent()) {
      if (OutProviderError.empty()) OutProviderError = "the viewport's OpenGL context cannot be made current";
      return nullptr;
    }
    // Saved only on the first loan since the viewport's last frame. On a second loan the renderer
    // would already hold the exposure of a queue frame.
    if (!bRendererLent) KeepViewExposure();  // its next frames are the queue's, not the viewport's
    bRendererLent = true;
    return Renderer.get();
  });
  GViewport = this;
  return true;
}

void FAppViewport::Shutdown() {
  bTextInputActive = false;
  TextInputCaret = FDrawRect();
  // Only the running viewport connected the window hooks and the renderer provider.
  if (GViewport == this) {
    UGameUserSettings::WindowHooks() = FGameWindowHooks();
    MoviePipeline::SetRendererProvider(nullptr);
    GViewport = nullptr;
  }
  Target.reset();
  Renderer.reset();
  bRendererLent = bViewExposureKnown = false;
  Window.reset();
}

bool FAppViewport::EnsureTarget(int32 Width, int32 Height, FString& OutError) {
  if (Target && Target->GetWidth() == Width && Target->GetHeight() == Height) return true;
  Redraw.Invalidate();
  Target = FRenderTarget::Create(Width, Height, OutError);
  return Target != nullptr;
}

void FAppViewport::ConnectWindowHooks() {
  FGameWindowHooks& Hooks = UGameUserSettings::WindowHooks();
  if (Window) {
    // The hooks hold this raw pointer without owning it; Shutdown clears them before the window is
    // destroyed.
    FSdlWindow* W = Window.get();
    Hooks.GetDesktopResolution = [](int32& OutW, int32& OutH) { return FSdlWindow::GetDesktopResolution(OutW, OutH); };
    Hooks.ApplyWindowSettings = [W](EWindowMode Mode, const FIntPoint& Resolution) {
      W->SetWindowMode(Mode);
      // The size matters only in windowed mode, and the mode is switched first so that the resize
      // applies to a windowed window.
      if (Mode == EWindowMode::Windowed && Resolution.X > 0 && Resolution.Y > 0) W->Resize(Resolution.X, Resolution.Y);
    };
    Hooks.GetWindowMode = [W] { return W->GetWindowMode(); };
    Hooks.IsMaximized = [W] { return W->IsMaximized(); };
    Hooks.Maximize = [W] { W->Maximize(); };
    return;
  }
  // Headless: a virtual window on a desktop of the viewport's size. The image keeps --size.
  Hooks.GetDesktopResolution = [this](int32& OutW, int32& OutH) {
    OutW = HeadlessWidth;
    OutH = HeadlessHeight;
    return true;
  };
  Hooks.ApplyWindowSettings = [this](EWindowMode Mode, const FIntPoint& Resolution) {
    Virtual.Mode = Mode;
    const bool bSized = Mode == EWindowMode::Windowed && Resolution.X > 0 && Resolution.Y > 0;
    // With a 1280x720 viewport, asking for a windowed 800x600 records 800x600, while a fullscreen
    // mode records 1280x720. Rendering still uses HeadlessWidth and HeadlessHeight, so the image
    // size does not change.
    Virtual.Width = bSized ? Resolution.X : HeadlessWidth;
    Virtual.Height = bSized ? Resolution.Y : HeadlessHeight;
    Virtual.bMaximized = false;
  };
  Hooks.GetWindowMode = [this] { return Virtual.Mode; };
  Hooks.IsMaximized = [this] { return Virtual.bMaximized; };
  Hooks.Maximize = [this] {
    // Maximizing fills the virtual desktop but leaves the mode as it was.
    Virtual.bMaximized = true;
    Virtual.Width = HeadlessWidth;
    Virtual.Height = HeadlessHeight;
  };
}

void FAppViewport::SyncViewportSize() {
  const FIntPoint Size(GetWidth(), GetHeight());
  // The floor of 0.25 keeps a zero or tiny content scale from collapsing the widgets; a headless
  // run uses 1.
  const float Scale = Window ? std::max(Window->GetContentScale(), 0.25f) : 1.0f;
  FSlateApplication& Slate = FSlateApplication::Get();
  // The widget layer is told only about real changes, so calling this repeatedly at the same size
  // does not set it again.
  if (Slate.GetViewportSize() != Size) Slate.SetViewportSize(Size);
  if (Slate.GetDPIScale() != Scale) Slate.SetDPIScale(Scale);
  if (GEngine && GEngine->GameViewport()) {
    GEngine->GameViewport()->SetViewportSize(FVector2D(Size.X, Size.Y));
    GEngine->GameViewport()->SetDPIScale(Scale);
    GEngine->GameViewport()->SetHeadless(!Window);
  }
}

bool FAppViewport::RenderFrame(FString& OutError, bool bForceFull) {
  const auto Start = std::chrono::steady_clock::now();
  bLastFrameDrew = false;
  if (!Renderer) {
    OutError = "no renderer exists";
    return false;
  }
  if (Window && !Window->MakeCurrent()) {
    OutError = "the window's OpenGL context cannot be made current";
    return false;
  }
  if (!Window) GetSharedHeadlessContext()->MakeCurrent();
  if (!EnsureTarget(GetWidth(), GetHeight(), OutError)) return false;
  FRenderScene Scene;
  if (UWorld* World = GEngine ? GEngine->GetCurrentWorld() : nullptr) SceneCapture::CaptureWorld(*World, nullptr, Scene);
  if (!Scene.View.bOrthographic) Scene.View.NearClip = ViewportSettings::GetNearClipPlane();
  const FDrawList& Widgets = FSlateApplication::Get().Paint();
  FRenderSettings Settings = GetRenderSettingsFromConsole();
  const FViewportRedraw::FFrame Frame =
      FViewportRedraw::Describe(Scene, Settings, Widgets, Target->GetWidth(), Target->GetHeight());
  const FViewportRedraw::FDecision Decision = Redraw.Decide(Frame, bForceFull);
  if (Decision.bDraw) {
    Settings.ScreenPercentage *= Decision.Scale;
    if (!Renderer->Render(Scene, Settings, *Target, &Widgets)) {
      OutError = Renderer->GetLastError();
      Redraw.Invalidate();
      return false;
    }
    bRendererLent = false;
  }
  if (Window && (Decision.bDraw || bPresentAgain)) {
    // Targets hold the top row first; the window's rows run bottom up.
    const int32 W = Target->GetWidth(), H = Target->GetHeight();
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_FRAMEBUFFER_SRGB);  // bytes as they are: the target is already sRGB-encoded
    glDisable(GL_SCISSOR_TEST);
    glBlitNamedFramebuffer(Target->GetFramebuffer(), 0, 0, 0, W, H, 0, H, W, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    Window->Present();
    bPresentAgain = false;
  }
  if (Decision.bDraw) {
    if (!Window) glFinish();
    Redraw.Drawn(Decision, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start).count());
  }
  bLastFrameDrew = Decision.bDraw;
  LastScale = Decision.Scale;
  return true;
}

void FAppViewport::WaitWhenIdle() {
  const auto Now = std::chrono::steady_clock::now();
  // A kept frame waits out the rest of a display refresh, so an idle window does not spin.
  if (!bLastFrameDrew && !FEngineClock::IsDriven()) {
    const auto Next = LastLoopFrame + std::chrono::microseconds(1000000 / 60);
    if (Next > Now) std::this_thread::sleep_until(Next);
  }
  LastLoopFrame = std::chrono::steady_clock::now();
}

void FAppViewport::KeepViewExposure() {
  float Exposure = 0.f;
  // When the renderer has no exposure to give, the value kept earlier stays valid.
  if (Renderer && Renderer->GetLastEyeAdaptationExposure(Exposure)) {
    ViewExposure = Exposure;
    bViewExposureKnown = true;
  }
}

bool FAppViewport::GetLastEyeAdaptationExposure(float& OutExposure) {
  if (!Renderer) return false;
  // While the renderer is lent, its exposure may belong to a queue frame, so the saved value is
  // returned. Otherwise the saved value is refreshed first, which needs the context current.
  if (!bRendererLent) {
    if (Window ? !Window->MakeCurrent() : !GetSharedHeadlessContext()->MakeCurrent()) return false;
    KeepViewExposure();
  }
  if (!bViewExposureKnown) return false;
  OutExposure = ViewExposure;
  return true;
}

bool FAppViewport::Screenshot(const FString& File, FString& OutMessage) {
  const FString Prefix = "screenshot " + File + ": ";
  if (File.size() < 5 || !Str::EqualsIgnoreCase(File.substr(File.size() - 4), ".png")) {
    OutMessage = Prefix + "the file name must end in .png";
    return false;
  }
  FString Error;
  if (!RenderFrame(Error, /*bForceFull=*/true)) {
    OutMessage = Prefix + "the frame could not be drawn: " + Error;
    return false;
  }
  const int32 Width = Target->GetWidth(), Height = Target->GetHeight();
  std::vector<uint8> Png;
  bool bRead = false, bEncoded = false;
  // Encoded straight from the mapped read-back: no frame-sized copy.
  const bool bMapped = Target->ReadPixelsBGRAMapped([&](const uint8* Pixels, size_t Bytes) {
    bRead = Width > 0 && Height > 0 && Bytes == size_t(Width) * size_t(Height) * 4;
    bEncoded = bRead && FImageCodecs::EncodePNG(Width, Height, Pixels, Png);
  });
  if (!bMapped || !bRead) {
    OutMessage = Prefix + "the frame could not be read back";
    return false;
  }
  if (!bEncoded) {
    OutMessage = Prefix + "the PNG encoder failed";
    return false;
  }
  errno = 0;
  if (!WriteFileAtomically(File, Png.data(), Png.size())) {
    OutMessage = Prefix + "cannot write the file" + (errno ? FString(" (") + std::strerror(errno) + ")" : FString());
    return false;
  }
  OutMessage = Printf("%swrote %d x %d", Prefix.c_str(), Width, Height);
  return true;
}

namespace {
FAppViewport& Instance() {
  // The one viewport object exists from first use to process end; Init and Shutdown manage what it
  // holds.
  static FAppViewport Viewport;
  return Viewport;
}

const bool GViewportHooks = [] {
  // Before the first level: the game mode's window set-up needs the window.
  FEngineLoop::AddInitHook(50, [] {
    FEngineLoop* Loop = FEngineLoop::Get();
    const FEngineOptions Options = Loop ? Loop->GetOptions() : FEngineOptions();
    FString Error;
    if (Instance().Init(Options.bHeadless, Options.ViewportWidth, Options.ViewportHeight, Error)) {
      GViewportError.clear();
      return true;
    }
    GViewportError = Error;
    if (!Options.bHeadless) {
      D2_LOG(LogInit, Error, "%s", Error.c_str());
      return false;
    }
    D2_LOG(LogInit, Warning, "No renderer: %s", Error.c_str());
    return true;  // headless runs go on; screenshots report the reason
  });
  // After the world loop sized the viewport from the options: the window's real size.
  FEngineLoop::AddInitHook(150, [] {
    if (FAppViewport* Viewport = FAppViewport::Get()) Viewport->PumpEvents();
    return true;
  });
  FEngineLoop::AddShutdownHook(50, [] { Instance().Shutdown(); });
  // Before the input layer applies its queue (order 100).
  FEngineLoop::AddBeginFrameHook(50, [](float) {
    if (FAppViewport* Viewport = FAppViewport::Get()) Viewport->PumpEvents();
  });
  FEngineHooks& Hooks = FEngineLoop::Hooks();
  Hooks.OnRender = [](float) {
    FAppViewport* Viewport = FAppViewport::Get();
    if (Viewport) Viewport->SyncTextInput();  // the focus as this frame's input and ticks left it
    // Headless frames are only looked at through screenshots, which draw a fresh one.
    if (!Viewport || Viewport->IsHeadless()) return;
    FString Error;
    if (!Viewport->RenderFrame(Error)) D2_LOG(LogRender, Error, "frame not drawn: %s", Error.c_str());
    Viewport->WaitWhenIdle();
  };
  Hooks.OnScreenshot = [](const FString& File, FString& OutMessage) {
    FAppViewport* Viewport = FAppViewport::Get();
    if (!Viewport) {
      OutMessage = "screenshot " + File + ": no renderer exists" +
                   (GViewportError.empty() ? FString() : " (" + GViewportError + ")");
      return false;
    }
    return Viewport->Screenshot(File, OutMessage);
  };
  return true;
}();
}  // namespace
