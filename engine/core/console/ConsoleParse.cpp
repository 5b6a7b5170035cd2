/*
 * Turns console text into words and typed values. The splitting functions cut a command line or a
 * comma-separated command list into strings. The Parse functions convert one whole text and report
 * failure through their result, writing the output only on success. Numbers go through one double
 * parser, and each caller then narrows the double to its own type.
 */
#include "engine/core/console/ConsoleParse.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/StringUtil.h"

namespace ConsoleParse {
namespace {
bool IsBlank(char C) { return C == ' ' || C == '\t' || C == '\r' || C == '\n'; }

// Uses the comma operator: Out is assigned first, then true is returned as the match result. On no
// match Out stays untouched, which the callers rely on.
bool ParseNamedBool(std::string_view Text, bool& Out) {
  static constexpr std::string_view TrueWords[] = {"true", "on", "yes"};
  static constexpr std::string_view FalseWords[] = {"false", "off", "no"};
  for (std::string_view W : TrueWords) {
    if (Str::EqualsIgnoreCase(Text, W)) return Out = true, true;
  }
  for (std::string_view W : FalseWords) {
    if (Str::EqualsIgnoreCase(Text, W)) return Out = false, true;
  }
  return false;
}

bool ParseDouble(std::string_view Text, double& Out) {
  const FString S = Str::Trim(Text);
  if (S.empty()) return false;
  // strtod also takes hex, "inf" and "nan"; the console wants plain decimals.
  for (char C : S) {
    if (!((C >= '0' && C <= '9') || C == '.' || C == '-' || C == '+' || C == 'e' || C == 'E')) return false;
  }
  char* End = nullptr;
  errno = 0;
  const double V = std::strtod(S.c_str(), &End);
  // The whole text must be consumed, so "1-2" fails. "1e999" overflows to infinity and fails here
  // too.
  if (End != S.c_str() + S.size() || !std::isfinite(V)) return false;
  Out = V;
  return true;
}
}  // namespace

std::vector<FString> SplitWords(std::string_view Line) {
  std::vector<FString> Words;
  size_t I = 0;
  while (I < Line.size()) {
    while (I < Line.size() && IsBlank(Line[I])) ++I;
    // Without this check, trailing blanks would add an empty last word.
    if (I >= Line.size()) break;
    FString Word;
    bool bQuoted = false;
    while (I < Line.size() && (bQuoted || !IsBlank(Line[I]))) {
      // A quote toggles grouping anywhere in a word, so a"b c"d gives the single word ab cd.
      if (Line[I] == '"') {
        bQuoted = !bQuoted;
      } else {
        Word += Line[I];
      }
      ++I;
    }
    Words.push_back(std::move(Word));
  }
  return Words;
}

FString RestAfterFirstWord(std::string_view Line) {
  size_t I = 0;
  while (I < Line.size() && IsBlank(Line[I])) ++I;
  bool bQuoted = false;
  while (I < Line.size() && (bQuoted || !IsBlank(Line[I]))) {
    if (Line[I] == '"') bQuoted = !bQuoted;
    ++I;
  }
  FString Rest = Str::Trim(Line.substr(I));
  // Quotes go only when the second quote is the last character: "a b" becomes a b, but "a" "b"
  // keeps its quotes.
  if (Rest.size() >= 2 && Rest.front() == '"' && Rest.back() == '"' &&
      Rest.find('"', 1) == Rest.size() - 1) {
    Rest = Rest.substr(1, Rest.size() - 2);
  }
  return Rest;
}

std::vector<FString> SplitExecCmds(std::string_view Value) {
  FString V = Str::Trim(Value);
  if (V.size() >= 2 && V.front() == '"' && V.back() == '"') V = V.substr(1, V.size() - 2);
  std::vector<FString> Commands;
  for (const FString& Piece : Str::Split(V, ',', false)) {
    FString Cmd = Str::Trim(Piece);
    // Tested after trimming, so a piece holding only blanks is dropped too.
    if (!Cmd.empty()) Commands.push_back(std::move(Cmd));
  }
  return Commands;
}

bool ParseInt(std::string_view Text, int32& Out) {
  const FString S = Str::Trim(Text);
  bool B = false;
  if (ParseNamedBool(S, B)) {
    Out = B ? 1 : 0;
    return true;
  }
  double V = 0.0;
  if (!ParseDouble(S, V)) return false;
  V = std::trunc(V);
  // Clamped while still a double, because casting an out-of-range double to int32 is undefined.
  // "3e9" gives 2147483647, and "-2.9" was already truncated to -2.
  if (V > std::numeric_limits<int32>::max()) V = std::numeric_limits<int32>::max();
  if (V < std::numeric_limits<int32>::min()) V = std::numeric_limits<int32>::min();
  Out = static_cast<int32>(V);
  return true;
}

bool ParseFloat(std::string_view Text, float& Out) {
  double V = 0.0;
  // Too large a value fails here instead of clamping as in ParseInt: "1e39" is rejected.
  if (!ParseDouble(Text, V) || std::fabs(V) > std::numeric_limits<float>::max()) return false;
  Out = static_cast<float>(V);
  return true;
}

bool ParseBool(std::string_view Text, bool& Out) {
  const FString S = Str::Trim(Text);
  if (ParseNamedBool(S, Out)) return true;
  double V = 0.0;
  if (!ParseDouble(S, V)) return false;
  // Compared without truncating, so "0.5" is true here although ParseInt turns it into 0.
  Out = V != 0.0;
  return true;
}
}  // namespace ConsoleParse
