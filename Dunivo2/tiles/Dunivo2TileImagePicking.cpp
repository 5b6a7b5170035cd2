// Images into the controller's tile-image lists: the pick buttons of the replacement
// panel, the gallery callbacks, and the hand-off to and from the image editor.
#include <algorithm>

#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "Dunivo2/tiles/Dunivo2ChonMauImageEditWidget.h"
#include "Dunivo2/tiles/Dunivo2ImageAdjust.h"
#include "Dunivo2/tiles/Dunivo2ImageFileDialog.h"
#include "Dunivo2/tiles/Dunivo2TextureFromFile.h"
#include "OpenGallery/OpenGalleryFunctionLibrary.h"
#include "engine/core/Log.h"
#include "engine/ui/Widgets.h"

D2_REGISTER_FUNCTION(ADunivo2PlayerController, HandleChonMauGalleryImagePicked);
D2_REGISTER_FUNCTION(ADunivo2PlayerController, HandleChonMauGalleryMultiImagesPicked);

namespace {
constexpr int32 ImageEditorZOrder = 70;

bool InRange(int32 Index, size_t Count) { return Index >= 0 && size_t(Index) < Count; }

// Used wherever a colour image enters or is replaced in the lists, so that its roughness map comes
// from the same picture.
UTexture2D* RoughnessOf(const UTexture2D* Texture) {
  return Dunivo2ImageAdjust::GenerateRoughnessMapFromTexture(Texture);
}
}  // namespace

// --- Picks ----------------------------------------------------------------------------------

bool ADunivo2PlayerController::PickSingleTileImage(UButton* /*ClickedButton*/) {
  std::vector<FString> Paths;
  // Cancelling the dialog, like a failed load below, leaves the previous image and its roughness
  // map in place. The use of Paths.front() relies on a true result coming with at least one path.
  if (!ShowImageFileOpenDialog(Paths, /*bMultiSelect=*/false)) return false;
  UTexture2D* Texture = nullptr;
  if (!LoadTextureFromImageFile(this, Paths.front(), Texture, /*bColor=*/true) || !Texture) return false;
  ChonMauPreviewTexture = Texture;
  ChonMauPreviewRoughnessTexture = RoughnessOf(Texture);
  RefreshTileImagePanels();
  return true;
}

bool ADunivo2PlayerController::PickMultiFaceTileImages(UButton* ClickedButton) {
  // The row count of 1 is only a filler, since the multi-face branch of PickTileImages does not
  // use it.
  return PickTileImages(ClickedButton, EDunivo2ChonMauGalleryPickTarget::MultiFace, 1);
}

bool ADunivo2PlayerController::PickTileImageSets(UButton* ClickedButton, int32 RowCount) {
  return PickTileImages(ClickedButton, EDunivo2ChonMauGalleryPickTarget::SetBased, std::max(RowCount, 1));
}

bool ADunivo2PlayerController::PickTileImages(UButton* /*ClickedButton*/, EDunivo2ChonMauGalleryPickTarget Target,
                                              int32 RowCount) {
  // Target and row count go into members as well because the gallery callback, which receives
  // neither as an argument, reads them from there.
  ChonMauGalleryPickTarget = Target;
  ChonMauGalleryPickRowCount = std::max(RowCount, 1);
  std::vector<UTexture2D*> Textures;
  std::vector<FString> Paths;
  if (ShowImageFileOpenDialog(Paths, /*bMultiSelect=*/true)) {
    for (const FString& Path : Paths) {
      UTexture2D* Texture = nullptr;
      // One unreadable file is logged and skipped; the other chosen files are still added.
      if (LoadTextureFromImageFile(this, Path, Texture, /*bColor=*/true) && Texture) {
        Textures.push_back(Texture);
      } else {
        D2_LOG(LogDunivo2, Log, "skipped an image that could not be loaded: %s", Path.c_str());
      }
    }
  }
  const bool bAny = !Textures.empty();
  if (bAny) {
    if (Target == EDunivo2ChonMauGalleryPickTarget::SetBased) {
      AddChonMauImageSets(Textures, ChonMauGalleryPickRowCount);
    } else {
      AddChonMauMultiImages(Textures);
    }
  }
  // Reset after cancelling too, so that a later gallery callback does not act on this pick's
  // target.
  ChonMauGalleryPickTarget = EDunivo2ChonMauGalleryPickTarget::None;
  // True means at least one image was loaded and handed to its list.
  return bAny;
}

