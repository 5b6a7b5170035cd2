#include "engine/app/EngineOptions.h"

#include <cstdlib>

#include "engine/core/StringUtil.h"
#include "engine/core/console/ConsoleParse.h"
#include "engine/io/settings/CommandLine.h"

namespace {
std::string_view WithoutDashes(std::string_view Token) {
  // Strips two dashes at most, so "---size" becomes "-size" and matches no switch.
  size_t I = 0;
  while (I < Token.size() && I < 2 && Token[I] == '-') ++I;
  return Token.substr(I);
}
}  // namespace

bool ParseViewportSize(const FString& Text, int32& OutWidth, int32& OutHeight) {
  // Splits at the first x only: "1600x900x2" leaves "900x2" for the height, which the digit check
  // rejects.
  const size_t X = Text.find_first_of("xX");
  if (X == FString::npos) return false;
  auto ParseSide = [](std::string_view S, int32& Out) {
    // Five digits keep V at 99999 or less, so the sum below cannot overflow before the range
    // check.
    if (S.empty() || S.size() > 5) return false;
    int32 V = 0;
    for (char C : S) {
      if (C < '0' || C > '9') return false;
      V = V * 10 + (C - '0');
    }
    if (V < 1 || V > 16384) return false;
    Out = V;
    return true;
  };
  int32 W = 0, H = 0;
  if (!ParseSide(std::string_view(Text).substr(0, X), W) || !ParseSide(std::string_view(Text).substr(X + 1), H)) {
    return false;
  }
  // Written only once both sides have parsed, so a failure leaves the caller's size unchanged.
  OutWidth = W;
  OutHeight = H;
  return true;
}

bool ParseEngineOptions(const std::vector<FString>& Tokens, FEngineOptions& Out, FString& OutError) {
  const char* HeadlessEnv = std::getenv("DUNIVO2_HEADLESS");
  if (HeadlessEnv && FString(HeadlessEnv) == "1") Out.bHeadless = true;

  for (size_t I = 0; I < Tokens.size(); ++I) {
    const std::string_view Body = WithoutDashes(Tokens[I]);
    // Not a switch: a level or a file.
    if (Body.size() == Tokens[I].size() || FParse::IsProjectFileArgument(Tokens[I])) continue;
    if (Str::EqualsIgnoreCase(Body, "headless")) {
      Out.bHeadless = true;
    } else if (Str::EqualsIgnoreCase(Body, "size") || Str::StartsWith(Body, "size=", true)) {
      FString Value;
      if (Body.size() > 4) {
        Value = FString(Body.substr(5));
      } else if (I + 1 < Tokens.size()) {
        Value = Tokens[++I];
      }
      if (!ParseViewportSize(Value, Out.ViewportWidth, Out.ViewportHeight)) {
        OutError = Printf("--size expects WIDTHxHEIGHT (1..16384 each), got \"%s\"", Value.c_str());
        return false;
      }
    } else if (Str::StartsWith(Body, "ExecCmds=", true)) {
      for (FString& Cmd : ConsoleParse::SplitExecCmds(Body.substr(9))) Out.ExecCmds.push_back(std::move(Cmd));
    }
  }
  return true;
}
