/*
 * Stops the process early when the installer launched it, and otherwise registers the module's
 * console variables and commands. The early stop reads the raw command line during static
 * initialisation, before main has run, and ends the process if an installer switch appears in it.
 * The console commands hold no logic of their own: each looks up its slot in one shared handler
 * table when it is run. Code elsewhere may therefore fill a slot long after the command was
 * registered.
 */
#include "Dunivo2/shell/Dunivo2Module.h"

#include <fcntl.h>
#include <unistd.h>

#include "Dunivo2/shell/Dunivo2UpdateLibrary.h"
#include "engine/app/ModuleManager.h"
#include "engine/core/Log.h"

namespace Dunivo2Startup {
const char* FindInstallerSwitch(std::string_view RawCommandLine) {
  // A constexpr table needs no run-time construction, so it can already be read while the earliest
  // static initialiser is running.
  static constexpr const char* Switches[] = {"--veloapp-install", "--veloapp-updated", "--veloapp-obsolete",
                                             "--veloapp-uninstall"};
  // The order of the table decides, not the order on the command line: with both the updated and
  // the install switch present, the install switch is returned. The uninstall switch does not
  // match the install entry, because "un" follows the shared prefix.
  for (const char* Switch : Switches) {
    if (RawCommandLine.find(Switch) != std::string_view::npos) return Switch;
  }
  return nullptr;
}

FString ReadRawCommandLine() {
  // The hook runs before main, so argv has not been handed over yet; procfs gives the same words
  // through plain system calls.
  const int Fd = ::open("/proc/self/cmdline", O_RDONLY | O_CLOEXEC);
  if (Fd < 0) return {};
  FString Raw;
  char Buffer[4096];
  for (;;) {
    // One read may not hold everything: a 5000-byte command line needs at least two. Zero marks
    // the end and a negative result an error; both stop the loop and keep what was read so far.
    const ssize_t N = ::read(Fd, Buffer, sizeof(Buffer));
    if (N <= 0) break;
    Raw.append(Buffer, static_cast<size_t>(N));
  }
  ::close(Fd);
  while (!Raw.empty() && Raw.back() == '\0') Raw.pop_back();
  // The trailing NULs are gone by now, so only separators become blanks: "app\0--x\0" ends as "app
  // --x" with no blank at the end.
  for (char& C : Raw) {
    if (C == '\0') C = ' ';
  }
  return Raw;
}
}  // namespace Dunivo2Startup

namespace {
// The installer starts the application with one of its switches during
// installation, after an update, when a version goes obsolete and before
// removal; the answer to all four is to do nothing and succeed. Runs before
// every other static initialiser, so nothing has opened or logged anything.
struct FInstallerSwitchExitHook {
  FInstallerSwitchExitHook() {
    const FString Raw = Dunivo2Startup::ReadRawCommandLine();
    // An unreadable command line counts as a normal start. _exit skips atexit handlers and static
    // destructors, which matters here because most static objects have not been constructed yet.
    if (!Raw.empty() && Dunivo2Startup::FindInstallerSwitch(Raw)) ::_exit(0);
  }
};
// 101 is the earliest priority open to applications, as GCC reserves those up to 100.
__attribute__((init_priority(101))) const FInstallerSwitchExitHook InstallerSwitchExitHook;
}  // namespace

namespace {
// The game module: at start the update library (when installed) runs its start-up hook.
class FDunivo2GameModule : public FDefaultGameModuleImpl {
 public:
  void StartupModule() override { Dunivo2Update::RunLibraryStartup(); }
};
}  // namespace

IMPLEMENT_PRIMARY_GAME_MODULE(FDunivo2GameModule, Dunivo2, "Dunivo2");

int32 GDunivo2RenderTileCount = 1;

TAutoConsoleVariable<int32> CVarDunivo2GachChieu(
    "Dunivo2.GachChieu", 1,
    "1 (mac dinh) = op gach bang shader-projection (gach chieu). 0 = quay ve TileWallTool cu (chi de doi chieu/du "
    "phong).",
    ECVF_Default);

