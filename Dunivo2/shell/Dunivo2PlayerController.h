#pragma once
// The player controller of every level: the hub of the design work. It holds
// the interaction mode, quality tier, navigation and camera settings, the
// panel classes and live panels, the active glaze, paint and tile-layout
// settings, the texture caches and the selection.
#include <functional>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

#include "Dunivo2/finishes/Dunivo2BeMatTypes.h"
#include "Dunivo2/finishes/Dunivo2LightGroupState.h"
#include "Dunivo2/finishes/Dunivo2PaintTypes.h"
#include "Dunivo2/finishes/Dunivo2QualityTier.h"
#include "Dunivo2/shell/Dunivo2CameraSettings.h"
#include "Dunivo2/shell/Dunivo2GachWorkspaceTab.h"
#include "Dunivo2/shell/Dunivo2InteractionMode.h"
#include "Dunivo2/shell/Dunivo2ProjectSaveData.h"
#include "Dunivo2/shell/Dunivo2TextureKeys.h"
#include "Dunivo2/tiles/Dunivo2KichThuocSettings.h"
#include "Dunivo2/tiles/Dunivo2TileImageTypes.h"
#include "Dunivo2/tiles/Dunivo2TileSelectionTypes.h"
#include "engine/render/Material.h"
#include "engine/render/StaticMesh.h"
#include "engine/render/Texture.h"
#include "engine/core/time/Ticker.h"
#include "engine/world/framework/PlayerController.h"

class UButton;
class UDunivo2AnhSangWidget;
class UDunivo2BeMatWidget;
class UDunivo2CameraWidget;
class UDunivo2ChatLuongWidget;
class UDunivo2ChonMauImageEditWidget;
class UDunivo2ChonMauThayTheWidget;
class UDunivo2GachWorkspaceWidget;
class UDunivo2HistoryWidget;
class UDunivo2KichThuocWidget;
class UDunivo2MainLevelWidget;
class UDunivo2MenuLevelWidget;
class UDunivo2RenderWidget;
class UDunivo2SonWidget;
class UDunivo2VideoWidget;
class UDunivo2XacNhanWidget;

class ADunivo2PlayerController : public APlayerController {
  D2_CLASS(ADunivo2PlayerController, APlayerController)
 public:
  ADunivo2PlayerController();
  ~ADunivo2PlayerController() override;

  // Content paths of the assets loaded at construction.
  static const char* const DefaultTileMeshPath;
  static const char* const TileMaterialSurfaceMaskedPath;
  static const char* const TileMaterialCeramicRuntimePath;
  static const char* const SelectionHighlightMaterialPath;
  static const char* const DefaultSonPaintMaterialPath;

  // --- Interaction mode and quality ---------------------------------------
  EDunivo2InteractionMode InteractionMode = EDunivo2InteractionMode::View;
  EDunivo2QualityTier CurrentQualityTier = EDunivo2QualityTier::Cao;
  std::map<TWeakObjectPtr<UMaterialInterface>, TObjectPtr<UMaterialInterface>> LiteToOriginalMap;
  std::map<TWeakObjectPtr<UMaterialInterface>, TObjectPtr<UMaterialInterface>> OriginalToLiteMap;
  bool bMaterialTierMapLoaded = false;

  // --- Navigation -----------------------------------------------------------
  float MoveSpeed = 450.f;
  float FastMoveMultiplier = 3.f;
  float MouseLookSensitivity = 0.12f;
  float MousePanSensitivity = 0.65f;
  float MouseWheelZoomStep = 120.f;
  float TouchLookSensitivity = 0.12f;
  float TouchMoveSensitivity = 0.65f;
  float TouchPanSensitivity = 0.65f;
  float TouchPinchZoomSensitivity = 0.1f;
  float TouchHoldSeconds = 0.2f;
  uint8 bLeftMouseWasDown = false;
  uint8 bMousePanning = false;
  uint8 bMouseLookedDuringPress = false;
  uint8 bTouch0WasDown = false;
  uint8 bTouch1WasDown = false;
  float Touch0StartTime = 0.f;
  FVector2D LastTouch0Position;
  FVector2D LastTouch1Position;
  FVector2D LastMousePosition;

