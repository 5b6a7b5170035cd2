#include "Dunivo2/finishes/Dunivo2ColorPickerWidget.h"
#include "Dunivo2/finishes/Dunivo2ColorPickerWidgetNames.h"

#include <algorithm>
#include <cctype>

#include "Dunivo2/shell/Dunivo2PanelBuilders.h"
#include "engine/core/StringUtil.h"
#include "engine/io/content/ContentLoader.h"
#include "engine/render/Material.h"
#include "engine/ui/Widgets.h"

D2_REGISTER_FUNCTION(UDunivo2ColorPickerWidget, HandleHexCommitted);

namespace Dunivo2ColorPicker {
const char* const PresetHexColors[8] = {"EAE6DF", "B8B2A8", "6E6A64", "1E1E1E",
                                        "D9C7A7", "8A6A4F", "A8B49A", "A9C1D1"};

namespace {
// Returns -1 for a character that is not a hexadecimal digit; ParseHexText uses this to reject
// text before any byte is read.
int HexDigitValue(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  return -1;
}
// Expects two valid digits starting at At. "D9" gives 13 * 16 + 9 = 217.
uint8_t ReadByte(const FString& Digits, size_t At) {
  return uint8_t(HexDigitValue(Digits[At]) * 16 + HexDigitValue(Digits[At + 1]));
}
}  // namespace

// OutColor is written on success alone. The '#' is dropped before inner blanks, so " #a b c "
// becomes "abc" and reads as AABBCC, while a second '#' fails the digit test.
bool ParseHexText(const FString& Text, FColor& OutColor) {
  FString Digits = Str::Trim(Text);
  if (!Digits.empty() && Digits.front() == '#') Digits.erase(0, 1);
  std::erase_if(Digits, [](char C) { return std::isspace(static_cast<unsigned char>(C)) != 0; });
  if (Digits.size() != 3 && Digits.size() != 6 && Digits.size() != 8) return false;
  if (!std::all_of(Digits.begin(), Digits.end(), [](char C) { return HexDigitValue(C) >= 0; })) return false;
  if (Digits.size() == 3) {
    // Multiplying by 17 repeats the digit: 'a' is 10, and 10 * 17 = 170, which is AA.
    const auto Doubled = [&Digits](size_t At) { return uint8_t(HexDigitValue(Digits[At]) * 17); };
    OutColor = FColor(Doubled(0), Doubled(1), Doubled(2), 255);
    return true;
  }
  // SetColor does not keep this alpha, so eight typed digits pick the same colour as their first
  // six.
  const uint8_t Alpha = Digits.size() == 8 ? ReadByte(Digits, 6) : 255;
  OutColor = FColor(ReadByte(Digits, 0), ReadByte(Digits, 2), ReadByte(Digits, 4), Alpha);
  return true;
}

FString FormatHexText(const FLinearColor& Color) {
  const FColor C = Color.ToFColorSRGB();
  return Printf("#%02X%02X%02X", C.R, C.G, C.B);
}
}  // namespace Dunivo2ColorPicker

// The preset colours must be filled before BuildDefaultTree, which makes one swatch for each.
void UDunivo2ColorPickerWidget::NativeOnInitialized() {
  Super::NativeOnInitialized();
  SetVisibility(ESlateVisibility::Visible);
  PresetColors.clear();
  for (const char* Hex : Dunivo2ColorPicker::PresetHexColors) PresetColors.emplace_back(FColor::FromHex(Hex));
  if (!GetRootWidget()) BuildDefaultTree();
  LookUpMembers();
}

