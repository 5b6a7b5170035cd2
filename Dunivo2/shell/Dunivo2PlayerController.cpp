#include "Dunivo2/shell/Dunivo2PlayerController.h"

#include "Dunivo2/shell/Dunivo2AssetLookup.h"
#include "Dunivo2/shell/Dunivo2HistoryWidget.h"
#include "Dunivo2/shell/Dunivo2MainLevelWidget.h"
#include "Dunivo2/shell/Dunivo2MenuLevelWidget.h"
#include "Dunivo2/shell/Dunivo2PanelOpening.h"
#include "Dunivo2/shell/Dunivo2XacNhanWidget.h"
#include "engine/core/Log.h"
#include "engine/core/console/ExecFunction.h"
#include "engine/input/InputSettings.h"
#include "engine/io/content/ContentLoader.h"
#include "engine/world/framework/InputComponent.h"
#include "engine/world/WorldTypes.h"

D2_AUTO_REGISTER_CLASS(ADunivo2PlayerController);

const char* const ADunivo2PlayerController::DefaultTileMeshPath = "/Game/Dunivo2/Tiles/SM_Gach_30x60.SM_Gach_30x60";
const char* const ADunivo2PlayerController::TileMaterialSurfaceMaskedPath =
    "/Game/Dunivo2/Tiles/M_Gach_SurfaceMasked.M_Gach_SurfaceMasked";
const char* const ADunivo2PlayerController::TileMaterialCeramicRuntimePath =
    "/Game/Dunivo2/Tiles/M_Gach_Ceramic_Runtime.M_Gach_Ceramic_Runtime";
const char* const ADunivo2PlayerController::SelectionHighlightMaterialPath =
    "/Game/Dunivo2/Materials/M_SurfaceSelectionHighlight.M_SurfaceSelectionHighlight";
const char* const ADunivo2PlayerController::DefaultSonPaintMaterialPath =
    "/Game/Dunivo2/Materials/M_Son_Runtime.M_Son_Runtime";

namespace {
// Keys of the two mode actions: apart from every navigation key and chord.
const bool GModeActionMappings = [] {
  UInputSettings* Settings = UInputSettings::GetInputSettings();
  Settings->AddActionMapping(FInputActionKeyMapping("ViewMode", EKeys::V));
  Settings->AddActionMapping(FInputActionKeyMapping("DesignMode", EKeys::T));
  return true;
}();
}  // namespace

ADunivo2PlayerController::ADunivo2PlayerController() {
  bShowMouseCursor = true;
  bEnableClickEvents = true;
  bEnableTouchEvents = true;
  bEnableMouseOverEvents = true;
  bEnableTouchOverEvents = false;

  using Dunivo2Panels::FindPanelClass;
  MainLevelWidgetClass = FindPanelClass<UDunivo2MainLevelWidget>("/Game/Wiget/Menu/WB_MainLevel");
  MenuLevelWidgetClass = FindPanelClass<UDunivo2MenuLevelWidget>("/Game/Wiget/Menu/WB_MenuLevel");
  XacNhanWidgetClass = FindPanelClass<UDunivo2XacNhanWidget>("/Game/Wiget/Menu/WB_XacNhan");
  FindTilePanelClasses();
  FindFinishPanelClasses();
  FindRenderPanelClasses();

  DefaultTileMesh = FindPackagedAsset<UStaticMesh>(this, DefaultTileMeshPath);
  TileMaterialSurfaceMasked = FindPackagedAsset<UMaterialInterface>(this, TileMaterialSurfaceMaskedPath);
  TileMaterialCeramicRuntime = FindPackagedAsset<UMaterialInterface>(this, TileMaterialCeramicRuntimePath);
  DefaultTileMaterial = TileMaterialSurfaceMasked
                            ? TileMaterialSurfaceMasked.Get()
                            : LoadObject<UMaterialInterface>(nullptr, TileMaterialSurfaceMaskedPath, /*bQuiet=*/true);
  SelectionHighlightMaterial = FindPackagedAsset<UMaterialInterface>(this, SelectionHighlightMaterialPath);
  DefaultSonPaintMaterial = FindPackagedAsset<UMaterialInterface>(this, DefaultSonPaintMaterialPath);
}

