#pragma once
// The tile size panel "Kích thước và kiểu ốp gạch": surface kind, grout, tile size,
// cut height, laying pattern and stagger; lays and removes projected tiles on the
// selected regions. Normally hosted by the tile workspace.
#include "Dunivo2/shell/Dunivo2PanelWidget.h"
#include "Dunivo2/tiles/Dunivo2KichThuocSettings.h"
#include "engine/ui/Widgets.h"

class ADunivo2PlayerController;

class UDunivo2KichThuocWidget : public UDunivo2PanelWidget {
  D2_PANEL_CLASS(UDunivo2KichThuocWidget)
 public:
  TObjectPtr<UTextBlock> StatusText;
  TObjectPtr<UTextBlock> SelectionInfoText;
  TObjectPtr<UEditableTextBox> SpacingTextBox;
  TObjectPtr<UEditableTextBox> TileSizeXTextBox;
  TObjectPtr<UEditableTextBox> TileSizeYTextBox;
  TObjectPtr<UEditableTextBox> StaggerFactorTextBox;
  TObjectPtr<UEditableTextBox> MaxSurfaceHeightTextBox;
  TObjectPtr<UButton> TuongButton;
  TObjectPtr<UButton> SanButton;
  TObjectPtr<UButton> StraightPatternButton;
  TObjectPtr<UButton> HorizontalStaggerButton;
  TObjectPtr<UButton> VerticalStaggerButton;
  TObjectPtr<UButton> HerringbonePatternButton;
  TObjectPtr<UButton> Herringbone45PatternButton;
  TObjectPtr<UButton> ApplyButton;
  TObjectPtr<UButton> DeleteButton;
  TObjectPtr<UButton> CloseButton;
  TWeakObjectPtr<ADunivo2PlayerController> OwnerController;

  FDunivo2KichThuocSettings CurrentSettings;
  FName SelectedWallTag = "Tuong";
  EDunivo2TilePattern CurrentPattern = EDunivo2TilePattern::Straight;
  bool bHostedMode = false;

  FDunivo2KichThuocSettings ReadSettingsFromInputs() const;
  void RefreshInputsFromSettings();
  void RefreshSelectionInfo();
  void SetHostedMode(bool bHosted);
  void SetStatus(const FString& Text, bool bError);
  void RefreshPatternButtons();
  void RefreshSurfaceButtons();

  void HandleStraightPatternClicked();
  void HandleHorizontalStaggerClicked();
  void HandleVerticalStaggerClicked();
  void HandleHerringbonePatternClicked();
  void HandleHerringbone45PatternClicked();
  void HandleTuongClicked();
  void HandleSanClicked();
  void HandleApplyClicked();
  void HandleDeleteClicked();
  void HandleCloseClicked();

 protected:
  // Built when first shown or hosted, once the opener has set it up.
  bool BuildsAtCreation() const override { return false; }

 private:
};
