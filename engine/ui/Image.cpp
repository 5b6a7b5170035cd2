/*
 * Keeps a brush and a tint and draws them over the widget's cached rectangle. The narrower brush
 * setters copy the current brush, change their part and pass the copy to SetBrush, which drops
 * equal brushes and chooses between a new layout and a repaint.
 */
#include "engine/ui/Image.h"

#include "engine/render/Material.h"
#include "engine/render/Texture.h"

void UImage::SetBrush(const FSlateBrush& InBrush) {
  if (Brush == InBrush) return;
  // Compared before the assignment overwrites the old size. Other brush fields do not affect the
  // desired size, so they need just a repaint.
  const bool bSizeChanged = !(Brush.ImageSize == InBrush.ImageSize);
  Brush = InBrush;
  if (bSizeChanged) InvalidateLayout();
  else InvalidatePaint();
}

void UImage::SetBrushFromTexture(UTexture2D* Texture, bool bMatchSize) {
  FSlateBrush B = Brush;
  B.SetResourceObject(Texture);
  // Clearing the texture keeps the previous brush size, even with bMatchSize.
  if (Texture && bMatchSize) B.ImageSize = FVector2D(Texture->GetSizeX(), Texture->GetSizeY());
  SetBrush(B);
}

void UImage::SetBrushFromMaterial(UMaterialInterface* Material) {
  FSlateBrush B = Brush;
  B.SetResourceObject(Material);
  SetBrush(B);
}

void UImage::SetBrushResourceObject(UObject* ResourceObject) {
  FSlateBrush B = Brush;
  B.SetResourceObject(ResourceObject);
  SetBrush(B);
}

void UImage::SetBrushSize(const FVector2D& DesiredSize) {
  FSlateBrush B = Brush;
  B.ImageSize = DesiredSize;
  SetBrush(B);
}

void UImage::SetBrushTintColor(const FSlateColor& TintColor) {
  FSlateBrush B = Brush;
  B.TintColor = TintColor;
  SetBrush(B);
}

void UImage::SetColorAndOpacity(const FLinearColor& InColor) {
  if (ColorAndOpacity == InColor) return;
  ColorAndOpacity = InColor;
  InvalidatePaint();
}

void UImage::SetOpacity(float InOpacity) {
  FLinearColor C = ColorAndOpacity;
  C.A = InOpacity;
  SetColorAndOpacity(C);
}

void UImage::SetDesiredSizeOverride(const FVector2D& InSize) {
  if (DesiredSizeOverride == InSize) return;
  DesiredSizeOverride = InSize;
  InvalidateLayout();
}

UMaterialInstanceDynamic* UImage::GetDynamicMaterial() {
  UObject* Resource = Brush.GetResourceObject();
  // An instance already on the brush is returned as it is, so repeated calls share one and keep
  // its parameters.
  if (auto* Dynamic = Cast<UMaterialInstanceDynamic>(Resource)) return Dynamic;
  auto* Material = Cast<UMaterialInterface>(Resource);
  if (!Material) return nullptr;
  UMaterialInstanceDynamic* Dynamic = UMaterialInstanceDynamic::Create(Material, this);
  // Put on the brush so that later parameter changes show in this image.
  if (Dynamic) SetBrushResourceObject(Dynamic);
  return Dynamic;
}

FVector2D UImage::ComputeDesiredSize() const {
  // Each axis falls back separately: an override of {64, 0} on a 32x48 brush gives 64x48.
  return {DesiredSizeOverride.X > 0 ? DesiredSizeOverride.X : Brush.ImageSize.X,
          DesiredSizeOverride.Y > 0 ? DesiredSizeOverride.Y : Brush.ImageSize.Y};
}

void UImage::PaintSelf(FSlatePaintContext& Context) const {
  Context.DrawBrush(GetCachedGeometry().ToPixelRect(), Brush, ColorAndOpacity);
}