void ADunivo2PlayerController::AddChonMauMultiImages(const std::vector<UTexture2D*>& Textures) {
  // The roughness list runs by the same index as the images, whatever it held before.
  ChonMauMultiRoughnessTextures.resize(ChonMauMultiPreviewTextures.size());
  for (UTexture2D* Texture : Textures) {
    if (!Texture) continue;
    ChonMauMultiPreviewTextures.emplace_back(Texture);
    ChonMauMultiRoughnessTextures.emplace_back(RoughnessOf(Texture));
  }
  // Selects the newest image: two images plus three added gives index 4. The check for an empty
  // list keeps the index from becoming -1.
  if (!ChonMauMultiPreviewTextures.empty()) ChonMauSelectedMultiIndex = int32(ChonMauMultiPreviewTextures.size()) - 1;
  RefreshTileImagePanels();
}

void ADunivo2PlayerController::AddChonMauImageSets(const std::vector<UTexture2D*>& Textures, int32 RowCount) {
  for (UTexture2D* Texture : Textures) {
    if (!Texture) continue;
    // Every picked image becomes a set entry of its own, all with the same row count, which can be
    // changed per entry later through SetSelectedSetRowCount. The relief map is not filled in
    // here.
    FDunivo2TileTextureSetEntry Entry;
    Entry.Texture = Texture;
    Entry.RoughnessTexture = RoughnessOf(Texture);
    Entry.RowCount = std::max(RowCount, 1);
    ChonMauSetPreviewTextures.push_back(std::move(Entry));
  }
  if (!ChonMauSetPreviewTextures.empty()) ChonMauSelectedSetIndex = int32(ChonMauSetPreviewTextures.size()) - 1;
  RefreshTileImagePanels();
}

// --- Gallery callbacks --------------------------------------------------------------------------

void ADunivo2PlayerController::HandleChonMauGalleryImagePicked(UButton* /*TargetButton*/, UTexture2D* PickedTexture) {
  // A null pick keeps the current image and only refreshes the panels.
  if (PickedTexture) {
    ChonMauPreviewTexture = PickedTexture;
    ChonMauPreviewRoughnessTexture = RoughnessOf(PickedTexture);
  }
  RefreshTileImagePanels();
}

void ADunivo2PlayerController::HandleChonMauGalleryMultiImagesPicked(UButton* /*TargetButton*/) {
  // Both members are copied and the target is reset before the textures are fetched, so the early
  // return below leaves no pending target behind.
  const EDunivo2ChonMauGalleryPickTarget Target = ChonMauGalleryPickTarget;
  const int32 Rows = ChonMauGalleryPickRowCount;
  ChonMauGalleryPickTarget = EDunivo2ChonMauGalleryPickTarget::None;
  const std::vector<UTexture2D*> Textures = UOpenGalleryFunctionLibrary::ConsumePendingMultiGalleryTextures();
  if (Textures.empty()) {
    // The two Add functions refresh the panels themselves; this path reaches neither, so it has to
    // do it.
    RefreshTileImagePanels();
    return;
  }
  // Any target other than SetBased, None included, adds to the multi-face list.
  if (Target == EDunivo2ChonMauGalleryPickTarget::SetBased) {
    AddChonMauImageSets(Textures, Rows);
  } else {
    AddChonMauMultiImages(Textures);
  }
}

// --- Image editor hand-off -------------------------------------------------------------------------

bool ADunivo2PlayerController::OpenChonMauImageEditor(EDunivo2ChonMauImageEditTarget Target) {
  UTexture2D* Image = nullptr;
  // The single image has no list position, so its index stays 0 and CommitEditedTileImage ignores
  // it.
  int32 Index = 0;
  switch (Target) {
    case EDunivo2ChonMauImageEditTarget::SingleFace:
      Image = ChonMauPreviewTexture.Get();
      break;
    case EDunivo2ChonMauImageEditTarget::MultiFace:
      Index = ChonMauSelectedMultiIndex;
      // A selection out of range leaves Image null, and ShowChonMauImageEditor then refuses to
      // open.
      if (InRange(Index, ChonMauMultiPreviewTextures.size())) Image = ChonMauMultiPreviewTextures[size_t(Index)].Get();
      break;
    case EDunivo2ChonMauImageEditTarget::SetBased:
      Index = ChonMauSelectedSetIndex;
      if (InRange(Index, ChonMauSetPreviewTextures.size())) Image = ChonMauSetPreviewTextures[size_t(Index)].Texture.Get();
      break;
  }
  return ShowChonMauImageEditor(Target, Image, Index);
}

bool ADunivo2PlayerController::OpenChonMauImageEditorSingleFace() {
  return OpenChonMauImageEditor(EDunivo2ChonMauImageEditTarget::SingleFace);
}
bool ADunivo2PlayerController::OpenChonMauImageEditorMultiFace() {
  return OpenChonMauImageEditor(EDunivo2ChonMauImageEditTarget::MultiFace);
}
bool ADunivo2PlayerController::OpenChonMauImageEditorSetBased() {
  return OpenChonMauImageEditor(EDunivo2ChonMauImageEditTarget::SetBased);
}

