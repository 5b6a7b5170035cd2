// The controller's panel hosting: each panel is made at most once per level,
// kept by a weak reference and shown at its z-order. Here the shell's own: start
// menu, toolbar, the confirm dialog, notices and the way back to the start menu.
#include "Dunivo2/shell/Dunivo2LevelCatalog.h"
#include "Dunivo2/shell/Dunivo2MainLevelWidget.h"
#include "Dunivo2/shell/Dunivo2MenuLevelWidget.h"
#include "Dunivo2/shell/Dunivo2PanelOpening.h"
#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "Dunivo2/shell/Dunivo2ProjectSaveSubsystem.h"
#include "Dunivo2/shell/Dunivo2XacNhanWidget.h"
#include "engine/world/GameplayStatics.h"

namespace {
constexpr const char* MenuLevelPath = "/Game/LevelMap/LV_Menu";

using Dunivo2Panels::CreatePanel;
using Dunivo2Panels::DialogZOrder;
using Dunivo2Panels::OpenPanel;
using Dunivo2Panels::StartMenuZOrder;
using Dunivo2Panels::ToolbarZOrder;

// Removes the open dialog, dropping its callbacks unrun, and makes a new one.
UDunivo2XacNhanWidget* ReplaceDialog(ADunivo2PlayerController* Controller,
                                     const TSubclassOf<UDunivo2XacNhanWidget>& ClassMember,
                                     TWeakObjectPtr<UDunivo2XacNhanWidget>& Instance) {
  if (UDunivo2XacNhanWidget* Old = Instance.Get()) {
    Old->SetCallbacks(nullptr, nullptr);
    Old->RemoveFromParent();
  }
  Instance.Reset();
  return CreatePanel(Controller, ClassMember);
}
}  // namespace

// --- Start menu and toolbar ---------------------------------------------------------------

void ADunivo2PlayerController::ShowMenuLevelWidget() {
  if (UDunivo2MenuLevelWidget* Menu = MenuLevelWidget.Get()) {
    Menu->AddToViewport(StartMenuZOrder);
    return;
  }
  UDunivo2MenuLevelWidget* Menu = CreatePanel(this, MenuLevelWidgetClass);
  if (!Menu) return;
  Menu->OwnerController = this;
  Menu->EnsureMenuUi();
  Menu->ActiveMenuTab = 0;
  Menu->SwitchTab(0);
  Menu->AddToViewport(StartMenuZOrder);
  MenuLevelWidget = Menu;
  UDunivo2MenuLevelWidget::ApplyMenuInputMode(*this);
}

void ADunivo2PlayerController::ShowMainLevelMenu() {
  if (UDunivo2MainLevelWidget* Toolbar = MainLevelWidget.Get()) {
    Toolbar->AddToViewport(ToolbarZOrder);
    Toolbar->SyncModeButtons();
    return;
  }
  OpenPanel(this, MainLevelWidgetClass, MainLevelWidget, ToolbarZOrder);
}

// The panels of the other folders are hosted there: Dunivo2/tiles/Dunivo2TilePanelHosting.cpp,
// Dunivo2/finishes/Dunivo2FinishPanelHosting.cpp and Dunivo2SonHosting.cpp,
// Dunivo2/render/Dunivo2RenderPanelHosting.cpp.

// --- Confirm dialog and notices ---------------------------------------------------------------

void ADunivo2PlayerController::ShowConfirmDialog(const FText& Title, const FText& Message,
                                                 std::function<void()> OnConfirm) {
  UDunivo2XacNhanWidget* Dialog = ReplaceDialog(this, XacNhanWidgetClass, XacNhanWidget);
  if (!Dialog) return;  // OnConfirm is dropped unrun
  Dialog->ShowConfirm(Title, Message, FText(), FText());
  Dialog->SetCallbacks(std::move(OnConfirm), nullptr);
  Dialog->AddToViewport(DialogZOrder);
  XacNhanWidget = Dialog;
  bShowMouseCursor = true;
}

void ADunivo2PlayerController::ConfirmDiscardUnsavedChanges(std::function<void()> Continue) {
  if (!bDesignDirty) {
    if (Continue) Continue();
    return;
  }
  // The flag stays set: only the save or open that follows clears it, when it succeeds.
  TWeakObjectPtr<ADunivo2PlayerController> Weak(this);
  ShowConfirmDialog("THAY ĐỔI CHƯA LƯU", "Bạn có thay đổi chưa lưu. Tiếp tục sẽ bỏ các thay đổi đó.",
                    [Weak, Continue = std::move(Continue)]() {
                      if (Weak.IsValid() && Continue) Continue();
                    });
}

// --- Back to the start menu -------------------------------------------------------------------

void ADunivo2PlayerController::RequestReturnToMenuLevel() {
  if (UDunivo2LevelCatalogLibrary::IsMenuLevel(GetWorld())) return;
  if (!bDesignDirty) {
    ReturnToMenuLevel();
    return;
  }
  TWeakObjectPtr<ADunivo2PlayerController> Weak(this);
  ShowConfirmDialog("VỀ MÀN HÌNH CHÍNH",
                    "Bạn có chắc muốn rời khỏi thiết kế? Các thay đổi chưa lưu có thể bị mất.", [Weak]() {
                      if (ADunivo2PlayerController* C = Weak.Get()) C->ReturnToMenuLevel();
                    });
}

void ADunivo2PlayerController::ReturnToMenuLevel() {
  if (UDunivo2LevelCatalogLibrary::IsMenuLevel(GetWorld())) return;
  UGameplayStatics::OpenLevel(this, MenuLevelPath, true);
}

void ADunivo2PlayerController::ShowNotice(const FText& Message) {
  UDunivo2XacNhanWidget* Dialog = ReplaceDialog(this, XacNhanWidgetClass, XacNhanWidget);
  if (!Dialog) return;
  Dialog->ShowInfo("THÔNG BÁO", Message);
  Dialog->AddToViewport(DialogZOrder);
  XacNhanWidget = Dialog;
  bShowMouseCursor = true;
}

void ADunivo2PlayerController::ShowProjectStatusNotice() {
  auto* Service = UGameInstance::GetSubsystem<UDunivo2ProjectSaveSubsystem>(GetGameInstance());
  if (!Service) return;
  const FString Status = Service->GetLastStatus();
  if (!Status.empty()) ShowNotice(Status);
}
