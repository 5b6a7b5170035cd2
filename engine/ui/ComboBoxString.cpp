/*
 * Runs a drop-down whose options, selection and scroll live in the widget, while the application
 * records which combo list is open. Opening positions the scroll around the selection and
 * registers the widget; painting, hit testing and the press handler then share GetListRect, so
 * what is drawn is also what is hit. Choices made by mouse or keys pass through SelectIndex, which
 * raises the change event, whereas the public setters change the selection silently. List geometry
 * is in viewport pixels and ListScroll is in rows.
 */
#include "engine/ui/ComboBoxString.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/SlateApplication.h"
#include "engine/ui/TextBlock.h"
#include "engine/ui/TextLayout.h"

namespace {
constexpr float ArrowWidth = 16.f;
}

UComboBoxString::UComboBoxString() : Font("/Engine/EngineFonts/Roboto.Roboto", 12.f, "Regular") {}
// Defined here, where TextLayout.h is included, because the header only forward-declares
// FTextLayoutCache and its unique_ptr members need the full type to be destroyed.
UComboBoxString::~UComboBoxString() = default;

void UComboBoxString::AddOption(const FString& Option) {
  Options.push_back(Option);
  // The desired width follows the widest option, so a new entry may widen the box.
  InvalidateLayout();
}

// Removes only the first match when the text occurs more than once.
bool UComboBoxString::RemoveOption(const FString& Option) {
  const int32 Index = FindOptionIndex(Option);
  if (Index == INDEX_NONE) return false;
  Options.erase(Options.begin() + Index);
  // Keeps the selection on the same text: with index 2 selected, removing index 0 makes it 1.
  // Removing the selected option itself clears the selection, and no event is raised.
  if (SelectedIndex == Index) SelectedIndex = INDEX_NONE;
  else if (SelectedIndex > Index) --SelectedIndex;
  InvalidateLayout();
  return true;
}

void UComboBoxString::ClearOptions() {
  Options.clear();
  SelectedIndex = INDEX_NONE;
  HoveredListIndex = INDEX_NONE;
  ListScroll = 0;
  OptionLayouts.clear();
  SetIsOpen(false);
  InvalidateLayout();
}

void UComboBoxString::ClearSelection() {
  if (SelectedIndex == INDEX_NONE) return;
  SelectedIndex = INDEX_NONE;
  InvalidateLayout();
}

FString UComboBoxString::GetOptionAtIndex(int32 Index) const {
  return Index >= 0 && Index < int32(Options.size()) ? Options[size_t(Index)] : FString();
}

// Linear search, so duplicates resolve to the first index.
int32 UComboBoxString::FindOptionIndex(const FString& Option) const {
  auto It = std::find(Options.begin(), Options.end(), Option);
  return It == Options.end() ? INDEX_NONE : int32(It - Options.begin());
}

void UComboBoxString::SetSelectedOption(const FString& Option) {
  const int32 Index = FindOptionIndex(Option);
  if (Index != INDEX_NONE) SetSelectedIndex(Index);
}

void UComboBoxString::SetSelectedIndex(int32 Index) {
  // INDEX_NONE passes this test and clears the selection, unlike in SelectIndex, which accepts
  // real options only.
  if (Index < INDEX_NONE || Index >= int32(Options.size()) || Index == SelectedIndex) return;
  SelectedIndex = Index;
  InvalidateLayout();
}

FString UComboBoxString::GetSelectedOption() const { return GetOptionAtIndex(SelectedIndex); }

void UComboBoxString::SetFont(const FSlateFontInfo& InFont) {
  if (Font == InFont && Font.FontObjectPath == InFont.FontObjectPath) return;
  Font = InFont;
  // The cached layouts were made for the old font; PaintList grows the vector again when it next
  // runs.
  OptionLayouts.clear();
  InvalidateLayout();
}

// Asks the application instead of keeping a flag, so there is no second copy of the open state to
// keep in step.
bool UComboBoxString::IsOpen() const { return FSlateApplication::Get().GetOpenComboList() == this; }

void UComboBoxString::SetIsOpen(bool bOpen) {
  FSlateApplication& App = FSlateApplication::Get();
  if (bOpen == IsOpen()) return;
  if (bOpen) {
    // Refusing to open while not live complements SetLive, which closes the list before the widget
    // stops being live.
    if (!IsLive()) return;
    HoveredListIndex = SelectedIndex;
    const int32 Visible = std::max(1, int32(MaxListHeight / ItemHeight));
    // Tries to centre the selection. With 13 visible rows and 30 options, index 20 gives 20 - 6 =
    // 14 and index 28 is held at the last start, 17. No selection gives a negative value, clamped
    // to 0.
    ListScroll = float(std::clamp(SelectedIndex - Visible / 2, 0, std::max(0, int32(Options.size()) - Visible)));
    App.OpenComboList(this);
    // Raised after registration, so a handler already sees IsOpen as true. The scroll has been
    // computed by then and isn't revised for options added in the handler.
    OnOpening.Broadcast();
  } else {
    App.CloseComboList(this);
  }
}

