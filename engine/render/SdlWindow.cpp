#include "engine/render/SdlWindow.h"

#include <SDL2/SDL.h>

#include "engine/core/Log.h"

namespace {
SDL_Window* AsWindow(void* W) { return static_cast<SDL_Window*>(W); }

// Brings up the video subsystem once; later calls return at the first test. On failure OutError is
// filled and the subsystem is left down, so a later call tries again from the start.
bool EnsureVideo(FString& OutError) {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    OutError = Printf("Cannot open a window: no display available (%s). Run with --headless to render without a "
                      "window.", SDL_GetError());
    return false;
  }
  // Without a display SDL falls back to drivers that show nothing; only an explicit choice may use them.
  const char* Driver = SDL_GetCurrentVideoDriver();
  // The override counts only when it names the chosen driver, ignoring case: SDL_VIDEODRIVER=dummy
  // accepts "dummy", while an unset variable with "dummy" or "offscreen" chosen is treated as no
  // display.
  const char* Requested = SDL_getenv("SDL_VIDEODRIVER");
  if (Driver && (SDL_strcmp(Driver, "offscreen") == 0 || SDL_strcmp(Driver, "dummy") == 0) &&
      !(Requested && SDL_strcasecmp(Requested, Driver) == 0)) {
    // Shut down before failing, or the SDL_WasInit test above would let the next call succeed on a
    // driver that shows nothing.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    OutError = "Cannot open a window: no display available (DISPLAY and WAYLAND_DISPLAY name none). Run with "
               "--headless to render without a window.";
    return false;
  }
  return true;
}

// Windowed maps to 0, which is both "no extra flag" for SDL_CreateWindow and "leave fullscreen"
// for SDL_SetWindowFullscreen, so Create and SetWindowMode can share this mapping.
Uint32 ModeFlags(EWindowMode Mode) {
  switch (Mode) {
    case EWindowMode::Fullscreen: return SDL_WINDOW_FULLSCREEN;
    case EWindowMode::WindowedFullscreen: return SDL_WINDOW_FULLSCREEN_DESKTOP;
    default: return 0;
  }
}
}  // namespace

std::unique_ptr<FSdlWindow> FSdlWindow::Create(const FWindowDesc& Desc, FString& OutError) {
  if (!EnsureVideo(OutError)) return nullptr;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_FRAMEBUFFER_SRGB_CAPABLE, 1);
  // Compositions longer than an event's fixed buffer arrive whole.
  SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
  Uint32 Flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | ModeFlags(Desc.Mode);
  if (Desc.bResizable) Flags |= SDL_WINDOW_RESIZABLE;
  SDL_Window* Window = SDL_CreateWindow(Desc.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        std::max(Desc.Width, 1), std::max(Desc.Height, 1), Flags);
  if (!Window) {
    OutError = Printf("Cannot create the window: %s. Run with --headless to render without a window.", SDL_GetError());
    return nullptr;
  }
  SDL_GLContext Context = SDL_GL_CreateContext(Window);
  if (!Context) {
    OutError = Printf("Cannot create an OpenGL 4.5 core context for the window: %s. Run with --headless, or set "
                      "LIBGL_ALWAYS_SOFTWARE=1.", SDL_GetError());
    SDL_DestroyWindow(Window);
    return nullptr;
  }
  std::unique_ptr<FSdlWindow> Result(new FSdlWindow());
  Result->Window = Window;
  Result->Context = Context;
  Result->MakeCurrent();
  SDL_GL_SetSwapInterval(0);
  SDL_StopTextInput();  // SDL starts with it on; only a focused text box turns it on
  D2_LOG(LogRender, Log, "Window OpenGL context: %s", Result->GetDescription().c_str());
  return Result;
}

// The context goes first because it was created for this window.
FSdlWindow::~FSdlWindow() {
  if (Context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(Context));
  if (Window) SDL_DestroyWindow(AsWindow(Window));
}

bool FSdlWindow::MakeCurrent() { return SDL_GL_MakeCurrent(AsWindow(Window), static_cast<SDL_GLContext>(Context)) == 0; }

void FSdlWindow::Present() { SDL_GL_SwapWindow(AsWindow(Window)); }

