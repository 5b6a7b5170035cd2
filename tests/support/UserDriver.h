#pragma once
// Drives the program as a person does: finds a shown widget by name or by the
// text it shows, and sends mouse, wheel, key and text events at its arranged
// on-screen centre through the viewport's window-event path (the same call the
// window loop makes for each SDL event), stepping frames between them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/app/Viewport.h"
#include "engine/core/StringUtil.h"
#include "engine/render/SdlWindow.h"
#include "engine/ui/SlateApplication.h"
#include "engine/ui/Widgets.h"
#include "tests/support/AppFrame.h"

class FUserDriver {
 public:
  // --- finding ----------------------------------------------------------------
  // Every shown widget (live, drawn, with an area) in paint order, front layer first.
  static std::vector<UWidget*> ShownWidgets() {
    FSlateApplication::Get().LayoutIfNeeded();
    std::vector<UWidget*> Out;
    std::vector<UUserWidget*> Layers = FSlateApplication::Get().GetViewportWidgets();
    for (auto It = Layers.rbegin(); It != Layers.rend(); ++It) Collect(*It, Out);
    return Out;
  }
  // Shown widgets named Name (ignoring case).
  static std::vector<UWidget*> FindAllByName(const FString& Name) {
    return Filter([&](UWidget* W) { return Str::ToLower(W->GetName()) == Str::ToLower(Name); });
  }
  // Shown widgets that show Text: a button or check box whose label says it, else the text block or box.
  static std::vector<UWidget*> FindAllByText(const FString& Text) {
    std::vector<UWidget*> Out;
    for (UWidget* W : Filter([&](UWidget* W) { return ShownText(W) == Text; })) {
      UWidget* Target = ClickableAbove(W);
      if (std::find(Out.begin(), Out.end(), Target) == Out.end()) Out.push_back(Target);
    }
    return Out;
  }
  // The one a person would click: among the matches, the first that is the hit at its own
  // centre (or covers it), else the first match; null when nothing shown matches.
  static UWidget* Find(const FString& NameOrText) {
    std::vector<UWidget*> Matches = FindAllByName(NameOrText);
    if (Matches.empty()) Matches = FindAllByText(NameOrText);
    for (UWidget* W : Matches) {
      if (IsHitAtCentre(W)) return W;
    }
    return Matches.empty() ? nullptr : Matches.front();
  }
  // What a text block, text box or combo box shows (empty for other widgets).
  static FString ShownText(const UWidget* W) {
    if (auto* Text = Cast<UTextBlock>(W)) return Text->GetText();
    if (auto* Box = Cast<UEditableTextBox>(W)) return Box->GetText();
    if (auto* Combo = Cast<UComboBoxString>(W)) return Combo->GetSelectedOption();
    return {};
  }

  // --- geometry ---------------------------------------------------------------
  static FVector2D CentreOf(const UWidget* W) {
    FSlateApplication::Get().LayoutIfNeeded();
    const FGeometry& G = W->GetCachedGeometry();
    return G.GetAbsolutePosition() + G.GetAbsoluteSize() * 0.5;
  }
  // True when the hit test at the widget's centre lands on it or inside it.
  static bool IsHitAtCentre(UWidget* W) {
    const std::vector<UWidget*> Path = FSlateApplication::Get().HitTestPath(CentreOf(W));
    return std::find(Path.begin(), Path.end(), W) != Path.end();
  }

