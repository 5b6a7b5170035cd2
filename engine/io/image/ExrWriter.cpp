/*
 * Converts float pixels to half floats and writes them to a temporary file beside the target, then
 * renames it into place. Readers of Path therefore see the old file or the complete new one. An
 * exception from OpenEXR or a failed rename ends in one handler that logs, removes the temporary
 * file and returns false.
 */
#include <ImfHeader.h>
#include <ImfRgbaFile.h>

#include <cstdio>
#include <exception>
#include <vector>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/io/file/FileManager.h"
#include "engine/io/paths/Paths.h"

#include "engine/io/image/ImageCodecs.h"

namespace FImageCodecs {
bool WriteEXR(const FString& Path, int32 Width, int32 Height, const float* RGBA) {
  if (Width <= 0 || Height <= 0 || !RGBA || !FImageLimits().Allows(Width, Height)) return false;
  const FString Dir = FPaths::GetPath(Path);
  // The result is not needed: without the directory, opening the temporary file fails below.
  if (!Dir.empty()) IFileManager::Get().MakeDirectory(Dir, true);
  const FString Temp = Path + ".tmp" + std::to_string(::getpid());
  try {
    std::vector<Imf::Rgba> Pixels(size_t(Width) * size_t(Height));
    for (size_t I = 0; I < Pixels.size(); ++I) {
      Pixels[I] = Imf::Rgba(RGBA[4 * I], RGBA[4 * I + 1], RGBA[4 * I + 2], RGBA[4 * I + 3]);
    }
    Imf::Header Header(Width, Height);
    Header.compression() = Imf::ZIP_COMPRESSION;
    {
      // The inner scope closes the file before the rename.
      Imf::RgbaOutputFile File(Temp.c_str(), Header, Imf::WRITE_RGBA);
      // Strides count pixels, not bytes: 1 between columns and Width between rows.
      File.setFrameBuffer(Pixels.data(), 1, size_t(Width));
      File.writePixels(Height);
    }
    if (std::rename(Temp.c_str(), Path.c_str()) != 0) throw std::runtime_error("rename failed");
    return true;
  } catch (const std::exception& Error) {
    D2_LOG(LogImage, Warning, "Cannot write %s: %s", Path.c_str(), Error.what());
    std::remove(Temp.c_str());
    return false;
  }
}
}  // namespace FImageCodecs
