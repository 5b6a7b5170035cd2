/*
 * Saves objects to named slots and loads them back, then damages the slot file in several ways to
 * show that each bad file reads as a missing save. Objects go through FSaveGameSystem into a .sav
 * file under the fixture's saved-data folder, so every test starts without slots. Two save classes
 * exist so that a file of one can be requested as the other.
 */
#include <gtest/gtest.h>

#include "IoTestUtil.h"
#include "engine/core/Log.h"
#include "engine/core/object/Reflection.h"
#include "engine/io/file/FileHelper.h"
#include "engine/io/savegame/SaveGame.h"

namespace {
struct FSaveTestSettings {
  D2_STRUCT(FSaveTestSettings)
  float FieldOfView = 90.f;
  // The defaults differ from the values saved in the round trip, so a load that left the members
  // alone would be noticed.
  FString Label = "mặc định";
};
D2_DEFINE_STRUCT(FSaveTestSettings, D2_FIELD(FieldOfView), D2_FIELD(Label))
}  // namespace

class USaveTestCameraGame : public USaveGame {
  D2_CLASS(USaveTestCameraGame, USaveGame)
 public:
  FSaveTestSettings Settings;
  int32 Revision = 0;
};
D2_DEFINE_CLASS_PROPERTIES(USaveTestCameraGame, D2_FIELD(Settings), D2_FIELD(Revision));

// Has no members of its own: its class name is all the mismatch test needs.
class USaveTestOtherGame : public USaveGame {
  D2_CLASS(USaveTestOtherGame, USaveGame)
};

using SaveGames = FIoTempDirTest;

TEST_F(SaveGames, RoundTripThroughSlotFile) {
  auto* Game = NewObject<USaveTestCameraGame>();
  Game->Settings.FieldOfView = 72.5f;
  Game->Settings.Label = "Góc nhìn";
  Game->Revision = 4;
  EXPECT_FALSE(FSaveGameSystem::DoesSaveGameExist("Dunivo2CameraSettings", 0));
  ASSERT_TRUE(FSaveGameSystem::SaveGameToSlot(Game, "Dunivo2CameraSettings", 0));
  EXPECT_TRUE(std::filesystem::exists(Dir + "/SaveGames/Dunivo2CameraSettings.sav"));
  EXPECT_TRUE(FSaveGameSystem::DoesSaveGameExist("Dunivo2CameraSettings", 0));

  auto* Loaded = FSaveGameSystem::LoadGameFromSlot<USaveTestCameraGame>("Dunivo2CameraSettings", 0);
  ASSERT_NE(Loaded, nullptr);
  // Loading builds a new object, so the values compared below come from the file and not from
  // Game.
  EXPECT_NE(Loaded, Game);
  EXPECT_EQ(Loaded->Settings.FieldOfView, 72.5f);
  EXPECT_EQ(Loaded->Settings.Label, "Góc nhìn");
  EXPECT_EQ(Loaded->Revision, 4);
  EXPECT_TRUE(Cast<USaveTestCameraGame>(FSaveGameSystem::LoadGameFromSlot("Dunivo2CameraSettings", 0)));
}

TEST_F(SaveGames, OtherClassCorruptAndTruncatedReadAsMissing) {
  std::vector<std::string> Logged;
  // Collects messages so the test can check that a refused load names the class found in the file.
  auto Old = Log::SetSink([&](ELogVerbosity, const std::string&, const std::string& Message) { Logged.push_back(Message); });

  ASSERT_TRUE(FSaveGameSystem::SaveGameToSlot(NewObject<USaveTestOtherGame>(), "Slot", 0));
  EXPECT_EQ(FSaveGameSystem::LoadGameFromSlot<USaveTestCameraGame>("Slot", 0), nullptr);
  ASSERT_FALSE(Logged.empty());
  EXPECT_NE(Logged.back().find("USaveTestOtherGame"), std::string::npos) << Logged.back();
  // The refused load left the file usable: asking for the class it holds still works.
  EXPECT_TRUE(FSaveGameSystem::LoadGameFromSlot<USaveTestOtherGame>("Slot", 0));

  ASSERT_TRUE(FSaveGameSystem::SaveGameToSlot(NewObject<USaveTestCameraGame>(), "Cam", 0));
  const FString File = FSaveGameSystem::GetSaveGamePath("Cam");
  std::vector<uint8> Bytes;
  ASSERT_TRUE(FFileHelper::LoadFileToArray(Bytes, File));
  // Each kind of damage starts again from this intact copy, so a failure has one cause.
  const std::vector<uint8> Full = Bytes;
  Bytes.resize(Bytes.size() - 3);
  ASSERT_TRUE(FFileHelper::SaveArrayToFile(Bytes, File));
  EXPECT_EQ(FSaveGameSystem::LoadGameFromSlot("Cam", 0), nullptr);
  Bytes = Full;
  // Flips every bit of the first byte, while the length and the rest stay as saved.
  Bytes[0] ^= 0xFF;
  ASSERT_TRUE(FFileHelper::SaveArrayToFile(Bytes, File));
  EXPECT_EQ(FSaveGameSystem::LoadGameFromSlot("Cam", 0), nullptr);
  Bytes = Full;
  // The size is unchanged, so a check of the length alone would not notice this damage.
  Bytes[Bytes.size() - 1] = '{';  // JSON broken
  ASSERT_TRUE(FFileHelper::SaveArrayToFile(Bytes, File));
  EXPECT_EQ(FSaveGameSystem::LoadGameFromSlot("Cam", 0), nullptr);
  // The sink refers to the local Logged, so it must not stay installed after this function.
  Log::SetSink(Old);

  EXPECT_EQ(FSaveGameSystem::LoadGameFromSlot("Nothing", 0), nullptr);
  // A slot name becomes part of a file name, so one that would climb out of the folder is refused.
  EXPECT_FALSE(FSaveGameSystem::SaveGameToSlot(NewObject<USaveTestCameraGame>(), "../escape", 0));
  EXPECT_FALSE(FSaveGameSystem::SaveGameToSlot(nullptr, "Cam", 0));
}
