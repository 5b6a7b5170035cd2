// The replacement panel's control handlers.
#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "Dunivo2/tiles/Dunivo2ChonMauThayTheWidget.h"
#include "Dunivo2/tiles/Dunivo2ImageFileDialog.h"
#include "engine/ui/Widgets.h"

namespace {
// The widget's other source file holds its own constant with this same text in its own unnamed
// namespace, so a change of wording has to be made in both.
constexpr const char* NoControllerText = "Không tìm thấy PlayerController";
constexpr const char* PickFailedText = "Không chọn được ảnh";
constexpr const char* EditorFailedText = "Không mở được màn hình sửa ảnh";
}  // namespace

// CurrentTab is stored first because all three refreshes read it. The last one also swaps the
// normal and roughness maps to those of the new tab and rewrites the status line.
void UDunivo2ChonMauThayTheWidget::SetTab(EDunivo2ChonMauTab Tab) {
  CurrentTab = Tab;
  RefreshToggleStyles();
  ShowTabPanels();
  RefreshFromController();
}
void UDunivo2ChonMauThayTheWidget::HandleSingleFaceTabClicked() { SetTab(EDunivo2ChonMauTab::SingleFace); }
void UDunivo2ChonMauThayTheWidget::HandleMultiFaceTabClicked() { SetTab(EDunivo2ChonMauTab::MultiFace); }
void UDunivo2ChonMauThayTheWidget::HandleSetBasedTabClicked() { SetTab(EDunivo2ChonMauTab::SetBased); }

// The mode is kept even when no controller is bound; BindController sends it on later, so a choice
// made early is not lost.
void UDunivo2ChonMauThayTheWidget::SetSelectionMode(EDunivo2ChonMauSelectionMode Mode) {
  TileSelectionMode = Mode;
  RefreshToggleStyles();
  if (ADunivo2PlayerController* Controller = OwnerController.Get()) Controller->SetChonMauSelectionMode(uint8(Mode));
}
void UDunivo2ChonMauThayTheWidget::HandleSingleSelectClicked() { SetSelectionMode(EDunivo2ChonMauSelectionMode::Tile); }
void UDunivo2ChonMauThayTheWidget::HandleRowSelectClicked() { SetSelectionMode(EDunivo2ChonMauSelectionMode::Row); }
void UDunivo2ChonMauThayTheWidget::HandleColumnSelectClicked() {
  SetSelectionMode(EDunivo2ChonMauSelectionMode::Column);
}

// Changes only the flag and the button look. The order is read when ApplyCurrentMode runs on the
// multi-face tab, so tiles already laid stay as they are until the next apply.
void UDunivo2ChonMauThayTheWidget::HandleSequentialOrderClicked() {
  bSequentialOrder = true;
  RefreshToggleStyles();
}
void UDunivo2ChonMauThayTheWidget::HandleRandomOrderClicked() {
  bSequentialOrder = false;
  RefreshToggleStyles();
}
// The numbers are raw values of the surface filter enum, cast back in SetApplySurfaceScope.
// Reordering that enum would change what these buttons select.
void UDunivo2ChonMauThayTheWidget::HandleApplyBothSurfacesClicked() { SetApplySurfaceScope(0); }
void UDunivo2ChonMauThayTheWidget::HandleApplyWallOnlyClicked() { SetApplySurfaceScope(1); }
void UDunivo2ChonMauThayTheWidget::HandleApplyFloorOnlyClicked() { SetApplySurfaceScope(2); }

// The 2x2 mode changes what an apply needs, chosen surfaces in place of chosen tiles, so the
// button states and the status text must both follow the toggle.
void UDunivo2ChonMauThayTheWidget::HandleGhep2x2ToggleClicked() {
  bGhep2x2 = !bGhep2x2;
  RefreshToggleStyles();
  RefreshControlStates();
  RefreshFromController();
}

// SetStatus returns nothing, so returning its call reports the problem and leaves in one step. A
// successful pick writes no status here.
void UDunivo2ChonMauThayTheWidget::HandlePickImageClicked() {
  ADunivo2PlayerController* Controller = OwnerController.Get();
  if (!Controller) return SetStatus(NoControllerText, true);
  if (!Controller->PickSingleTileImage(PickImageButton.Get())) SetStatus(PickFailedText, true);
}

