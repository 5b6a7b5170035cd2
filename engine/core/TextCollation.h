#pragma once
// Comparison of display texts as a reader expects, at the default level:
// base letters first (case and accents ignored), then accents, then case
// (lower before upper), then the bytes. Latin letters with accents, Vietnamese
// ones included, sort with their base letter; other characters by code point.
#include <string_view>

namespace TextCollation {
// Negative, zero or positive as A sorts before, with or after B.
int Compare(std::string_view A, std::string_view B);
}  // namespace TextCollation
