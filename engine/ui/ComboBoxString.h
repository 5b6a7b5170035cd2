#pragma once
// A drop-down of text options. The open list is drawn above every viewport
// layer and takes the next click (an option, or outside to close it).
#include <memory>

#include "engine/core/object/Delegates.h"
#include "engine/render/text/SlateFontInfo.h"
#include "engine/ui/Widget.h"

struct FTextLayoutCache;

class UComboBoxString : public UWidget {
  D2_CLASS(UComboBoxString, UWidget)
 public:
  UComboBoxString();
  ~UComboBoxString() override;

  FSlateFontInfo Font;
  FLinearColor ForegroundColor{0.94f, 0.95f, 0.96f, 1};
  FLinearColor BackgroundColor{0.12f, 0.12f, 0.14f, 1};
  FLinearColor HoveredColor{0.18f, 0.18f, 0.22f, 1};
  FLinearColor ListColor{0.08f, 0.08f, 0.10f, 1};
  FMargin ContentPadding{8, 4, 8, 4};
  float ItemHeight = 26.f;
  float MaxListHeight = 360.f;

  // Raised for the user's choices only; SetSelectedOption/SetSelectedIndex from code raise nothing.
  TDynamicMulticastDelegate<void(FString, ESelectInfo::Type)> OnSelectionChanged;
  TDynamicMulticastDelegate<void()> OnOpening;

  void AddOption(const FString& Option);
  bool RemoveOption(const FString& Option);
  void ClearOptions();
  void ClearSelection();
  void RefreshOptions() {}
  int32 GetOptionCount() const { return int32(Options.size()); }
  FString GetOptionAtIndex(int32 Index) const;
  int32 FindOptionIndex(const FString& Option) const;
  const std::vector<FString>& GetOptions() const { return Options; }
  // Selects by text (no effect when missing) or index (-1 clears).
  void SetSelectedOption(const FString& Option);
  void SetSelectedIndex(int32 Index);
  FString GetSelectedOption() const;
  int32 GetSelectedIndex() const { return SelectedIndex; }
  void SetFont(const FSlateFontInfo& InFont);

  bool IsOpen() const;
  void SetIsOpen(bool bOpen);

  FVector2D ComputeDesiredSize() const override;
  void PaintSelf(FSlatePaintContext& Context) const override;
  void SetLive(bool bInLive) override;
  FReply NativeOnMouseButtonDown(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;
  FReply NativeOnMouseButtonUp(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;
  FReply NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) override;
  bool SupportsKeyboardFocus() const override { return true; }

  // --- the open list (called by the application) ---------------------------
  // Its rectangle in viewport pixels, below the box (above when there is no room).
  FDrawRect GetListRect() const;
  void PaintList(FSlatePaintContext& Context) const;
  // A press while open: picks the option under the pointer or closes the list.
  void HandleListPress(const FVector2D& ScreenPosition);
  void HandleListMove(const FVector2D& ScreenPosition);
  void HandleListWheel(float WheelDelta);

 private:
  void SelectIndex(int32 Index, ESelectInfo::Type SelectInfo);
  int32 ListIndexAt(const FVector2D& ScreenPosition) const;

  std::vector<FString> Options;
  int32 SelectedIndex = INDEX_NONE;
  int32 HoveredListIndex = INDEX_NONE;
  float ListScroll = 0;  // first shown row
  bool bPressedOnBox = false;
  mutable std::unique_ptr<FTextLayoutCache> SelectedLayout;
  mutable std::vector<std::unique_ptr<FTextLayoutCache>> OptionLayouts;
};
