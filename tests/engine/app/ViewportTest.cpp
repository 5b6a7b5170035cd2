#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/app/Viewport.h"
#include "engine/app/ViewportSettings.h"
#include "engine/core/console/ConsoleManager.h"
#include "engine/io/file/FileHelper.h"
#include "engine/io/image/ImageCodecs.h"
#include "engine/render/GameUserSettings.h"
#include "engine/render/RenderContext.h"

namespace {
class ViewportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FString Error;
    // TearDown still runs after a skip, so Shutdown must also cope with a viewport that was never
    // initialised.
    if (!GetSharedHeadlessContext(&Error)) GTEST_SKIP() << "No headless OpenGL context: " << Error;
    ASSERT_TRUE(Viewport.Init(true, 96, 54, Error)) << Error;
    Dir = std::filesystem::temp_directory_path() / ("d2_viewport_" + std::to_string(::getpid()));
    std::filesystem::create_directories(Dir);
  }
  void TearDown() override {
    Viewport.Shutdown();
    std::filesystem::remove_all(Dir);
  }
  FAppViewport Viewport;
  std::filesystem::path Dir;
};
}  // namespace

TEST_F(ViewportTest, ScreenshotWritesThePngOfTheViewportOrSaysWhyNot) {
  const FString File = (Dir / "shot.png").string();
  FString Message;
  ASSERT_TRUE(Viewport.Screenshot(File, Message)) << Message;
  EXPECT_EQ(Message, "screenshot " + File + ": wrote 96 x 54");
  std::vector<uint8> Bytes;
  ASSERT_TRUE(FFileHelper::LoadFileToArray(Bytes, File));
  FImage Image;
  ASSERT_TRUE(FImageCodecs::DecodeToBGRA8(Bytes.data(), Bytes.size(), Image));
  EXPECT_EQ(Image.Width, 96);
  EXPECT_EQ(Image.Height, 54);
  // Byte 3 is the alpha of the first pixel in BGRA order: the screenshot must be opaque.
  EXPECT_EQ(Image.BGRA[3], 255);

  struct FCase {
    FString File;
    FString Expected;
  };
  const FString Missing = (Dir / "shot.png/inner.png").string();  // a folder that is a file
  const FCase Failures[] = {
      {(Dir / "shot.jpg").string(), "the file name must end in .png"},
      {Missing, "cannot write the file"},
  };
  for (const FCase& C : Failures) {
    EXPECT_FALSE(Viewport.Screenshot(C.File, Message));
    // Searching backwards from position 0 can only match at the start, so this is a prefix test;
    // the message may go on after the expected words.
    EXPECT_EQ(Message.rfind("screenshot " + C.File + ": " + C.Expected, 0), 0u) << Message;
  }
  EXPECT_FALSE(std::filesystem::exists(Missing));
}

// The frame loop's frames draw only when something changed; a screenshot always draws.
TEST_F(ViewportTest, FramesDrawAgainOnlyWhenSomethingChangedAndScreenshotsAlways) {
  FString Error;
  ASSERT_TRUE(Viewport.RenderFrame(Error)) << Error;
  EXPECT_TRUE(Viewport.LastFrameDrew());
  ASSERT_TRUE(Viewport.RenderFrame(Error)) << Error;
  EXPECT_FALSE(Viewport.LastFrameDrew()) << "nothing changed";
  IConsoleVariable* Fog = IConsoleManager::Get().FindConsoleVariable("r.Fog");
  ASSERT_NE(Fog, nullptr);
  const FString Before = Fog->GetString();
  Fog->Set(Before == "0" ? "1" : "0");
  ASSERT_TRUE(Viewport.RenderFrame(Error)) << Error;
  EXPECT_TRUE(Viewport.LastFrameDrew()) << "a console setting changed";
  EXPECT_EQ(Viewport.LastFrameScale(), 1.f);
  Fog->Set(Before);
  // A second change in a row is motion: it draws at the scale the last frame's time allows
  // (below full on a loaded machine), and then the first frame without a change draws at full scale.
  ASSERT_TRUE(Viewport.RenderFrame(Error));
  EXPECT_TRUE(Viewport.LastFrameDrew());
  const bool bMotionWasScaled = Viewport.LastFrameScale() < 1.f;
  ASSERT_TRUE(Viewport.RenderFrame(Error));
  EXPECT_EQ(Viewport.LastFrameDrew(), bMotionWasScaled) << "the frame after a scaled one draws in full";
  if (bMotionWasScaled) {
    EXPECT_EQ(Viewport.LastFrameScale(), 1.f);
    ASSERT_TRUE(Viewport.RenderFrame(Error));
  }
  EXPECT_FALSE(Viewport.LastFrameDrew()) << "nothing changed";
  FString Message;
  ASSERT_TRUE(Viewport.Screenshot((Dir / "idle.png").string(), Message)) << Message;
  EXPECT_TRUE(Viewport.LastFrameDrew());
  EXPECT_EQ(Viewport.LastFrameScale(), 1.f);
}

