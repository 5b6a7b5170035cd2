#include "Dunivo2/shell/Dunivo2PanelStyle.h"

#include <filesystem>

#include "engine/io/content/ContentLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditableTextBox.h"
#include "engine/ui/TextBlock.h"
#include "engine/ui/WidgetTree.h"

namespace Dunivo2Ui {
namespace {
bool ContainsBold(const FString& Name) { return Str::ToLower(Name).find("bold") != FString::npos; }
}  // namespace

bool IsRobotoFontAvailable() {
  static const bool bAvailable = [] {
    // Only the Regular file is tested, and the error code form returns false on a failed check
    // instead of throwing. A font file added later is not noticed until the process restarts.
    const FString Base = FContentLoader::Get().GetContentDir() + ContentPackageName(RobotoFontPath);
    std::error_code Ec;
    return std::filesystem::is_regular_file(Base + "-Regular.ttf", Ec);
  }();
  return bAvailable;
}

FSlateFontInfo MakeRobotoFont(float Size, const FString& TypefaceName) {
  FSlateFontInfo Font(IsRobotoFontAvailable() ? FString(RobotoFontPath) : FString(), Size,
                      ContainsBold(TypefaceName) ? "Bold" : "Regular");
  return Font;
}

void ApplyToggleButtonStyle(UButton* Button, bool bActive) {
  if (!Button) return;
  const FToggleTints& Tints = bActive ? ActiveToggleTints : InactiveToggleTints;
  FButtonStyle Style = Button->GetStyle();
  Style.Normal.TintColor = Tints.Normal;
  Style.Hovered.TintColor = Tints.Hovered;
  Style.Pressed.TintColor = Tints.Pressed;
  Button->SetStyle(Style);
}

void SetButtonLabel(UButton* Button, const FString& Label) {
  // Works only when the text block is the button's direct content; a label nested in a box is left
  // unchanged.
  if (auto* Text = Button ? Cast<UTextBlock>(Button->GetContent()) : nullptr) Text->SetText(Label);
}

void StyleToggle(UButton* Button, bool bActive, const FString& Label) {
  if (!Button) return;
  ApplyToggleButtonStyle(Button, bActive);
  if (!Label.empty()) SetButtonLabel(Button, Label);
}

FLinearColor TypedTextColorOn(const FLinearColor& Background) {
  // Relative luminance of the linear colour; below mid grey the dark text would vanish.
  const float Luminance = 0.2126f * Background.R + 0.7152f * Background.G + 0.0722f * Background.B;
  return Luminance < 0.18f ? ButtonLabelColor : TypedTextColor;
}

void ApplyMutedTextStyle(UTextBlock* Text) {
  if (!Text) return;
  Text->SetFont(MakeRobotoFont(BodyFontSize, "Regular"));
  Text->SetColorAndOpacity(MutedTextColor);
}

void ApplyDefaultFontsToWidgetTree(UWidgetTree* WidgetTree) {
  if (!WidgetTree) return;
  WidgetTree->ForEachWidget([](UWidget* Widget) {
    if (auto* Text = Cast<UTextBlock>(Widget)) {
      const FSlateFontInfo& Current = Text->GetFont();
      if (!Current.FontObjectPath.empty()) return;
      const float Size = Current.Size > 0.f ? Current.Size : BodyFontSize;
      Text->SetFont(MakeRobotoFont(Size, ContainsBold(Current.TypefaceFontName) ? "Bold" : "Regular"));
    } else if (auto* Input = Cast<UEditableTextBox>(Widget)) {
      Input->SetSelectAllTextWhenFocused(true);
      Input->SetForegroundColor(TypedTextColorOn(Input->BackgroundColor));
    }
  });
}
}  // namespace Dunivo2Ui