std::vector<FPlatformEvent> FSdlWindow::PumpEvents() {
  std::vector<FPlatformEvent> Events;
  int32 W = 0, H = 0;
  GetSize(W, H);
  SDL_Event E;
  while (SDL_PollEvent(&E)) {
    FPlatformEvent Out;
    switch (E.type) {
      case SDL_QUIT: Out.Type = EPlatformEventType::Quit; break;
      case SDL_WINDOWEVENT:
        switch (E.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            Out.Type = EPlatformEventType::WindowResized;
            Out.Width = E.window.data1;
            Out.Height = E.window.data2;
            break;
          case SDL_WINDOWEVENT_MAXIMIZED: Out.Type = EPlatformEventType::WindowMaximized; break;
          case SDL_WINDOWEVENT_RESTORED: Out.Type = EPlatformEventType::WindowRestored; break;
          case SDL_WINDOWEVENT_EXPOSED: Out.Type = EPlatformEventType::WindowExposed; break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: Out.Type = EPlatformEventType::WindowFocusGained; break;
          case SDL_WINDOWEVENT_FOCUS_LOST: Out.Type = EPlatformEventType::WindowFocusLost; break;
          case SDL_WINDOWEVENT_CLOSE: Out.Type = EPlatformEventType::Quit; break;
          default: continue;
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        Out.Type = E.type == SDL_KEYDOWN ? EPlatformEventType::KeyDown : EPlatformEventType::KeyUp;
        Out.KeyCode = E.key.keysym.sym;
        Out.ScanCode = E.key.keysym.scancode;
        Out.KeyName = SDL_GetKeyName(E.key.keysym.sym);
        Out.bRepeat = E.key.repeat != 0;
        Out.Modifiers = E.key.keysym.mod;
        break;
      case SDL_TEXTINPUT:
        Out.Type = EPlatformEventType::TextInput;
        Out.Text = E.text.text;
        break;
      case SDL_TEXTEDITING:
        Out.Type = EPlatformEventType::TextEditing;
        Out.Text = E.edit.text;
        Out.EditCursor = E.edit.start;
        break;
      case SDL_TEXTEDITING_EXT:
        Out.Type = EPlatformEventType::TextEditing;
        Out.Text = E.editExt.text ? E.editExt.text : "";
        Out.EditCursor = E.editExt.start;
        SDL_free(E.editExt.text);
        break;
      case SDL_MOUSEMOTION:
        Out.Type = EPlatformEventType::MouseMove;
        Out.X = float(E.motion.x);
        Out.Y = float(E.motion.y);
        Out.DeltaX = float(E.motion.xrel);
        Out.DeltaY = float(E.motion.yrel);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        Out.Type = E.type == SDL_MOUSEBUTTONDOWN ? EPlatformEventType::MouseButtonDown : EPlatformEventType::MouseButtonUp;
        Out.X = float(E.button.x);
        Out.Y = float(E.button.y);
        Out.Button = E.button.button;
        Out.Clicks = E.button.clicks;
        break;
      case SDL_MOUSEWHEEL:
        Out.Type = EPlatformEventType::MouseWheel;
        Out.WheelDelta = E.wheel.preciseY;
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION:
        Out.Type = E.type == SDL_FINGERDOWN ? EPlatformEventType::FingerDown
                   : E.type == SDL_FINGERUP ? EPlatformEventType::FingerUp
                                            : EPlatformEventType::FingerMove;
        Out.X = E.tfinger.x * float(W);
        Out.Y = E.tfinger.y * float(H);
        Out.DeltaX = E.tfinger.dx * float(W);
        Out.DeltaY = E.tfinger.dy * float(H);
        Out.FingerId = int64(E.tfinger.fingerId);
        break;
      default: continue;
    }
    Out.Modifiers = Out.Modifiers ? Out.Modifiers : uint16(SDL_GetModState());
    Events.push_back(std::move(Out));
  }
  return Events;
}

EWindowMode FSdlWindow::GetWindowMode() const {
  const Uint32 Flags = SDL_GetWindowFlags(AsWindow(Window));
  // The desktop flag contains the SDL_WINDOW_FULLSCREEN bit, so it is tested first and against the
  // whole mask. Testing the single bit first would report WindowedFullscreen as Fullscreen.
  if ((Flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP) return EWindowMode::WindowedFullscreen;
  if (Flags & SDL_WINDOW_FULLSCREEN) return EWindowMode::Fullscreen;
  return EWindowMode::Windowed;
}

void FSdlWindow::SetWindowMode(EWindowMode Mode) { SDL_SetWindowFullscreen(AsWindow(Window), ModeFlags(Mode)); }

void FSdlWindow::Resize(int32 Width, int32 Height) {
  SDL_SetWindowSize(AsWindow(Window), std::max(Width, 1), std::max(Height, 1));
}

void FSdlWindow::GetSize(int32& OutWidth, int32& OutHeight) const { SDL_GetWindowSize(AsWindow(Window), &OutWidth, &OutHeight); }

void FSdlWindow::GetDrawableSize(int32& OutWidth, int32& OutHeight) const {
  SDL_GL_GetDrawableSize(AsWindow(Window), &OutWidth, &OutHeight);
}

void FSdlWindow::SetTextInputActive(bool bActive) {
  if (bActive) SDL_StartTextInput();
  else SDL_StopTextInput();
}

bool FSdlWindow::IsTextInputActive() const { return SDL_IsTextInputActive() == SDL_TRUE; }

void FSdlWindow::SetTextInputRect(int32 X, int32 Y, int32 Width, int32 Height) {
  SDL_Rect Rect{X, Y, std::max(Width, 1), std::max(Height, 1)};
  SDL_SetTextInputRect(&Rect);
}

void FSdlWindow::Maximize() { SDL_MaximizeWindow(AsWindow(Window)); }

bool FSdlWindow::IsMaximized() const { return (SDL_GetWindowFlags(AsWindow(Window)) & SDL_WINDOW_MAXIMIZED) != 0; }

float FSdlWindow::GetContentScale() const {
  int32 W = 0, H = 0, DW = 0, DH = 0;
  GetSize(W, H);
  GetDrawableSize(DW, DH);
  // A zero width falls back to 1 instead of dividing by zero. Example: 3200 drawable over 1600
  // window units gives 2, and a 144 DPI display multiplies that by 1.5 to give 3.
  float Scale = W > 0 ? float(DW) / float(W) : 1.0f;
  float Ddpi = 0;
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(AsWindow(Window)), &Ddpi, nullptr, nullptr) == 0 && Ddpi > 0) {
    // Displays below 96 DPI count as 1, so this factor can enlarge the result but not shrink it.
    // When the DPI query fails, the drawable ratio stands alone.
    Scale *= std::max(Ddpi / 96.0f, 1.0f);
  }
  return Scale;
}

// Needs no window, so it can be called before Create, but it starts the video subsystem and leaves
// it running. It reads display 0, and on failure the outputs stay untouched and the error text is
// dropped.
bool FSdlWindow::GetDesktopResolution(int32& OutWidth, int32& OutHeight) {
  FString Error;
  if (!EnsureVideo(Error)) return false;
  SDL_DisplayMode Mode;
  if (SDL_GetDesktopDisplayMode(0, &Mode) != 0) return false;
  OutWidth = Mode.w;
  OutHeight = Mode.h;
  return true;
}
