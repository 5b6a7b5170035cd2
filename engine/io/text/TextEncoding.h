#pragma once
// UTF-8 / UTF-16 / Latin-1 conversions. Strings in memory hold UTF-8; invalid
// sequences decode as U+FFFD.
#include <string>
#include <string_view>

#include "engine/core/CoreTypes.h"

namespace TextEncoding {
constexpr char32_t ReplacementChar = 0xFFFD;

// Decodes one code point at Pos and advances Pos (at least one byte).
char32_t DecodeUtf8(std::string_view Text, size_t& Pos);
void AppendUtf8(std::string& Out, char32_t CodePoint);

std::u16string Utf8ToUtf16(std::string_view Text);
std::string Utf16ToUtf8(std::u16string_view Units);
// Each byte is one character (U+0000..U+00FF).
std::string Latin1ToUtf8(std::string_view Bytes);

// True when every byte is below 128.
bool IsAscii(std::string_view Text);
// Replaces invalid UTF-8 with U+FFFD; valid text comes back unchanged.
std::string SanitizeUtf8(std::string_view Text);
}  // namespace TextEncoding