bool ADunivo2PlayerController::ShowChonMauImageEditor(EDunivo2ChonMauImageEditTarget Target, UTexture2D* Texture,
                                                      int32 Index) {
  if (!Texture) return false;
  // An editor that still exists is used again with the new image. On both paths BeginEditing runs
  // before the widget is added to the viewport, so it is never shown without an image.
  if (UDunivo2ChonMauImageEditWidget* Editor = ChonMauImageEditWidget.Get()) {
    Editor->BeginEditing(this, Target, Index, Texture);
    Editor->AddToViewport(ImageEditorZOrder);
    return true;
  }
  UClass* Class = ChonMauImageEditWidgetClass.Get();
  // An unset class, or one that does not derive from the editor widget, is replaced by the
  // built-in class, since BeginEditing needs that type.
  if (!Class || !Class->IsChildOf(UDunivo2ChonMauImageEditWidget::StaticClass())) {
    Class = UDunivo2ChonMauImageEditWidget::StaticClass();
  }
  auto* Editor = Cast<UDunivo2ChonMauImageEditWidget>(CreateWidget<UUserWidget>(this, Class));
  if (!Editor) return false;
  Editor->BeginEditing(this, Target, Index, Texture);
  Editor->AddToViewport(ImageEditorZOrder);
  // Remembered only after a successful creation, so a failure leaves the next call free to try
  // again.
  ChonMauImageEditWidget = Editor;
  return true;
}

void ADunivo2PlayerController::CommitEditedTileImage(UTexture2D* Texture, EDunivo2ChonMauImageEditTarget Target,
                                                     int32 Index, const FDunivo2ImageGeometry& Geometry) {
  if (!Texture) return;
  TObjectPtr<UTexture2D>* Image = nullptr;
  TObjectPtr<UTexture2D>* Rough = nullptr;
  TObjectPtr<UTexture2D>* Normal = nullptr;
  switch (Target) {
    case EDunivo2ChonMauImageEditTarget::SingleFace:
      Image = &ChonMauPreviewTexture;
      Rough = &ChonMauPreviewRoughnessTexture;
      Normal = &ChonMauPreviewNormalTexture;
      break;
    case EDunivo2ChonMauImageEditTarget::MultiFace:
      if (!InRange(Index, ChonMauMultiPreviewTextures.size())) return;
      ChonMauMultiRoughnessTextures.resize(ChonMauMultiPreviewTextures.size());
      Image = &ChonMauMultiPreviewTextures[size_t(Index)];
      Rough = &ChonMauMultiRoughnessTextures[size_t(Index)];
      if (InRange(Index, ChonMauMultiPreviewNormalTextures.size())) Normal = &ChonMauMultiPreviewNormalTextures[size_t(Index)];
      break;
    case EDunivo2ChonMauImageEditTarget::SetBased: {
      if (!InRange(Index, ChonMauSetPreviewTextures.size())) return;
      FDunivo2TileTextureSetEntry& Set = ChonMauSetPreviewTextures[size_t(Index)];
      Image = &Set.Texture;
      Rough = &Set.RoughnessTexture;
      Normal = &Set.NormalTexture;
      break;
    }
    default:
      return;
  }
  if (Image->Get() == Texture) return;  // handed back unchanged
  const bool bOwnRoughness = Dunivo2TextureKeys::HasKeptImage(TextureCaches, Rough->Get());
  *Image = Texture;
  if (bOwnRoughness) {
    if (UTexture2D* Turned = FollowImageGeometry(Rough->Get(), Geometry, /*bNormalMap=*/false)) *Rough = Turned;
  } else {
    *Rough = RoughnessOf(Texture);
  }
  if (Normal && *Normal) {
    if (UTexture2D* Turned = FollowImageGeometry(Normal->Get(), Geometry, /*bNormalMap=*/true)) *Normal = Turned;
  }
  RefreshTileImagePanels();
}

UTexture2D* ADunivo2PlayerController::FollowImageGeometry(UTexture2D* Map, const FDunivo2ImageGeometry& Geometry,
                                                          bool bNormalMap) {
  if (Geometry.empty()) return Map;
  UTexture2D* Turned = Dunivo2ImageAdjust::ApplyImageGeometry(Map, Geometry, bNormalMap);
  // Kept as a project image, so that saving stores it like the map it came from.
  std::vector<uint8> Bytes;
  if (Turned && Dunivo2TextureKeys::EncodeTextureImage(Turned, Bytes)) {
    Dunivo2TextureKeys::RegisterImportedTexture(TextureCaches, Turned, Bytes);
  }
  return Turned;
}
