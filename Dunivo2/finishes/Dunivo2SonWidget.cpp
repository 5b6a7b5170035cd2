#include "Dunivo2/finishes/Dunivo2SonWidget.h"

#include <algorithm>

#include "Dunivo2/finishes/Dunivo2BeMatFinish.h"
#include "Dunivo2/finishes/Dunivo2ColorPickerWidget.h"
#include "Dunivo2/finishes/Dunivo2FinishPanelControls.h"
#include "Dunivo2/finishes/Dunivo2PaintMaterial.h"
#include "Dunivo2/shell/Dunivo2ClickBinding.h"
#include "Dunivo2/shell/Dunivo2PanelStyle.h"
#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "Dunivo2/tiles/Dunivo2SurfaceTags.h"
#include "engine/ui/Widgets.h"

// BindHandlers and ChannelControls name handlers from this list as strings. Renaming one means
// changing it in both places, as the compiler does not check the strings.
D2_REGISTER_FUNCTION(UDunivo2SonWidget, BuildDefaultUi);
D2_REGISTER_FUNCTION(UDunivo2SonWidget, HandleTargetPaintClicked);
D2_REGISTER_FUNCTION(UDunivo2SonWidget, HandleTargetRonClicked);
D2_REGISTER_FUNCTION(UDunivo2SonWidget, HandleUseColorClicked);
D2_REGISTER_FUNCTION(UDunivo2SonWidget, HandleUseImageClicked);
D2_REGISTER_FUNCTION(UDunivo2SonWidget, HandlePickerColorChanged);
D2_REGISTER_FUNCTION(UDunivo2SonWidget, HandleRedChanged);
D2_REGISTER_FUNCTION(UDunivo2SonWidget, HandleGreenChanged);
D2_REGISTER_FUNCTION(UDunivo2SonWidget, HandleBlueChanged);
D2_REGISTER_FUNCTION(UDunivo2SonWidget, HandlePickPaintImageClicked);
D2_REGISTER_FUNCTION(UDunivo2SonWidget, HandleClearPaintImageClicked);
D2_REGISTER_FUNCTION(UDunivo2SonWidget, HandleTextureRepeatChanged);
D2_REGISTER_FUNCTION(UDunivo2SonWidget, HandleDefaultTabClicked);
D2_REGISTER_FUNCTION(UDunivo2SonWidget, HandleCustomTabClicked);
D2_REGISTER_FUNCTION(UDunivo2SonWidget, HandleMenBongClicked);
D2_REGISTER_FUNCTION(UDunivo2SonWidget, HandleMenMattClicked);
D2_REGISTER_FUNCTION(UDunivo2SonWidget, HandleMenSugarClicked);
D2_REGISTER_FUNCTION(UDunivo2SonWidget, HandleRoughnessChanged);
D2_REGISTER_FUNCTION(UDunivo2SonWidget, HandleGlossinessChanged);
D2_REGISTER_FUNCTION(UDunivo2SonWidget, HandleSpecularChanged);
D2_REGISTER_FUNCTION(UDunivo2SonWidget, HandleMetallicChanged);
D2_REGISTER_FUNCTION(UDunivo2SonWidget, HandlePickNormalClicked);
D2_REGISTER_FUNCTION(UDunivo2SonWidget, HandleApplyBothSurfacesClicked);
D2_REGISTER_FUNCTION(UDunivo2SonWidget, HandleApplyWallOnlyClicked);
D2_REGISTER_FUNCTION(UDunivo2SonWidget, HandleApplyFloorOnlyClicked);
D2_REGISTER_FUNCTION(UDunivo2SonWidget, HandleApplyClicked);
D2_REGISTER_FUNCTION(UDunivo2SonWidget, HandleResetClicked);
D2_REGISTER_FUNCTION(UDunivo2SonWidget, HandleCloseClicked);

