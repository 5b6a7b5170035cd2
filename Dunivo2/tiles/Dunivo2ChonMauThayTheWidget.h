#pragma once
// The tile-image replacement panel "BẢNG CHỌN MẪU": one image (optionally joined
// 2x2), several faces, or sets of images for projected tiles, with a relief map,
// a roughness map and the relief strength. The images live on the controller;
// the panel shows them and calls its operations. Normally hosted by the tile
// workspace on its "Mau" tab.
#include "Dunivo2/shell/Dunivo2PanelWidget.h"
#include "Dunivo2/tiles/Dunivo2TileSelectionTypes.h"
#include "engine/core/object/Reflection.h"
#include "engine/ui/SlateTypes.h"
#include "engine/ui/Widgets.h"

class ADunivo2PlayerController;
class UTexture2D;

// SingleFace is the only tab on which a design click can toggle a whole surface, and then only
// with bGhep2x2 on; on the other two tabs a click picks a tile.
enum class EDunivo2ChonMauTab : uint8 { SingleFace = 0, MultiFace = 1, SetBased = 2 };
D2_ENUM(EDunivo2ChonMauTab, SingleFace, MultiFace, SetBased)
enum class EDunivo2ChonMauSurfaceFilter : uint8 { Both = 0, Wall = 1, Floor = 2 };
// The numbers matter: the design-click code casts this enum straight to uint8 and passes it on as
// the surface filter, with no switch in between, so renumbering Wall = 1 would change what a click
// accepts.
D2_ENUM(EDunivo2ChonMauSurfaceFilter, Both, Wall, Floor)

class UDunivo2ChonMauThayTheWidget : public UDunivo2PanelWidget {
  D2_PANEL_CLASS(UDunivo2ChonMauThayTheWidget)
 public:
  TWeakObjectPtr<ADunivo2PlayerController> OwnerController;
  TObjectPtr<UTextBlock> HelpText;
  // Sits inside SingleFacePanel and collapses with it; the other two tabs have their own blocks,
  // MultiFaceStatusText and SetStatusText.
  TObjectPtr<UTextBlock> StatusText;
  TObjectPtr<UImage> PreviewImage;
  TObjectPtr<UButton> SingleFaceTabButton;
  TObjectPtr<UButton> MultiFaceTabButton;
  TObjectPtr<UButton> SetBasedTabButton;
  TObjectPtr<UButton> SingleSelectButton;
  TObjectPtr<UButton> RowSelectButton;
  TObjectPtr<UButton> ColumnSelectButton;
  TObjectPtr<UVerticalBox> SingleFacePanel;
  TObjectPtr<UVerticalBox> MultiFacePanel;
  TObjectPtr<UVerticalBox> SetBasedPanel;
  TObjectPtr<UImage> MultiFacePrimaryPreview;
  TObjectPtr<UButton> MultiFacePrevButton;
  TObjectPtr<UButton> MultiFaceNextButton;
  TObjectPtr<UButton> EditMultiFaceButton;
  TObjectPtr<UTextBlock> MultiFaceStatusText;
  TObjectPtr<UImage> SetPrimaryPreview;
  TObjectPtr<UButton> SetPrevButton;
  TObjectPtr<UButton> SetNextButton;
  TObjectPtr<UButton> EditSetButton;
  TObjectPtr<UTextBlock> SetStatusText;
  TObjectPtr<UEditableTextBox> SetRowCountInput;
  TObjectPtr<UButton> PickImageButton;
  TObjectPtr<UButton> EditImageButton;
  TObjectPtr<UButton> Ghep2x2ToggleButton;
  TObjectPtr<UButton> PickMultiImagesButton;
  TObjectPtr<UButton> ClearMultiImagesButton;
  TObjectPtr<UButton> SequentialOrderButton;
  TObjectPtr<UButton> RandomOrderButton;
  TObjectPtr<UButton> PickSetImageButton;
  TObjectPtr<UButton> ClearSetButton;
  TObjectPtr<UButton> ApplyBothSurfacesButton;
  TObjectPtr<UButton> ApplyWallOnlyButton;
  TObjectPtr<UButton> ApplyFloorOnlyButton;
  TObjectPtr<UButton> ApplyButton;
  TObjectPtr<UButton> CloseButton;
  TObjectPtr<UButton> KhuonChayButton;
  TObjectPtr<UButton> XoaKhuonChayButton;
  TObjectPtr<UImage> KhuonChayPreviewImage;
  TObjectPtr<USlider> DoNoiSlider;
  TObjectPtr<UTextBlock> DoNoiValueText;
  TObjectPtr<UButton> RMapButton;
  TObjectPtr<UButton> XoaRMapButton;
  TObjectPtr<UImage> RMapPreviewImage;

