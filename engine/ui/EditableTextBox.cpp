#include "engine/ui/EditableTextBox.h"

#include <algorithm>
#include <cmath>

#include "engine/render/text/TextNormalize.h"
#include "engine/ui/SlateApplication.h"
#include "engine/ui/TextBlock.h"
#include "engine/ui/TextLayout.h"

namespace {
// Text cut or copied inside the application.
FString& Clipboard() {
  // One string shared by every text box in the process, built on first use.
  static FString Text;
  return Text;
}

// Byte length of the UTF-8 sequence starting at I (1 for a stray byte) and its code point.
size_t DecodeUtf8(const FString& S, size_t I, uint32& OutCp) {
  const auto B = uint8(S[I]);
  // The high bits of the lead byte give the length: 0xC3 means 2, 0xE2 means 3, 0xF0 means 4. A
  // continuation byte in lead position counts as 1.
  size_t Len = B < 0x80 ? 1 : (B >> 5) == 0x6 ? 2 : (B >> 4) == 0xE ? 3 : (B >> 3) == 0x1E ? 4 : 1;
  // A sequence cut off by the end of the string is taken as a single byte, so the loops below
  // never read past the end.
  if (I + Len > S.size()) Len = 1;
  for (size_t K = 1; K < Len; ++K) {
    if ((uint8(S[I + K]) & 0xC0) != 0x80) {
      Len = 1;
      break;
    }
  }
  if (Len == 1) {
    OutCp = B;
    return 1;
  }
  // The mask keeps the payload bits of the lead byte. For C3 A9 it leaves 3, and (3 << 6) | 0x29
  // gives 0xE9.
  uint32 Cp = B & (0xFF >> (Len + 1));
  for (size_t K = 1; K < Len; ++K) Cp = (Cp << 6) | (uint8(S[I + K]) & 0x3F);
  OutCp = Cp;
  return Len;
}

// Offsets where a character (a base with its combining marks) starts, and the end.
std::vector<size_t> Boundaries(const FString& S) {
  // The result starts with 0 and ascends, so it is never empty; the searches below depend on that.
  std::vector<size_t> Out{0};
  size_t I = 0;
  while (I < S.size()) {
    uint32 Cp = 0;
    const size_t Len = DecodeUtf8(S, I, Cp);
    // A joining mark removes the boundary before it. An "e" followed by a two-byte combining
    // accent goes from {0, 1} to {0, 3}. The I > 0 test protects the leading 0.
    if (I > 0 && TextNormalize::JoinsPrevious(Cp)) Out.pop_back();
    I += Len;
    Out.push_back(I);
  }
  return Out;
}

bool IsTypedText(const FString& S) {
  // Read as unsigned, so the bytes of multi-byte characters pass. One control byte rejects the
  // whole string, which keeps Enter or Backspace characters out of the text.
  for (unsigned char C : S) {
    if (C < 0x20 || C == 0x7F) return false;
  }
  return !S.empty();
}
}  // namespace

UEditableTextBox::UEditableTextBox() : Font("/Engine/EngineFonts/Roboto.Roboto", 12.f, "Regular") {}
// Defined here because the header only forward declares FTextLayoutCache, and unique_ptr needs the
// full type to delete it.
UEditableTextBox::~UEditableTextBox() = default;

void UEditableTextBox::SetText(const FText& InText) {
  if (Text == InText) return;
  Text = InText;
  // The old offsets may lie beyond the new text, so both move to its end.
  Caret = Anchor = Text.size();
  // During an edit the starting text is kept, so Escape still returns to it.
  if (!HasKeyboardFocus()) TextBeforeEditing = Text;
  InvalidateLayout();
}

void UEditableTextBox::SetHintText(const FText& InText) {
  if (HintText == InText) return;
  // The hint does not count towards the desired size, so a repaint is enough.
  HintText = InText;
  InvalidatePaint();
}

void UEditableTextBox::SetForegroundColor(const FLinearColor& InColor) {
  if (ForegroundColor == InColor) return;
  ForegroundColor = InColor;
  InvalidatePaint();
}

void UEditableTextBox::SetFont(const FSlateFontInfo& InFont) {
  if (Font == InFont && Font.FontObjectPath == InFont.FontObjectPath) return;
  Font = InFont;
  InvalidateLayout();
}

void UEditableTextBox::SetJustification(ETextJustify::Type InJustification) {
  if (Justification == InJustification) return;
  Justification = InJustification;
  InvalidatePaint();
}

