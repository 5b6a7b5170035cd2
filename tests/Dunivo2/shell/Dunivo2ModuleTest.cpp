/*
 * Checks what the game module offers the engine: console variables, console commands whose
 * handlers can be replaced, the module registration, and the search for installer switches in the
 * command line. The variables, the handler set and the log sink are shared by the whole process.
 * Tests that change them therefore restore them before they end, or later tests would see the
 * changed values.
 */
#include <gtest/gtest.h>

#include "Dunivo2/shell/Dunivo2Module.h"
#include "engine/app/App.h"
#include "engine/app/ModuleManager.h"
#include "engine/core/Log.h"

namespace {
TEST(Dunivo2Module, ConsoleVariablesWithTheirDefaultsAndHelp) {
  struct FCase {
    const char* Name;
    int32 Default;
    const char* Help;
  };
  // Help texts are compared word for word, so a change of wording in the module has to be repeated
  // here.
  const FCase Cases[] = {
      {"Dunivo2.GachChieu", 1,
       "1 (mac dinh) = op gach bang shader-projection (gach chieu). 0 = quay ve TileWallTool cu (chi de doi chieu/du "
       "phong)."},
      {"Dunivo2.ApplyTiming", 0, "1 = ghi log thoi gian tung giai doan cua ApplyProjectState."},
      {"Dunivo2.Render.TileCount", 1,
       "So tile moi chieu cho render anh tinh preset Cao o 4K/8K (1 = tat, mac dinh — tiling lam mat phan chieu "
       "screen-space tren san bong)."},
  };
  for (const FCase& C : Cases) {
    IConsoleVariable* V = IConsoleManager::Get().FindConsoleVariable(C.Name);
    ASSERT_NE(V, nullptr) << C.Name;
    EXPECT_EQ(V->GetType(), EConsoleVariableType::Int) << C.Name;
    // Reads the current value, which equals the default only as long as the other tests put back
    // what they set.
    EXPECT_EQ(V->GetInt(), C.Default) << C.Name;
    EXPECT_EQ(V->GetHelp(), C.Help) << C.Name;
    EXPECT_EQ(V->GetFlags(), static_cast<uint32>(ECVF_Default)) << C.Name;
  }
}

TEST(Dunivo2Module, TileCountWritesTheBoundVariableAtOnce) {
  ASSERT_TRUE(IConsoleManager::Get().ProcessUserConsoleInput("Dunivo2.Render.TileCount 4", nullptr));
  // The global is read with no frame in between, so the console write must reach it immediately.
  EXPECT_EQ(GDunivo2RenderTileCount, 4);
  // The binding works in the other direction too: a plain write to the global shows up in the
  // variable. It also restores the default.
  GDunivo2RenderTileCount = 1;
  EXPECT_EQ(IConsoleManager::Get().FindConsoleVariable("Dunivo2.Render.TileCount")->GetInt(), 1);
}

TEST(Dunivo2Module, GachChieuZeroIsAcceptedAndChangesNothingElse) {
  // The present values are captured, so the check below doesn't depend on what they happen to be.
  const int32 TileCount = GDunivo2RenderTileCount;
  const int32 Timing = CVarDunivo2ApplyTiming.GetValueOnGameThread();
  EXPECT_TRUE(IConsoleManager::Get().ProcessUserConsoleInput("Dunivo2.GachChieu 0", nullptr));
  EXPECT_EQ(CVarDunivo2GachChieu.GetValueOnGameThread(), 0);
  EXPECT_EQ(GDunivo2RenderTileCount, TileCount);
  EXPECT_EQ(CVarDunivo2ApplyTiming.GetValueOnGameThread(), Timing);
  CVarDunivo2GachChieu->Set(1);
}

TEST(Dunivo2Module, ConsoleCommandsWithTheirHelpRunTheirHandlerOrSayNotAvailable) {
  const std::pair<const char*, const char*> Commands[] = {
      {"Dunivo2.OpGachChieu",
       "Ap gach chieu (khong sinh hinh hoc) len actor: Dunivo2.OpGachChieu <TenActorChua> [RongVien CaoVien Ron "
       "KieuLat TextureGach]"},
      {"Dunivo2.GoGachChieu", "Tra lai material goc cho actor da op gach chieu: Dunivo2.GoGachChieu <TenActorChua>"},
      {"Dunivo2.ApplySurfaceMaskOverrides", "Apply flat per-material Material ID colors for the current MRQ shot."},
      {"Dunivo2.RestoreSurfaceMaskOverrides", "Restore materials after a Material ID MRQ shot."},
      {"Dunivo2.Render360MRQ",
       "A/B thu nghiem: render 360 bang MRQ Panoramic cua Epic (deferred-only, khong PT; RAT ton VRAM/thoi gian). "
       "Args: [CaoEquirect=2048] [Spatial=16] [PanesNgang=8] [PanesDoc=3]"},
  };
  // Without their handlers (the features fill them in), the commands say so.
  const FDunivo2ConsoleHandlers Installed = Dunivo2ConsoleHandlers();
  // The accessor returns a reference to the shared set, so this empties the handlers for the whole
  // process until Installed is assigned back.
  Dunivo2ConsoleHandlers() = FDunivo2ConsoleHandlers();
  std::vector<std::string> Logged;
  // SetSink hands back the sink it replaces, which is kept for restoring. Filtering on the
  // category keeps other messages out, so the last element comes from the command just run.
  Log::FSink Previous = Log::SetSink([&](ELogVerbosity, const std::string& Category, const std::string& Message) {
    if (Category == "LogDunivo2") Logged.push_back(Message);
  });
  for (const auto& [Name, Help] : Commands) {
    IConsoleCommand* Command = IConsoleManager::Get().FindConsoleCommand(Name);
    ASSERT_NE(Command, nullptr) << Name;
    EXPECT_EQ(Command->GetHelp(), Help) << Name;
    // A command without a handler still counts as recognised, so the result is true.
    EXPECT_TRUE(IConsoleManager::Get().ProcessUserConsoleInput(Name, nullptr));
    ASSERT_FALSE(Logged.empty());
    EXPECT_EQ(Logged.back(), std::string(Name) + ": not available yet");
  }
  // The sink refers to the local vector Logged, so it has to be removed before this function
  // returns.
  Log::SetSink(Previous);

  std::vector<FString> SeenArgs;
  Dunivo2ConsoleHandlers().OpGachChieu = [&](const std::vector<FString>& Args, UWorld*) { SeenArgs = Args; };
  // The quotes keep the name with its blank as one argument, and the command's own name isn't
  // passed on: four arguments arrive.
  IConsoleManager::Get().ProcessUserConsoleInput("Dunivo2.OpGachChieu \"Tuong 01\" 60 30 0.3", nullptr);
  Dunivo2ConsoleHandlers() = Installed;
  EXPECT_EQ(SeenArgs, (std::vector<FString>{"Tuong 01", "60", "30", "0.3"}));
}

TEST(Dunivo2Module, ProjectNameAndGameModule) {
  EXPECT_EQ(FApp::GetProjectName(), "Dunivo2");
  FModuleManager& Modules = FModuleManager::Get();
  ASSERT_TRUE(Modules.IsModuleRegistered("Dunivo2"));
  // Registration alone doesn't provide the module object; it is fetched after start-up.
  Modules.StartupModules();
  ASSERT_NE(Modules.GetModule("Dunivo2"), nullptr);
  EXPECT_TRUE(Modules.GetModule("Dunivo2")->IsGameModule());
  Modules.ShutdownModules();
}

TEST(Dunivo2Module, InstallerSwitchSearchIsAPlainCaseSensitiveSubstringSearch) {
  struct FCase {
    const char* Line;
    const char* Expected;
  };
  // A switch is found inside a longer word or within quotes. When two are present the search order
  // decides, not the position: --veloapp-updated wins although it stands second.
  const FCase Cases[] = {
      {"/opt/dunivo2/dunivo2 --veloapp-install 1.2.0", "--veloapp-install"},
      {"dunivo2 abc--veloapp-updatedxyz", "--veloapp-updated"},
      {"dunivo2 --veloapp-obsolete", "--veloapp-obsolete"},
      {"dunivo2 \"--veloapp-uninstall\"", "--veloapp-uninstall"},
      {"dunivo2 --veloapp-uninstall --veloapp-updated", "--veloapp-updated"},  // fixed search order
      {"dunivo2 --VELOAPP-UPDATED", nullptr},
      {"dunivo2 -veloapp-install --veloapp-", nullptr},
      {"", nullptr},
  };
  for (const FCase& C : Cases) {
    const char* Found = Dunivo2Startup::FindInstallerSwitch(C.Line);
    // EXPECT_STREQ compares the text and accepts null, which matches only another null.
    EXPECT_STREQ(Found, C.Expected) << C.Line;
  }
  // The raw line of this process: NUL separators became blanks.
  const FString Raw = Dunivo2Startup::ReadRawCommandLine();
  // Depends on the test executable's name, so renaming that binary breaks this check.
  EXPECT_NE(Raw.find("test_dunivo2_shell"), FString::npos);
  EXPECT_EQ(Raw.find('\0'), FString::npos);
}
}  // namespace