void UDunivo2ColorPickerWidget::NativeConstruct() {
  Super::NativeConstruct();
  LookUpMembers();
  // Creates an instance once, so a repeated construct keeps the existing one. If the image or
  // material is missing, Mid stays null and UpdateFromHsv skips it.
  const auto MakeMid = [this](TObjectPtr<UMaterialInstanceDynamic>& Mid, UImage* Image, const char* Path) {
    if (Mid || !Image) return;
    UMaterialInterface* Material = LoadObject<UMaterialInterface>(nullptr, Path);
    if (!Material) return;
    Mid = UMaterialInstanceDynamic::Create(Material, this);
    Image->SetBrushFromMaterial(Mid.Get());
  };
  MakeMid(SvMid, SvImage.Get(), Dunivo2ColorPicker::SvMaterialPath);
  MakeMid(HueMid, HueImage.Get(), Dunivo2ColorPicker::HueMaterialPath);
  if (HexInput) HexInput->OnTextCommitted.AddUnique(this, "HandleHexCommitted");
  // Draws the starting colour without telling listeners, as the user has not changed anything.
  UpdateFromHsv(false);
}

void UDunivo2ColorPickerWidget::LookUpMembers() {
  UWidgetTree* Tree = WidgetTree.Get();
  if (!Tree) return;
  if (!SvImage) SvImage = Tree->FindWidget<UImage>(Dunivo2ColorPickerNames::SvImage);
  if (!HueImage) HueImage = Tree->FindWidget<UImage>(Dunivo2ColorPickerNames::HueImage);
  if (!SwatchBorder) SwatchBorder = Tree->FindWidget<UBorder>(Dunivo2ColorPickerNames::SwatchBorder);
  if (!HexInput) HexInput = Tree->FindWidget<UEditableTextBox>(Dunivo2ColorPickerNames::HexInput);
}

// Hue is scaled to degrees for the conversion: the initial 0.1 becomes 36.
FLinearColor UDunivo2ColorPickerWidget::GetColor() const {
  const FLinearColor Hsv(std::clamp(Hue, 0.f, 1.f) * 360.f, std::clamp(Saturation, 0.f, 1.f),
                         std::clamp(Value, 0.f, 1.f), 1.f);
  return Hsv.HSVToLinearRGB().CopyWithNewOpacity(1.f);
}

// The conversion returns hue in degrees in R, saturation in G and value in B, hence the division
// by 360.
void UDunivo2ColorPickerWidget::SetColor(const FLinearColor& Color, bool bBroadcast) {
  const FLinearColor Hsv = Color.LinearRGBToHSV();
  Value = std::clamp(Hsv.B, 0.f, 1.f);
  Hue = std::clamp(Hsv.R / 360.f, 0.f, 1.f);
  Saturation = std::clamp(Hsv.G, 0.f, 1.f);
  UpdateFromHsv(bBroadcast);
}

void UDunivo2ColorPickerWidget::UpdateFromHsv(bool bBroadcast) {
  const FLinearColor Color = GetColor();
  if (SvMid) {
    SvMid->SetScalarParameterValue("Hue", Hue);
    SvMid->SetScalarParameterValue("CursorU", Saturation);
    SvMid->SetScalarParameterValue("CursorV", 1.f - Value);
  }
  if (HueMid) HueMid->SetScalarParameterValue("CursorV", 1.f - Hue);
  if (SwatchBorder) SwatchBorder->SetBrushColor(Color);
  // Typed text is left alone while the user is still in the box.
  if (HexInput && !HexInput->HasKeyboardFocus()) HexInput->SetText(Dunivo2ColorPicker::FormatHexText(Color));
  if (bBroadcast) OnColorChanged.Broadcast(Color);
}

// Acts on Enter or on leaving the box; other commits, such as a cleared focus, are ignored. Valid
// text becomes the colour and is broadcast.
void UDunivo2ColorPickerWidget::HandleHexCommitted(const FText& Text, ETextCommit::Type CommitMethod) {
  if (CommitMethod != ETextCommit::OnEnter && CommitMethod != ETextCommit::OnUserMovedFocus) return;
  FColor Parsed;
  if (Dunivo2ColorPicker::ParseHexText(Text, Parsed)) {
    SetColor(FLinearColor(Parsed), true);
    return;
  }
  // On bad text the colour stays. UpdateFromHsv skips a box that still has focus, as it may after
  // Enter, so the text is then restored explicitly.
  UpdateFromHsv(false);
  if (HexInput) HexInput->SetText(Dunivo2ColorPicker::FormatHexText(GetColor()));
}