void UDunivo2ChonMauThayTheWidget::HandlePickMultiImagesClicked() {
  ADunivo2PlayerController* Controller = OwnerController.Get();
  if (!Controller) return SetStatus(NoControllerText, true);
  if (!Controller->PickMultiFaceTileImages(PickMultiImagesButton.Get())) SetStatus(PickFailedText, true);
}

void UDunivo2ChonMauThayTheWidget::HandlePickSetImagesClicked() {
  ADunivo2PlayerController* Controller = OwnerController.Get();
  if (!Controller) return SetStatus(NoControllerText, true);
  // At least one row is always asked for: "3" gives 3, while an empty text, "abc" or "-2" all end
  // as 1, as does a missing input.
  const int32 Rows = std::max(SetRowCountInput ? ParseLeadingInteger(SetRowCountInput->GetText()) : 1, 1);
  if (!Controller->PickTileImageSets(PickSetImageButton.Get(), Rows)) SetStatus(PickFailedText, true);
}

// Unlike the pick handlers, the clear and step handlers do nothing and say nothing when there is
// no controller.
void UDunivo2ChonMauThayTheWidget::HandleClearMultiImagesClicked() {
  if (ADunivo2PlayerController* Controller = OwnerController.Get()) Controller->ClearChonMauMultiImages();
}
void UDunivo2ChonMauThayTheWidget::HandleClearSetClicked() {
  if (ADunivo2PlayerController* Controller = OwnerController.Get()) Controller->ClearChonMauImageSets();
}
// The step is -1 or +1 from the current selection. RefreshControlStates enables these buttons only
// from two images or sets upward.
void UDunivo2ChonMauThayTheWidget::HandleMultiFacePrevClicked() {
  if (ADunivo2PlayerController* Controller = OwnerController.Get()) Controller->StepSelectedMultiImage(-1);
}
void UDunivo2ChonMauThayTheWidget::HandleMultiFaceNextClicked() {
  if (ADunivo2PlayerController* Controller = OwnerController.Get()) Controller->StepSelectedMultiImage(1);
}
void UDunivo2ChonMauThayTheWidget::HandleSetPrevClicked() {
  if (ADunivo2PlayerController* Controller = OwnerController.Get()) Controller->StepSelectedImageSet(-1);
}
void UDunivo2ChonMauThayTheWidget::HandleSetNextClicked() {
  if (ADunivo2PlayerController* Controller = OwnerController.Get()) Controller->StepSelectedImageSet(1);
}

// The checks run from the most basic need to the last, so the user is told the first thing
// missing: controller, then image, then the editor itself.
void UDunivo2ChonMauThayTheWidget::HandleEditImageClicked() {
  ADunivo2PlayerController* Controller = OwnerController.Get();
  if (!Controller) return SetStatus(NoControllerText, true);
  if (!Controller->ChonMauPreviewTexture) return SetStatus("Hãy chọn ảnh trước", true);
  if (!Controller->OpenChonMauImageEditor(EDunivo2ChonMauImageEditTarget::SingleFace)) {
    SetStatus(EditorFailedText, true);
  }
}

void UDunivo2ChonMauThayTheWidget::HandleEditMultiFaceClicked() {
  ADunivo2PlayerController* Controller = OwnerController.Get();
  if (!Controller) return SetStatus(NoControllerText, true);
  // The count stands in for the preview texture tested on the single-face tab; with no images
  // there is nothing to edit.
  if (Controller->GetChonMauMultiImageCount() < 1) return SetStatus("Hãy thêm ảnh trước", true);
  if (!Controller->OpenChonMauImageEditor(EDunivo2ChonMauImageEditTarget::MultiFace)) {
    SetStatus(EditorFailedText, true);
  }
}

void UDunivo2ChonMauThayTheWidget::HandleEditSetClicked() {
  ADunivo2PlayerController* Controller = OwnerController.Get();
  if (!Controller) return SetStatus(NoControllerText, true);
  if (Controller->GetChonMauImageSetCount() < 1) return SetStatus("Hãy thêm bộ ảnh trước", true);
  if (!Controller->OpenChonMauImageEditor(EDunivo2ChonMauImageEditTarget::SetBased)) {
    SetStatus(EditorFailedText, true);
  }
}

