/*
 * Checks that camera settings survive a save slot and that a bad slot cannot spoil settings
 * already in use. Each test gets its own temporary folder, passed through DUNIVO2_SAVED_DIR, so
 * SaveToSlot and LoadFromSlot work on a file that no other test shares. The tests go from a full
 * round trip, through clamping, to slot files overwritten by hand or filled by another save class.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Dunivo2/shell/Dunivo2CameraSettingsSaveGame.h"
#include "engine/world/GameplayStatics.h"

namespace {
class Dunivo2CameraSlot : public ::testing::Test {
 protected:
  std::string SavedDir;
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so the template has to be a writable array, not
    // a pointer to a literal.
    char Template[] = "/tmp/dunivo2-camera-XXXXXX";
    ASSERT_NE(::mkdtemp(Template), nullptr);
    SavedDir = Template;
    ::setenv("DUNIVO2_SAVED_DIR", SavedDir.c_str(), 1);
  }
  void TearDown() override {
    std::filesystem::remove_all(SavedDir);
    ::unsetenv("DUNIVO2_SAVED_DIR");
  }
  std::string SlotFile() const { return UGameplayStatics::GetSaveGamePath(Dunivo2CameraSettings::SlotName); }
};

// A well-formed save of a class the camera loader does not expect.
class UOtherSaveGame : public USaveGame {
  D2_CLASS(UOtherSaveGame, USaveGame)
 public:
  int32 Value = 3;
};
D2_DEFINE_CLASS_PROPERTIES(UOtherSaveGame, D2_FIELD(Value));
}  // namespace

TEST_F(Dunivo2CameraSlot, RoundTripKeepsEveryField) {
  FDunivo2CameraSettings Saved;
  Saved.FieldOfView = 75;
  Saved.MoveSpeed = 900;
  Saved.ZoomStep = 40;
  Saved.NearClip = 3;
  Saved.FarClip = 250000;
  Saved.bOrthographic = true;
  Saved.OrthoWidth = 4096;
  Saved.PitchMin = -60;
  Saved.PitchMax = 70;
  ASSERT_TRUE(Dunivo2CameraSettings::SaveToSlot(Saved));
  FDunivo2CameraSettings Loaded;
  ASSERT_TRUE(Dunivo2CameraSettings::LoadFromSlot(Loaded));
  EXPECT_EQ(Loaded, Saved);
}

TEST_F(Dunivo2CameraSlot, LoadedValuesAreClampedToThePanelRanges) {
  FDunivo2CameraSettings Wild;
  Wild.FieldOfView = 500;
  Wild.MoveSpeed = 0;
  Wild.ZoomStep = -4;
  Wild.NearClip = 0.5f;
  Wild.FarClip = 1e9f;
  Wild.OrthoWidth = 1;
  Wild.PitchMin = 10;   // above its range
  Wild.PitchMax = -30;  // below its range
  ASSERT_TRUE(Dunivo2CameraSettings::SaveToSlot(Wild));
  FDunivo2CameraSettings Loaded;
  ASSERT_TRUE(Dunivo2CameraSettings::LoadFromSlot(Loaded));
  EXPECT_EQ(Loaded.FieldOfView, 120);
  EXPECT_EQ(Loaded.MoveSpeed, 50);
  EXPECT_EQ(Loaded.ZoomStep, 10);
  EXPECT_EQ(Loaded.NearClip, 1);
  EXPECT_EQ(Loaded.FarClip, 1000000);
  EXPECT_EQ(Loaded.OrthoWidth, 256);
  // PitchMin depends on the clamped PitchMax: -30 rises to 0, so the 10 given for PitchMin ends at
  // -1.
  EXPECT_EQ(Loaded.PitchMax, 0);
  EXPECT_EQ(Loaded.PitchMin, -1);  // kept a degree below the maximum

  FDunivo2CameraSettings NotFinite;
  NotFinite.FieldOfView = std::numeric_limits<float>::quiet_NaN();
  NotFinite.FarClip = std::numeric_limits<float>::infinity();
  // Non-finite input does not go to the nearest limit: infinity gives 100000, while the finite 1e9
  // above ends at 1000000.
  const FDunivo2CameraSettings Clamped = Dunivo2CameraSettings::ClampToPanelRanges(NotFinite);
  EXPECT_EQ(Clamped.FieldOfView, 90);
  EXPECT_EQ(Clamped.FarClip, 100000);
}

TEST_F(Dunivo2CameraSlot, MissingCorruptTruncatedOrForeignSlotLeavesTheSettingsAlone) {
  FDunivo2CameraSettings Settings;
  Settings.FieldOfView = 33;  // a marker the load must not touch
  EXPECT_FALSE(Dunivo2CameraSettings::LoadFromSlot(Settings));

  FDunivo2CameraSettings Good;
  Good.FieldOfView = 60;
  ASSERT_TRUE(Dunivo2CameraSettings::SaveToSlot(Good));
  std::vector<char> Bytes;
  {
    std::ifstream In(SlotFile(), std::ios::binary);
    Bytes.assign(std::istreambuf_iterator<char>(In), {});
  }
  // Keeps the truncated case meaningful: with more than 20 bytes, half the file is still at least
  // 10 bytes of a real slot.
  ASSERT_GT(Bytes.size(), 20u);
  const std::vector<std::vector<char>> Bad = {
      std::vector<char>(Bytes.begin(), Bytes.begin() + Bytes.size() / 2),  // truncated
      std::vector<char>{'n', 'o', 't', ' ', 'a', ' ', 's', 'l', 'o', 't'},   // garbage
      {},                                                                    // empty file
  };
  for (const auto& Content : Bad) {
    // The temporary stream closes at the end of this statement, so the content is in the file
    // before the load reads it.
    std::ofstream(SlotFile(), std::ios::binary | std::ios::trunc).write(Content.data(), std::streamsize(Content.size()));
    EXPECT_FALSE(Dunivo2CameraSettings::LoadFromSlot(Settings));
    EXPECT_EQ(Settings.FieldOfView, 33);
  }

  ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(NewObject<UOtherSaveGame>(), Dunivo2CameraSettings::SlotName, 0));
  EXPECT_FALSE(Dunivo2CameraSettings::LoadFromSlot(Settings));
  EXPECT_EQ(Settings.FieldOfView, 33);
}
