#pragma once
// A small HSV colour picker: a saturation/value square and a hue bar drawn by
// two UI materials, the current colour's swatch, a hexadecimal text box and a
// row of eight preset swatches. Broadcasts the colour (alpha 1) whenever the
// user changes it; SetColor without the flag only shows a colour.
#include <vector>

#include "engine/core/object/Delegates.h"
#include "engine/render/Material.h"
#include "engine/ui/SlateEvents.h"
#include "engine/ui/UserWidget.h"
#include "engine/ui/Widgets.h"

class UBorder;
class UEditableTextBox;
class UImage;

using FDunivo2ColorChanged = TDynamicMulticastDelegate<void(FLinearColor NewColor)>;

namespace Dunivo2ColorPicker {
inline constexpr const char* SvMaterialPath = "/Game/Dunivo2/Materials/M_UI_PickerSV.M_UI_PickerSV";
inline constexpr const char* HueMaterialPath = "/Game/Dunivo2/Materials/M_UI_PickerHue.M_UI_PickerHue";
// The presets as sRGB hexadecimal, in order.
extern const char* const PresetHexColors[8];

// Text typed into the hex box: trimmed, one leading '#' and every blank removed,
// then 3 (RGB, digits doubled), 6 (RRGGBB) or 8 (RRGGBBAA) hexadecimal digits.
bool ParseHexText(const FString& Text, FColor& OutColor);
// "#RRGGBB" of the colour's 8-bit sRGB form.
FString FormatHexText(const FLinearColor& Color);
}  // namespace Dunivo2ColorPicker

class UDunivo2ColorPickerWidget : public UUserWidget {
  D2_CLASS(UDunivo2ColorPickerWidget, UUserWidget)
 public:
  FDunivo2ColorChanged OnColorChanged;
  TObjectPtr<UImage> SvImage;
  TObjectPtr<UImage> HueImage;
  TObjectPtr<UBorder> SwatchBorder;
  TObjectPtr<UEditableTextBox> HexInput;
  std::vector<TObjectPtr<UBorder>> PresetBorders;
  TObjectPtr<UMaterialInstanceDynamic> SvMid;
  TObjectPtr<UMaterialInstanceDynamic> HueMid;

  float Hue = 0.1f;  // fraction of 360 degrees
  float Saturation = 0.05f;
  float Value = 0.92f;
  std::vector<FLinearColor> PresetColors;
  bool bDraggingSV = false;
  bool bDraggingHue = false;

  void SetColor(const FLinearColor& Color, bool bBroadcast);
  void UpdateFromHsv(bool bBroadcast);
  // The colour that HSV state stands for, alpha 1.
  FLinearColor GetColor() const;

  void HandleHexCommitted(const FText& Text, ETextCommit::Type CommitMethod);

 protected:
  void NativeOnInitialized() override;
  void NativeConstruct() override;
  FReply NativeOnMouseButtonDown(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;
  FReply NativeOnMouseButtonUp(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;
  FReply NativeOnMouseMove(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;

 private:
  void BuildDefaultTree();
  void LookUpMembers();
  // Steps 1-3 of a press (bPressed) or a drag move; true when handled.
  bool HandlePointer(const FPointerEvent& InMouseEvent, bool bPressed);
};
