// The tile images the replacement panel and the image pickers choose: the single
// image, the multi-face images and the image sets with their relief and roughness
// maps, the selected entries, and the panel's summaries.
#include <algorithm>
#include <cmath>

#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "Dunivo2/tiles/Dunivo2GachChieu.h"
#include "Dunivo2/tiles/Dunivo2ImageAdjust.h"
#include "engine/core/StringUtil.h"
#include "engine/world/World.h"

namespace {
// MapSlot and MapOf test for the multi-face and set values; any other value means the single
// image.
enum : uint8 { TargetSingle = 0, TargetMulti = 1, TargetSet = 2 };

// With an empty list no index is in range, so a selection of 0 left after clearing still counts as
// no selection.
bool InRange(int32 Index, size_t Count) { return Index >= 0 && size_t(Index) < Count; }

// A surface shows relief only from a normal map of its own (a derived one stays flat).
bool ShowsStoredNormalMap(const FDunivo2GachChieuAppliedTexState& Applied) {
  return std::any_of(Applied.Entries.begin(), Applied.Entries.end(),
                     [](const FDunivo2TileTextureSetEntry& Entry) { return Entry.NormalTexture != nullptr; });
}

using FMapList = std::vector<TObjectPtr<UTexture2D>>;
using FSetMap = TObjectPtr<UTexture2D> FDunivo2TileTextureSetEntry::*;

// The relief or roughness slot of the target's image, or null when the selection is out of
// range. The multi-face list is padded or cut to the image count first.
TObjectPtr<UTexture2D>* MapSlot(ADunivo2PlayerController& C, uint8 Target, FMapList& MultiMaps, FSetMap SetMap,
                                TObjectPtr<UTexture2D>& Single) {
  if (Target == TargetMulti) {
    // Growing adds null maps. The returned pointer points into this vector, so it must be used
    // before anything resizes the list again.
    MultiMaps.resize(C.ChonMauMultiPreviewTextures.size());
    return InRange(C.ChonMauSelectedMultiIndex, MultiMaps.size()) ? &MultiMaps[size_t(C.ChonMauSelectedMultiIndex)]
                                                                   : nullptr;
  }
  if (Target == TargetSet) {
    return InRange(C.ChonMauSelectedSetIndex, C.ChonMauSetPreviewTextures.size())
               ? &(C.ChonMauSetPreviewTextures[size_t(C.ChonMauSelectedSetIndex)].*SetMap)
               : nullptr;
  }
  return &Single;
}

UTexture2D* MapOf(const ADunivo2PlayerController& C, uint8 Target, const FMapList& MultiMaps, FSetMap SetMap,
                  const TObjectPtr<UTexture2D>& Single) {
  if (Target == TargetMulti) {
    // Reads without resizing, so the range is checked against the map list itself. A map list
    // shorter than the image list simply gives null for the missing entries.
    return InRange(C.ChonMauSelectedMultiIndex, MultiMaps.size()) ? MultiMaps[size_t(C.ChonMauSelectedMultiIndex)].Get()
                                                                   : nullptr;
  }
  if (Target == TargetSet) {
    return InRange(C.ChonMauSelectedSetIndex, C.ChonMauSetPreviewTextures.size())
               ? (C.ChonMauSetPreviewTextures[size_t(C.ChonMauSelectedSetIndex)].*SetMap).Get()
               : nullptr;
  }
  return Single.Get();
}

int32 StepIndex(int32 Index, int32 Step, size_t Count) {
  if (Count == 0) return 0;
  const int64 N = int64(Count);
  // The second addition and modulo handle negative remainders: index 0, step -1 and 3 entries give
  // -1, then 2, the last entry. The 64-bit sum cannot overflow, and an index that was out of range
  // is brought back in.
  return int32(((int64(Index) + Step) % N + N) % N);
}
}  // namespace

void ADunivo2PlayerController::SetChonMauNormalTexture(uint8 Target, UTexture2D* Texture) {
  auto* Slot = MapSlot(*this, Target, ChonMauMultiPreviewNormalTextures, &FDunivo2TileTextureSetEntry::NormalTexture,
                       ChonMauPreviewNormalTexture);
  // A null Texture is stored as it is and so removes the relief map. The multi-face, set and
  // single apply calls then fall back on a generated map with its strength at 0.
  if (Slot) *Slot = Texture;
}

void ADunivo2PlayerController::SetChonMauRoughnessTexture(uint8 Target, UTexture2D* Texture) {
  auto* Slot = MapSlot(*this, Target, ChonMauMultiRoughnessTextures, &FDunivo2TileTextureSetEntry::RoughnessTexture,
                       ChonMauPreviewRoughnessTexture);
  if (!Slot) return;
  // Unlike the relief setter, null here does not clear the slot but asks for a generated map. The
  // colour getters below use the same selected index as MapSlot and resize nothing, so Slot stays
  // valid meanwhile.
  if (!Texture) {
    // Derived from the target's colour image.
    const UTexture2D* Color = Target == TargetMulti ? GetSelectedMultiImage()
                              : Target == TargetSet ? GetSelectedSetImage()
                                                    : ChonMauPreviewTexture.Get();
    // Without a colour image the slot ends up null.
    Texture = Color ? Dunivo2ImageAdjust::GenerateRoughnessMapFromTexture(Color) : nullptr;
  }
  *Slot = Texture;
}