namespace {
using namespace Dunivo2FinishesUi;
using Self = UDunivo2SonWidget;
using EPreset = EDunivo2BeMatFinishPreset;
using ETab = EDunivo2BeMatPanelTab;
using ESource = EDunivo2PaintColorSource;

// Together with the span this maps the slider's 0 to 1 onto 15 to 300 cm.
constexpr float MinRepeatCm = 15.f;
constexpr float RepeatSpanCm = 285.f;
const FLinearColor NoImageTint{0.15f, 0.15f, 0.15f, 1.f};

float Unit(float Value) { return std::clamp(Value, 0.f, 1.f); }
FString TwoDecimals(float Value) { return Printf("%.2f", double(Value)); }

// Pointers to members tie a colour channel to its slider, text and handler, so single loops can
// bind, set and print all three.
struct FChannelControl {
  TObjectPtr<USlider> Self::*Slider;
  TObjectPtr<UTextBlock> Self::*Value;
  float FLinearColor::*Channel;
  const char* Handler;
};
const FChannelControl ChannelControls[] = {
    {&Self::RedSlider, &Self::RedValueText, &FLinearColor::R, "HandleRedChanged"},
    {&Self::GreenSlider, &Self::GreenValueText, &FLinearColor::G, "HandleGreenChanged"},
    {&Self::BlueSlider, &Self::BlueValueText, &FLinearColor::B, "HandleBlueChanged"},
};
}  // namespace

UDunivo2SonWidget::UDunivo2SonWidget() { TitleBarDrag.bPixelSpace = true; }

// The middle of the slider, 0.5, gives 15 + 142.5 = 157.5 cm.
float UDunivo2SonWidget::RepeatLengthFromSlider(float Value) { return MinRepeatCm + RepeatSpanCm * Unit(Value); }
// The inverse: 100 cm gives 85 / 285, about 0.3. Lengths outside 15 to 300 cm put the slider at an
// end without changing the recipe.
float UDunivo2SonWidget::SliderFromRepeatLength(float LengthCm) { return Unit((LengthCm - MinRepeatCm) / RepeatSpanCm); }

void UDunivo2SonWidget::OnPanelConstructed() {
  if (SelectedPreset != EPreset::None) {
    RefreshControls();
  } else {
    SelectPreset(EPreset::MenBong);
  }
  // Its place (72 down), title and action rows stay in sight; the settings between them scroll.
  FitToViewport({.ReserveAtLeast = 170.f, .WidthSizeBox = "PanelBox"});
}

void UDunivo2SonWidget::BindHandlers() {
  Dunivo2Ui::BindClicks(this, {
      {TargetPaintButton, "HandleTargetPaintClicked"},
      {TargetRonButton, "HandleTargetRonClicked"},
      {UseColorButton, "HandleUseColorClicked"},
      {UseImageButton, "HandleUseImageClicked"},
      {PickPaintImageButton, "HandlePickPaintImageClicked"},
      {ClearPaintImageButton, "HandleClearPaintImageClicked"},
      {DefaultTabButton, "HandleDefaultTabClicked"},
      {CustomTabButton, "HandleCustomTabClicked"},
      {MenBongButton, "HandleMenBongClicked"},
      {MenMattButton, "HandleMenMattClicked"},
      {MenSugarButton, "HandleMenSugarClicked"},
      {PickNormalButton, "HandlePickNormalClicked"},
      {ApplyBothSurfacesButton, "HandleApplyBothSurfacesClicked"},
      {ApplyWallOnlyButton, "HandleApplyWallOnlyClicked"},
      {ApplyFloorOnlyButton, "HandleApplyFloorOnlyClicked"},
      {ApplyButton, "HandleApplyClicked"},
      {ResetButton, "HandleResetClicked"},
      {CloseButton, "HandleCloseClicked"},
  });
  BindFinishSliders(*this);
  for (const FChannelControl& C : ChannelControls) {
    if (USlider* Slider = (this->*C.Slider).Get()) Slider->OnValueChanged.AddUnique(this, C.Handler);
  }
  if (TextureRepeatSlider) TextureRepeatSlider->OnValueChanged.AddUnique(this, "HandleTextureRepeatChanged");
  if (MauPicker) {
    MauPicker->OnColorChanged.AddUnique(this, "HandlePickerColorChanged");
    MauPicker->SetColor(EditRecipe.ColorInput.SolidColor, /*bBroadcast=*/false);
  }
}

// Drops pending edits and takes the controller's recipe. The refresh at the end replaces
// SurfaceFilter with the controller's own, so a caller must set PaintSurfaceFilter first; the
// argument lasts only when Controller is null.
void UDunivo2SonWidget::BindController(ADunivo2PlayerController* Controller, uint8 InSurfaceFilter) {
  OwnerController = Controller;
  SurfaceFilter = InSurfaceFilter;
  bHasPendingEdits = false;
  if (Controller) {
    EditRecipe = Controller->ActivePaintRecipe;
    const EPreset Preset = EditRecipe.FinishSettings.ActivePreset;
    // A recipe without a preset shows MenBong as selected, but its own ActivePreset stays None.
    SelectedPreset = Preset == EPreset::None ? EPreset::MenBong : Preset;
  }
  RefreshFromController();
}

