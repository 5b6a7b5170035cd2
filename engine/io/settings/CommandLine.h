#pragma once
// The process command line as the program received it: one token per argument,
// never joined into one text and split again.
#include <vector>

#include "engine/core/CoreTypes.h"

namespace FCommandLine {
void SetArgs(std::vector<FString> Args);
// Keeps argv[1..] as they are.
void SetFromArgs(int Argc, const char* const* Argv);
const std::vector<FString>& GetArgs();
// True when an argument equals Name, -Name or --Name (ignoring case).
bool HasParam(const FString& Name);
}  // namespace FCommandLine

namespace FParse {
// A project file named on the command line ("....dunivo2") is never read as a switch.
bool IsProjectFileArgument(const FString& Arg);
// Finds an argument that starts with Match ("Key=") after optional leading dashes,
// ignoring case, and returns the rest of it. An empty value counts as found.
bool Value(const std::vector<FString>& Args, const FString& Match, FString& OutValue);
bool Value(const std::vector<FString>& Args, const FString& Match, int32& OutValue);
// True when an argument equals Param, -Param or --Param (ignoring case).
bool Param(const std::vector<FString>& Args, const FString& Param);
}  // namespace FParse
