/*
 * Offers string formatting and text helpers as free functions, plus function objects that let
 * standard containers treat keys differing only in ASCII case as one.
 */
#pragma once
// printf-style formatting and ASCII case-insensitive helpers.
#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>


// The attribute makes the compiler check the arguments against the format, so a std::string has to
// be passed through c_str().
std::string Printf(const char* Format, ...) __attribute__((format(printf, 1, 2)));
// Args is used up by the call; the caller still has to end it with va_end.
std::string VPrintf(const char* Format, va_list Args);

namespace Str {
char ToLowerAscii(char C);
std::string ToLower(std::string_view S);
std::string ToUpper(std::string_view S);
bool EqualsIgnoreCase(std::string_view A, std::string_view B);
int CompareIgnoreCase(std::string_view A, std::string_view B);
bool StartsWith(std::string_view S, std::string_view Prefix, bool bIgnoreCase = false);
bool EndsWith(std::string_view S, std::string_view Suffix, bool bIgnoreCase = false);
bool Contains(std::string_view S, std::string_view Needle, bool bIgnoreCase = false);
std::string Trim(std::string_view S);
// By default "a,,b" gives two parts. Pass false where the position of a part matters.
std::vector<std::string> Split(std::string_view S, char Delimiter, bool bSkipEmpty = true);
std::string Join(const std::vector<std::string>& Parts, std::string_view Separator);
std::string ReplaceAll(std::string_view S, std::string_view From, std::string_view To);
} // namespace Str

// Hash and ordering that ignore ASCII case, for maps and sets keyed "ignoring case".
struct FCaseInsensitiveHash {
  // Use it together with FCaseInsensitiveEqual, since keys that compare equal must hash equal.
  size_t operator()(std::string_view S) const;
};
struct FCaseInsensitiveEqual {
  bool operator()(std::string_view A, std::string_view B) const { return Str::EqualsIgnoreCase(A, B); }
};
struct FCaseInsensitiveLess {
  bool operator()(std::string_view A, std::string_view B) const { return Str::CompareIgnoreCase(A, B) < 0; }
};
