#pragma once
// Shared look of the application's panels: colours, the Roboto font rule and
// the toggle-button and muted-text styles.
#include "engine/render/text/SlateFontInfo.h"
#include "engine/ui/SlateTypes.h"

class UButton;
class UTextBlock;
class UWidgetTree;

namespace Dunivo2Ui {
inline constexpr const char* RobotoFontPath = "/Engine/EngineFonts/Roboto.Roboto";

inline const FLinearColor ButtonLabelColor{0.94f, 0.95f, 0.96f, 1.f};
inline const FLinearColor MutedTextColor{0.72f, 0.76f, 0.80f, 1.f};
inline const FLinearColor TypedTextColor{0.08f, 0.08f, 0.10f, 1.f};
inline const FLinearColor FailureTextColor{1.f, 0.45f, 0.45f, 1.f};
inline const FLinearColor TitleGoldColor{1.f, 0.85f, 0.35f, 1.f};

struct FToggleTints {
  FLinearColor Normal, Hovered, Pressed;
};
inline const FToggleTints ActiveToggleTints{
    {0.10f, 0.28f, 0.46f, 1.f}, {0.15f, 0.38f, 0.62f, 1.f}, {0.06f, 0.18f, 0.30f, 1.f}};
inline const FToggleTints InactiveToggleTints{
    {0.12f, 0.12f, 0.14f, 1.f}, {0.18f, 0.18f, 0.22f, 1.f}, {0.06f, 0.18f, 0.30f, 1.f}};

inline constexpr float BodyFontSize = 12.f;
inline constexpr float TitleFontSize = 18.f;

// Roboto at Size; "Bold" when TypefaceName contains "bold" (any case), else
// "Regular". Without the font on disk the description names no font object.
FSlateFontInfo MakeRobotoFont(float Size, const FString& TypefaceName);
// Whether the Roboto font could be loaded (worked out once per process).
bool IsRobotoFontAvailable();

// Sets the normal, hovered and pressed tints of the button's style to the
// active or inactive row; its other style values stay.
void ApplyToggleButtonStyle(UButton* Button, bool bActive);
// The label inside a button; a button without a text inside keeps its content.
void SetButtonLabel(UButton* Button, const FString& Label);
// The active or inactive toggle style, and the label when one is given.
void StyleToggle(UButton* Button, bool bActive, const FString& Label = {});
// The colour typed text is drawn in on a text input's background: the
// typed-text colour on light boxes, the button-label colour on dark ones.
FLinearColor TypedTextColorOn(const FLinearColor& Background);
// Regular 12 in the muted colour.
void ApplyMutedTextStyle(UTextBlock* Text);
// Gives texts without a font object Roboto (their size, 12 when unset; Bold
// kept), and every text input select-all-on-focus and the typed-text colour
// that reads on its background.
void ApplyDefaultFontsToWidgetTree(UWidgetTree* WidgetTree);
}  // namespace Dunivo2Ui
