#pragma once
// The glaze panel "THUỘC TÍNH BỀ MẶT": tile body, finish preset or free finish
// values, surface scope and whole surfaces or selected tiles. It edits a copy of
// the controller's active glaze and applies it only through the apply action.
// Inside the tile workspace it runs hosted, without its own frame and buttons.
#include "Dunivo2/finishes/Dunivo2BeMatTypes.h"
#include "Dunivo2/finishes/Dunivo2FinishPanelControls.h"
#include "Dunivo2/shell/Dunivo2PanelWidget.h"
#include "engine/ui/Widgets.h"

class ADunivo2PlayerController;

class UDunivo2BeMatWidget : public UDunivo2PanelWidget, public Dunivo2FinishesUi::FFinishSliders {
  D2_PANEL_CLASS(UDunivo2BeMatWidget)
 public:
  TObjectPtr<UTextBlock> ApplyStatusText;
  TObjectPtr<UButton> DefaultTabButton;
  TObjectPtr<UButton> CustomTabButton;
  TObjectPtr<UVerticalBox> DefaultFinishPanel;
  TObjectPtr<UVerticalBox> CustomSettingsPanel;
  TObjectPtr<UButton> CeramicButton;
  TObjectPtr<UButton> PorcelainButton;
  TObjectPtr<UButton> MenBongKiengButton;
  TObjectPtr<UButton> MenBongButton;
  TObjectPtr<UButton> MenMattButton;
  TObjectPtr<UButton> MenSugarButton;
  TObjectPtr<UButton> PickNormalButton;
  TObjectPtr<UImage> NormalPreviewImage;
  TObjectPtr<UButton> ApplyBothSurfacesButton;
  TObjectPtr<UButton> ApplyWallOnlyButton;
  TObjectPtr<UButton> ApplyFloorOnlyButton;
  TObjectPtr<UButton> ApplyEntireSurfaceButton;
  TObjectPtr<UButton> ApplySelectedTilesButton;
  TObjectPtr<UButton> SingleSelectButton;
  TObjectPtr<UButton> RowSelectButton;
  TObjectPtr<UButton> ColumnSelectButton;
  TObjectPtr<UHorizontalBox> SelectionModeRow;
  TObjectPtr<UButton> ApplyButton;
  TObjectPtr<UButton> CloseButton;
  TWeakObjectPtr<ADunivo2PlayerController> OwnerController;

  EDunivo2BeMatPanelTab PanelTab = EDunivo2BeMatPanelTab::DefaultFinish;
  EDunivo2TileBodyType SelectedBody = EDunivo2TileBodyType::Ceramic;
  EDunivo2BeMatFinishPreset SelectedPreset = EDunivo2BeMatFinishPreset::MenBong;
  EDunivo2BeMatSurfaceFilter SurfaceFilter = EDunivo2BeMatSurfaceFilter::Both;
  EDunivo2BeMatApplyScope TargetMode = EDunivo2BeMatApplyScope::EntireSurface;
  uint8 TileSelectionMode = 0;  // 0 tile, 1 row, 2 column
  FDunivo2BeMatSettings EditSettings;
  bool bHostedMode = false;
  bool bSyncingControls = false;
  // Edits made since the last bind or successful apply; a refresh from the controller keeps them.
  bool bHasPendingEdits = false;

  void BindController(ADunivo2PlayerController* Controller);
  void RefreshFromController();
  void RefreshControls();
  void SetApplySurfaceScope(EDunivo2BeMatSurfaceFilter Filter);
  void SetHostedMode(bool bHosted);
  void ShowTab(EDunivo2BeMatPanelTab Tab);
  void UpdateValueTexts();
  // A picked normal map: preset None, the custom tab and the preview.
  void UseNormalTexture(UTexture2D* Texture);

  void HandleDefaultTabClicked();
  void HandleCustomTabClicked();
  void HandleCeramicClicked();
  void HandlePorcelainClicked();
  void HandleMenBongClicked();
  void HandleMenMattClicked();
  void HandleMenSugarClicked();
  void HandleMenBongKiengClicked();
  void HandleRoughnessChanged(float Value);
  void HandleGlossinessChanged(float Value);
  void HandleSpecularChanged(float Value);
  void HandleMetallicChanged(float Value);
  void HandlePickNormalClicked();
  void HandleApplyBothSurfacesClicked();
  void HandleApplyWallOnlyClicked();
  void HandleApplyFloorOnlyClicked();
  void HandleApplyEntireSurfaceClicked();
  void HandleApplySelectedTilesClicked();
  void HandleSingleSelectClicked();
  void HandleRowSelectClicked();
  void HandleColumnSelectClicked();
  void HandleApplyClicked();
  void HandleCloseClicked();

 private:
  void SetStatus(const FString& Text);
  void SelectBody(EDunivo2TileBodyType Body);
  void SelectPreset(EDunivo2BeMatFinishPreset Preset);
  // A finish slider moved by the user: the preset becomes None and the value is kept.
  void SetFinishValue(float FDunivo2BeMatSettings::*Field, float Value);
  void SetTileSelectionMode(uint8 Mode);
  void StoreSurfaceFilter(EDunivo2BeMatSurfaceFilter Filter);
  void StyleSurfaceScopeButtons();
  void StyleTileSelectionButtons();
  bool HasApplyTarget() const;
};
