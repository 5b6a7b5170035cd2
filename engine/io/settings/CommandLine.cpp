#include "engine/io/settings/CommandLine.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "engine/core/StringUtil.h"

namespace {
std::vector<FString> GArgs;

// Drops at most two dashes: "--Log" gives "Log", but "---Log" keeps one. The result views Token's
// memory and must not outlive it.
std::string_view StripDashes(std::string_view Token) {
  size_t I = 0;
  while (I < Token.size() && I < 2 && Token[I] == '-') ++I;
  return Token.substr(I);
}
}  // namespace

namespace FCommandLine {
// Set once at start-up, before other threads read it.
void SetArgs(std::vector<FString> Args) { GArgs = std::move(Args); }

void SetFromArgs(int Argc, const char* const* Argv) {
  std::vector<FString> Args;
  for (int I = 1; I < Argc; ++I) Args.emplace_back(Argv[I] ? Argv[I] : "");
  SetArgs(std::move(Args));
}

const std::vector<FString>& GetArgs() { return GArgs; }

bool HasParam(const FString& Name) { return FParse::Param(GetArgs(), Name); }
}  // namespace FCommandLine

namespace FParse {
bool IsProjectFileArgument(const FString& Arg) { return Str::EndsWith(Arg, ".dunivo2", true); }

bool Value(const std::vector<FString>& Args, const FString& Match, FString& OutValue) {
  if (Match.empty()) return false;
  for (const FString& Token : Args) {
    if (IsProjectFileArgument(Token)) continue;
    const std::string_view Body = StripDashes(Token);
    if (Str::StartsWith(Body, Match, true)) {
      OutValue = FString(Body.substr(Match.size()));
      return true;
    }
  }
  return false;
}

bool Value(const std::vector<FString>& Args, const FString& Match, int32& OutValue) {
  FString Text;
  if (!Value(Args, Match, Text)) return false;
  errno = 0;
  char* End = nullptr;
  const long long Parsed = std::strtoll(Text.c_str(), &End, 10);
  if (End == Text.c_str()) return false;
  OutValue = static_cast<int32>(Parsed < INT_MIN ? INT_MIN : Parsed > INT_MAX ? INT_MAX : Parsed);
  return true;
}

bool Param(const std::vector<FString>& Args, const FString& ParamName) {
  if (ParamName.empty()) return false;
  for (const FString& Token : Args) {
    if (!IsProjectFileArgument(Token) && Str::EqualsIgnoreCase(StripDashes(Token), ParamName)) return true;
  }
  return false;
}
}  // namespace FParse