void UComboBoxString::SelectIndex(int32 Index, ESelectInfo::Type SelectInfo) {
  if (Index < 0 || Index >= int32(Options.size()) || Index == SelectedIndex) return;
  SelectedIndex = Index;
  InvalidateLayout();
  // Raised last, when the new selection is already readable through GetSelectedOption.
  OnSelectionChanged.Broadcast(Options[size_t(Index)], SelectInfo);
}

FVector2D UComboBoxString::ComputeDesiredSize() const {
  const float Scale = FSlateApplication::Get().GetDPIScale();
  double Width = 0;
  // Text is measured in pixels at the current DPI scale and divided back to units: 150 pixels at
  // 1.5 count as 100. Taking the widest of all options keeps the box from resizing with each
  // selection.
  for (const FString& O : Options) Width = std::max(Width, FFontCache::Get().MeasureText(O, Font, Scale).X / Scale);
  return {Width + ContentPadding.Left + ContentPadding.Right + ArrowWidth,
          GetFontLineHeight(Font) + ContentPadding.Top + ContentPadding.Bottom};
}

void UComboBoxString::PaintSelf(FSlatePaintContext& Context) const {
  const FGeometry& G = GetCachedGeometry();
  const float S = G.Scale;
  const FDrawRect R = G.ToPixelRect();
  Context.DrawBox(R, IsHovered() || IsOpen() ? HoveredColor : BackgroundColor);
  // Leaves room for the arrow and both side paddings, 32 units by default. The clamp avoids a
  // negative clip width in a very narrow box.
  const FDrawRect Inner{R.X + ContentPadding.Left * S, R.Y, std::max(0.f, R.W - (ContentPadding.Left + ContentPadding.Right + ArrowWidth) * S), R.H};
  Context.PushClip(Inner);
  const FTextLayoutCache& L = LayoutText(SelectedLayout, GetSelectedOption(), Font, 0.f, S);
  const FGeometry TextGeometry({double(Inner.X), double(R.Y + (R.H - L.LineHeight) * 0.5f)},
                               {double(Inner.W / S), double(L.LineHeight / S)}, S);
  PaintTextLayout(Context, L, TextGeometry, ETextJustify::Left, ForegroundColor);
  Context.PopClip();
  // The arrow: a small bar over a smaller one.
  const float AX = R.X + R.W - (ContentPadding.Right + ArrowWidth * 0.75f) * S, AY = R.Y + R.H * 0.5f - 2 * S;
  Context.DrawBox({AX, AY, 8 * S, 2 * S}, ForegroundColor);
  Context.DrawBox({AX + 2 * S, AY + 2 * S, 4 * S, 2 * S}, ForegroundColor);
}

void UComboBoxString::SetLive(bool bInLive) {
  // Must come first: the application would otherwise go on holding a pointer to a widget that has
  // left the live tree.
  if (!bInLive) SetIsOpen(false);
  UWidget::SetLive(bInLive);
}

FReply UComboBoxString::NativeOnMouseButtonDown(const FGeometry&, const FPointerEvent& InMouseEvent) {
  if (InMouseEvent.GetEffectingButton() != EKeys::LeftMouseButton) return FReply::Unhandled();
  if (IsEnabledInHierarchy()) {
    bPressedOnBox = true;
    SetIsOpen(!IsOpen());
  }
  // A disabled box consumes the press as well, without opening.
  return FReply::Handled();
}

FReply UComboBoxString::NativeOnMouseButtonUp(const FGeometry&, const FPointerEvent& InMouseEvent) {
  if (InMouseEvent.GetEffectingButton() != EKeys::LeftMouseButton || !bPressedOnBox) return FReply::Unhandled();
  // Only pairs the release with the press; the list was already toggled on the way down.
  bPressedOnBox = false;
  return FReply::Handled();
}

FReply UComboBoxString::NativeOnKeyDown(const FGeometry&, const FKeyEvent& InKeyEvent) {
  const FKey& Key = InKeyEvent.GetKey();
  if (Key == EKeys::Up || Key == EKeys::Down) {
    const int32 Next = std::clamp(SelectedIndex + (Key == EKeys::Up ? -1 : 1), 0, int32(Options.size()) - 1);
    // Works with the list closed too. At either end the clamped index equals the current one, so
    // SelectIndex returns without an event, yet the key is still consumed.
    SelectIndex(Next, ESelectInfo::OnKeyPress);
    return FReply::Handled();
  }
  if (Key == EKeys::Enter) {
    SetIsOpen(!IsOpen());
    return FReply::Handled();
  }
  return FReply::Unhandled();
}

