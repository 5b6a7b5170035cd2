#pragma once
// Keeps a panel's content inside the viewport height: the content of its
// "ContentBorder" goes into a size box "Dunivo2FitBox" of limited height with
// a scroll box, so that a tall panel scrolls. Running it again only updates
// the heights.
class UUserWidget;

namespace Dunivo2Ui {
inline constexpr float FitMinimumAvailableHeight = 180.f;
inline constexpr float FitViewportFraction = 0.92f;

void FitPanelToViewportHeight(UUserWidget* Panel, float ReservedHeight);
}  // namespace Dunivo2Ui