// Painting and measuring do not depend on this flag, so nothing is invalidated.
void UEditableTextBox::SetIsReadOnly(bool bReadOnly) { IsReadOnly = bReadOnly; }

void UEditableTextBox::SetMinimumDesiredWidth(float InWidth) {
  if (MinimumDesiredWidth == InWidth) return;
  MinimumDesiredWidth = InWidth;
  InvalidateLayout();
}

void UEditableTextBox::SetCaretPosition(int32 Position) {
  const std::vector<size_t> B = Boundaries(Text);
  const size_t Wanted = size_t(std::clamp(Position, 0, int32(Text.size())));
  // Snaps down to a character start. With boundaries {0, 2}, position 1 finds 2 and steps back to
  // 0. As the first boundary is 0, It - 1 is always valid.
  auto It = std::upper_bound(B.begin(), B.end(), Wanted);
  Caret = Anchor = *(It - 1);
  InvalidatePaint();
}

FString UEditableTextBox::GetSelectedText() const {
  // The caret may lie on either side of the anchor, depending on the direction of selection.
  const size_t A = std::min(Anchor, Caret), E = std::max(Anchor, Caret);
  return Text.substr(A, E - A);
}

void UEditableTextBox::SelectAllText() {
  Anchor = 0;
  Caret = Text.size();
  InvalidatePaint();
}

void UEditableTextBox::ClearSelection() {
  Anchor = Caret;
  InvalidatePaint();
}

const FTextLayoutCache& UEditableTextBox::GetLayout() const {
  // The mutable cache lets the const measuring and painting methods share one layout.
  return LayoutText(Layout, Text, Font, 0.f, FSlateApplication::Get().GetDPIScale());
}

size_t UEditableTextBox::PrevBoundary(size_t Offset) const {
  const std::vector<size_t> B = Boundaries(Text);
  // Finds the first boundary at or after Offset, then steps back one. With {0, 1, 3}, offset 3
  // gives 1; offset 0 stays at 0.
  auto It = std::lower_bound(B.begin(), B.end(), Offset);
  return It == B.begin() ? 0 : *(It - 1);
}

size_t UEditableTextBox::NextBoundary(size_t Offset) const {
  const std::vector<size_t> B = Boundaries(Text);
  // Finds the first boundary strictly after Offset: with {0, 1, 3}, offset 1 gives 3, and the end
  // stays the end.
  auto It = std::upper_bound(B.begin(), B.end(), Offset);
  return It == B.end() ? Text.size() : *It;
}

float UEditableTextBox::CaretX(const FString& Shown, size_t Offset) const {
  if (Offset == 0) return 0.f;
  const float Scale = FSlateApplication::Get().GetDPIScale();
  return FFontCache::Get().ShapeText(std::string_view(Shown).substr(0, Offset), Font, Scale).Width / Scale;
}

FString UEditableTextBox::GetShownText() const {
  if (Composition.empty()) return Text;
  const size_t A = std::min(Anchor, Caret), E = std::max(Anchor, Caret);
  return Text.substr(0, A) + Composition + Text.substr(E);
}

size_t UEditableTextBox::GetShownCaret() const {
  return Composition.empty() ? Caret : std::min(Anchor, Caret) + CompositionCaret;
}

const FTextLayoutCache& UEditableTextBox::GetShownLayout() const {
  if (Composition.empty()) return GetLayout();
  return LayoutText(ComposedLayout, GetShownText(), Font, 0.f, FSlateApplication::Get().GetDPIScale());
}

UEditableTextBox::FTextPlacement UEditableTextBox::PlaceText() const {
  const FGeometry& G = GetCachedGeometry();
  const float S = G.Scale;
  const FDrawRect R = G.ToPixelRect();
  FTextPlacement P;
  P.Inner = {R.X + Padding.Left * S, R.Y + Padding.Top * S, std::max(0.f, R.W - (Padding.Left + Padding.Right) * S),
             std::max(0.f, R.H - (Padding.Top + Padding.Bottom) * S)};
  const FTextLayoutCache& L = GetShownLayout();
  const bool bFocused = HasKeyboardFocus();
  const float InnerWidth = P.Inner.W / S;
  P.CaretX = bFocused ? CaretX(GetShownText(), GetShownCaret()) : 0.f;
  if (float(L.Size.X) <= InnerWidth) ScrollX = 0;
  else if (bFocused && P.CaretX - ScrollX > InnerWidth - 1) ScrollX = P.CaretX - InnerWidth + 1;
  else if (P.CaretX < ScrollX) ScrollX = P.CaretX;
  P.LineHeight = L.LineHeight;
  P.TextTop = P.Inner.Y + (P.Inner.H - P.LineHeight) * 0.5f;
  return P;
}