FDrawRect UComboBoxString::GetListRect() const {
  const FGeometry& G = GetCachedGeometry();
  const float S = G.Scale;
  const FDrawRect Box = G.ToPixelRect();
  const FIntPoint Viewport = FSlateApplication::Get().GetViewportSize();
  double Widest = 0;
  for (const FString& O : Options) Widest = std::max(Widest, FFontCache::Get().MeasureText(O, Font, S).X);
  // At least as wide as the box and wide enough for the longest option, but never wider than the
  // viewport.
  const float W = std::min(std::max(Box.W, float(Widest) + (ContentPadding.Left + ContentPadding.Right) * S), float(Viewport.X));
  // Few options shrink the list: 5 rows of 26 give 130 units, while 30 rows are cut to the default
  // 360 and need scrolling.
  const float H = std::min(float(Options.size()) * ItemHeight, MaxListHeight) * S;
  const float Below = float(Viewport.Y) - (Box.Y + Box.H);
  float Y = Box.Y + Box.H;
  // Flips above only when the list doesn't fit below and there is more room above. A box at 900,
  // 30 high in a 1080 pixel viewport, leaves 150 below, so a 360 pixel list starts at 540.
  if (H > Below && Box.Y > Below) Y = std::max(0.f, Box.Y - H);
  // Shifts the list left when it would run past the right edge.
  const float X = std::clamp(Box.X, 0.f, std::max(0.f, float(Viewport.X) - W));
  return {X, Y, W, H};
}

int32 UComboBoxString::ListIndexAt(const FVector2D& P) const {
  const FDrawRect R = GetListRect();
  // Right and bottom edges are exclusive, so a point on the border below the last row hits
  // nothing.
  if (P.X < R.X || P.X >= R.X + R.W || P.Y < R.Y || P.Y >= R.Y + R.H) return INDEX_NONE;
  const float Row = float(P.Y - R.Y) / (ItemHeight * GetCachedGeometry().Scale);
  // Converts pixels to rows before adding the scroll: 40 pixels down at scale 1 is row 1.54, and
  // with a scroll of 14 that is option 15. The next line still guards against rows past the end.
  const int32 Index = int32(std::floor(Row + ListScroll));
  return Index >= 0 && Index < int32(Options.size()) ? Index : INDEX_NONE;
}

void UComboBoxString::PaintList(FSlatePaintContext& Context) const {
  const FDrawRect R = GetListRect();
  const float S = GetCachedGeometry().Scale;
  const float Row = ItemHeight * S;
  Context.DrawBox(R, ListColor);
  Context.PushClip(R);
  // Keeps one cache entry per option, addressed by the same index; entries are filled only for
  // rows that get drawn.
  if (OptionLayouts.size() != Options.size()) OptionLayouts.resize(Options.size());
  const int32 First = int32(ListScroll);
  // One row more than fits, because a fractional scroll shows part of a row at both ends. A 360
  // unit list with 26 unit rows gives 14 + 1 = 15.
  const int32 Count = int32(std::ceil(R.H / Row)) + 1;
  for (int32 I = First; I < std::min(int32(Options.size()), First + Count); ++I) {
    // For a scroll of 1.5 the first row starts half a row above the list, and the clip cuts it
    // off.
    const float Y = R.Y + (float(I) - ListScroll) * Row;
    if (I == HoveredListIndex) Context.DrawBox({R.X, Y, R.W, Row}, HoveredColor);
    const FTextLayoutCache& L = LayoutText(OptionLayouts[size_t(I)], Options[size_t(I)], Font, 0.f, S);
    const FGeometry TextGeometry({double(R.X + ContentPadding.Left * S), double(Y + (Row - L.LineHeight) * 0.5f)},
                                 {double(R.W / S - ContentPadding.Left - ContentPadding.Right), double(L.LineHeight / S)}, S);
    PaintTextLayout(Context, L, TextGeometry, ETextJustify::Left, ForegroundColor);
  }
  Context.PopClip();
}

void UComboBoxString::HandleListPress(const FVector2D& ScreenPosition) {
  // Looked up before closing, then applied after it, so an OnSelectionChanged handler finds the
  // list closed and may open it again. A press outside the rows just closes.
  const int32 Index = ListIndexAt(ScreenPosition);
  SetIsOpen(false);
  bPressedOnBox = false;
  if (Index != INDEX_NONE) SelectIndex(Index, ESelectInfo::OnMouseClick);
}

void UComboBoxString::HandleListMove(const FVector2D& ScreenPosition) {
  // INDEX_NONE outside the list removes the highlight.
  const int32 Index = ListIndexAt(ScreenPosition);
  if (Index == HoveredListIndex) return;
  HoveredListIndex = Index;
  InvalidatePaint();
}

void UComboBoxString::HandleListWheel(float WheelDelta) {
  const int32 Visible = std::max(1, int32(MaxListHeight / ItemHeight));
  // The same visible row count as in SetIsOpen; the two must agree, or opening could set a scroll
  // that the wheel can't reach.
  const float MaxScroll = float(std::max(0, int32(Options.size()) - Visible));
  // Three rows per wheel unit, with positive deltas moving towards the top. A delta of 0.5 leaves
  // a fractional scroll, which painting and hit testing both handle.
  const float Next = std::clamp(ListScroll - WheelDelta * 3.f, 0.f, MaxScroll);
  if (Next == ListScroll) return;
  ListScroll = Next;
  InvalidatePaint();
}
