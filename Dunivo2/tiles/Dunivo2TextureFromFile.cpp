#include "Dunivo2/tiles/Dunivo2TextureFromFile.h"

#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "Dunivo2/shell/Dunivo2TextureKeys.h"
#include "Dunivo2/tiles/Dunivo2TextureMips.h"
#include "engine/io/file/FileHelper.h"
#include "engine/io/image/ImageWrapper.h"

bool LoadTextureFromImageFile(ADunivo2PlayerController* Controller, const FString& FilePath, UTexture2D*& OutTexture,
                              bool bColor) {
  OutTexture = nullptr;
  std::vector<uint8> Bytes;
  if (!FFileHelper::LoadFileToArray(Bytes, FilePath) || Bytes.empty()) return false;
  IImageWrapperModule& Wrappers = IImageWrapperModule::Get();
  const EImageFormat Format = Wrappers.DetectImageFormat(Bytes.data(), int64(Bytes.size()));
  if (Format == EImageFormat::Invalid) return false;
  const std::shared_ptr<IImageWrapper> Wrapper = Wrappers.CreateImageWrapper(Format);
  FImage Image;
  if (!Wrapper || !Wrapper->SetCompressed(Bytes.data(), int64(Bytes.size())) ||
      !Wrapper->GetRaw(ERGBFormat::BGRA, 8, Image.BGRA)) {
    return false;
  }
  Image.Width = Wrapper->GetWidth();
  Image.Height = Wrapper->GetHeight();
  UTexture2D* Texture = Dunivo2TextureMips::CreateTransientTextureWithMips(Image, bColor, 0);
  if (!Texture) return false;
  if (!bColor) {
    Texture->LODGroup = TEXTUREGROUP_WorldNormalMap;
    Texture->UpdateResource();
  }
  if (Controller) Dunivo2TextureKeys::RegisterImportedTexture(Controller->TextureCaches, Texture, Bytes);
  OutTexture = Texture;
  return true;
}
