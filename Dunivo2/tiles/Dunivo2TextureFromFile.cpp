/*
 * Reads an image file, decodes it into a texture and, given a controller, registers the texture
 * together with the original file bytes. The output is assigned last, so a failed read or decode
 * leaves it null.
 */
#include "Dunivo2/tiles/Dunivo2TextureFromFile.h"

#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "Dunivo2/shell/Dunivo2TextureKeys.h"
#include "engine/io/file/FileHelper.h"

bool LoadTextureFromImageFile(ADunivo2PlayerController* Controller, const FString& FilePath, UTexture2D*& OutTexture,
                              bool bColor) {
  OutTexture = nullptr;
  std::vector<uint8> Bytes;
  if (!FFileHelper::LoadFileToArray(Bytes, FilePath) || Bytes.empty()) return false;
  // Detected from the bytes, decoded to BGRA, all mips.
  UTexture2D* Texture = Dunivo2TextureKeys::DecodeImageToTexture(Bytes, bColor);
  if (!Texture) return false;
  if (Controller) Dunivo2TextureKeys::RegisterImportedTexture(Controller->TextureCaches, Texture, Bytes);
  OutTexture = Texture;
  return true;
}
