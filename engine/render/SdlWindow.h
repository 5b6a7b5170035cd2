#pragma once
// The application window (SDL2) with its OpenGL 4.5 core context, window modes and
// an event pump that hands the input layer plain events.
#include <memory>
#include <vector>

#include "engine/render/RenderContext.h"

enum class EWindowMode : uint8 { Fullscreen = 0, WindowedFullscreen = 1, Windowed = 2 };

enum class EPlatformEventType : uint8 {
  Quit, WindowResized, WindowMaximized, WindowRestored, WindowExposed, WindowFocusGained, WindowFocusLost,
  KeyDown, KeyUp, TextInput, TextEditing, MouseMove, MouseButtonDown, MouseButtonUp, MouseWheel,
  FingerDown, FingerUp, FingerMove,
};

struct FPlatformEvent {
  EPlatformEventType Type = EPlatformEventType::Quit;
  int32 KeyCode = 0;        // SDL keycode
  int32 ScanCode = 0;
  FString KeyName;          // SDL_GetKeyName ("Left Shift", "A", ...)
  bool bRepeat = false;
  uint16 Modifiers = 0;     // SDL KMOD_* bits
  FString Text;             // TextInput and TextEditing (an input method's composition), UTF-8
  int32 EditCursor = 0;     // TextEditing: caret in the composition, in characters
  float X = 0, Y = 0;       // window pixels (fingers: normalised 0..1 scaled to pixels)
  float DeltaX = 0, DeltaY = 0;
  int32 Button = 0;         // 1 left, 2 middle, 3 right
  int32 Clicks = 0;
  float WheelDelta = 0;
  int64 FingerId = 0;
  int32 Width = 0, Height = 0;  // WindowResized
};

struct FWindowDesc {
  FString Title = "Dunivo2";
  int32 Width = 1600;
  int32 Height = 900;
  EWindowMode Mode = EWindowMode::Windowed;
  bool bResizable = true;
};

class FSdlWindow final : public FRenderContext {
 public:
  // Null with OutError when there is no display (with the hint to use --headless) or
  // no GL 4.5 core context can be made.
  static std::unique_ptr<FSdlWindow> Create(const FWindowDesc& Desc, FString& OutError);
  ~FSdlWindow() override;

  bool MakeCurrent() override;
  void Present() override;
  bool IsHeadless() const override { return false; }

  std::vector<FPlatformEvent> PumpEvents();

  EWindowMode GetWindowMode() const;
  void SetWindowMode(EWindowMode Mode);
  void Resize(int32 Width, int32 Height);
  void GetSize(int32& OutWidth, int32& OutHeight) const;
  void GetDrawableSize(int32& OutWidth, int32& OutHeight) const;
  void Maximize();
  bool IsMaximized() const;
  // Text input (and with it the input method) on or off; the window starts with it off, so
  // keys reach the application unless a text box has the focus.
  void SetTextInputActive(bool bActive);
  bool IsTextInputActive() const;
  // Where the caret is, in window units: the input method shows its candidates there.
  void SetTextInputRect(int32 X, int32 Y, int32 Width, int32 Height);
  // Drawable pixels per window unit times the display's DPI over 96.
  float GetContentScale() const;
  static bool GetDesktopResolution(int32& OutWidth, int32& OutHeight);

 private:
  FSdlWindow() = default;
  void* Window = nullptr;
  void* Context = nullptr;
};
