/*
 * Decodes and encodes JPEG in memory through libjpeg. The library reports fatal errors through a
 * callback that must not return, so OnJpegError jumps back to the setjmp in the running function,
 * which cleans up and returns false. Each function keeps its codec struct, error manager and
 * buffers in one heap object that outlives the jump. Decoding reads straight into BGRA rows,
 * except for CMYK sources, which pass through a row buffer and CmykRowToBgra.
 */
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <jpeglib.h>

#include "engine/core/Log.h"
#include "engine/io/image/ImageCodecs.h"

namespace {
// Manager must stay the first member: OnJpegError casts libjpeg's pointer to it back to the whole
// struct to reach Jump.
struct FJpegError {
  jpeg_error_mgr Manager;
  std::jmp_buf Jump;
};

void OnJpegError(j_common_ptr Info) {
  char Message[JMSG_LENGTH_MAX];
  (*Info->err->format_message)(Info, Message);
  D2_LOG(LogImage, Verbose, "JPEG: %s", Message);
  std::longjmp(reinterpret_cast<FJpegError*>(Info->err)->Jump, 1);
}

// Warnings are dropped and decoding carries on; only error_exit ends the call.
void OnJpegMessage(j_common_ptr, int) {}

// CMYK from libjpeg to BGRA; Adobe files store the channels inverted.
void CmykRowToBgra(const uint8* Cmyk, uint8* Bgra, uint32 Width, bool bInverted) {
  for (uint32 X = 0; X < Width; ++X, Cmyk += 4, Bgra += 4) {
    // After this step 255 means no ink for all four values, whichever way the file stores them.
    const uint32 C = bInverted ? Cmyk[0] : 255 - Cmyk[0];
    const uint32 M = bInverted ? Cmyk[1] : 255 - Cmyk[1];
    const uint32 Y = bInverted ? Cmyk[2] : 255 - Cmyk[2];
    const uint32 K = bInverted ? Cmyk[3] : 255 - Cmyk[3];
    // Adding 127 rounds the division: 200 * 128 = 25600, plus 127, over 255 gives 100.
    Bgra[0] = uint8((Y * K + 127) / 255);
    Bgra[1] = uint8((M * K + 127) / 255);
    Bgra[2] = uint8((C * K + 127) / 255);
    Bgra[3] = 255;
  }
}
}  // namespace