  // --- Selection --------------------------------------------------------------
  std::vector<TWeakObjectPtr<AActor>> SelectedRegionActors;
  std::set<FString, FCaseInsensitiveLess> ApplyScopeSurfaceNames;
  bool bSelectionOutlineInstalled = false;
  std::vector<FDunivo2SelectedTileInstance> SelectedTileInstances;
  EDunivo2ChonMauSelectionMode ChonMauSelectionMode = EDunivo2ChonMauSelectionMode::Tile;
  float TileLineTolerance = 5.f;
  TWeakObjectPtr<AActor> TileHighlightActor;
  std::vector<TWeakObjectPtr<UInstancedStaticMeshComponent>> TileHighlightComponents;
  TObjectPtr<UTexture2D> ChonMauPreviewTexture;
  TObjectPtr<UTexture2D> ChonMauPreviewRoughnessTexture;
  std::vector<TWeakObjectPtr<UPrimitiveComponent>> SurfaceSelectionOverlayTargets;
  TObjectPtr<UMaterialInterface> SelectionHighlightMaterial;
  TObjectPtr<UMaterialInterface> DefaultSonPaintMaterial;

  // --- Panels: classes (empty: the native class is used) and live instances ---
  TSubclassOf<UDunivo2KichThuocWidget> KichThuocWidgetClass;
  TWeakObjectPtr<UDunivo2KichThuocWidget> KichThuocWidget;
  TSubclassOf<UDunivo2GachWorkspaceWidget> GachWorkspaceWidgetClass;
  TWeakObjectPtr<UDunivo2GachWorkspaceWidget> GachWorkspaceWidget;
  TSubclassOf<UDunivo2MainLevelWidget> MainLevelWidgetClass;
  TWeakObjectPtr<UDunivo2MainLevelWidget> MainLevelWidget;
  TSubclassOf<UDunivo2ChonMauThayTheWidget> ChonMauThayTheWidgetClass;
  TWeakObjectPtr<UDunivo2ChonMauThayTheWidget> ChonMauThayTheWidget;
  TSubclassOf<UDunivo2ChonMauImageEditWidget> ChonMauImageEditWidgetClass;
  TWeakObjectPtr<UDunivo2ChonMauImageEditWidget> ChonMauImageEditWidget;
  TSubclassOf<UDunivo2ChatLuongWidget> ChatLuongWidgetClass;
  TWeakObjectPtr<UDunivo2ChatLuongWidget> ChatLuongWidget;
  TSubclassOf<UDunivo2MenuLevelWidget> MenuLevelWidgetClass;
  TWeakObjectPtr<UDunivo2MenuLevelWidget> MenuLevelWidget;
  TSubclassOf<UDunivo2XacNhanWidget> XacNhanWidgetClass;
  TWeakObjectPtr<UDunivo2XacNhanWidget> XacNhanWidget;
  TSubclassOf<UDunivo2RenderWidget> RenderWidgetClass;
  TWeakObjectPtr<UDunivo2RenderWidget> RenderWidget;
  TSubclassOf<UDunivo2VideoWidget> VideoWidgetClass;
  TWeakObjectPtr<UDunivo2VideoWidget> VideoWidget;
  TSubclassOf<UDunivo2CameraWidget> CameraWidgetClass;
  TWeakObjectPtr<UDunivo2CameraWidget> CameraWidget;
  FDunivo2CameraSettings CameraSettings;
  TSubclassOf<UDunivo2AnhSangWidget> AnhSangWidgetClass;
  TWeakObjectPtr<UDunivo2AnhSangWidget> AnhSangWidget;
  TSubclassOf<UDunivo2BeMatWidget> BeMatWidgetClass;
  TWeakObjectPtr<UDunivo2BeMatWidget> BeMatWidget;
  TSubclassOf<UDunivo2SonWidget> SonWidgetClass;
  TWeakObjectPtr<UDunivo2SonWidget> SonWidget;