void UDunivo2SonWidget::RefreshFromController() {
  if (const ADunivo2PlayerController* C = OwnerController.Get()) {
    // Edits the controller has not seen yet stay, so that the next click paints with them.
    if (!bHasPendingEdits) {
      EditRecipe = C->ActivePaintRecipe;
      const EPreset Preset = EditRecipe.FinishSettings.ActivePreset;
      SelectedPreset = Preset == EPreset::None ? EPreset::MenBong : Preset;
      PanelTab = EditRecipe.ActiveTab;
    }
    // The filter and the status line follow the controller even when pending edits keep the
    // recipe.
    SurfaceFilter = C->PaintSurfaceFilter;
    SetApplyStatusText(C->ApplyScopeSurfaceNames.empty()
                           ? FString("Click tường/sàn để áp dụng màu ngay.")
                           : C->GetApplyScopeSummaryText() + " — click thêm vùng hoặc chỉnh màu để cập nhật.");
  }
  RefreshControls();
}

// Pushes EditRecipe and PanelTab into the controls and does not paint. The sync scope covers the
// whole call because setting sliders can fire their change events.
void UDunivo2SonWidget::RefreshControls() {
  FSyncScope Sync(bSyncingControls);
  EditRecipe.ActiveTab = PanelTab;
  ShowFinishTab(PanelTab);
  StyleTabAndScopeButtons();
  RefreshActionButtons();
  const FLinearColor& Colour = EditRecipe.ColorInput.SolidColor;
  for (const FChannelControl& C : ChannelControls) SetSliderValue((this->*C.Slider).Get(), Colour.*C.Channel);
  SetSliderValue(TextureRepeatSlider.Get(), SliderFromRepeatLength(EditRecipe.PaintTextureRepeatCm));
  ShowFinishSliders(*this, EditRecipe.FinishSettings);
  UpdateSwatch();
  RefreshNormalPreview();
  RefreshImagePreview();
  StyleTargetAndSource();
  UpdateValueTexts();
}

void UDunivo2SonWidget::SetApplyStatusText(const FString& Text) { SetText(ApplyStatusText.Get(), Text); }

// Runs after failed applies too: the controller stores the recipe before its checks, so the
// pending mark can go either way. An empty status keeps the line already shown.
void UDunivo2SonWidget::ShowApplyResult(const FString& Status, bool bSuccess) {
  // The controller now holds the recipe: nothing is pending any more.
  bHasPendingEdits = false;
  if (bSuccess) EditRecipe.ActiveTab = PanelTab;
  if (!Status.empty()) {
    const ADunivo2PlayerController* C = OwnerController.Get();
    const bool bHasSummary = C && !C->ApplyScopeSurfaceNames.empty();
    SetApplyStatusText(bHasSummary ? C->GetApplyScopeSummaryText() + " " + Status : Status);
  }
  // Painting may have given the scope its first painted surface, which enables the reset button.
  RefreshActionButtons();
}

void UDunivo2SonWidget::ReapplyLive() {
  ADunivo2PlayerController* C = OwnerController.Get();
  // On this return the edit stays pending, so a later refresh does not overwrite it with the
  // controller's older recipe.
  if (!C || C->ApplyScopeSurfaceNames.empty() || !IsInViewport()) return;
  FDunivo2PaintRecipe Recipe = EditRecipe;
  Recipe.ActiveTab = PanelTab;
  FString Status;
  const bool bApplied = C->ApplyPaintRecipeToScope(Recipe, PanelTab, SurfaceFilter, Status);
  ShowApplyResult(Status, bApplied);
}