namespace FImageCodecs {
bool DecodeJPEG(const uint8* Data, size_t Size, FImage& Out, const FImageLimits& Limits) {
  Out = FImage();
  if (Size < 4 || Data[0] != 0xFF || Data[1] != 0xD8) return false;
  // Heap state: nothing the jump may clobber lives on this frame.
  struct FState {
    jpeg_decompress_struct Info;
    FJpegError Error;
    FImage Image;
    std::vector<uint8> Row;
  };
  const auto State = std::make_unique<FState>();
  jpeg_decompress_struct& Info = State->Info;
  Info.err = jpeg_std_error(&State->Error.Manager);
  State->Error.Manager.error_exit = OnJpegError;
  State->Error.Manager.emit_message = OnJpegMessage;
  // Set before the codec is created, because creation can already fail. State was zeroed by
  // make_unique, so destroying a struct that was never set up is harmless.
  if (setjmp(State->Error.Jump)) {
    jpeg_destroy_decompress(&Info);
    return false;
  }
  jpeg_create_decompress(&Info);
  // Coefficient buffers of progressive files count against this; no backing store, so over it fails.
  Info.mem->max_memory_to_use = long(Limits.MaxPixels * 12 > 0x7FFFFFFF ? 0x7FFFFFFF : Limits.MaxPixels * 12);
  jpeg_mem_src(&Info, Data, static_cast<unsigned long>(Size));
  if (jpeg_read_header(&Info, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&Info);
    return false;
  }
  // Tested between reading the header and jpeg_start_decompress, which allocates the working
  // buffers.
  if (!Limits.Allows(Info.image_width, Info.image_height)) {
    D2_LOG(LogImage, Warning, "JPEG of %ux%u refused (over the size limits)", Info.image_width, Info.image_height);
    jpeg_destroy_decompress(&Info);
    return false;
  }
  const bool bCmyk = Info.jpeg_color_space == JCS_CMYK || Info.jpeg_color_space == JCS_YCCK;
  // libjpeg turns YCCK into CMYK but neither of them into BGRA, so those files need the extra
  // conversion.
  Info.out_color_space = bCmyk ? JCS_CMYK : JCS_EXT_BGRA;
  jpeg_start_decompress(&Info);
  const uint32 Width = Info.output_width;
  const uint32 Height = Info.output_height;
  // The row arithmetic below depends on four bytes per pixel, which both output spaces have.
  if (Info.output_components != 4 || !Limits.Allows(Width, Height)) {
    jpeg_destroy_decompress(&Info);
    return false;
  }
  FImage& Image = State->Image;
  Image.Width = int32(Width);
  Image.Height = int32(Height);
  Image.BGRA.resize(size_t(Width) * Height * 4);
  if (bCmyk) State->Row.resize(size_t(Width) * 4);
  while (Info.output_scanline < Height) {
    // Worked out before the read, because jpeg_read_scanlines advances output_scanline.
    uint8* Target = Image.BGRA.data() + size_t(Info.output_scanline) * Width * 4;
    JSAMPROW Row = bCmyk ? State->Row.data() : Target;
    if (jpeg_read_scanlines(&Info, &Row, 1) != 1) break;
    if (bCmyk) CmykRowToBgra(State->Row.data(), Target, Width, Info.saw_Adobe_marker);
  }
  jpeg_finish_decompress(&Info);
  jpeg_destroy_decompress(&Info);
  // Out is filled only after the finish call, so an error at any point leaves it empty.
  Out = std::move(Image);
  return true;
}

bool EncodeJPEG(const FImage& Image, int32 Quality, std::vector<uint8>& Out) {
  Out.clear();
  if (!Image.IsValid()) return false;
  // Zero or less selects 85, and 150 is cut to 100.
  if (Quality <= 0) Quality = 85;
  if (Quality > 100) Quality = 100;
  struct FState {
    jpeg_compress_struct Info;
    FJpegError Error;
    unsigned char* Buffer = nullptr;
    unsigned long BufferSize = 0;
  };
  const auto State = std::make_unique<FState>();
  jpeg_compress_struct& Info = State->Info;
  Info.err = jpeg_std_error(&State->Error.Manager);
  State->Error.Manager.error_exit = OnJpegError;
  State->Error.Manager.emit_message = OnJpegMessage;
  if (setjmp(State->Error.Jump)) {
    jpeg_destroy_compress(&Info);
    std::free(State->Buffer);
    return false;
  }
  jpeg_create_compress(&Info);
  // Starting from a null Buffer, libjpeg allocates the output itself and enlarges it as needed.
  jpeg_mem_dest(&Info, &State->Buffer, &State->BufferSize);
  Info.image_width = JDIMENSION(Image.Width);
  Info.image_height = JDIMENSION(Image.Height);
  Info.input_components = 4;
  Info.in_color_space = JCS_EXT_BGRA;
  // The defaults depend on in_color_space, so that is set before; they also reset the quality, so
  // that is set after.
  jpeg_set_defaults(&Info);
  jpeg_set_quality(&Info, Quality, TRUE);
  jpeg_start_compress(&Info, TRUE);
  const size_t Stride = size_t(Image.Width) * 4;
  while (Info.next_scanline < Info.image_height) {
    JSAMPROW Row = const_cast<uint8*>(Image.BGRA.data()) + size_t(Info.next_scanline) * Stride;
    jpeg_write_scanlines(&Info, &Row, 1);
  }
  jpeg_finish_compress(&Info);
  // Buffer and BufferSize are final only after jpeg_finish_compress.
  Out.assign(State->Buffer, State->Buffer + State->BufferSize);
  jpeg_destroy_compress(&Info);
  // jpeg_destroy_compress does not release the output buffer; it belongs to the caller.
  std::free(State->Buffer);
  return !Out.empty();
}
}  // namespace FImageCodecs