  // --- Glaze and paint ------------------------------------------------------------
  FDunivo2BeMatSettings ActiveBeMatSettings = FDunivo2BeMatSettings::MenBongCeramic();
  FDunivo2PaintRecipe ActivePaintRecipe = FDunivo2PaintRecipe::DefaultActive();
  uint8 PaintTarget = 0;         // 0 paint, 1 grout
  uint8 PaintSurfaceFilter = 0;  // EDunivo2SurfaceFilter
  TObjectPtr<UTexture2D> SonPaintImageTexture;
  std::map<FString, FDunivo2SurfacePaintActorBackup, FCaseInsensitiveLess> SurfacePaintBackups;
  std::map<FString, FDunivo2PaintRecipe, FCaseInsensitiveLess> SurfacePaintAssignments;
  EDunivo2BeMatSurfaceFilter BeMatSurfaceFilter = EDunivo2BeMatSurfaceFilter::Both;
  EDunivo2BeMatApplyScope BeMatTargetMode = EDunivo2BeMatApplyScope::EntireSurface;
  std::map<FString, FDunivo2BeMatAssignment, FCaseInsensitiveLess> SurfaceBeMatAssignments;

  bool bLevelStartupDone = false;

  // --- Tile images ------------------------------------------------------------------
  std::vector<TObjectPtr<UTexture2D>> ChonMauMultiPreviewTextures;
  std::vector<TObjectPtr<UTexture2D>> ChonMauMultiRoughnessTextures;
  TObjectPtr<UTexture2D> ChonMauPreviewNormalTexture;
  std::vector<TObjectPtr<UTexture2D>> ChonMauMultiPreviewNormalTextures;
  std::vector<FDunivo2TileTextureSetEntry> ChonMauSetPreviewTextures;
  std::map<FString, FDunivo2GachChieuAppliedTexState, FCaseInsensitiveLess> AppliedGachChieuTexByActor;
  // Tiles of generated tile walls that show replaced images, by source surface name; the
  // actors that draw them; turned copies of images by (image id, clockwise quarter turns).
  std::map<FString, std::vector<FDunivo2GeometryTileImage>, FCaseInsensitiveLess> GeometryTileImagesBySurface;
  std::map<FString, TWeakObjectPtr<AActor>, FCaseInsensitiveLess> GeometryTileImageActors;
  std::map<std::pair<uint64, int32>, TObjectPtr<UTexture2D>> GeometryTileTurnedImages;
  int32 ChonMauSelectedMultiIndex = 0;
  int32 ChonMauSelectedSetIndex = 0;
  float ChonMauNormalAmount = 1.f;  // 0..2
  EDunivo2ChonMauGalleryPickTarget ChonMauGalleryPickTarget = EDunivo2ChonMauGalleryPickTarget::None;
  int32 ChonMauGalleryPickRowCount = 1;

  // --- Tile layout, lighting, design state ----------------------------------------------
  FDunivo2KichThuocSettings LastKichThuocSettings;
  std::map<FString, FDunivo2KichThuocSettings, FCaseInsensitiveLess> GachChieuBuildSettingsByActor;
  FDunivo2SaveSunSky ActiveSunSky;
  bool bHasActiveSunSky = false;
  std::map<FString, FDunivo2LightGroupState, FCaseInsensitiveLess> ActiveLightGroups;
  bool bDesignDirty = false;
  bool bApplyingProjectState = false;
  TObjectPtr<UDunivo2HistoryWidget> HistoryWidget;

  // Texture keys: texture -> key, key -> texture, key -> encoded image bytes.
  FDunivo2TextureCaches TextureCaches;

  std::vector<FDunivo2SaveGachChieuSurface> PendingGachChieuSurfaces;
  bool bDeferredHistoryReset = false;
  FString DeferredHistoryLabel;

  TObjectPtr<UStaticMesh> DefaultTileMesh;
  TObjectPtr<UMaterialInterface> TileMaterialSurfaceMasked;
  TObjectPtr<UMaterialInterface> TileMaterialCeramicRuntime;
  TObjectPtr<UMaterialInterface> DefaultTileMaterial;

