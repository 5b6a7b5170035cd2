/*
 * Moves whole files between disk and memory and converts text on the way. Saving encodes the text
 * into a byte array and passes it to the atomic writer. Loading reads all the bytes first, then
 * lets the leading byte-order mark choose the decoder.
 */
#include "engine/io/file/FileHelper.h"

#include <cstdio>
#include <memory>

#include "engine/core/Log.h"
#include "engine/io/file/AtomicFile.h"
#include "engine/io/text/TextEncoding.h"

namespace FFileHelper {
namespace {
// Lets unique_ptr close the file on every return path; it skips the deleter for a null pointer, so
// fclose is not called after a failed open.
struct FFileCloser {
  void operator()(std::FILE* File) const { std::fclose(File); }
};

void AppendUtf16Le(std::vector<uint8>& Out, std::string_view Text) {
  for (const char16_t Unit : TextEncoding::Utf8ToUtf16(Text)) {
    Out.push_back(static_cast<uint8>(Unit & 0xFF));
    Out.push_back(static_cast<uint8>(Unit >> 8));
  }
}

FString DecodeUtf16(const uint8* Data, size_t Size, bool bBigEndian) {
  // The division rounds down, so an odd last byte is dropped: 5 bytes give 2 units.
  std::u16string Units(Size / 2, u'\0');
  for (size_t I = 0; I < Units.size(); ++I) {
    // The big-endian bytes 20 AC give Lo AC and Hi 20, hence unit 20AC, the euro sign.
    const uint8 Lo = bBigEndian ? Data[2 * I + 1] : Data[2 * I];
    const uint8 Hi = bBigEndian ? Data[2 * I] : Data[2 * I + 1];
    Units[I] = static_cast<char16_t>(Lo | (Hi << 8));
  }
  return TextEncoding::Utf16ToUtf8(Units);
}
}  // namespace

bool LoadFileToArray(std::vector<uint8>& Out, const FString& Path) {
  Out.clear();
  std::unique_ptr<std::FILE, FFileCloser> File(std::fopen(Path.c_str(), "rb"));
  if (!File) return false;
  if (std::fseek(File.get(), 0, SEEK_END) != 0) return false;
  const long Size = std::ftell(File.get());
  if (Size < 0 || Size > MaxWholeFileBytes) {
    D2_LOG(LogFile, Warning, "Refusing to load %s (%ld bytes)", Path.c_str(), Size);
    return false;
  }
  std::rewind(File.get());
  Out.resize(static_cast<size_t>(Size));
  // A short read counts as failure and clears Out, so callers do not see a partial file. An empty
  // file succeeds with an empty array.
  if (Size > 0 && std::fread(Out.data(), 1, Out.size(), File.get()) != Out.size()) {
    Out.clear();
    return false;
  }
  return true;
}

bool SaveArrayToFile(const void* Data, size_t Size, const FString& Path) {
  return WriteFileAtomically(Path, Data, Size);
}

bool SaveArrayToFile(const std::vector<uint8>& Bytes, const FString& Path) {
  return SaveArrayToFile(Bytes.data(), Bytes.size(), Path);
}

std::vector<uint8> EncodeText(std::string_view Text, EEncodingOptions Encoding) {
  std::vector<uint8> Out;
  // Settled before the switch, which therefore sees a concrete form: "A" becomes the single byte
  // 41, while "é" becomes FF FE E9 00.
  if (Encoding == EEncodingOptions::AutoDetect) {
    Encoding = TextEncoding::IsAscii(Text) ? EEncodingOptions::ForceUTF8WithoutBOM : EEncodingOptions::ForceUnicode;
  }
  switch (Encoding) {
    case EEncodingOptions::ForceUnicode:
      Out = {0xFF, 0xFE};
      AppendUtf16Le(Out, Text);
      break;
    case EEncodingOptions::ForceUTF8:
      Out = {0xEF, 0xBB, 0xBF};
      // Both UTF-8 forms share the code below and differ only in the three mark bytes.
      [[fallthrough]];
    default: {
      const FString Clean = TextEncoding::SanitizeUtf8(Text);
      Out.insert(Out.end(), Clean.begin(), Clean.end());
      break;
    }
  }
  return Out;
}

FString DecodeText(const uint8* Data, size_t Size) {
  // Each test checks the size before reading the mark, and the mark is left out of the decoded
  // text. FF FE 41 00 gives "A"; input shorter than two bytes is read as UTF-8.
  if (Size >= 3 && Data[0] == 0xEF && Data[1] == 0xBB && Data[2] == 0xBF) {
    return TextEncoding::SanitizeUtf8({reinterpret_cast<const char*>(Data + 3), Size - 3});
  }
  if (Size >= 2 && Data[0] == 0xFF && Data[1] == 0xFE) return DecodeUtf16(Data + 2, Size - 2, false);
  if (Size >= 2 && Data[0] == 0xFE && Data[1] == 0xFF) return DecodeUtf16(Data + 2, Size - 2, true);
  return TextEncoding::SanitizeUtf8({reinterpret_cast<const char*>(Data), Size});
}

bool LoadFileToString(FString& Out, const FString& Path) {
  std::vector<uint8> Bytes;
  if (!LoadFileToArray(Bytes, Path)) {
    Out.clear();
    return false;
  }
  Out = DecodeText(Bytes.data(), Bytes.size());
  return true;
}

bool SaveStringToFile(std::string_view Text, const FString& Path, EEncodingOptions Encoding) {
  return SaveArrayToFile(EncodeText(Text, Encoding), Path);
}
}  // namespace FFileHelper