size_t UEditableTextBox::CaretFromPointer(const FGeometry& Geometry, const FVector2D& ScreenPosition) const {
  // Removes the padding and adds back the scroll offset painting applied.
  const double X = Geometry.AbsoluteToLocal(ScreenPosition).X - Padding.Left + ScrollX;
  size_t Best = 0;
  double BestDistance = 1e30;
  for (size_t B : Boundaries(Text)) {
    const double D = std::abs(CaretX(B) - X);
    // The strict comparison gives a tie to the earlier boundary: between 0 and 10, a pointer at 5
    // picks 0 and one at 6 picks 10. Each boundary shapes its own prefix, so long text costs more.
    if (D < BestDistance) {
      BestDistance = D;
      Best = B;
    }
  }
  return Best;
}

void UEditableTextBox::ReplaceText(FString NewText, size_t NewCaret) {
  Caret = Anchor = std::min(NewCaret, NewText.size());
  // Equal text still moves the caret but raises no change event.
  if (NewText == Text) {
    InvalidatePaint();
    return;
  }
  Text = std::move(NewText);
  InvalidateLayout();
  // Raised last, so a handler that reads or sets the text finds text and caret already in
  // agreement.
  OnTextChanged.Broadcast(Text);
}

void UEditableTextBox::DeleteSelection() {
  // Read-only is not tested here; callers do that first.
  const size_t A = std::min(Anchor, Caret), E = std::max(Anchor, Caret);
  ReplaceText(Text.substr(0, A) + Text.substr(E), A);
}

void UEditableTextBox::InsertText(const FString& Inserted) {
  if (IsReadOnly) return;
  const size_t A = std::min(Anchor, Caret), E = std::max(Anchor, Caret);
  // Replaces the selection, or inserts at the caret when there is none. Inserting "X" over bytes 1
  // to 3 of "hello" gives "hXlo" with the caret at 2.
  ReplaceText(Text.substr(0, A) + Inserted + Text.substr(E), A + Inserted.size());
}

void UEditableTextBox::Commit(ETextCommit::Type CommitType) {
  // Set during the broadcast so that a handler moving the focus away does not trigger a second
  // commit from NativeOnFocusLost.
  bCommitting = true;
  // A later Escape goes back to the text committed here.
  TextBeforeEditing = Text;
  OnTextCommitted.Broadcast(Text, CommitType);
  bCommitting = false;
}

FVector2D UEditableTextBox::ComputeDesiredSize() const {
  const FVector2D TextSize = GetLayout().Size;
  // The extra unit leaves room for the caret after the last character.
  return {std::max(double(MinimumDesiredWidth), TextSize.X) + Padding.Left + Padding.Right + 1,
          TextSize.Y + Padding.Top + Padding.Bottom};
}

void UEditableTextBox::PaintSelf(FSlatePaintContext& Context) const {
  const FGeometry& G = GetCachedGeometry();
  const float S = G.Scale;
  Context.DrawBox(G.ToPixelRect(), BackgroundColor);
  const bool bFocused = HasKeyboardFocus();
  const FTextPlacement P = PlaceText();
  const FDrawRect& Inner = P.Inner;
  const FString Shown = GetShownText();
  const FTextLayoutCache& L = GetShownLayout();
  const float InnerWidth = Inner.W / S;
  const float LineH = P.LineHeight;
  const float TextTop = P.TextTop;
  Context.PushClip(Inner);
  const FGeometry TextGeometry({double(Inner.X), double(TextTop)}, {double(InnerWidth), double(LineH / S)}, S);
  auto Span = [&](size_t From, size_t To) {
    const float X0 = CaretX(Shown, From) - ScrollX, X1 = CaretX(Shown, To) - ScrollX;
    return std::pair(Inner.X + X0 * S, (X1 - X0) * S);
  };
  if (bFocused && HasSelection() && Composition.empty()) {
    const auto [X, W] = Span(std::min(Anchor, Caret), std::max(Anchor, Caret));
    Context.DrawBox({X, TextTop, W, LineH}, SelectionColor);
  }
  if (Shown.empty() && !HintText.empty()) {
    std::unique_ptr<FTextLayoutCache> HintLayout;
    PaintTextLayout(Context, LayoutText(HintLayout, HintText, Font, 0.f, S), TextGeometry, Justification, HintColor);
  } else {
    const ETextJustify::Type J = float(L.Size.X) > InnerWidth ? ETextJustify::Left : Justification;
    PaintTextLayout(Context, L, TextGeometry, J, ForegroundColor, {-double(ScrollX), 0});
  }
  if (!Composition.empty()) {  // underlined while it is being composed
    const size_t From = std::min(Anchor, Caret);
    const auto [X, W] = Span(From, From + Composition.size());
    const float Thickness = std::max(1.f, S);
    Context.DrawBox({X, TextTop + LineH - Thickness, W, Thickness}, ForegroundColor);
  }
  if (bFocused) Context.DrawBox({Inner.X + (P.CaretX - ScrollX) * S, TextTop, std::max(1.f, S), LineH}, ForegroundColor);
  Context.PopClip();
}