// Replaces the finish values and moves to the default tab, leaving colour, image and repeat length
// alone.
void UDunivo2SonWidget::SelectPreset(EDunivo2BeMatFinishPreset Preset) {
  SelectedPreset = Preset;
  FDunivo2BeMatSettings& Finish = EditRecipe.FinishSettings;
  // The ceramic column of the glaze presets, without a normal map.
  ApplyBeMatFinishPreset(Finish, Preset, EDunivo2TileBodyType::Ceramic);
  // With no texture of its own, the finish previews the normal that ResolvePaintFinish picks for
  // the preset.
  Finish.NormalTexture = nullptr;
  ShowFinishTab(ETab::DefaultFinish);
  {
    // The block ends the sync scope before EditChanged, so the repaint runs as an ordinary edit.
    FSyncScope Sync(bSyncingControls);
    StyleTabAndScopeButtons();
    ShowFinishSliders(*this, Finish);
    UpdateValueTexts();
  }
  RefreshNormalPreview();
  EditChanged();
}

// A null texture is ignored and the previous image stays.
void UDunivo2SonWidget::UsePaintImage(UTexture2D* Texture) {
  if (!Texture) return;
  EditRecipe.ColorInput.ImageTexture = Texture;
  EditRecipe.ColorInput.Source = ESource::ImageTexture;
  if (ADunivo2PlayerController* C = OwnerController.Get()) {
    // The controller gets the image at once, even if nothing can be painted yet, and
    // CreateSonPaintMaterial falls back to it for a recipe without one. The change of source
    // reaches the controller only with the next apply.
    C->SonPaintImageTexture = Texture;
    C->ActivePaintRecipe.ColorInput.ImageTexture = Texture;
  }
  {
    FSyncScope Sync(bSyncingControls);
    SetSliderValue(TextureRepeatSlider.Get(), SliderFromRepeatLength(EditRecipe.PaintTextureRepeatCm));
    RefreshImagePreview();
    StyleTargetAndSource();
  }
  SetApplyStatusText("Đã chọn ảnh màu sơn");
  // This comes after the status text, so the result of a live repaint replaces the message; with
  // an empty scope the message stays.
  EditChanged();
}

void UDunivo2SonWidget::UseEffectNormal(UTexture2D* Texture) {
  if (!Texture) return;
  EditRecipe.FinishSettings.NormalTexture = Texture;
  // The preset must go and the custom tab must open, because ResolvePaintFinish uses the finish's
  // own normal only without a preset or outside the default tab.
  EditRecipe.FinishSettings.ActivePreset = EPreset::None;
  SelectedPreset = EPreset::None;
  ShowFinishTab(ETab::Custom);
  StyleTabAndScopeButtons();
  RefreshNormalPreview();
  SetApplyStatusText("Đã chọn normal hiệu ứng");
  EditChanged();
}

// --- Private helpers -------------------------------------------------------------------------

bool UDunivo2SonWidget::IsGroutTarget() const {
  const ADunivo2PlayerController* C = OwnerController.Get();
  return C && C->PaintTarget == 1;
}

// Sets the tab in the panel and the recipe together, then shows the matching panel. Button styles
// are not updated here, so callers do that afterwards.
void UDunivo2SonWidget::ShowFinishTab(EDunivo2BeMatPanelTab Tab) {
  PanelTab = Tab;
  EditRecipe.ActiveTab = Tab;
  SetShown(DefaultFinishPanel.Get(), Tab == ETab::DefaultFinish);
  SetShown(CustomSettingsPanel.Get(), Tab == ETab::Custom);
}

void UDunivo2SonWidget::StyleTabAndScopeButtons() {
  const bool bDefault = PanelTab == ETab::DefaultFinish;
  Dunivo2Ui::ApplyToggleButtonStyle(DefaultTabButton.Get(), bDefault);
  Dunivo2Ui::ApplyToggleButtonStyle(CustomTabButton.Get(), !bDefault);
  const std::pair<UButton*, EPreset> Presets[] = {
      {MenBongButton.Get(), EPreset::MenBong}, {MenMattButton.Get(), EPreset::MenMatt}, {MenSugarButton.Get(), EPreset::MenSugar}};
  for (const auto& [Button, Preset] : Presets) {
    Dunivo2Ui::ApplyToggleButtonStyle(Button, bDefault && SelectedPreset == Preset);
  }
  Dunivo2Ui::ApplyToggleButtonStyle(ApplyBothSurfacesButton.Get(),
                                  SurfaceFilter != EDunivo2SurfaceFilter::Walls && SurfaceFilter != EDunivo2SurfaceFilter::Floors);
  Dunivo2Ui::ApplyToggleButtonStyle(ApplyWallOnlyButton.Get(), SurfaceFilter == EDunivo2SurfaceFilter::Walls);
  Dunivo2Ui::ApplyToggleButtonStyle(ApplyFloorOnlyButton.Get(), SurfaceFilter == EDunivo2SurfaceFilter::Floors);
}