TEST_F(ViewportTest, HeadlessWindowSettingsActOnAVirtualWindow) {
  FGameWindowHooks& Hooks = UGameUserSettings::WindowHooks();
  ASSERT_TRUE(Hooks.GetDesktopResolution && Hooks.ApplyWindowSettings && Hooks.Maximize && Hooks.IsMaximized);
  // Without a real screen, the viewport's own size stands in as the desktop resolution.
  EXPECT_EQ(UGameUserSettings::GetDesktopResolution(), FIntPoint(96, 54));
  // The virtual window shrinks to 40 x 30, and Maximize then brings its width to the desktop's 96.
  // The rendered image is separate and stays 96 wide throughout.
  Hooks.ApplyWindowSettings(EWindowMode::Windowed, FIntPoint(40, 30));
  EXPECT_EQ(Viewport.GetVirtualWindow().Width, 40);
  EXPECT_FALSE(Hooks.IsMaximized());
  Hooks.Maximize();
  EXPECT_TRUE(Hooks.IsMaximized());
  EXPECT_EQ(Viewport.GetVirtualWindow().Width, 96);
  EXPECT_EQ(Viewport.GetWidth(), 96);  // the image keeps its size
  // TearDown calls Shutdown again after this, so it must be repeatable.
  Viewport.Shutdown();
  EXPECT_FALSE(bool(UGameUserSettings::WindowHooks().Maximize));
}

TEST(ViewportInput, SdlKeyNamesMapToEngineKeys) {
  // The names on the left are SDL's and often differ from the engine's: "Return" is Enter, and the
  // digit "7" is Seven.
  const std::pair<const char*, FKey> Cases[] = {
      {"Left Ctrl", EKeys::LeftControl}, {"Right Shift", EKeys::RightShift}, {"Z", EKeys::Z},
      {"Return", EKeys::Enter},          {"Space", EKeys::SpaceBar},         {"Backspace", EKeys::BackSpace},
      {"Escape", EKeys::Escape},         {"F5", EKeys::F5},                  {"7", EKeys::Seven},
      {"Page Down", EKeys::PageDown},    {"Delete", EKeys::Delete},          {"Up", EKeys::Up},
  };
  for (const auto& [Name, Key] : Cases) EXPECT_EQ(FAppViewport::KeyForPlatformName(Name), Key) << Name;
  EXPECT_FALSE(FAppViewport::KeyForPlatformName("").IsValid());
}

TEST(ViewportSettings, ConsoleVariablesFillTheRenderSettings) {
  IConsoleManager& Console = IConsoleManager::Get();
  const char* Names[] = {"r.ScreenPercentage", "sg.ShadowQuality", "r.Fog", "r.MaxAnisotropy",
                         "r.DefaultFeature.AutoExposure.Method", "r.DefaultFeature.AutoExposure.Bias",
                         "sg.ReflectionQuality", "r.MaterialQualityLevel", "t.MaxFPS"};
  // All nine names must be registered, though only five are changed below; those five are looked
  // up again and used without a null check.
  for (const char* Name : Names) EXPECT_NE(Console.FindConsoleVariable(Name), nullptr) << Name;
  Console.FindConsoleVariable("r.ScreenPercentage")->Set("50");
  Console.FindConsoleVariable("sg.ShadowQuality")->Set("1");
  Console.FindConsoleVariable("r.Fog")->Set("0");
  // The text "2" has to come out as the enum value Manual.
  Console.FindConsoleVariable("r.DefaultFeature.AutoExposure.Method")->Set("2");
  Console.FindConsoleVariable("r.DefaultFeature.AutoExposure.Bias")->Set("1.5");
  const FRenderSettings S = GetRenderSettingsFromConsole();
  EXPECT_EQ(S.ScreenPercentage, 50.0f);
  EXPECT_EQ(S.ShadowQuality, 1);
  EXPECT_FALSE(S.bFog);
  EXPECT_EQ(S.DefaultAutoExposureMethod, EAutoExposureMethod::Manual);
  EXPECT_EQ(S.DefaultAutoExposureBias, 1.5f);
  // Console variables are shared by the whole process, so each one set above is set again here for
  // later tests. The checks above are EXPECTs, which do not stop the test, so a mismatch still
  // gets this far.
  Console.FindConsoleVariable("r.ScreenPercentage")->Set("100");
  Console.FindConsoleVariable("sg.ShadowQuality")->Set("3");
  Console.FindConsoleVariable("r.Fog")->Set("1");
  Console.FindConsoleVariable("r.DefaultFeature.AutoExposure.Method")->Set("0");
  Console.FindConsoleVariable("r.DefaultFeature.AutoExposure.Bias")->Set("0");
}