  // --- Modes --------------------------------------------------------------------------
  EDunivo2InteractionMode GetInteractionMode() const { return InteractionMode; }
  EDunivo2QualityTier GetQualityTier() const { return CurrentQualityTier; }
  bool IsCinematicTierAvailable() const { return true; }
  void SetViewMode();
  void SetDesignMode();

  // --- Navigation and camera ------------------------------------------------------------
  void ApplyCameraSettings();
  void PreviewCameraSettings(const FDunivo2CameraSettings& Settings);
  // Also saves them and refreshes the camera panel (with the panel's hosting, Dunivo2/finishes).
  void CommitCameraSettings(const FDunivo2CameraSettings& Settings);
  void MovePawnBy(const FVector& Offset);
  void AddViewRotation(float YawDelta, float PitchDelta);
  void UpdateMouseNavigation();
  void UpdateTouchNavigation();
  void UpdateKeyboardNavigation(float DeltaSeconds);
  void HandleMouseWheelZoom(float Value);
  // "r.SetNearClipPlane <max(NearClip, 1) with six decimals>".
  static FString MakeNearClipCommand(float NearClip);

  // --- Level start-up -------------------------------------------------------------------
  void RunLevelStartup();
  // Sets the tile-images reset of the controller's world so that a surface laid afresh or
  // cleared loses its record of tile images on this controller (Dunivo2/tiles).
  void InstallGachChieuTileImagesResetHook();
  void RunFirstSnapshotStep();

  // --- Quality tiers --------------------------------------------------------------------
  void ApplyQualityTier(EDunivo2QualityTier Tier);
  void Dunivo2SetQuality(int32 TierIndex);
  UMaterialInterface* GetTileMasterMaterialForQualityTier(EDunivo2QualityTier Tier) const;
  // Puts the Lite (or, when cinematic, the original) material in every static-mesh slot.
  void ApplyMaterialTierSwap(bool bCinematic);
  // Fills the two tier maps from the tier-map asset; one attempt per controller.
  void LoadMaterialTierMap();
  // The material a slot holding Material gets on the tier, or null to leave it.
  UMaterialInterface* ResolveTierMaterial(UMaterialInterface* Material, bool bCinematic);
  void RefreshDefaultTileMaterial();

  // --- Lighting (sun, sky and light groups) ------------------------------------------------
  // At room start: the level's own lighting, kept so that it can be put back.
  void CaptureLevelLighting();
  // Keeps the design's sun and sky and marks the design dirty ("Đổi nắng").
  void StoreSunSkySettings(const FDunivo2SaveSunSky& Settings);
  // Keeps a changed light group and marks the design dirty ("Đổi đèn"); an empty role does nothing.
  void StoreLightGroupSettings(const FString& Role, const FDunivo2LightGroupState& State);
  // After the level's own lighting was put back: no sun/sky or group of the design's own, one undo step.
  void StoreRestoredLighting();

