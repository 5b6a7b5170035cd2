#pragma once
// UTF-8 text preparation for shaping.
#include <string_view>
#include <vector>

#include "engine/core/CoreTypes.h"

namespace TextNormalize {
// Invalid UTF-8 replaced by U+FFFD, composed to NFC, tabs turned to spaces and
// other control characters (line breaks included) dropped.
FString ToShapingText(std::string_view Text);
// Splits at "\n" (a preceding "\r" goes too); "" gives one empty line.
std::vector<FString> SplitLines(std::string_view Text);
// Byte offsets where user-perceived characters start: a base with its
// combining marks stays together. The last entry is Text.size().
std::vector<size_t> CharacterBoundaries(std::string_view ValidUtf8);
// A combining mark, joiner or variation selector: drawn with the character before it.
bool JoinsPrevious(uint32 Codepoint);
} // namespace TextNormalize