TAutoConsoleVariable<int32> CVarDunivo2ApplyTiming("Dunivo2.ApplyTiming", 0,
                                                   "1 = ghi log thoi gian tung giai doan cua ApplyProjectState.",
                                                   ECVF_Default);

namespace {
FAutoConsoleVariableRef CVarDunivo2RenderTileCount(
    "Dunivo2.Render.TileCount", GDunivo2RenderTileCount,
    "So tile moi chieu cho render anh tinh preset Cao o 4K/8K (1 = tat, mac dinh — tiling lam mat phan chieu "
    "screen-space tren san bong).",
    ECVF_Default);

void LogNotAvailable(const char* Command) { D2_LOG(LogDunivo2, Warning, "%s: not available yet", Command); }

// A command body that hands its words and world to the handler slot, once filled in.
FConsoleCommandWithWorldAndArgsDelegate Forward(FConsoleCommandWithWorldAndArgsDelegate FDunivo2ConsoleHandlers::*Slot,
                                                const char* Command) {
  // Captures the member pointer rather than the handler, so the slot is read afresh on each run.
  // Command is kept as a bare pointer and must outlive the console command; the callers pass
  // string literals.
  return [Slot, Command](const std::vector<FString>& Args, UWorld* World) {
    const auto& Handler = Dunivo2ConsoleHandlers().*Slot;
    Handler ? Handler(Args, World) : LogNotAvailable(Command);
  };
}
FConsoleCommandDelegate Forward(FConsoleCommandDelegate FDunivo2ConsoleHandlers::*Slot, const char* Command) {
  return [Slot, Command]() {
    const auto& Handler = Dunivo2ConsoleHandlers().*Slot;
    Handler ? Handler() : LogNotAvailable(Command);
  };
}

FAutoConsoleCommandWithWorldAndArgs GOpGachChieuCommand(
    "Dunivo2.OpGachChieu",
    "Ap gach chieu (khong sinh hinh hoc) len actor: Dunivo2.OpGachChieu <TenActorChua> [RongVien CaoVien Ron "
    "KieuLat TextureGach]",
    Forward(&FDunivo2ConsoleHandlers::OpGachChieu, "Dunivo2.OpGachChieu"));

FAutoConsoleCommandWithWorldAndArgs GGoGachChieuCommand(
    "Dunivo2.GoGachChieu",
    "Tra lai material goc cho actor da op gach chieu: Dunivo2.GoGachChieu <TenActorChua>",
    Forward(&FDunivo2ConsoleHandlers::GoGachChieu, "Dunivo2.GoGachChieu"));

FAutoConsoleCommand GApplySurfaceMaskOverridesCommand(
    "Dunivo2.ApplySurfaceMaskOverrides", "Apply flat per-material Material ID colors for the current MRQ shot.",
    Forward(&FDunivo2ConsoleHandlers::ApplySurfaceMaskOverrides, "Dunivo2.ApplySurfaceMaskOverrides"));

FAutoConsoleCommand GRestoreSurfaceMaskOverridesCommand(
    "Dunivo2.RestoreSurfaceMaskOverrides", "Restore materials after a Material ID MRQ shot.",
    Forward(&FDunivo2ConsoleHandlers::RestoreSurfaceMaskOverrides, "Dunivo2.RestoreSurfaceMaskOverrides"));

FAutoConsoleCommandWithWorldAndArgs GRender360MRQCommand(
    "Dunivo2.Render360MRQ",
    "A/B thu nghiem: render 360 bang MRQ Panoramic cua Epic (deferred-only, khong PT; RAT ton VRAM/thoi gian). "
    "Args: [CaoEquirect=2048] [Spatial=16] [PanesNgang=8] [PanesDoc=3]",
    Forward(&FDunivo2ConsoleHandlers::Render360MRQ, "Dunivo2.Render360MRQ"));
}  // namespace

// The function-local static is built on the first call, so code in other static initialisers can
// fill slots whatever the initialisation order.
FDunivo2ConsoleHandlers& Dunivo2ConsoleHandlers() {
  static FDunivo2ConsoleHandlers Handlers;
  return Handlers;
}