void ADunivo2PlayerController::SetChonMauNormalAmount(float Amount) {
  if (!std::isfinite(Amount)) return;
  ChonMauNormalAmount = std::clamp(Amount, 0.f, 2.f);
  UWorld* World = GetWorld();
  if (!World) return;
  int32 Changed = 0;
  for (TActorIterator<AActor> It(World); It; ++It) {
    const FString Name = It->GetName();
    if (!ApplyScopeSurfaceNames.count(Name) || !HasGachChieuMaterial(*It)) continue;
    const auto Applied = AppliedGachChieuTexByActor.find(Name);
    if (Applied == AppliedGachChieuTexByActor.end() || !ShowsStoredNormalMap(Applied->second)) continue;
    if (FindGachChieuMaterial(*It)->K2_GetScalarParameterValue("NormalAmount") == ChonMauNormalAmount) continue;
    SetGachChieuScalarParameter(*It, "NormalAmount", ChonMauNormalAmount);
    ++Changed;
  }
  if (Changed > 0) MarkDesignDirty("Đổi ảnh gạch");
}

void ADunivo2PlayerController::SetSelectedSetRowCount(int32 Rows) {
  if (!InRange(ChonMauSelectedSetIndex, ChonMauSetPreviewTextures.size())) return;
  int32& RowCount = ChonMauSetPreviewTextures[size_t(ChonMauSelectedSetIndex)].RowCount;
  const int32 NewCount = std::max(Rows, 1);
  // An unchanged count returns early and spares the panels a refresh.
  if (RowCount == NewCount) return;
  RowCount = NewCount;
  RefreshTileImagePanels();
}

void ADunivo2PlayerController::StepSelectedMultiImage(int32 Step) {
  // Wraps at both ends; with an empty list the index becomes 0.
  ChonMauSelectedMultiIndex = StepIndex(ChonMauSelectedMultiIndex, Step, ChonMauMultiPreviewTextures.size());
  RefreshTileImagePanels();
}

void ADunivo2PlayerController::StepSelectedImageSet(int32 Step) {
  ChonMauSelectedSetIndex = StepIndex(ChonMauSelectedSetIndex, Step, ChonMauSetPreviewTextures.size());
  RefreshTileImagePanels();
}

void ADunivo2PlayerController::ClearChonMauMultiImages() {
  // The three lists share one index, so they are emptied together. A leftover map would otherwise
  // attach itself to the next image added at that position.
  ChonMauMultiPreviewTextures.clear();
  ChonMauMultiRoughnessTextures.clear();
  ChonMauMultiPreviewNormalTextures.clear();
  ChonMauSelectedMultiIndex = 0;
  RefreshTileImagePanels();
}

void ADunivo2PlayerController::ClearChonMauImageSets() {
  // Each set entry carries its own maps and row count, so clearing this one list is enough.
  ChonMauSetPreviewTextures.clear();
  ChonMauSelectedSetIndex = 0;
  RefreshTileImagePanels();
}

int32 ADunivo2PlayerController::GetSelectedSetRowCount() const {
  if (!InRange(ChonMauSelectedSetIndex, ChonMauSetPreviewTextures.size())) return 1;
  // The lower limit is applied on reading too, so an entry stored with 0 rows reads as 1.
  return std::max(ChonMauSetPreviewTextures[size_t(ChonMauSelectedSetIndex)].RowCount, 1);
}

UTexture2D* ADunivo2PlayerController::GetSelectedMultiImage() const {
  return InRange(ChonMauSelectedMultiIndex, ChonMauMultiPreviewTextures.size())
             ? ChonMauMultiPreviewTextures[size_t(ChonMauSelectedMultiIndex)].Get()
             : nullptr;
}

UTexture2D* ADunivo2PlayerController::GetSelectedSetImage() const {
  return InRange(ChonMauSelectedSetIndex, ChonMauSetPreviewTextures.size())
             ? ChonMauSetPreviewTextures[size_t(ChonMauSelectedSetIndex)].Texture.Get()
             : nullptr;
}

UTexture2D* ADunivo2PlayerController::GetChonMauNormalTexture(uint8 Target) const {
  return MapOf(*this, Target, ChonMauMultiPreviewNormalTextures, &FDunivo2TileTextureSetEntry::NormalTexture,
               ChonMauPreviewNormalTexture);
}

UTexture2D* ADunivo2PlayerController::GetChonMauRoughnessTexture(uint8 Target) const {
  return MapOf(*this, Target, ChonMauMultiRoughnessTextures, &FDunivo2TileTextureSetEntry::RoughnessTexture,
               ChonMauPreviewRoughnessTexture);
}

FString ADunivo2PlayerController::GetChonMauMultiImageSummary() const {
  if (ChonMauMultiPreviewTextures.empty()) return "Chua co anh";
  return Printf("%d anh da chon", GetChonMauMultiImageCount());
}

FString ADunivo2PlayerController::GetChonMauImageSetSummary() const {
  if (ChonMauSetPreviewTextures.empty()) return "Chua co bo anh";
  FString Rows;
  for (const FDunivo2TileTextureSetEntry& Set : ChonMauSetPreviewTextures) {
    if (!Rows.empty()) Rows += ", ";
    // Stored row counts of 2 and 0 give "2 hang, 1 hang", the same lower limit that
    // GetSelectedSetRowCount uses.
    Rows += Printf("%d hang", std::max(Set.RowCount, 1));
  }
  return Printf("%d bo (%s)", GetChonMauImageSetCount(), Rows.c_str());
}