bool UEditableTextBox::GetTextInputCaret(FDrawRect& OutCaretPixels) const {
  if (IsReadOnly || !IsEnabledInHierarchy()) return false;
  const float S = GetCachedGeometry().Scale;
  const FTextPlacement P = PlaceText();
  OutCaretPixels = {P.Inner.X + (P.CaretX - ScrollX) * S, P.TextTop, std::max(1.f, S), P.LineHeight};
  return true;
}

FReply UEditableTextBox::NativeOnMouseButtonDown(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) {
  if (InMouseEvent.GetEffectingButton() != EKeys::LeftMouseButton) return FReply::Unhandled();
  if (!IsEnabledInHierarchy()) return FReply::Handled();
  // Read before the reply below asks for the focus.
  const bool bWasFocused = HasKeyboardFocus();
  Caret = CaretFromPointer(InGeometry, InMouseEvent.GetScreenSpacePosition());
  // With Shift the anchor stays, so the click extends the selection.
  if (!InMouseEvent.IsShiftDown()) Anchor = Caret;
  // When gaining focus selects the whole text, the focusing click starts no drag; a slight mouse
  // move would otherwise undo that selection.
  bSelectingWithMouse = bWasFocused || !SelectAllTextWhenFocused;
  InvalidatePaint();
  return FReply::Handled().CaptureMouse(this).SetUserFocus(this, EFocusCause::Mouse);
}

FReply UEditableTextBox::NativeOnMouseMove(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) {
  if (!bSelectingWithMouse || !HasMouseCapture()) return FReply::Unhandled();
  const size_t NewCaret = CaretFromPointer(InGeometry, InMouseEvent.GetScreenSpacePosition());
  if (NewCaret != Caret) {
    Caret = NewCaret;
    InvalidatePaint();
  }
  return FReply::Handled();
}

FReply UEditableTextBox::NativeOnMouseButtonUp(const FGeometry&, const FPointerEvent& InMouseEvent) {
  if (InMouseEvent.GetEffectingButton() != EKeys::LeftMouseButton || !HasMouseCapture()) return FReply::Unhandled();
  bSelectingWithMouse = false;
  return FReply::Handled().ReleaseMouseCapture();
}

FReply UEditableTextBox::NativeOnFocusReceived(const FGeometry&, const FFocusEvent&) {
  TextBeforeEditing = Text;
  SetComposition(FString(), 0);
  if (SelectAllTextWhenFocused) SelectAllText();
  InvalidatePaint();
  return FReply::Handled();
}

void UEditableTextBox::NativeOnFocusLost(const FFocusEvent&) {
  bSelectingWithMouse = false;
  SetComposition(FString(), 0);  // the input method drops what it was composing
  Anchor = Caret;
  InvalidatePaint();
  if (!bCommitting) Commit(ETextCommit::OnUserMovedFocus);
}

