#pragma once
// The application's viewport: the window (or, headless, an offscreen target of
// --size) that the current world and the viewport widgets are drawn into.
//   init (before the first level): the GL context, the renderer and the target;
//     windowed, the SDL window (desktop size, else 1600 x 900) with the game
//     window hooks of UGameUserSettings; headless, a virtual window for them.
//   begin frame: window events to the input layer and the widgets; text input
//     (and the input method) on only while a text box has the focus, with the
//     window told where its caret is.
//   render: the world's scene snapshot, then the widgets' draw list over it.
//   screenshot <file.png>: the composited viewport through the PNG encoder.
#include <chrono>
#include <memory>

#include "engine/app/ViewportRedraw.h"
#include "engine/core/CoreTypes.h"
#include "engine/input/InputCoreTypes.h"
#include "engine/render/DrawList.h"
#include "engine/render/SdlWindow.h"

class FRenderTarget;
class FSceneRenderer;
struct FPlatformEvent;
struct FRenderScene;

class FAppViewport {
 public:
  FAppViewport();
  ~FAppViewport();
  FAppViewport(const FAppViewport&) = delete;
  FAppViewport& operator=(const FAppViewport&) = delete;

  // The running viewport, else null.
  static FAppViewport* Get();

  // Windowed: false with OutError when no window or context can be made (the
  // message names what failed and hints at --headless).
  bool Init(bool bHeadless, int32 Width, int32 Height, FString& OutError);
  void Shutdown();

  void PumpEvents();
  // The frame loop's frame: drawn when what it shows changed (FViewportRedraw), else the
  // last one stays. bForceFull draws at full scale whatever changed (screenshots).
  // False with OutError when it cannot be drawn.
  bool RenderFrame(FString& OutError, bool bForceFull = false);
  // After a frame loop's frame: when it kept the last frame, waits out the rest of a
  // 60 Hz refresh (not under a driven clock).
  void WaitWhenIdle();
  // Whether the last RenderFrame drew the scene, and at which scale.
  bool LastFrameDrew() const { return bLastFrameDrew; }
  float LastFrameScale() const { return LastScale; }
  // The composited viewport into a PNG file; false with a message naming what failed.
  bool Screenshot(const FString& File, FString& OutMessage);
  // The exposure scale of the last lit frame drawn here; false before there is one.
  bool GetLastEyeAdaptationExposure(float& OutExposure);

  bool IsHeadless() const { return !Window; }
  int32 GetWidth() const;
  int32 GetHeight() const;
  FSdlWindow* GetWindow() const { return Window.get(); }

  // Sends one window event on (input layer, widgets, quit, resize); public for tests.
  void HandleEvent(const FPlatformEvent& Event);
  // Text input follows the focus: on while the focused widget takes typed text, with its caret
  // handed to the window (for the input method's candidates); off otherwise. Runs every frame.
  void SyncTextInput();
  bool IsTextInputActive() const { return bTextInputActive; }
  const FDrawRect& GetTextInputCaret() const { return TextInputCaret; }  // viewport pixels
  // The engine key for an SDL key name ("Left Ctrl" -> LeftControl, "Z" -> Z).
  static FKey KeyForPlatformName(const FString& SdlKeyName);

  // The virtual window of a headless run (what UGameUserSettings applied to it).
  struct FVirtualWindow {
    EWindowMode Mode = EWindowMode::Windowed;
    int32 Width = 0, Height = 0;
    bool bMaximized = false;
  };
  const FVirtualWindow& GetVirtualWindow() const { return Virtual; }

 private:
  void ConnectWindowHooks();
  bool EnsureTarget(int32 Width, int32 Height, FString& OutError);
  void SyncViewportSize();
  // Keeps the exposure of the viewport's own last frame (needs the context current).
  void KeepViewExposure();

  std::unique_ptr<FSdlWindow> Window;
  std::unique_ptr<FSceneRenderer> Renderer;
  std::unique_ptr<FRenderTarget> Target;
  FVirtualWindow Virtual;
  int32 HeadlessWidth = 1920, HeadlessHeight = 1080;
  int64 Fingers[2] = {-1, -1};
  // The render queue drew with the renderer since the viewport's last frame.
  bool bRendererLent = false;
  bool bViewExposureKnown = false;
  float ViewExposure = 0.f;
  bool bTextInputActive = false;
  FDrawRect TextInputCaret;
  FViewportRedraw Redraw;
  bool bPresentAgain = false;  // the window lost its content (exposed, resized)
  bool bLastFrameDrew = false;
  float LastScale = 1.f;
  std::chrono::steady_clock::time_point LastLoopFrame;
};