  // --- events (each one as the window loop hands it on) --------------------------
  void MoveTo(const FVector2D& At) { Send(PointerEvent(EPlatformEventType::MouseMove, At, 0)); }
  // Button: 1 left, 2 middle, 3 right (as SDL numbers them).
  void Press(const FVector2D& At, int32 Button = 1) { Send(PointerEvent(EPlatformEventType::MouseButtonDown, At, Button)); }
  void Release(const FVector2D& At, int32 Button = 1) { Send(PointerEvent(EPlatformEventType::MouseButtonUp, At, Button)); }
  // Move, press, a frame, release, a frame: a click as a hand makes it.
  void Click(const FVector2D& At, int32 Button = 1) {
    MoveTo(At);
    Press(At, Button);
    Frame();
    Release(At, Button);
    Frame();
  }
  // Clicks the widget found by name or text; fails the test when nothing shown matches.
  UWidget* Click(const FString& NameOrText, int32 Button = 1) {
    UWidget* W = Find(NameOrText);
    EXPECT_NE(W, nullptr) << "nothing shown is named or says \"" << NameOrText << "\"";
    if (W) Click(W, Button);
    return W;
  }
  void Click(UWidget* W, int32 Button = 1) { Click(CentreOf(W), Button); }
  // Press at From, moves in Steps to To (a frame each), release.
  void Drag(const FVector2D& From, const FVector2D& To, int32 Steps = 4, int32 Button = 1) {
    MoveTo(From);
    Press(From, Button);
    Frame();
    for (int32 I = 1; I <= Steps; ++I) {
      MoveTo(From + (To - From) * (double(I) / Steps));
      Frame();
    }
    Release(To, Button);
    Frame();
  }
  // Wheel notches at a point (positive away from the user), then a frame.
  void Wheel(const FVector2D& At, float Notches) {
    MoveTo(At);
    FPlatformEvent E;
    E.Type = EPlatformEventType::MouseWheel;
    E.WheelDelta = Notches;
    Send(E);
    Frame();
  }
  // A key by its SDL name ("Return", "Backspace", "Left Ctrl", "Z").
  void KeyDown(const FString& SdlKeyName, bool bRepeat = false) { Send(KeyEvent(EPlatformEventType::KeyDown, SdlKeyName, bRepeat)); }
  void KeyUp(const FString& SdlKeyName) { Send(KeyEvent(EPlatformEventType::KeyUp, SdlKeyName, false)); }
  // Down, a frame, up, a frame.
  void Key(const FString& SdlKeyName) {
    KeyDown(SdlKeyName);
    Frame();
    KeyUp(SdlKeyName);
    Frame();
  }
  // Committed text as the window sends it (one event per character), then a frame.
  void Type(const FString& Utf8) {
    for (size_t I = 0; I < Utf8.size();) {
      size_t N = 1;
      while (I + N < Utf8.size() && (uint8(Utf8[I + N]) & 0xC0) == 0x80) ++N;
      FPlatformEvent E;
      E.Type = EPlatformEventType::TextInput;
      E.Text = Utf8.substr(I, N);
      Send(E);
      I += N;
    }
    Frame();
  }

  // What an input method is composing (Telex "Phon", "Phong", "Phòng"...), as the window
  // sends it: the caret in characters; an empty text ends the composition. No frame.
  void Compose(const FString& Utf8, int32 CursorInCharacters) {
    FPlatformEvent E;
    E.Type = EPlatformEventType::TextEditing;
    E.Text = Utf8;
    E.EditCursor = CursorInCharacters;
    Send(E);
  }
  // Committed text in one event, as an input method sends a whole word. No frame.
  void Commit(const FString& Utf8) {
    FPlatformEvent E;
    E.Type = EPlatformEventType::TextInput;
    E.Text = Utf8;
    Send(E);
  }

  // --- frames -----------------------------------------------------------------
  static void Frame(float DeltaSeconds = 1.f / 60.f) { RunAppFrame(DeltaSeconds); }
  static void Frames(int32 N) {
    for (int32 I = 0; I < N; ++I) Frame();
  }

 private:
  // The running viewport's event path; without one (tests without a renderer) a viewport
  // that was never started, whose event path is the same.
  void Send(const FPlatformEvent& Event) { (FAppViewport::Get() ? *FAppViewport::Get() : Unstarted).HandleEvent(Event); }

  static FPlatformEvent PointerEvent(EPlatformEventType Type, const FVector2D& At, int32 Button) {
    FPlatformEvent E;
    E.Type = Type;
    E.X = float(At.X);
    E.Y = float(At.Y);
    E.Button = Button;
    E.Clicks = Button ? 1 : 0;
    return E;
  }
  static FPlatformEvent KeyEvent(EPlatformEventType Type, const FString& SdlKeyName, bool bRepeat) {
    FPlatformEvent E;
    E.Type = Type;
    E.KeyName = SdlKeyName;
    E.bRepeat = bRepeat;
    return E;
  }

  static bool IsShown(const UWidget* W) {
    const FVector2D Size = W->GetCachedGeometry().GetAbsoluteSize();
    return W->IsLive() && W->IsVisible() && Size.X > 0 && Size.Y > 0;
  }
  // Shown widgets of a subtree, parents before children; hidden branches are skipped whole.
  static void Collect(UWidget* W, std::vector<UWidget*>& Out) {
    if (!W || !W->IsLive() || !W->IsVisible()) return;
    if (IsShown(W)) Out.push_back(W);
    W->ForEachLayoutChild([&Out](UWidget* Child) { Collect(Child, Out); });
  }
  static std::vector<UWidget*> Filter(const std::function<bool(UWidget*)>& Pred) {
    std::vector<UWidget*> Out;
    for (UWidget* W : ShownWidgets()) {
      if (Pred(W)) Out.push_back(W);
    }
    return Out;
  }
  // The nearest button or check box holding W, else W.
  static UWidget* ClickableAbove(UWidget* W) {
    for (UWidget* Up = W; Up; Up = Up->GetLayoutParent()) {
      if (Cast<UButton>(Up) || Cast<UCheckBox>(Up)) return Up;
    }
    return W;
  }

  FAppViewport Unstarted;
};