  // --- Surface selection, tile picks and projected tiles on regions (Dunivo2/tiles) -------------
  // Click positions are viewport pixels. Surface filters are EDunivo2SurfaceFilter values.
  // True when a selection handler ran.
  virtual bool HandleDesignClick(const FVector2D& ScreenPosition);
  bool ToggleApplyScopeAtScreenPosition(const FVector2D& ScreenPosition, uint8 SurfaceFilter, FString& OutStatus);
  bool ToggleSelectedRegionAtScreenPosition(const FVector2D& ScreenPosition);
  // True when the copy is not empty.
  bool CopyApplyScope(std::set<FString, FCaseInsensitiveLess>& Destination) const;
  void ClearApplyScope();
  void AddSelectedRegionsToApplyScope();
  void ClearSelectedRegions();
  void RefreshSelectionOutline();
  void ClearSelectionOverlay();
  void EnsureSelectionOutlinePostProcess();
  FString GetApplyScopeSummaryText() const;
  FString GetSelectedRegionsInfoText(const FName& WallTag) const;
  bool IsTileImageScopeActive() const;
  UDunivo2ChonMauThayTheWidget* GetActiveTileImagePanel() const;
  // The workspace's glaze panel, else the stand-alone one (Dunivo2/finishes).
  UDunivo2BeMatWidget* GetActiveGlazePanel() const;
  // Change in the number of selected tiles (0 when a surface was toggled or nothing happened).
  int32 PickTileAtScreenPosition(const FVector2D& ScreenPosition);
  void SetChonMauSelectionMode(uint8 Mode);
  EDunivo2ChonMauSelectionMode GetEffectiveTileSelectionMode() const;
  int32 GetSelectedTileCount() const;
  void ClearSelectedTiles();
  void ClearTileSelectionHighlight();
  void RefreshTileSelectionHighlight();
  void ToggleApplyScopeName(const FString& SurfaceName);
  std::vector<FDunivo2SelectedTileInstance> ExpandTileSelection(UInstancedStaticMeshComponent* Component,
                                                                int32 InstanceIndex,
                                                                EDunivo2ChonMauSelectionMode Mode) const;
  UMaterialInterface* GetTileHighlightMaterial();
  // True when at least one surface took tiles; a lay that laid none keeps the selection.
  bool LayGachChieuOnSelectedRegions(const FDunivo2KichThuocSettings& Settings, FString& OutStatus);
  // Restored slot count; the selection stays.
  int32 RemoveGachChieuFromSelectedRegions(const FName& WallTag, FString& OutStatus);
  // The design has unsaved changes; outside an apply the undo history records a change.
  void MarkDesignDirty(const FString& UndoLabel);

  // --- Tile images on projected tiles (Dunivo2/tiles/Dunivo2TileImageReplace*.cpp) ------------
  // Surface filters are EDunivo2SurfaceFilter values (they matter only without projected
  // tiles). Each fills OutStatus; true on success (then the design is marked dirty).
  bool ApplySingleTileImage(uint8 SurfaceFilter, bool bGhep2x2, FString& OutStatus);
  bool ApplyMultiFaceTileImages(uint8 SurfaceFilter, bool bInOrder, FString& OutStatus);
  bool ApplyTileImageSets(uint8 SurfaceFilter, FString& OutStatus);
  // Target: 0 the single image, 1 the selected multi-face image, 2 the selected set
  // (the values of EDunivo2ChonMauImageEditTarget).
  void SetChonMauNormalTexture(uint8 Target, UTexture2D* Texture);
  // A null texture stores a roughness map derived from the target's colour image.
  void SetChonMauRoughnessTexture(uint8 Target, UTexture2D* Texture);
  // Clamped to 0..2; also sent to the scope's surfaces that show replaced images.
  void SetChonMauNormalAmount(float Amount);
  void SetSelectedSetRowCount(int32 Rows);
  void StepSelectedMultiImage(int32 Step);
  void StepSelectedImageSet(int32 Step);
  void ClearChonMauMultiImages();
  void ClearChonMauImageSets();
  int32 GetSelectedMultiImageIndex() const { return ChonMauSelectedMultiIndex; }
  int32 GetSelectedImageSetIndex() const { return ChonMauSelectedSetIndex; }
  int32 GetSelectedSetRowCount() const;
  UTexture2D* GetSelectedMultiImage() const;
  UTexture2D* GetSelectedSetImage() const;
  int32 GetChonMauMultiImageCount() const { return int32(ChonMauMultiPreviewTextures.size()); }
  int32 GetChonMauImageSetCount() const { return int32(ChonMauSetPreviewTextures.size()); }
  UTexture2D* GetChonMauNormalTexture(uint8 Target) const;
  UTexture2D* GetChonMauRoughnessTexture(uint8 Target) const;
  FString GetChonMauMultiImageSummary() const;
  FString GetChonMauImageSetSummary() const;