FReply UEditableTextBox::NativeOnKeyDown(const FGeometry&, const FKeyEvent& InKeyEvent) {
  const FKey& Key = InKeyEvent.GetKey();
  const bool bShift = InKeyEvent.IsShiftDown();
  const bool bCtrl = InKeyEvent.IsControlDown();
  // Holding Shift keeps the anchor, so the same move extends the selection.
  auto MoveCaret = [&](size_t To) {
    Caret = To;
    if (!bShift) Anchor = Caret;
    InvalidatePaint();
  };
  if (Key == EKeys::Enter) {
    Commit(ETextCommit::OnEnter);
    // A commit handler may already have moved the focus, so it is checked again.
    if (ClearKeyboardFocusOnCommit && HasKeyboardFocus()) {
      // Commit has reset the flag by now; without setting it again, clearing the focus would
      // commit a second time as OnUserMovedFocus.
      bCommitting = true;
      FSlateApplication::Get().ClearKeyboardFocus(EFocusCause::Cleared);
      bCommitting = false;
    }
  } else if (Key == EKeys::Escape) {
    // Reverting comes before Commit, which overwrites TextBeforeEditing. It raises OnTextChanged
    // if the text differs.
    if (RevertTextOnEscape && !IsReadOnly) ReplaceText(TextBeforeEditing, TextBeforeEditing.size());
    Commit(ETextCommit::OnCleared);
    if (HasKeyboardFocus()) {
      bCommitting = true;
      FSlateApplication::Get().ClearKeyboardFocus(EFocusCause::Cleared);
      bCommitting = false;
    }
  } else if (Key == EKeys::BackSpace && !IsReadOnly) {
    if (HasSelection()) DeleteSelection();
    else if (Caret > 0) {
      // Removes back to the previous boundary, so a base character and its marks go together.
      const size_t From = PrevBoundary(Caret);
      ReplaceText(Text.substr(0, From) + Text.substr(Caret), From);
    }
  } else if (Key == EKeys::Delete && !IsReadOnly) {
    if (HasSelection()) DeleteSelection();
    else if (Caret < Text.size()) ReplaceText(Text.substr(0, Caret) + Text.substr(NextBoundary(Caret)), Caret);
  } else if (Key == EKeys::Left) {
    // Without Shift, the key collapses a selection to its left edge: 2 to 5 leaves the caret at 2.
    if (HasSelection() && !bShift) MoveCaret(std::min(Anchor, Caret));
    else MoveCaret(PrevBoundary(Caret));
  } else if (Key == EKeys::Right) {
    if (HasSelection() && !bShift) MoveCaret(std::max(Anchor, Caret));
    else MoveCaret(NextBoundary(Caret));
  } else if (Key == EKeys::Home) {
    MoveCaret(0);
  } else if (Key == EKeys::End) {
    MoveCaret(Text.size());
  } else if (bCtrl && Key == EKeys::A) {
    SelectAllText();
  } else if (bCtrl && (Key == EKeys::C || Key == EKeys::X)) {
    if (HasSelection()) {
      Clipboard() = GetSelectedText();
      // A read-only box still copies on Ctrl+X but keeps its text.
      if (Key == EKeys::X && !IsReadOnly) DeleteSelection();
    }
  } else if (bCtrl && Key == EKeys::V) {
    FString Pasted;
    // Drops control bytes such as tabs and line breaks to keep the text on one line: "a", tab, "b"
    // becomes "ab".
    for (char C : Clipboard()) {
      if (uint8(C) >= 0x20 && C != 0x7F) Pasted += C;
    }
    InsertText(Pasted);
  }
  // Every other key (Ctrl+Z included) stays with the box while it has the focus.
  return FReply::Handled();
}

FReply UEditableTextBox::NativeOnKeyUp(const FGeometry&, const FKeyEvent&) { return FReply::Handled(); }

FReply UEditableTextBox::NativeOnKeyChar(const FGeometry&, const FCharacterEvent& InCharEvent) {
  if (InCharEvent.IsControlDown() && !InCharEvent.IsAltDown()) return FReply::Handled();
  if (IsTypedText(InCharEvent.GetCharacter())) {
    SetComposition(FString(), 0);  // the composition is committed as this text
    InsertText(InCharEvent.GetCharacter());
  }
  return FReply::Handled();
}

FReply UEditableTextBox::NativeOnTextComposition(const FGeometry&, const FTextCompositionEvent& InEvent) {
  if (IsReadOnly) return FReply::Handled();
  SetComposition(IsTypedText(InEvent.Text) ? InEvent.Text : FString(), InEvent.CursorInCharacters);
  return FReply::Handled();
}

void UEditableTextBox::SetComposition(const FString& Composed, int32 CursorInCharacters) {
  // The cursor counts code points (as input methods report it).
  size_t Offset = 0;
  for (int32 I = 0; I < CursorInCharacters && Offset < Composed.size(); ++I) {
    uint32 Cp = 0;
    Offset += DecodeUtf8(Composed, Offset, Cp);
  }
  if (Composition == Composed && CompositionCaret == Offset) return;
  Composition = Composed;
  CompositionCaret = Offset;
  InvalidatePaint();
}