// Tries presets, then the square, then the bar, and stops at the first that takes the pointer. A
// preset sets no drag flag, so moving after pressing one changes nothing.
bool UDunivo2ColorPickerWidget::HandlePointer(const FPointerEvent& InMouseEvent, bool bPressed) {
  const FVector2D& Screen = InMouseEvent.GetScreenSpacePosition();
  if (bPressed) {
    const size_t Count = std::min(PresetBorders.size(), PresetColors.size());
    for (size_t Index = 0; Index < Count; ++Index) {
      const UBorder* Swatch = PresetBorders[Index].Get();
      if (Swatch && Dunivo2Ui::IsScreenPointInsideGeometry(Swatch->GetCachedGeometry(), Screen)) {
        SetColor(PresetColors[Index], true);
        return true;
      }
    }
  }
  // Local point and size of an image the pointer acts on, when it is dragged or pressed inside.
  const auto Track = [&](const UImage* Image, bool bDragging, FVector2D& OutLocal, FVector2D& OutSize) {
    // A drag goes on outside the image, where the callers clamp the result to its edge; a new
    // press must land inside.
    if (!Image || !(bDragging || bPressed)) return false;
    const FGeometry& Geometry = Image->GetCachedGeometry();
    if (!bDragging && !Dunivo2Ui::IsScreenPointInsideGeometry(Geometry, Screen)) return false;
    OutLocal = Geometry.AbsoluteToLocal(Screen);
    OutSize = Geometry.GetLocalSize();
    return true;
  };
  FVector2D Local, Size;
  // The size test avoids dividing by zero before the image has been laid out. In a 220 by 150
  // square, the point (55, 30) gives Saturation 0.25 and Value 0.8.
  if (Track(SvImage.Get(), bDraggingSV, Local, Size) && Size.X > 1 && Size.Y > 1) {
    Saturation = std::clamp(float(Local.X / Size.X), 0.f, 1.f);
    Value = std::clamp(float(1.0 - Local.Y / Size.Y), 0.f, 1.f);
    if (bPressed) bDraggingSV = true;
    UpdateFromHsv(true);
    return true;
  }
  if (Track(HueImage.Get(), bDraggingHue, Local, Size) && Size.Y > 1) {
    // The top of the bar is hue 1: 15 units down a 150-unit bar gives 0.9, or 324 degrees.
    Hue = std::clamp(float(1.0 - Local.Y / Size.Y), 0.f, 1.f);
    if (bPressed) bDraggingHue = true;
    UpdateFromHsv(true);
    return true;
  }
  return false;
}

FReply UDunivo2ColorPickerWidget::NativeOnMouseButtonDown(const FGeometry& InGeometry,
                                                          const FPointerEvent& InMouseEvent) {
  // Capture keeps moves and the release coming here even when the pointer leaves the picker.
  if (HandlePointer(InMouseEvent, true)) return FReply::Handled().CaptureMouse(this);
  return Super::NativeOnMouseButtonDown(InGeometry, InMouseEvent);
}

FReply UDunivo2ColorPickerWidget::NativeOnMouseButtonUp(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) {
  if (bDraggingSV || bDraggingHue) {
    bDraggingSV = bDraggingHue = false;
    return FReply::Handled().ReleaseMouseCapture();
  }
  // A preset press captured the mouse too; let it go so the rest of the UI gets its events again.
  if (HasMouseCapture()) return FReply::Handled().ReleaseMouseCapture();
  return Super::NativeOnMouseButtonUp(InGeometry, InMouseEvent);
}

FReply UDunivo2ColorPickerWidget::NativeOnMouseMove(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) {
  // Without a drag flag, moves pass to the base class, so hovering never changes the colour.
  if ((bDraggingSV || bDraggingHue) && HandlePointer(InMouseEvent, false)) return FReply::Handled();
  return Super::NativeOnMouseMove(InGeometry, InMouseEvent);
}
