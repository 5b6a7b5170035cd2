#pragma once
// A one-line text input: caret, selection, UTF-8 typing, editing keys, and
// commits on Enter (OnEnter), focus loss (OnUserMovedFocus) and Escape
// (OnCleared, the text before editing put back). A focused box takes the keys.
// An input method's composition is shown underlined in place of the selection
// until it commits (typed text) or ends; the text itself changes only then.
#include <memory>

#include "engine/core/object/Delegates.h"
#include "engine/render/text/SlateFontInfo.h"
#include "engine/ui/Widget.h"

struct FTextLayoutCache;

class UEditableTextBox : public UWidget {
  D2_CLASS(UEditableTextBox, UWidget)
 public:
  UEditableTextBox();
  ~UEditableTextBox() override;

  FSlateFontInfo Font;
  FLinearColor ForegroundColor{0.08f, 0.08f, 0.10f, 1};
  FLinearColor BackgroundColor{0.92f, 0.93f, 0.95f, 1};
  FLinearColor HintColor{0.45f, 0.45f, 0.5f, 1};
  FLinearColor SelectionColor{0.35f, 0.55f, 0.9f, 0.6f};
  FMargin Padding{6, 4, 6, 4};
  ETextJustify::Type Justification = ETextJustify::Left;
  bool SelectAllTextWhenFocused = false;
  bool RevertTextOnEscape = true;
  bool ClearKeyboardFocusOnCommit = true;
  bool IsReadOnly = false;
  float MinimumDesiredWidth = 0;

  // Raised while the user edits (never for SetText).
  TDynamicMulticastDelegate<void(const FText&)> OnTextChanged;
  TDynamicMulticastDelegate<void(const FText&, ETextCommit::Type)> OnTextCommitted;

  const FText& GetText() const { return Text; }
  // From code: no events; the caret goes to the end.
  void SetText(const FText& InText);
  void SetHintText(const FText& InText);
  const FText& GetHintText() const { return HintText; }
  void SetForegroundColor(const FLinearColor& InColor);
  void SetFont(const FSlateFontInfo& InFont);
  void SetJustification(ETextJustify::Type InJustification);
  void SetIsReadOnly(bool bReadOnly);
  void SetSelectAllTextWhenFocused(bool bSelectAll) { SelectAllTextWhenFocused = bSelectAll; }
  void SetMinimumDesiredWidth(float InWidth);

  // Caret and selection as byte offsets into the text (on character boundaries).
  int32 GetCaretPosition() const { return int32(Caret); }
  void SetCaretPosition(int32 Position);
  bool HasSelection() const { return Anchor != Caret; }
  FString GetSelectedText() const;
  void SelectAllText();
  void ClearSelection();
  // What an input method is composing now (empty when nothing is).
  const FString& GetComposition() const { return Composition; }

  bool SupportsKeyboardFocus() const override { return true; }
  FVector2D ComputeDesiredSize() const override;
  void PaintSelf(FSlatePaintContext& Context) const override;
  FReply NativeOnMouseButtonDown(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;
  FReply NativeOnMouseMove(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;
  FReply NativeOnMouseButtonUp(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;
  FReply NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) override;
  FReply NativeOnKeyUp(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) override;
  FReply NativeOnKeyChar(const FGeometry& InGeometry, const FCharacterEvent& InCharEvent) override;
  FReply NativeOnTextComposition(const FGeometry& InGeometry, const FTextCompositionEvent& InEvent) override;
  bool GetTextInputCaret(FDrawRect& OutCaretPixels) const override;
  FReply NativeOnFocusReceived(const FGeometry& InGeometry, const FFocusEvent& InFocusEvent) override;
  void NativeOnFocusLost(const FFocusEvent& InFocusEvent) override;

 private:
  const FTextLayoutCache& GetLayout() const;
  // The text as shown: with the composition in place of the selection while there is one.
  FString GetShownText() const;
  size_t GetShownCaret() const;
  const FTextLayoutCache& GetShownLayout() const;
  // Where the shown text starts and its caret is drawn, in pixels; scrolls to keep the caret inside.
  struct FTextPlacement {
    FDrawRect Inner;
    float TextTop = 0, LineHeight = 0;
    float CaretX = 0;  // units from the text start, before scrolling
  };
  FTextPlacement PlaceText() const;
  size_t CaretFromPointer(const FGeometry& Geometry, const FVector2D& ScreenPosition) const;
  float CaretX(size_t Offset) const { return CaretX(Text, Offset); }
  float CaretX(const FString& Shown, size_t Offset) const;  // units from the text start
  size_t PrevBoundary(size_t Offset) const;
  size_t NextBoundary(size_t Offset) const;
  void InsertText(const FString& Inserted);
  void DeleteSelection();
  void ReplaceText(FString NewText, size_t NewCaret);
  void Commit(ETextCommit::Type CommitType);
  void SetComposition(const FString& Composed, int32 CursorInCharacters);

  FText Text;
  FText HintText;
  FText TextBeforeEditing;
  size_t Caret = 0;
  size_t Anchor = 0;
  bool bSelectingWithMouse = false;
  bool bCommitting = false;
  mutable float ScrollX = 0;  // units the text is shifted left to keep the caret shown
  mutable std::unique_ptr<FTextLayoutCache> Layout;
  FString Composition;
  size_t CompositionCaret = 0;  // bytes into the composition
  mutable std::unique_ptr<FTextLayoutCache> ComposedLayout;
};
