#pragma once
// An image draws a brush: a texture, a UI material (a dynamic instance can be
// made on demand) or, with neither, a box in the tint.
#include "engine/ui/Widget.h"

class UTexture2D;
class UMaterialInterface;
class UMaterialInstanceDynamic;

class UImage : public UWidget {
  D2_CLASS(UImage, UWidget)
 public:
  FSlateBrush Brush;
  FLinearColor ColorAndOpacity = FLinearColor::White;
  FVector2D DesiredSizeOverride{0, 0};  // > 0 on an axis: used instead of the brush size

  void SetBrush(const FSlateBrush& InBrush);
  const FSlateBrush& GetBrush() const { return Brush; }
  // Null clears the resource. bMatchSize takes the texture's size as the brush size.
  void SetBrushFromTexture(UTexture2D* Texture, bool bMatchSize = false);
  void SetBrushFromMaterial(UMaterialInterface* Material);
  void SetBrushResourceObject(UObject* ResourceObject);
  void SetBrushSize(const FVector2D& DesiredSize);
  void SetBrushTintColor(const FSlateColor& TintColor);
  void SetColorAndOpacity(const FLinearColor& InColor);
  void SetOpacity(float InOpacity);
  void SetDesiredSizeOverride(const FVector2D& InSize);
  // The brush's material as a dynamic instance, made (and set on the brush) when
  // it is another kind of material; null without a material.
  UMaterialInstanceDynamic* GetDynamicMaterial();

  FVector2D ComputeDesiredSize() const override;
  void PaintSelf(FSlatePaintContext& Context) const override;
};
