#include "Dunivo2/tiles/Dunivo2TextureFromFile.h"

#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "Dunivo2/shell/Dunivo2TextureKeys.h"
#include "Dunivo2/shell/Dunivo2TextureMips.h"
#include "engine/core/time/Async.h"
#include "engine/io/file/FileHelper.h"

bool LoadTextureFromImageFile(ADunivo2PlayerController* Controller, const FString& FilePath, UTexture2D*& OutTexture,
                              bool bColor) {
  OutTexture = nullptr;
  std::vector<uint8> Bytes;
  if (!FFileHelper::LoadFileToArray(Bytes, FilePath) || Bytes.empty()) return false;
  // Detected from the bytes, decoded to BGRA, all mips.
  FImage Image;
  if (!FImageCodecs::DecodeToBGRA8(Bytes.data(), Bytes.size(), Image)) return false;
  // A PNG's re-encoding (kept when smaller) is made on the thread pool while the mips are
  // built; the pixel buffer moves into mip 0 without moving in memory.
  const uint8* Pixels = Image.BGRA.data();
  const int32 Width = Image.Width, Height = Image.Height;
  TFuture<std::vector<uint8>> Reencoding;
  if (Controller && Dunivo2TextureKeys::IsPngFile(Bytes.data(), Bytes.size())) {
    Reencoding = Async(EAsyncExecution::ThreadPool, [Pixels, Width, Height, bColor] {
      std::vector<uint8> Out;
      Dunivo2TextureKeys::EncodeImagePixels(Pixels, Width, Height, bColor, Out);
      return Out;
    });
  }
  UTexture2D* Texture = Dunivo2TextureMips::CreateTransientTextureWithMips(std::move(Image), bColor);
  std::vector<uint8> Reencoded = Reencoding.valid() ? Reencoding.get() : std::vector<uint8>();
  if (!Texture) return false;
  if (Controller) Dunivo2TextureKeys::RegisterImportedTexture(Controller->TextureCaches, Texture, Bytes, std::move(Reencoded));
  OutTexture = Texture;
  return true;
}
