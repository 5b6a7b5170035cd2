#pragma once
// The process command line as one text, split into tokens on demand.
// Tokens are separated by blanks; double quotes group blanks and are removed.
#include <vector>

#include "engine/core/CoreTypes.h"

namespace FCommandLine {
void Set(const FString& CommandLine);
// Joins argv[1..] (quoting arguments that hold blanks).
void SetFromArgs(int Argc, const char* const* Argv);
const FString& Get();
// True when a token equals Name, -Name or --Name (ignoring case).
bool HasParam(const FString& Name);
}  // namespace FCommandLine

namespace FParse {
std::vector<FString> Tokens(const FString& Stream);
// Finds a token that starts with Match ("Key=") after optional leading dashes,
// ignoring case, and returns the rest of it. An empty value counts as found.
bool Value(const FString& Stream, const FString& Match, FString& OutValue);
bool Value(const FString& Stream, const FString& Match, int32& OutValue);
// True when a token equals Param, -Param or --Param (ignoring case).
bool Param(const FString& Stream, const FString& Param);
}  // namespace FParse
