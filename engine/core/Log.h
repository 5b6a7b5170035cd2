#pragma once
// Categorised logging to stderr, with an optional capture for tests.
#include <functional>
#include <string>

#include "engine/core/StringUtil.h"

enum class ELogVerbosity { Error, Warning, Display, Log, Verbose };

namespace Log {
void Write(ELogVerbosity Verbosity, const char* Category, const std::string& Message);
// Receives every line after it is written; returns the previous sink.
using FSink = std::function<void(ELogVerbosity, const std::string& Category, const std::string& Message)>;
FSink SetSink(FSink Sink);
// Lines below this verbosity are not printed (they still reach the sink).
void SetPrintVerbosity(ELogVerbosity MaxPrinted);
} // namespace Log

#define D2_LOG(Category, Verbosity, ...) ::Log::Write(ELogVerbosity::Verbosity, #Category, ::Printf(__VA_ARGS__))
