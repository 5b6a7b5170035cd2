#pragma once
// Value types of the widget toolkit: margins, alignment, visibility, anchors,
// child sizes, colours, brushes and styles. Sizes are slate units (pixels at DPI 1).
#include "engine/core/CoreTypes.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Vector.h"
#include "engine/core/object/Object.h"

struct FMargin {
  float Left = 0, Top = 0, Right = 0, Bottom = 0;
  constexpr FMargin() = default;
  constexpr FMargin(float Uniform) : Left(Uniform), Top(Uniform), Right(Uniform), Bottom(Uniform) {}
  constexpr FMargin(float Horizontal, float Vertical)
      : Left(Horizontal), Top(Vertical), Right(Horizontal), Bottom(Vertical) {}
  constexpr FMargin(float InLeft, float InTop, float InRight, float InBottom)
      : Left(InLeft), Top(InTop), Right(InRight), Bottom(InBottom) {}
  FVector2D GetDesiredSize() const { return {double(Left + Right), double(Top + Bottom)}; }
  FVector2D GetTopLeft() const { return {double(Left), double(Top)}; }
  bool operator==(const FMargin&) const = default;
};

enum class ESlateVisibility : uint8 { Visible, Collapsed, Hidden, HitTestInvisible, SelfHitTestInvisible };

enum EHorizontalAlignment : uint8 { HAlign_Fill, HAlign_Left, HAlign_Center, HAlign_Right };
enum EVerticalAlignment : uint8 { VAlign_Fill, VAlign_Top, VAlign_Center, VAlign_Bottom };
enum EOrientation : uint8 { Orient_Horizontal, Orient_Vertical };

namespace ESlateSizeRule {
enum Type : uint8 { Automatic, Fill };
}

// A box slot's share of the space: its desired size, or a weight of what is left.
struct FSlateChildSize {
  float Value = 1.f;
  ESlateSizeRule::Type SizeRule = ESlateSizeRule::Fill;
  FSlateChildSize() = default;
  explicit FSlateChildSize(ESlateSizeRule::Type Rule, float InValue = 1.f) : Value(InValue), SizeRule(Rule) {}
  bool operator==(const FSlateChildSize&) const = default;
};

// Canvas anchors: fractions of the parent's size (0,0 top-left, 1,1 bottom-right).
struct FAnchors {
  FVector2D Minimum{0, 0};
  FVector2D Maximum{0, 0};
  FAnchors() = default;
  explicit FAnchors(float Uniform) : Minimum(Uniform, Uniform), Maximum(Uniform, Uniform) {}
  FAnchors(float X, float Y) : Minimum(X, Y), Maximum(X, Y) {}
  FAnchors(float MinX, float MinY, float MaxX, float MaxY) : Minimum(MinX, MinY), Maximum(MaxX, MaxY) {}
  bool IsStretchedHorizontal() const { return Minimum.X != Maximum.X; }
  bool IsStretchedVertical() const { return Minimum.Y != Maximum.Y; }
  bool operator==(const FAnchors&) const = default;
};

// A canvas slot's layout: with an axis not stretched, Offsets.Left/Top are the
// position and Right/Bottom the size; with it stretched they are insets.
struct FAnchorData {
  FMargin Offsets{0, 0, 100, 30};
  FAnchors Anchors;
  FVector2D Alignment{0, 0};
  bool operator==(const FAnchorData&) const = default;
};

struct FSlateColor {
  FLinearColor SpecifiedColor = FLinearColor::White;
  FSlateColor() = default;
  FSlateColor(const FLinearColor& Color) : SpecifiedColor(Color) {}
  const FLinearColor& GetSpecifiedColor() const { return SpecifiedColor; }
  bool operator==(const FSlateColor& O) const {
    return SpecifiedColor.R == O.SpecifiedColor.R && SpecifiedColor.G == O.SpecifiedColor.G &&
           SpecifiedColor.B == O.SpecifiedColor.B && SpecifiedColor.A == O.SpecifiedColor.A;
  }
};

enum class ESlateBrushDrawType : uint8 { NoDrawType, Box, Border, Image, RoundedBox };

// What fills a rectangle: a texture, a UI material, or (no resource) the tint alone.
struct FSlateBrush {
  FVector2D ImageSize{32, 32};
  FMargin Margin;
  FSlateColor TintColor;
  ESlateBrushDrawType DrawAs = ESlateBrushDrawType::Image;
  TObjectPtr<UObject> ResourceObject;

  UObject* GetResourceObject() const { return ResourceObject.Get(); }
  void SetResourceObject(UObject* Object) { ResourceObject = Object; }
  FVector2D GetImageSize() const { return ImageSize; }
  void SetImageSize(const FVector2D& Size) { ImageSize = Size; }
  bool operator==(const FSlateBrush& O) const {
    return ImageSize == O.ImageSize && Margin == O.Margin && TintColor == O.TintColor && DrawAs == O.DrawAs &&
           ResourceObject.GetRaw() == O.ResourceObject.GetRaw();
  }
};

struct FButtonStyle {
  FSlateBrush Normal;
  FSlateBrush Hovered;
  FSlateBrush Pressed;
  FSlateBrush Disabled;
  FMargin NormalPadding{12, 1.5f, 12, 1.5f};
  FMargin PressedPadding{12, 2.5f, 12, 0.5f};

  FButtonStyle();
  FButtonStyle& SetNormal(const FSlateBrush& B) { Normal = B; return *this; }
  FButtonStyle& SetHovered(const FSlateBrush& B) { Hovered = B; return *this; }
  FButtonStyle& SetPressed(const FSlateBrush& B) { Pressed = B; return *this; }
  FButtonStyle& SetDisabled(const FSlateBrush& B) { Disabled = B; return *this; }
  FButtonStyle& SetNormalPadding(const FMargin& M) { NormalPadding = M; return *this; }
  FButtonStyle& SetPressedPadding(const FMargin& M) { PressedPadding = M; return *this; }
  bool operator==(const FButtonStyle&) const = default;
};

namespace ETextJustify {
enum Type : uint8 { Left, Center, Right };
}

// How an editable text was committed.
namespace ETextCommit {
enum Type : uint8 { Default, OnEnter, OnUserMovedFocus, OnCleared };
}

// Why a selection changed: Direct is a change made by code.
namespace ESelectInfo {
enum Type : uint8 { OnKeyPress, OnNavigation, OnMouseClick, Direct };
}

enum class ECheckBoxState : uint8 { Unchecked, Checked, Undetermined };
