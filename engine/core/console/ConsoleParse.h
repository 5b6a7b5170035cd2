#pragma once
// Text handling shared by the console and exec functions.
#include <string_view>
#include <vector>

#include "engine/core/CoreTypes.h"

namespace ConsoleParse {
// Splits a command line into words on blanks; a double-quoted stretch stays one
// word (quotes removed, "" is an empty word); an unclosed quote runs to the end.
std::vector<FString> SplitWords(std::string_view Line);
// The text after the first word, trimmed; a single quoted word loses its quotes.
FString RestAfterFirstWord(std::string_view Line);
// "-ExecCmds=" value: one pair of surrounding quotes removed, split on commas,
// each command trimmed, empty ones dropped.
std::vector<FString> SplitExecCmds(std::string_view Value);

// Whole-text numbers (surrounding blanks allowed). Integers also take
// "true/false/on/off/yes/no" and decimal text, which truncates toward zero;
// out-of-range values clamp. Anything else fails and leaves Out alone.
bool ParseInt(std::string_view Text, int32& Out);
bool ParseFloat(std::string_view Text, float& Out);
// "1/0/true/false/on/off/yes/no" (ignoring case), or any number (non-zero is true).
bool ParseBool(std::string_view Text, bool& Out);
}  // namespace ConsoleParse
