#pragma once
// The tile workspace "WORKSPACE GACH": one dockable panel with the tabs Vung (which
// surfaces), Kich thuoc (the hosted tile size panel), Mau (tile images) and Men
// (glaze); its primary action applies the tool of the shown tab.
#include "Dunivo2/shell/Dunivo2GachWorkspaceTab.h"
#include "Dunivo2/shell/Dunivo2PanelWidget.h"
#include "Dunivo2/tiles/Dunivo2ChonMauThayTheWidget.h"
#include "Dunivo2/tiles/Dunivo2KichThuocWidget.h"
#include "engine/ui/Widgets.h"

class ADunivo2PlayerController;
class UDunivo2BeMatWidget;

enum class EDunivo2GachWorkspaceDockMode : uint8 { DockedRight = 0, DockedBottom = 1, Floating = 2, Collapsed = 3 };
D2_ENUM(EDunivo2GachWorkspaceDockMode, DockedRight, DockedBottom, Floating, Collapsed)

// Where the panel goes for a viewport of W x H layout units.
struct FDunivo2WorkspaceDockPlacement {
  EDunivo2GachWorkspaceDockMode Mode = EDunivo2GachWorkspaceDockMode::DockedRight;
  FVector2D Position;      // slot position (unused while floating)
  FVector2D Size;          // slot size (unused while floating)
  FVector2D SizeOverride;  // width and height overrides of the size box
};

class UDunivo2GachWorkspaceWidget : public UDunivo2PanelWidget {
  D2_PANEL_CLASS(UDunivo2GachWorkspaceWidget)
 public:
  // Made and ended with the glaze tab (HostedBeMat), whose panel type is only declared here.
  UDunivo2GachWorkspaceWidget();
  ~UDunivo2GachWorkspaceWidget() override;
  TWeakObjectPtr<ADunivo2PlayerController> OwnerController;
  TObjectPtr<UCanvasPanel> RootCanvas;
  TObjectPtr<USizeBox> PanelSizeBox;
  TObjectPtr<UTextBlock> ContextSummaryText;
  TObjectPtr<UTextBlock> StatusText;
  TObjectPtr<UButton> TabVungButton;
  TObjectPtr<UButton> TabKichThuocButton;
  TObjectPtr<UButton> TabMauButton;
  TObjectPtr<UButton> TabMenButton;
  TObjectPtr<UVerticalBox> VungTabBox;
  TObjectPtr<UVerticalBox> KichThuocHostBox;
  TObjectPtr<UVerticalBox> MauHostBox;
  TObjectPtr<UVerticalBox> MenHostBox;
  TObjectPtr<UButton> CollapseButton;
  TObjectPtr<UButton> CloseButton;
  TObjectPtr<UButton> PrimaryActionButton;
  TObjectPtr<UButton> VungWallButton;
  TObjectPtr<UButton> VungFloorButton;
  TObjectPtr<UButton> VungBothButton;
  TObjectPtr<UTextBlock> VungSelectionText;
  TObjectPtr<UButton> VungClearButton;
  TObjectPtr<UButton> CollapseHandleButton;
  TObjectPtr<UDunivo2KichThuocWidget> HostedKichThuoc;
  TObjectPtr<UDunivo2ChonMauThayTheWidget> HostedChonMau;
  TObjectPtr<UDunivo2BeMatWidget> HostedBeMat;

  EDunivo2GachWorkspaceTab CurrentTab = EDunivo2GachWorkspaceTab::Vung;
  uint8 VungFilter = 0;  // EDunivo2SurfaceFilter
  EDunivo2GachWorkspaceDockMode DockMode = EDunivo2GachWorkspaceDockMode::DockedRight;
  bool bUserPositioned = false;
  FVector2D LastViewportSize;

  void EnsureHostedPanels();
  void SetActiveTab(EDunivo2GachWorkspaceTab Tab);
  void RefreshVungButtons();
  void RefreshContextSummary();
  void RefreshHostedPanels();
  void ApplyDockLayout();
  void RunPrimaryAction();
  void SetStatus(const FString& Text, bool bError);
  // Strips a hosted panel's floating frame so that it fills its host box.
  static void ApplyHostedLayout(UBorder* Border, UWidgetTree* Tree);
  // Adds a hosted panel to its host box.
  static void AddToHostBox(UVerticalBox* Box, UWidget* Panel);
  // The automatic dock (when not user-positioned) and the placement of a non-collapsed mode.
  static FDunivo2WorkspaceDockPlacement ComputeDockPlacement(const FVector2D& Viewport,
                                                             EDunivo2GachWorkspaceDockMode Mode, bool bUserPositioned);
  // Viewport size in layout units.
  FVector2D GetViewportLayoutSize() const;

  void HandleTabVungClicked();
  void HandleTabKichThuocClicked();
  void HandleTabMauClicked();
  void HandleTabMenClicked();
  void HandleVungWallClicked();
  void HandleVungFloorClicked();
  void HandleVungBothClicked();
  void HandleVungClearClicked();
  void HandlePrimaryActionClicked();
  void HandleCollapseClicked();
  void HandleCollapseHandleClicked();
  void HandleCloseClicked();

 protected:
  // Only the tree is built at creation; the members are looked up when it is shown.
  bool BuildsAtCreation() const override { return false; }
  void NativeOnInitialized() override;
  void NativeTick(const FGeometry& Geometry, float DeltaTime) override;
  // A drag floats the panel; a drop near the right (or, narrow and portrait, the bottom) edge docks it.
  void OnTitleBarDragStarted() override;
  void OnTitleBarDragMoved() override;
  void OnTitleBarDragEnded() override;

 private:
  void EnsureHostedChonMau();
  // The glaze tab, with the glaze panel (Dunivo2/finishes/Dunivo2WorkspaceGlazeTab.cpp).
  void EnsureHostedBeMat(ADunivo2PlayerController& Controller);
  void RefreshHostedBeMat();
  void SetHostedModeOnBeMat();
  void SetBeMatSurfaceScope();
  // False without the glaze panel.
  bool ApplyHostedBeMat();
  void SetHostedModeOnPanels();
  void RunLayOnRegions();
};
