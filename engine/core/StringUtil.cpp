/*
 * Formats printf-style text into strings and provides the string helpers used by the console, the
 * log and others. Case folding touches only A to Z, so the bytes of multi-byte UTF-8 characters
 * pass through unchanged. The prefix, suffix and equality tests share CompareIgnoreCase, and the
 * hash folds case through the same function, which keeps hashing and equality in agreement.
 */
#include "engine/core/StringUtil.h"

#include <cstdio>

std::string VPrintf(const char* Format, va_list Args) {
  va_list Copy;
  // Measuring uses up an argument list, so the first pass works on a copy and Args stays fresh for
  // the second.
  va_copy(Copy, Args);
  const int Needed = std::vsnprintf(nullptr, 0, Format, Copy);
  va_end(Copy);
  // A negative result means a formatting error and zero means empty output; both give an empty
  // string.
  if (Needed <= 0) return {};
  std::string Out(static_cast<size_t>(Needed), '\0');
  // The extra byte is the string's own terminator slot. For "abc" Needed is 3 and vsnprintf may
  // write 4 bytes, the last being the null.
  std::vsnprintf(Out.data(), Out.size() + 1, Format, Args);
  return Out;
}

std::string Printf(const char* Format, ...) {
  va_list Args;
  va_start(Args, Format);
  std::string Out = VPrintf(Format, Args);
  va_end(Args);
  return Out;
}

namespace Str {
char ToLowerAscii(char C) { return (C >= 'A' && C <= 'Z') ? static_cast<char>(C - 'A' + 'a') : C; }

static char ToUpperAscii(char C) { return (C >= 'a' && C <= 'z') ? static_cast<char>(C - 'a' + 'A') : C; }

std::string ToLower(std::string_view S) {
  std::string Out(S);
  for (char& C : Out) C = ToLowerAscii(C);
  return Out;
}

std::string ToUpper(std::string_view S) {
  std::string Out(S);
  for (char& C : Out) C = ToUpperAscii(C);
  return Out;
}

int CompareIgnoreCase(std::string_view A, std::string_view B) {
  const size_t N = A.size() < B.size() ? A.size() : B.size();
  for (size_t I = 0; I < N; ++I) {
    // Bytes are compared as unsigned, so those above 127 sort after ASCII whether or not char is
    // signed on the platform.
    const unsigned char X = static_cast<unsigned char>(ToLowerAscii(A[I]));
    const unsigned char Y = static_cast<unsigned char>(ToLowerAscii(B[I]));
    if (X != Y) return X < Y ? -1 : 1;
  }
  // With a common prefix the shorter text sorts first, so "ab" comes before "ABC".
  if (A.size() == B.size()) return 0;
  return A.size() < B.size() ? -1 : 1;
}

bool EqualsIgnoreCase(std::string_view A, std::string_view B) {
  return A.size() == B.size() && CompareIgnoreCase(A, B) == 0;
}

bool StartsWith(std::string_view S, std::string_view Prefix, bool bIgnoreCase) {
  if (S.size() < Prefix.size()) return false;
  const std::string_view Head = S.substr(0, Prefix.size());
  return bIgnoreCase ? EqualsIgnoreCase(Head, Prefix) : Head == Prefix;
}

bool EndsWith(std::string_view S, std::string_view Suffix, bool bIgnoreCase) {
  if (S.size() < Suffix.size()) return false;
  const std::string_view Tail = S.substr(S.size() - Suffix.size());
  return bIgnoreCase ? EqualsIgnoreCase(Tail, Suffix) : Tail == Suffix;
}

bool Contains(std::string_view S, std::string_view Needle, bool bIgnoreCase) {
  if (!bIgnoreCase) return S.find(Needle) != std::string_view::npos;
  return ToLower(S).find(ToLower(Needle)) != std::string::npos;
}

std::string Trim(std::string_view S) {
  size_t B = 0, E = S.size();
  auto Space = [](char C) { return C == ' ' || C == '\t' || C == '\r' || C == '\n' || C == '\f' || C == '\v'; };
  while (B < E && Space(S[B])) ++B;
  while (E > B && Space(S[E - 1])) --E;
  return std::string(S.substr(B, E - B));
}

std::vector<std::string> Split(std::string_view S, char Delimiter, bool bSkipEmpty) {
  std::vector<std::string> Out;
  size_t Start = 0;
  // The test includes S.size() so that an empty part after a final delimiter is seen: "a,b," with
  // bSkipEmpty false gives "a", "b" and "". An empty S then gives one empty part.
  while (Start <= S.size()) {
    size_t End = S.find(Delimiter, Start);
    if (End == std::string_view::npos) End = S.size();
    if (!bSkipEmpty || End > Start) Out.emplace_back(S.substr(Start, End - Start));
    Start = End + 1;
  }
  return Out;
}

std::string Join(const std::vector<std::string>& Parts, std::string_view Separator) {
  std::string Out;
  for (size_t I = 0; I < Parts.size(); ++I) {
    if (I) Out += Separator;
    Out += Parts[I];
  }
  return Out;
}

std::string ReplaceAll(std::string_view S, std::string_view From, std::string_view To) {
  // An empty From would match at every position without moving Pos, and the loop would never end.
  if (From.empty()) return std::string(S);
  std::string Out;
  size_t Pos = 0;
  while (true) {
    const size_t Hit = S.find(From, Pos);
    if (Hit == std::string_view::npos) break;
    Out += S.substr(Pos, Hit - Pos);
    Out += To;
    // The search resumes after the match in the source, so inserted text is not scanned again:
    // replacing "a" with "aa" in "aa" gives "aaaa" and stops.
    Pos = Hit + From.size();
  }
  Out += S.substr(Pos);
  return Out;
}
} // namespace Str

size_t FCaseInsensitiveHash::operator()(std::string_view S) const {
  size_t H = 1469598103934665603ull;
  for (char C : S) {
    // Folding before mixing gives "Fog" and "fOG" the same hash.
    H ^= static_cast<unsigned char>(Str::ToLowerAscii(C));
    H *= 1099511628211ull;
  }
  return H;
}