  // The starting value has to agree with BuildDefaultUi, which leaves only SingleFacePanel
  // uncollapsed.
  EDunivo2ChonMauTab CurrentTab = EDunivo2ChonMauTab::SingleFace;
  EDunivo2ChonMauSelectionMode TileSelectionMode = EDunivo2ChonMauSelectionMode::Tile;
  // A design click uses this only for a joined single image; a plain tile pick does not pass it
  // on.
  EDunivo2ChonMauSurfaceFilter SurfaceFilter = EDunivo2ChonMauSurfaceFilter::Both;
  bool bSequentialOrder = true;
  bool bHostedMode = false;
  // With this on and SingleFace current, a design click first tries to toggle the whole surface
  // and falls back to picking a tile if that fails. When it is off, the click goes directly to the
  // tile pick.
  bool bGhep2x2 = false;
  bool bSyncingControls = false;

  void BindController(ADunivo2PlayerController* Controller);
  void RefreshFromController();
  bool ApplyCurrentMode(FString& OutStatus);
  void SetApplySurfaceScope(uint8 Filter);
  void SetHostedMode(bool bHosted);
  void SetStatus(const FString& Text, bool bError);
  void SetActionButtonsEnabled(bool bEnabled);
  void ShowTabPanels();
  void RefreshControlStates();
  void RefreshRowCountInput();
  void RefreshKhuonChayControls();
  void RefreshRMapControls();

  void HandleSingleFaceTabClicked();
  void HandleMultiFaceTabClicked();
  void HandleSetBasedTabClicked();
  void HandleSingleSelectClicked();
  void HandleRowSelectClicked();
  void HandleColumnSelectClicked();
  void HandleSequentialOrderClicked();
  void HandleRandomOrderClicked();
  void HandleApplyBothSurfacesClicked();
  void HandleApplyWallOnlyClicked();
  void HandleApplyFloorOnlyClicked();
  void HandleGhep2x2ToggleClicked();
  void HandlePickImageClicked();
  void HandlePickMultiImagesClicked();
  void HandlePickSetImagesClicked();
  void HandleClearMultiImagesClicked();
  void HandleClearSetClicked();
  void HandleMultiFacePrevClicked();
  void HandleMultiFaceNextClicked();
  void HandleSetPrevClicked();
  void HandleSetNextClicked();
  void HandleEditImageClicked();
  void HandleEditMultiFaceClicked();
  void HandleEditSetClicked();
  void HandleKhuonChayClicked();
  void HandleXoaKhuonChayClicked();
  void HandleRMapClicked();
  void HandleXoaRMapClicked();
  void HandleDoNoiChanged(float Value);
  void HandleSetRowCountInputCommitted(const FText& Text, ETextCommit::Type CommitMethod);
  void HandleApplyClicked();
  void HandleCloseClicked();
  void HandleStubActionClicked();

  // Leading decimal digits with an optional sign, after trimming; 0 without digits.
  static int32 ParseLeadingInteger(const FString& Text);

 protected:
  // Built when first shown or hosted, once the opener has set it up.
  bool BuildsAtCreation() const override { return false; }

 private:
  void SetTab(EDunivo2ChonMauTab Tab);
  void SetSelectionMode(EDunivo2ChonMauSelectionMode Mode);
  void RefreshToggleStyles();
  // Picks a map for the current tab's image; Setter stores it on the controller.
  void PickMap(bool bRoughness);
  void ClearMap(bool bRoughness);
  // The status text for the current tab after a refresh.
  FString TabStatusText(const ADunivo2PlayerController* Controller) const;
};
