/*
 * Keeps one process-wide text and answers each query by splitting it afresh, so no parsed form is
 * cached. Program arguments are joined into that text, and every lookup goes through Tokens and
 * then StripDashes before it compares. Get hands out a reference without the lock, so a later Set
 * would change the text under its readers.
 */
#include "engine/io/settings/CommandLine.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mutex>

#include "engine/core/StringUtil.h"

namespace {
std::mutex GCommandLineMutex;
FString GCommandLine;

// Drops at most two dashes: "--Log" gives "Log", but "---Log" keeps one. The result views Token's
// memory and must not outlive it.
std::string_view StripDashes(std::string_view Token) {
  size_t I = 0;
  while (I < Token.size() && I < 2 && Token[I] == '-') ++I;
  return Token.substr(I);
}
}  // namespace

namespace FCommandLine {
void Set(const FString& CommandLine) {
  std::lock_guard<std::mutex> Lock(GCommandLineMutex);
  GCommandLine = CommandLine;
}

void SetFromArgs(int Argc, const char* const* Argv) {
  FString Line;
  for (int I = 1; I < Argc; ++I) {
    const FString Arg = Argv[I] ? Argv[I] : "";
    if (!Line.empty()) Line += ' ';
    const bool bQuote = Arg.find_first_of(" \t") != FString::npos && Arg.find('"') == FString::npos;
    Line += bQuote ? "\"" + Arg + "\"" : Arg;
  }
  Set(Line);
}

const FString& Get() {
  // Set() is called once at start-up, before other threads read it.
  return GCommandLine;
}

bool HasParam(const FString& Name) { return FParse::Param(Get(), Name); }
}  // namespace FCommandLine

namespace FParse {
std::vector<FString> Tokens(const FString& Stream) {
  std::vector<FString> Result;
  FString Current;
  bool bInQuotes = false;
  bool bHaveToken = false;
  for (const char C : Stream) {
    if (C == '"') {
      bInQuotes = !bInQuotes;
      // A quote by itself starts a token, so "" yields an empty token rather than nothing.
      bHaveToken = true;
    } else if (!bInQuotes && (C == ' ' || C == '\t' || C == '\r' || C == '\n')) {
      if (bHaveToken) Result.push_back(std::move(Current));
      Current.clear();
      bHaveToken = false;
    } else {
      Current += C;
      bHaveToken = true;
    }
  }
  if (bHaveToken) Result.push_back(std::move(Current));
  return Result;
}

bool Value(const FString& Stream, const FString& Match, FString& OutValue) {
  if (Match.empty()) return false;
  for (const FString& Token : Tokens(Stream)) {
    const std::string_view Body = StripDashes(Token);
    // The quotes are already gone here: -Map="A B" arrives as one token, and Match "Map=" leaves A
    // B. The first matching token wins.
    if (Str::StartsWith(Body, Match, true)) {
      OutValue = FString(Body.substr(Match.size()));
      return true;
    }
  }
  return false;
}

bool Value(const FString& Stream, const FString& Match, int32& OutValue) {
  FString Text;
  if (!Value(Stream, Match, Text)) return false;
  errno = 0;
  char* End = nullptr;
  const long long Parsed = std::strtoll(Text.c_str(), &End, 10);
  if (End == Text.c_str()) return false;
  // Parsing stops at the first non-digit, so "12abc" gives 12. Numbers out of range are clamped:
  // 3000000000 becomes 2147483647.
  OutValue = static_cast<int32>(Parsed < INT_MIN ? INT_MIN : Parsed > INT_MAX ? INT_MAX : Parsed);
  return true;
}

bool Param(const FString& Stream, const FString& ParamName) {
  if (ParamName.empty()) return false;
  for (const FString& Token : Tokens(Stream)) {
    if (Str::EqualsIgnoreCase(StripDashes(Token), ParamName)) return true;
  }
  return false;
}
}  // namespace FParse