  // --- Image picking and the image editor hand-off (Dunivo2/tiles/Dunivo2TileImagePicking.cpp) ---
  // Each pick returns false without a message when nothing was added; the clicked button is not used.
  bool PickSingleTileImage(UButton* ClickedButton);
  bool PickMultiFaceTileImages(UButton* ClickedButton);
  // Every chosen image becomes a set of its own with max(RowCount, 1) rows.
  bool PickTileImageSets(UButton* ClickedButton, int32 RowCount);
  bool PickTileImages(UButton* ClickedButton, EDunivo2ChonMauGalleryPickTarget Target, int32 RowCount);
  // Append the textures that are not null with derived roughness maps and select the last one.
  void AddChonMauMultiImages(const std::vector<UTexture2D*>& Textures);
  void AddChonMauImageSets(const std::vector<UTexture2D*>& Textures, int32 RowCount);
  // Gallery picker callbacks, bound by name.
  void HandleChonMauGalleryImagePicked(UButton* TargetButton, UTexture2D* PickedTexture);
  void HandleChonMauGalleryMultiImagesPicked(UButton* TargetButton);
  // The image editor on the single image, the selected multi-face image or the selected set's
  // colour image; false when there is no such image or the editor cannot be made.
  bool OpenChonMauImageEditor(EDunivo2ChonMauImageEditTarget Target);
  bool OpenChonMauImageEditorSingleFace();
  bool OpenChonMauImageEditorMultiFace();
  bool OpenChonMauImageEditorSetBased();
  bool ShowChonMauImageEditor(EDunivo2ChonMauImageEditTarget Target, UTexture2D* Texture, int32 Index);
  // The editor's result replaces the target's image. The image's own roughness and normal maps
  // take the editor's rotations and crops; a roughness map made from the image is made again.
  // Handing back the target's image itself changes nothing.
  void CommitEditedTileImage(UTexture2D* Texture, EDunivo2ChonMauImageEditTarget Target, int32 Index,
                             const FDunivo2ImageGeometry& Geometry = {});
  // A new map with the editor's rotations and crops, kept as a project image; Map itself without
  // edits, null when it cannot be read.
  UTexture2D* FollowImageGeometry(UTexture2D* Map, const FDunivo2ImageGeometry& Geometry, bool bNormalMap);

  // --- Panels (hosting: shell/Dunivo2PanelHosting.cpp and each folder's *PanelHosting.cpp) ---
  // Each folder's panel classes, found at construction.
  void FindTilePanelClasses();
  void FindFinishPanelClasses();
  void FindRenderPanelClasses();
  void ShowMenuLevelWidget();
  void ShowMainLevelMenu();
  void ShowProjectStatusNotice();
  // A one-button notice "THÔNG BÁO" with Message; replaces an open dialog.
  void ShowNotice(const FText& Message);
  void OpenAnhSangWidget();
  void CloseAnhSangWidget();
  void OpenBeMatWidget();
  void CloseBeMatWidget();
  void OpenChonMauThayTheWidget();
  void CloseChonMauThayTheWidget();
  void OpenKichThuocWidget();
  void CloseKichThuocWidget();
  void OpenGachWorkspaceWidget(EDunivo2GachWorkspaceTab Tab);
  void CloseGachWorkspaceWidget();
  void CloseChonMauImageEditWidget();
  void OpenCameraWidget();
  void CloseCameraWidget();
  void OpenChatLuongWidget();
  void CloseChatLuongWidget();
  void OpenRenderWidget();
  void CloseRenderWidget();
  void OpenVideoWidget();
  void CloseVideoWidget();
  // The paint panel; SurfaceFilter is an EDunivo2SurfaceFilter value.
  void OpenSonWidget(uint8 SurfaceFilter);
  bool IsSonWidgetOpen() const;
  void RefreshSonWidget();
  void SetSonApplyStatusText(const FString& Text);
  // The paint panel's surface filter, or the controller's copy once the panel is gone.
  uint8 GetSonSurfaceFilter() const;
  void RefreshSurfacePanels();
  void RefreshTileImagePanels();
  // A question with "Hủy" and "Đồng ý"; replaces an open dialog, whose callback never runs.
  void ShowConfirmDialog(const FText& Title, const FText& Message, std::function<void()> OnConfirm);
  // Runs Continue at once, or after "THAY ĐỔI CHƯA LƯU" is confirmed when the design is dirty.
  void ConfirmDiscardUnsavedChanges(std::function<void()> Continue);
  void RequestReturnToMenuLevel();
  void ReturnToMenuLevel();

