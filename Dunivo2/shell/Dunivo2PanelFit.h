#pragma once
// Keeps a panel's content inside the viewport height: the content of its
// "ContentBorder" goes into a size box "Dunivo2FitBox" of limited height with
// a scroll box, so that a tall panel scrolls. A size box "PanelSize" holding
// the content is kept below the viewport's limit less its place and frame.
// Running it again only updates the heights.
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
}  // namespace Dunivo2Ui
