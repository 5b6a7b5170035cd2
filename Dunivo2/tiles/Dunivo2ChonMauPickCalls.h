#pragma once
// The replacement panel's calls into the controller's image picking and image
// editor. Each forwards to the controller's operation of that name when the
// controller has it; until then the call reports nothing picked or opened.
#include <utility>

#include "Dunivo2/tiles/Dunivo2TileImageTypes.h"

class ADunivo2PlayerController;
class UButton;
class UTexture2D;

namespace Dunivo2ChonMauCalls {
namespace Detail {
template <class C>
auto PickSingle(C& Controller, int) -> decltype(bool(Controller.PickSingleTileImage(static_cast<UButton*>(nullptr)))) {
  return Controller.PickSingleTileImage(nullptr);
}
template <class C>
bool PickSingle(C&, long) { return false; }

template <class C>
auto PickMulti(C& Controller, int) -> decltype(bool(Controller.PickMultiFaceTileImages(static_cast<UButton*>(nullptr)))) {
  return Controller.PickMultiFaceTileImages(nullptr);
}
template <class C>
bool PickMulti(C&, long) { return false; }

template <class C>
auto PickSets(C& Controller, int32 Rows, int)
    -> decltype(bool(Controller.PickTileImageSets(static_cast<UButton*>(nullptr), Rows))) {
  return Controller.PickTileImageSets(nullptr, Rows);
}
template <class C>
bool PickSets(C&, int32, long) { return false; }

template <class C>
auto OpenEditor(C& Controller, EDunivo2ChonMauImageEditTarget Target, int)
    -> decltype(bool(Controller.OpenChonMauImageEditor(Target))) {
  return Controller.OpenChonMauImageEditor(Target);
}
template <class C>
bool OpenEditor(C&, EDunivo2ChonMauImageEditTarget, long) { return false; }
}  // namespace Detail

template <class C>
bool PickSingleTileImage(C& Controller) { return Detail::PickSingle(Controller, 0); }
template <class C>
bool PickMultiFaceTileImages(C& Controller) { return Detail::PickMulti(Controller, 0); }
template <class C>
bool PickTileImageSets(C& Controller, int32 Rows) { return Detail::PickSets(Controller, Rows, 0); }
template <class C>
bool OpenChonMauImageEditor(C& Controller, EDunivo2ChonMauImageEditTarget Target) {
  return Detail::OpenEditor(Controller, Target, 0);
}

// A single image file from the open dialog, loaded as a texture (linear without bSRGB);
// false when cancelled or the file does not load.
bool PickImageFileAsTexture(ADunivo2PlayerController* Controller, UTexture2D*& OutTexture, bool bSRGB);
}  // namespace Dunivo2ChonMauCalls