  // --- Project files (Dunivo2ProjectRequests.cpp) ---------------------------------------------
  void RequestSaveProject();
  void RequestSaveProjectAsNew();
  void RequestOpenProjectFile();
  void RequestOpenProjectPath(const FString& Path);

  // --- Snapshot cycle: design-dirty hooks, undo batches, pending projected-tile surfaces ---
  // (Dunivo2DesignDirty.cpp, Dunivo2GachChieuRestore.cpp)
  // Glaze overrides of single tiles: filled by the apply step, copied back by capture.
  std::vector<FDunivo2SaveBeMatTileOverride> SavedTileOverrides;
  FTSTicker::FDelegateHandle PendingGachChieuTicker;  // per-frame restore; invalid when none
  void MarkDesignDirtyNoLabel();
  void ClearDesignDirty();
  void BeginUndoBatch(const FString& Label);
  void EndUndoBatch();
  void RefreshHistoryWidget();
  bool bWorkspaceOwnsUndoBatch = false;  // the glaze batch, ended when the tile workspace closes

  // --- Glaze, paint and grout on the apply scope (Dunivo2/finishes) ---------------------------
  // Each fills OutStatus with the text to show; true on success (then the design is marked dirty).
  const FDunivo2BeMatSettings& GetActiveBeMatSettings() const { return ActiveBeMatSettings; }
  EDunivo2BeMatApplyScope GetBeMatTargetMode() const { return BeMatTargetMode; }
  void SetBeMatTargetMode(EDunivo2BeMatApplyScope Mode) { BeMatTargetMode = Mode; }
  EDunivo2BeMatSurfaceFilter GetBeMatSurfaceFilter() const { return BeMatSurfaceFilter; }
  bool ApplyBeMatToScope(const FDunivo2BeMatSettings& Settings, bool bCustomTab,
                         EDunivo2BeMatSurfaceFilter SurfaceFilter, EDunivo2BeMatApplyScope TargetMode,
                         FString& OutStatus);
  // Surface filters are EDunivo2SurfaceFilter values. PaintTarget picks paint or grout.
  bool ApplyPaintRecipeToScope(const FDunivo2PaintRecipe& Recipe, EDunivo2BeMatPanelTab Tab, uint8 SurfaceFilter,
                               FString& OutStatus);
  bool RestoreSurfacePaint(uint8 SurfaceFilter, FString& OutStatus);
  // The materials from before the actor's first painting, back into the slots that show its paint;
  // with bUnderTiles also into what its projected tiles give back when taken off. Slots set.
  int32 RestorePaintBackupOf(const FString& ActorName, bool bUnderTiles);
  // With the paint panel open and a non-empty scope: paints with the panel's recipe, tab and
  // filter and hands the result to the panel; otherwise false and nothing happens.
  bool ApplySonRecipeToScope(FString& OutStatus);
  int32 CountPaintedSurfacesInScope(uint8 SurfaceFilter) const;
  // DefaultSonPaintMaterial, else the runtime paint material; null when missing.
  UMaterialInterface* GetSonPaintMaterial();
  // Backs up the actor's materials (first time only), then sets Material on every slot; the slots set.
  int32 AssignMaterialToActor(AActor* Actor, UMaterialInterface* Material);

  // --- Undo and history -----------------------------------------------------------------
  virtual void UndoLastAction();
  virtual void RedoLastAction();
  virtual void ToggleHistoryWidget();

  void SetupInputComponent() override;
  void PlayerTick(float DeltaTime) override;

 protected:
  void BeginPlay() override;
};

// Below shader model 6, or 1 to 2999 MB of dedicated video memory; worked out once per process.
bool IsLowVideoMemoryMachine();