// Loads one map and stores it for the current tab, so each tab keeps its own pair. Nothing on the
// tiles changes here, which is why the messages ask for an apply.
void UDunivo2ChonMauThayTheWidget::PickMap(bool bRoughness) {
  ADunivo2PlayerController* Controller = OwnerController.Get();
  if (!Controller) return;
  UTexture2D* Texture = nullptr;
  // The false asks for a linear texture. These maps hold measurements and not colours; read as
  // sRGB, a stored 0.5 would become about 0.21. A failed pick keeps the present map and status.
  if (!PickImageFileAsTexture(Controller, Texture, false) || !Texture) return;
  if (bRoughness) {
    // Store first, refresh second: the refresh reads the map back from the controller to draw its
    // thumbnail.
    Controller->SetChonMauRoughnessTexture(uint8(CurrentTab), Texture);
    RefreshRMapControls();
    SetStatus("Đã chọn R-map nhà sản xuất — bấm Áp dụng để thấy độ nhám thật", false);
  } else {
    Controller->SetChonMauNormalTexture(uint8(CurrentTab), Texture);
    RefreshKhuonChayControls();
    SetStatus("Đã chọn khuôn chày — bấm Áp dụng để thấy hiệu ứng", false);
  }
}

// A null texture means no map. Without a controller the thumbnail and message are still updated,
// since the refresh then shows an empty slot anyway.
void UDunivo2ChonMauThayTheWidget::ClearMap(bool bRoughness) {
  ADunivo2PlayerController* Controller = OwnerController.Get();
  if (bRoughness) {
    if (Controller) Controller->SetChonMauRoughnessTexture(uint8(CurrentTab), nullptr);
    RefreshRMapControls();
    SetStatus("Đã bỏ R-map — quay về độ nhám tự sinh từ ảnh màu", false);
  } else {
    if (Controller) Controller->SetChonMauNormalTexture(uint8(CurrentTab), nullptr);
    RefreshKhuonChayControls();
    SetStatus("Đã xóa khuôn chày của ảnh này", false);
  }
}

void UDunivo2ChonMauThayTheWidget::HandleKhuonChayClicked() { PickMap(false); }
void UDunivo2ChonMauThayTheWidget::HandleXoaKhuonChayClicked() { ClearMap(false); }
void UDunivo2ChonMauThayTheWidget::HandleRMapClicked() { PickMap(true); }
void UDunivo2ChonMauThayTheWidget::HandleXoaRMapClicked() { ClearMap(true); }

void UDunivo2ChonMauThayTheWidget::HandleDoNoiChanged(float Value) {
  ADunivo2PlayerController* Controller = OwnerController.Get();
  if (!Controller) return;
  // The slider value is doubled into the amount, and RefreshKhuonChayControls halves it on the way
  // back. A slider at 0.75 asks for 1.5. The text shows the controller's stored amount, not the
  // value sent.
  Controller->SetChonMauNormalAmount(2.f * Value);
  if (DoNoiValueText) DoNoiValueText->SetText(Printf("%.2f", Controller->ChonMauNormalAmount));
}

void UDunivo2ChonMauThayTheWidget::HandleSetRowCountInputCommitted(const FText& Text, ETextCommit::Type CommitMethod) {
  ADunivo2PlayerController* Controller = OwnerController.Get();
  // RefreshRowCountInput sets bSyncingControls while it writes the field, so a commit raised by
  // that write is not sent back to the controller as user input.
  if (bSyncingControls || !Controller) return;
  // A cleared edit is no new number, so the field goes back to the stored row count.
  if (CommitMethod == ETextCommit::OnCleared) return RefreshRowCountInput();
  Controller->SetSelectedSetRowCount(std::max(ParseLeadingInteger(Text), 1));
}

// The result is written last, so it stands over any status set while ApplyCurrentMode refreshes
// the panels.
void UDunivo2ChonMauThayTheWidget::HandleApplyClicked() {
  FString Status;
  const bool bOk = ApplyCurrentMode(Status);
  SetStatus(Status, !bOk);
}

void UDunivo2ChonMauThayTheWidget::HandleCloseClicked() {
  // A hosted panel is part of another widget and must not close by itself.
  if (bHostedMode) return;
  if (ADunivo2PlayerController* Controller = OwnerController.Get()) {
    Controller->CloseChonMauThayTheWidget();
  } else {
    RemoveFromParent();
  }
}

void UDunivo2ChonMauThayTheWidget::HandleStubActionClicked() {
  SetStatus("Tính năng chưa bật — sẽ triển khai ở phase sau", true);
}
