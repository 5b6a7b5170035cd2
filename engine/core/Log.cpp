/*
 * Prints log lines to stderr and passes each one on to an optional sink. One mutex guards the
 * sink, the print threshold and the printing, so lines from several threads do not mix.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace {
std::mutex GLogMutex;
Log::FSink GSink;
ELogVerbosity GMaxPrinted = ELogVerbosity::Log;

const char* VerbosityName(ELogVerbosity V) {
  switch (V) {
    case ELogVerbosity::Error: return "Error";
    case ELogVerbosity::Warning: return "Warning";
    case ELogVerbosity::Display: return "Display";
    case ELogVerbosity::Log: return "Log";
    case ELogVerbosity::Verbose: return "Verbose";
  }
  return "Log";
}
} // namespace

namespace Log {
void Write(ELogVerbosity Verbosity, const char* Category, const std::string& Message) {
  FSink Sink;
  {
    std::lock_guard<std::mutex> Lock(GLogMutex);
    // Lower values are more severe, so the default threshold Log prints everything except Verbose.
    if (static_cast<int>(Verbosity) <= static_cast<int>(GMaxPrinted)) {
      std::fprintf(stderr, "%s: %s: %s\n", Category, VerbosityName(Verbosity), Message.c_str());
    }
    Sink = GSink;
  }
  // The copy is called after the lock is released, so a sink may itself log or call SetSink
  // without deadlocking.
  if (Sink) Sink(Verbosity, Category, Message);
}

FSink SetSink(FSink Sink) {
  std::lock_guard<std::mutex> Lock(GLogMutex);
  FSink Old = std::move(GSink);
  GSink = std::move(Sink);
  return Old;
}

void SetPrintVerbosity(ELogVerbosity MaxPrinted) {
  std::lock_guard<std::mutex> Lock(GLogMutex);
  GMaxPrinted = MaxPrinted;
}
} // namespace Log
