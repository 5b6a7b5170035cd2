#pragma once
// Whole-file reads and writes. Writes replace the file atomically.
// Text: UTF-8 in memory; on disk as chosen by EEncodingOptions.
#include <string_view>
#include <vector>

#include "engine/core/CoreTypes.h"

namespace FFileHelper {
// Files above this size are refused by the whole-file loaders.
constexpr int64 MaxWholeFileBytes = int64(1) << 31;

enum class EEncodingOptions {
  // One byte per character when every code point is below 128, else UTF-16LE with BOM FF FE.
  AutoDetect,
  ForceUnicode,          // UTF-16LE with BOM
  ForceUTF8,             // UTF-8 with BOM EF BB BF
  ForceUTF8WithoutBOM,
};

bool LoadFileToArray(std::vector<uint8>& Out, const FString& Path);
bool SaveArrayToFile(const std::vector<uint8>& Bytes, const FString& Path);
bool SaveArrayToFile(const void* Data, size_t Size, const FString& Path);

// Detects a UTF-8, UTF-16LE or UTF-16BE byte-order mark, else reads UTF-8.
bool LoadFileToString(FString& Out, const FString& Path);
bool SaveStringToFile(std::string_view Text, const FString& Path,
                      EEncodingOptions Encoding = EEncodingOptions::AutoDetect);

// The byte forms used by the two functions above.
std::vector<uint8> EncodeText(std::string_view Text, EEncodingOptions Encoding);
FString DecodeText(const uint8* Data, size_t Size);
}  // namespace FFileHelper