ADunivo2PlayerController::~ADunivo2PlayerController() = default;

namespace {
// Runs in full even when the mode is already active, so it also restores mouse, move and look
// input. The mode is stored first because the outline and toolbar refreshes receive no mode
// argument.
void EnterMode(ADunivo2PlayerController& Controller, EDunivo2InteractionMode Mode) {
  Controller.InteractionMode = Mode;
  FInputModeGameAndUI InputMode;
  InputMode.SetLockMouseToViewportBehavior(EMouseLockMode::DoNotLock).SetHideCursorDuringCapture(false);
  Controller.SetInputMode(InputMode);
  Controller.SetIgnoreMoveInput(false);
  Controller.SetIgnoreLookInput(false);
  Controller.RefreshSelectionOutline();
  // The toolbar may not have been made yet or may be gone; the weak reference then gives null and
  // the mode still changes.
  if (UDunivo2MainLevelWidget* Toolbar = Controller.MainLevelWidget.Get()) Toolbar->SyncModeButtons();
}
}  // namespace

void ADunivo2PlayerController::SetViewMode() { EnterMode(*this, EDunivo2InteractionMode::View); }

void ADunivo2PlayerController::SetDesignMode() { EnterMode(*this, EDunivo2InteractionMode::Design); }

void ADunivo2PlayerController::SetupInputComponent() {
  Super::SetupInputComponent();
  if (!InputComponent) return;
  InputComponent->BindAxisKey(EKeys::MouseWheelAxis, this, &ADunivo2PlayerController::HandleMouseWheelZoom);
  InputComponent->BindAction("ViewMode", IE_Pressed, this, &ADunivo2PlayerController::SetViewMode);
  InputComponent->BindAction("DesignMode", IE_Pressed, this, &ADunivo2PlayerController::SetDesignMode);
  // Shift is part of the chord because it alone separates Ctrl+Z, which undoes, from Ctrl+Shift+Z,
  // which redoes like Ctrl+Y.
  const auto Ctrl = [](const FKey& Key, bool bShift = false) {
    return FInputChord(Key, bShift, /*bCtrl=*/true, /*bAlt=*/false, /*bCmd=*/false);
  };
  InputComponent->BindKey(Ctrl(EKeys::Z), IE_Pressed, this, &ADunivo2PlayerController::UndoLastAction);
  InputComponent->BindKey(Ctrl(EKeys::Y), IE_Pressed, this, &ADunivo2PlayerController::RedoLastAction);
  InputComponent->BindKey(Ctrl(EKeys::Z, /*bShift=*/true), IE_Pressed, this, &ADunivo2PlayerController::RedoLastAction);
  InputComponent->BindKey(Ctrl(EKeys::H), IE_Pressed, this, &ADunivo2PlayerController::ToggleHistoryWidget);
}

// Navigation comes after the base tick, in a fixed order of mouse, touch and keyboard. Only the
// keyboard step receives the frame time.
void ADunivo2PlayerController::PlayerTick(float DeltaTime) {
  Super::PlayerTick(DeltaTime);
  UpdateMouseNavigation();
  UpdateTouchNavigation();
  UpdateKeyboardNavigation(DeltaTime);
}

void ADunivo2PlayerController::BeginPlay() {
  Super::BeginPlay();
  RunLevelStartup();
}

// The five pressed-key handlers and ApplyCameraSettings are registered as functions, while
// Dunivo2SetQuality goes through the exec macro; the mouse wheel handler has no entry here.
D2_REGISTER_FUNCTION(ADunivo2PlayerController, SetViewMode);
D2_REGISTER_FUNCTION(ADunivo2PlayerController, SetDesignMode);
D2_REGISTER_FUNCTION(ADunivo2PlayerController, UndoLastAction);
D2_REGISTER_FUNCTION(ADunivo2PlayerController, RedoLastAction);
D2_REGISTER_FUNCTION(ADunivo2PlayerController, ToggleHistoryWidget);
D2_REGISTER_FUNCTION(ADunivo2PlayerController, ApplyCameraSettings);
D2_REGISTER_EXEC(ADunivo2PlayerController, Dunivo2SetQuality);
