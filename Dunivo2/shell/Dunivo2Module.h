#pragma once
// Process-wide set-up of the Dunivo2 module: the installer-switch guard, the
// project name, the module registration, and the module's console objects.
#include <string_view>

#include "engine/core/CoreTypes.h"
#include "engine/core/console/AutoConsole.h"

// "Dunivo2.Render.TileCount": the console writes this variable directly.
extern int32 GDunivo2RenderTileCount;
// "Dunivo2.GachChieu" (kept for the console; nothing reads it).
extern TAutoConsoleVariable<int32> CVarDunivo2GachChieu;
// "Dunivo2.ApplyTiming": 1 logs the time of each stage of the project-state apply.
extern TAutoConsoleVariable<int32> CVarDunivo2ApplyTiming;

// Bodies of the module's console commands, filled in by the code that owns
// them. A command whose body is unset logs that it is not available yet.
struct FDunivo2ConsoleHandlers {
  FConsoleCommandWithWorldAndArgsDelegate OpGachChieu;
  FConsoleCommandWithWorldAndArgsDelegate GoGachChieu;
  FConsoleCommandDelegate ApplySurfaceMaskOverrides;
  FConsoleCommandDelegate RestoreSurfaceMaskOverrides;
  FConsoleCommandWithWorldAndArgsDelegate Render360MRQ;
};
FDunivo2ConsoleHandlers& Dunivo2ConsoleHandlers();

namespace Dunivo2Startup {
// The first installer switch found in a raw command line (plain, case-sensitive
// substring search, in the fixed order), or null.
const char* FindInstallerSwitch(std::string_view RawCommandLine);
// /proc/self/cmdline with its NUL separators turned into blanks; empty when unreadable.
FString ReadRawCommandLine();
}  // namespace Dunivo2Startup
