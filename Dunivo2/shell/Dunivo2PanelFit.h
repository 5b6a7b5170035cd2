#pragma once
// Keeps a panel's content inside the viewport height: the content of its
// "ContentBorder" goes into a size box "Dunivo2FitBox" of limited height with
// a scroll box, so that a tall panel scrolls. A size box "PanelSize" holding
// the content is kept below the viewport's limit less its place and frame.
// Running it again only updates the heights.
#include "engine/core/math/Vector.h"
#include "engine/core/object/Object.h"

class UUserWidget;

namespace Dunivo2Ui {
inline constexpr float FitMinimumAvailableHeight = 180.f;
inline constexpr float FitViewportFraction = 0.92f;

void FitPanelToViewportHeight(UUserWidget* Panel, float ReservedHeight);
// The reserve a floating panel passes to the fit: at least AtLeast, and at least what it lays
// out around its "ContentBorder" content (the rows above and below, paddings, and its place from
// the top unless a fixed-height "PanelSize" frame holds the content).
float ReservedHeightAroundContent(UUserWidget* Panel, float AtLeast);
// Narrows a panel whose size box SizeBoxName (a width override) and "MenuBorder" (in a
// canvas slot) would reach past the viewport's right edge: the override shrinks to what
// fits with Margin free at each edge, and the panel moves left as far as needed.
void FitPanelToViewportWidth(UUserWidget* Panel, const FName& SizeBoxName, float Margin = 8.f);

// The fit a floating panel asks for when constructed: the height fit with the reserve
// ReservedHeightAroundContent(Panel, ReserveAtLeast), then, when WidthSizeBox is named, the width fit.
struct FPanelFitRequest {
  float ReserveAtLeast = 96.f;
  FName WidthSizeBox = NAME_None;
};

// A fit once made, kept so that a new viewport size gets the same fit.
struct FPanelFit {
  FPanelFitRequest Request;
  float ReservedHeight = 0.f;
  // The size overrides the fits may lower, as they were before the first fit (0: none).
  bool bDesignedSizesKept = false;
  float DesignedHeight = 0.f;  // "PanelSize"
  float DesignedWidth = 0.f;   // Request.WidthSizeBox
  FVector2D Place;             // "MenuBorder"'s canvas position when the reserve was taken
  FVector2D Viewport;          // in slate units, when the fit was made
};

// The viewport in slate units.
FVector2D ViewportSizeInUnits(UUserWidget* Panel);
// The requested fit for the current viewport, kept in Fit (the designed sizes only the first time).
void FitPanelToViewport(UUserWidget* Panel, const FPanelFitRequest& Request, FPanelFit& Fit);
// The kept fit again for the current viewport: the designed sizes back, then the same fits with
// the same reserve (the height measured at the kept place), so that a larger viewport gives the
// panel its room back.
void RefitPanelToViewport(UUserWidget* Panel, FPanelFit& Fit);
}  // namespace Dunivo2Ui
