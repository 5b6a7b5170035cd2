#include <png.h>

#include <cstring>
#include <memory>

#include "engine/core/Log.h"
#include "engine/io/image/ImageCodecs.h"

namespace {
constexpr uint64 MaxDeflateRatio = 1032;

struct FPngSource {
  const uint8* Data;
  size_t Size;
  size_t Pos;
};

void ReadFromMemory(png_structp Png, png_bytep Out, png_size_t Count) {
  auto* Source = static_cast<FPngSource*>(png_get_io_ptr(Png));
  // Pos never passes Size, so the subtraction cannot wrap. png_error does not return, which keeps
  // the copy within the data.
  if (Count > Source->Size - Source->Pos) png_error(Png, "truncated PNG");
  std::memcpy(Out, Source->Data + Source->Pos, Count);
  Source->Pos += Count;
}

// Must not return to libpng, hence the jump.
void OnPngError(png_structp Png, png_const_charp Message) {
  D2_LOG(LogImage, Verbose, "PNG: %s", Message);
  png_longjmp(Png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}
}  // namespace

namespace FImageCodecs {
bool DecodePNG(const uint8* Data, size_t Size, FImage& Out, const FImageLimits& Limits) {
  Out = FImage();
  if (Size < 8 || png_sig_cmp(Data, 0, 8) != 0) return false;
  png_structp Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
  if (!Png) return false;
  png_infop Info = png_create_info_struct(Png);
  FPngSource Source{Data, Size, 0};
  // Lives on the heap so that nothing the jump may clobber is on this frame.
  struct FState {
    std::vector<png_bytep> Rows;
    FImage Image;
  };
  const auto State = std::make_unique<FState>();
  FImage& Image = State->Image;
  std::vector<png_bytep>& Rows = State->Rows;
  if (!Info || setjmp(png_jmpbuf(Png))) {
    png_destroy_read_struct(&Png, Info ? &Info : nullptr, nullptr);
    return false;
  }
  png_set_read_fn(Png, &Source, ReadFromMemory);
  png_set_user_limits(Png, png_uint_32(Limits.MaxSide), png_uint_32(Limits.MaxSide));
  png_set_chunk_malloc_max(Png, 64 * 1024 * 1024);
  png_read_info(Png, Info);
  png_uint_32 Width = 0, Height = 0;
  int BitDepth = 0, ColorType = 0;
  png_get_IHDR(Png, Info, &Width, &Height, &BitDepth, &ColorType, nullptr, nullptr, nullptr);
  if (!Limits.Allows(Width, Height)) png_error(Png, "image size over the limits");
  // Deflate packs at most 1032 bytes into one, so the file must hold its filtered rows'
  // share of that before the image's memory is taken (a tiny file cannot cost a gigabyte).
  const uint64 FilteredBytes = uint64(Height) * (1 + uint64(png_get_rowbytes(Png, Info)));
  if (FilteredBytes > uint64(Size) * MaxDeflateRatio) png_error(Png, "file too small for its image size");

  if (ColorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(Png);
  if (ColorType == PNG_COLOR_TYPE_GRAY && BitDepth < 8) png_set_expand_gray_1_2_4_to_8(Png);
  if (png_get_valid(Png, Info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(Png);
  if (BitDepth == 16) png_set_strip_16(Png);
  if (ColorType == PNG_COLOR_TYPE_GRAY || ColorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(Png);
  png_set_filler(Png, 0xFF, PNG_FILLER_AFTER);
  png_set_bgr(Png);
  png_set_interlace_handling(Png);
  png_read_update_info(Png, Info);
  if (png_get_rowbytes(Png, Info) != size_t(Width) * 4) png_error(Png, "unexpected row size");

  Image.Width = int32(Width);
  Image.Height = int32(Height);
  Image.BGRA.resize(size_t(Width) * Height * 4);
  Rows.resize(Height);
  for (png_uint_32 Y = 0; Y < Height; ++Y) Rows[Y] = Image.BGRA.data() + size_t(Y) * Width * 4;
  png_read_image(Png, Rows.data());
  png_read_end(Png, nullptr);
  png_destroy_read_struct(&Png, &Info, nullptr);
  Out = std::move(Image);
  return true;
}

}  // namespace FImageCodecs
