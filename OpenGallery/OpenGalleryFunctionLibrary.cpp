#include "OpenGallery/OpenGalleryFunctionLibrary.h"

#include "engine/core/Log.h"
#include "engine/io/file/FileHelper.h"
#include "engine/io/image/ImageCodecs.h"
#include "engine/os/FileDialogs.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"

namespace {
// The images of the last multi pick until they are consumed; game thread only.
std::vector<TObjectPtr<UTexture2D>> PendingTextures;

FFileDialogRequest MakeImageRequest(bool bMulti) {
  FFileDialogRequest Request;
  Request.Kind = EFileDialogKind::OpenFile;
  Request.Title = bMulti ? "Chọn ảnh từ thư viện (Huỷ để kết thúc)" : "Chọn ảnh từ thư viện";
  Request.Filters = {{"Image Files (*.png;*.jpg;*.jpeg;*.bmp;*.tga)", "*.png *.jpg *.jpeg *.bmp *.tga"}};
  Request.bFileMustExist = true;
  return Request;
}
}  // namespace

namespace OpenGallery {
// Reads the whole file, decodes it to BGRA8 and uploads it as the only mip filled here. A file
// that can't be read or decoded logs a warning and gives null, so callers must test the result.
UTexture2D* LoadTextureFromImageFile(const FString& Path) {
  std::vector<uint8> Bytes;
  if (!FFileHelper::LoadFileToArray(Bytes, Path)) {
    D2_LOG(LogOpenGallery, Warning, "Cannot read %s", Path.c_str());
    return nullptr;
  }
  FImage Image;
  if (!FImageCodecs::DecodeToBGRA8(Bytes.data(), Bytes.size(), Image) || !Image.IsValid()) {
    D2_LOG(LogOpenGallery, Warning, "Cannot decode %s", Path.c_str());
    return nullptr;
  }
  // The pixel format has to match the decoder's BGRA byte order, or red and blue would swap.
  UTexture2D* Texture = UTexture2D::CreateTransient(Image.Width, Image.Height, PF_B8G8R8A8);
  if (!Texture || !Texture->SetMip0Pixels(Image.BGRA.data(), int64(Image.BGRA.size()))) return nullptr;
  Texture->SRGB = true;
  Texture->UpdateResource();
  return Texture;
}
}  // namespace OpenGallery

// The dialog answers before these return, so the button and callback are kept by the call
// itself (a callback may start another pick).
void UOpenGalleryFunctionLibrary::OpenGalleryAsync(UButton* TargetButton, FOnGalleryImagePicked Callback) {
  const TWeakObjectPtr<UButton> Button(TargetButton);
  FString Path;
  if (!FFileDialogs::Show(MakeImageRequest(false), Path)) return;
  UTexture2D* Texture = OpenGallery::LoadTextureFromImageFile(Path);
  if (!Texture) return;
  Callback.ExecuteIfBound(Button.Get(), Texture);
}

void UOpenGalleryFunctionLibrary::OpenGalleryMultiAsync(UButton* TargetButton, FOnGalleryMultiImagesPicked Callback) {
  const TWeakObjectPtr<UButton> Button(TargetButton);
  PendingTextures.clear();

  const FFileDialogRequest Request = MakeImageRequest(true);
  bool bPickedAny = false;
  FString Path;
  for (int32 Index = 0; Index < OpenGallery::MaxMultiPickFiles && FFileDialogs::Show(Request, Path); ++Index) {
    if (UTexture2D* Texture = OpenGallery::LoadTextureFromImageFile(Path)) {
      PendingTextures.emplace_back(Texture);
      bPickedAny = true;
    }
  }
  if (!bPickedAny) return;
  Callback.ExecuteIfBound(Button.Get());
}

std::vector<UTexture2D*> UOpenGalleryFunctionLibrary::ConsumePendingMultiGalleryTextures() {
  std::vector<UTexture2D*> Result;
  Result.reserve(PendingTextures.size());
  for (const TObjectPtr<UTexture2D>& Texture : PendingTextures) {
    if (Texture) Result.push_back(Texture.Get());
  }
  PendingTextures.clear();
  return Result;
}