void UDunivo2SonWidget::StyleTargetAndSource() {
  const bool bGrout = IsGroutTarget();
  Dunivo2Ui::ApplyToggleButtonStyle(TargetPaintButton.Get(), !bGrout);
  Dunivo2Ui::ApplyToggleButtonStyle(TargetRonButton.Get(), bGrout);
  const bool bImage = EditRecipe.ColorInput.Source == ESource::ImageTexture;
  Dunivo2Ui::ApplyToggleButtonStyle(UseColorButton.Get(), !bImage);
  Dunivo2Ui::ApplyToggleButtonStyle(UseImageButton.Get(), bImage);
  // Grout takes only a colour: the picker shows whatever the paint source.
  SetShown(ColorSourceRow.Get(), !bGrout);
  // Normal, specular and metallic are hidden for grout because ApplyPaintRecipeToGachChieu writes
  // only its colour and roughness.
  SetShown(NormalEffectRow.Get(), !bGrout);
  SetShown(SpecMetalPanel.Get(), !bGrout);
  // With grout and an image source the colour panel shows and the image panel hides; the recipe
  // keeps its source, so returning to paint brings the image back.
  SetShown(SolidColorPanel.Get(), bGrout || !bImage);
  SetShown(ImageColorPanel.Get(), !bGrout && bImage);
}

// Applying needs a non-empty scope, and resetting needs a painted surface in it that passes the
// filter. Call this after a change to the scope, the filter or the paint.
void UDunivo2SonWidget::RefreshActionButtons() {
  const ADunivo2PlayerController* C = OwnerController.Get();
  SetEnabled(ApplyButton.Get(), C && !C->ApplyScopeSurfaceNames.empty());
  SetEnabled(ResetButton.Get(), C && C->CountPaintedSurfacesInScope(SurfaceFilter) > 0);
}

void UDunivo2SonWidget::RefreshNormalPreview() {
  if (!NormalPreviewImage) return;
  const FDunivo2BeMatSettings& Finish = EditRecipe.FinishSettings;
  UTexture2D* Normal = Finish.NormalTexture.Get();
  // The preset's normal stands in only on the default tab. On the custom tab a finish without a
  // texture passes null to the preview.
  if (!Normal && PanelTab == ETab::DefaultFinish) Normal = ResolvePaintFinish(Finish, /*bPresetFinish=*/true).NormalMap;
  NormalPreviewImage->SetBrushFromTexture(Normal, false);
}

void UDunivo2SonWidget::RefreshImagePreview() {
  UTexture2D* Image = EditRecipe.ColorInput.ImageTexture.Get();
  if (PaintImagePreview) {
    PaintImagePreview->SetBrushFromTexture(Image, false);
    PaintImagePreview->SetColorAndOpacity(Image ? FLinearColor::White : NoImageTint);
  }
  // These depend on the image being present, not on the source, so an image kept while a solid
  // colour is in use can still be cleared.
  SetEnabled(ClearPaintImageButton.Get(), Image != nullptr);
  SetEnabled(TextureRepeatSlider.Get(), Image != nullptr);
}

void UDunivo2SonWidget::UpdateSwatch() {
  if (ColorSwatchBorder) ColorSwatchBorder->SetBrushColor(EditRecipe.ColorInput.SolidColor);
}

// The texts come from the recipe, not the sliders: a repeat of 10 cm reads 10 cm while its slider
// rests at the 15 cm end.
void UDunivo2SonWidget::UpdateValueTexts() {
  for (const FChannelControl& C : ChannelControls) {
    SetText((this->*C.Value).Get(), TwoDecimals(EditRecipe.ColorInput.SolidColor.*C.Channel));
  }
  ShowFinishValueTexts(*this, EditRecipe.FinishSettings);
  SetText(TextureRepeatValueText.Get(), Printf("%.0f cm", double(EditRecipe.PaintTextureRepeatCm)));
}

void UDunivo2SonWidget::EditChanged() {
  // The mark has to be set before the repaint, which clears it through ShowApplyResult. In the
  // reverse order an edit already painted would stay pending and block later refreshes from the
  // controller.
  bHasPendingEdits = true;
  ReapplyLive();
}
