#pragma once
// The quality panel "CHẤT LƯỢNG HIỂN THỊ": one large button per display-quality
// tier, the tier in force highlighted, and a status line that names it and warns
// when a machine with little video memory runs a tier above the lowest.
#include "Dunivo2/finishes/Dunivo2QualityTier.h"
#include "Dunivo2/shell/Dunivo2PanelWidget.h"
#include "engine/ui/Widgets.h"

class ADunivo2PlayerController;

class UDunivo2ChatLuongWidget : public UDunivo2PanelWidget {
  D2_PANEL_CLASS(UDunivo2ChatLuongWidget)
 public:
  TObjectPtr<UTextBlock> StatusText;
  TObjectPtr<UButton> ThapButton;
  TObjectPtr<UButton> CaoButton;
  TObjectPtr<UButton> EpicButton;
  TObjectPtr<UButton> CinematicButton;
  TObjectPtr<UButton> CloseButton;
  TWeakObjectPtr<ADunivo2PlayerController> OwnerController;

  // "Thấp", "Cao", "Epic" or "Cinematic".
  static FString TierDisplayName(EDunivo2QualityTier Tier);
  // "Mức hiện tại: <tier>", with the low-video-memory warning on a second line above Thap.
  static FString MakeStatusText(EDunivo2QualityTier Tier, bool bLowVideoMemory);

  // Highlights the controller's tier (Cao without a controller) and writes the status.
  void RefreshFromController();

  void HandleThapClicked();
  void HandleCaoClicked();
  void HandleEpicClicked();
  void HandleCinematicClicked();
  void HandleCloseClicked();

 private:
  void ChooseTier(EDunivo2QualityTier Tier);
};
