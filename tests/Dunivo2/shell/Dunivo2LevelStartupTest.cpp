#include <filesystem>
#include <fstream>

#include "Dunivo2/shell/Dunivo2CameraSettingsSaveGame.h"
#include "Dunivo2/shell/Dunivo2MainLevelWidget.h"
#include "Dunivo2/shell/Dunivo2MenuLevelWidget.h"
#include "Dunivo2/shell/Dunivo2ProjectSaveSubsystem.h"
#include "Dunivo2/shell/Dunivo2UndoSubsystem.h"
#include "Dunivo2/shell/Dunivo2ViewPawn.h"
#include "Dunivo2/shell/Dunivo2XacNhanWidget.h"
#include "Dunivo2ShellTestSupport.h"
#include "engine/world/framework/Pawn.h"
#include "engine/world/GameplayStatics.h"

namespace {
struct FStartupTest : FDunivo2ShellTest {
  // Recovers the order of the steps from the captured log: a line containing "level start-up:
  // toolbar" yields "toolbar", and lines without the prefix are skipped. Rewording that log text
  // breaks these tests.
  std::vector<std::string> Steps() const {
    std::vector<std::string> Out;
    const std::string Prefix = "level start-up: ";
    for (const auto& L : Lines) {
      if (const size_t At = L.find(Prefix); At != std::string::npos) Out.push_back(L.substr(At + Prefix.size()));
    }
    return Out;
  }
  UDunivo2UndoSubsystem* Undo() const { return GEngine->GetGameInstance()->GetSubsystem<UDunivo2UndoSubsystem>(); }
  // Control rotation may be stored as 0 to 360, so it is normalised first: 320 reads as -40.
  double Pitch() const { return FRotator::NormalizeAxis(PC()->GetControlRotation().Pitch); }
};
}  // namespace

TEST_F(FStartupTest, RoomStartRunsEveryStepInOrderThenTheFirstSnapshotOnTheNextTick) {
  Start("LV_TestBox");
  ASSERT_NE(PC(), nullptr);
  EXPECT_TRUE(PC()->bLevelStartupDone);
  EXPECT_EQ(Steps(), (std::vector<std::string>{"view mode", "selection outline", "default lighting", "camera settings",
                                               "player start", "toolbar"}));
  EXPECT_EQ(PC()->GetInteractionMode(), EDunivo2InteractionMode::View);
  EXPECT_TRUE(PC()->MainLevelWidget.IsValid());
  EXPECT_FALSE(PC()->MenuLevelWidget.IsValid());
  // Still empty here, because the first entry waits for the next tick.
  EXPECT_TRUE(Undo()->GetEntries().empty());

  Frames(1);
  const auto All = Steps();
  // Six steps from the start plus two from this frame. The project comes before the undo entry, so
  // the baseline is taken after a pending project has been applied.
  ASSERT_EQ(All.size(), 8u);
  EXPECT_EQ(All[6], "pending project");
  EXPECT_EQ(All[7], "first undo entry");
  ASSERT_EQ(Undo()->GetEntries().size(), 1u);
  EXPECT_EQ(Undo()->GetEntries()[0].Label, "Ban dau");
  // A plain room start shows no project notice.
  EXPECT_FALSE(PC()->XacNhanWidget.IsValid());

  // The start-up runs once per controller.
  PC()->RunLevelStartup();
  // bLevelStartupDone makes the second call return without logging a step. Tests that need a rerun
  // clear that flag first.
  EXPECT_EQ(Steps().size(), 8u);
}

TEST_F(FStartupTest, MenuLevelOnlyShowsTheStartMenu) {
  Start("LV_Menu");
  ASSERT_NE(PC(), nullptr);
  // Gives any deferred step its chance to run, so the single logged step below shows that none was
  // queued.
  Frames(1);
  EXPECT_EQ(Steps(), (std::vector<std::string>{"start menu"}));
  EXPECT_TRUE(PC()->MenuLevelWidget.IsValid());
  EXPECT_FALSE(PC()->MainLevelWidget.IsValid());
  EXPECT_TRUE(Undo()->GetEntries().empty());
}

TEST_F(FStartupTest, PendingProjectIsAppliedOnTheNextTickWithItsNotice) {
  Start("LV_Menu");
  auto* ProjectFiles = GEngine->GetGameInstance()->GetSubsystem<UDunivo2ProjectSaveSubsystem>();
  ASSERT_NE(ProjectFiles, nullptr);
  ProjectFiles->bHasPendingProject = true;
  ProjectFiles->PendingLevelPackage = "/Game/LevelMap/LV_TestBox";
  GEngine->SetClientTravel("/Game/LevelMap/LV_TestBox");
  EXPECT_EQ(World()->GetMapName(), "LV_Menu");  // travel waits for the next frame
  Frames(1);  // travel, start-up, and the world's first tick with the first-snapshot step
  EXPECT_EQ(World()->GetMapName(), "LV_TestBox");
  EXPECT_FALSE(ProjectFiles->bHasPendingProject);
  EXPECT_EQ(ProjectFiles->GetLastStatus(), "Da khoi phuc thiet ke sau khi mo level.");
  ASSERT_EQ(Undo()->GetEntries().size(), 1u);
  EXPECT_EQ(Undo()->GetEntries()[0].Label, "Ban dau");

  // The step clears the unsaved-changes flag, and waits for pending projected-tile surfaces.
  ProjectFiles->bHasPendingProject = true;
  ProjectFiles->PendingLevelPackage = "/Game/LevelMap/LV_TestBox";
  FDunivo2SaveGachChieuSurface Surface;
  Surface.SurfaceTag = "Tuong_1";
  Surface.SourceActorName = "Tuong_1";
  ProjectFiles->PendingData.GachChieuSurfaces = {Surface};
  PC()->bDesignDirty = true;
  Undo()->ResetHistory(PC(), "Khac");
  PC()->RunFirstSnapshotStep();
  EXPECT_FALSE(PC()->bDesignDirty);
  EXPECT_EQ(Undo()->GetEntries()[0].Label, "Khac");
}

TEST_F(FStartupTest, SavedCameraSettingsAreRestoredAndThePlayerStartPitchClamped) {
  FDunivo2CameraSettings Saved;
  Saved.FieldOfView = 70;
  Saved.MoveSpeed = 0;  // clamped to the panel's 50 on load
  Saved.NearClip = 5;
  Saved.bOrthographic = true;
  Saved.OrthoWidth = 1024;
  Saved.FarClip = 2000;
  Saved.PitchMin = -40;
  Saved.PitchMax = 30;
  // Saved before Start, since start-up is what reads the slot.
  ASSERT_TRUE(Dunivo2CameraSettings::SaveToSlot(Saved));
  Start("LV_TestBox");
  ASSERT_NE(PC(), nullptr);
  EXPECT_EQ(PC()->CameraSettings.FieldOfView, 70);
  EXPECT_EQ(PC()->CameraSettings.PitchMin, -40);
  EXPECT_EQ(PC()->MoveSpeed, 50);
  // The restored values have to reach the pawn's camera as well as the controller's copy.
  auto* Pawn = Cast<ADunivo2ViewPawn>(PC()->GetPawn());
  ASSERT_NE(Pawn, nullptr);
  EXPECT_EQ(Pawn->CameraComponent->FieldOfView, 70);
  EXPECT_EQ(Pawn->CameraComponent->ProjectionMode, ECameraProjectionMode::Orthographic);
  EXPECT_EQ(Pawn->CameraComponent->OrthoWidth, 1024);
  EXPECT_EQ(Pawn->CameraComponent->OrthoNearClipPlane, 5);
  EXPECT_EQ(Pawn->CameraComponent->OrthoFarClipPlane, 2000);

  // A player start looking 89 degrees down: clamped into the restored limits, yaw kept.
  AActor* Start = nullptr;
  for (TActorIterator<APlayerStart> It(World()); It; ++It) Start = *It;
  ASSERT_NE(Start, nullptr);
  Start->SetActorRotation(FRotator(-89, 90, 0));
  // Clearing the flag lets start-up run again in the same level, this time with the turned player
  // start.
  PC()->bLevelStartupDone = false;
  PC()->RunLevelStartup();
  EXPECT_NEAR(Pitch(), -40, 1e-6);
  EXPECT_NEAR(FRotator::NormalizeAxis(PC()->GetControlRotation().Yaw), 90, 1e-6);
  // The pitch goes to the control rotation alone; the pawn itself stays level.
  EXPECT_NEAR(PC()->GetPawn()->GetActorRotation().Pitch, 0, 1e-6);

  // With the default limits the same start gives -85.
  std::filesystem::remove(UGameplayStatics::GetSaveGamePath(Dunivo2CameraSettings::SlotName));
  PC()->bLevelStartupDone = false;
  PC()->RunLevelStartup();
  // With the slot file gone the settings return to the defaults, and the values restored earlier
  // don't linger.
  EXPECT_EQ(PC()->CameraSettings, FDunivo2CameraSettings());
  EXPECT_NEAR(Pitch(), -85, 1e-6);
}

TEST_F(FStartupTest, CorruptCameraSlotStartsWithTheDefaults) {
  const std::string Slot = UGameplayStatics::GetSaveGamePath(Dunivo2CameraSettings::SlotName);
  // The stream below doesn't create folders, so the save folder has to exist first.
  std::filesystem::create_directories(std::filesystem::path(Slot).parent_path());
  std::ofstream(Slot, std::ios::binary) << "D2SV\x01garbage that is not a saved game";
  Start("LV_TestBox");
  ASSERT_NE(PC(), nullptr);
  EXPECT_EQ(PC()->CameraSettings, FDunivo2CameraSettings());
  EXPECT_EQ(PC()->MoveSpeed, 450);
  EXPECT_TRUE(Logged("camera settings slot"));
}

TEST_F(FStartupTest, CommitSavesTheSlotAndNearClipGoesToTheConsole) {
  // The near clip is raised to at least 1, so 0.5 becomes 1.000000.
  EXPECT_EQ(ADunivo2PlayerController::MakeNearClipCommand(0.5f), "r.SetNearClipPlane 1.000000");
  EXPECT_EQ(ADunivo2PlayerController::MakeNearClipCommand(10.f), "r.SetNearClipPlane 10.000000");
  Start("LV_TestBox");
  ASSERT_NE(PC(), nullptr);
  // Two of these values are out of range: a zoom step of 0 becomes 1, and a far clip of 5 lies
  // below the near clip of 10, so it is moved to 10 + 1 = 11.
  FDunivo2CameraSettings S;
  S.FieldOfView = 100;
  S.ZoomStep = 0;
  S.FarClip = 5;
  S.NearClip = 10;
  PC()->CommitCameraSettings(S);
  EXPECT_EQ(PC()->MouseWheelZoomStep, 1);
  auto* Pawn = Cast<ADunivo2ViewPawn>(PC()->GetPawn());
  EXPECT_EQ(Pawn->CameraComponent->OrthoFarClipPlane, 11);
  FDunivo2CameraSettings Loaded;
  // Reading into a fresh struct shows that the commit wrote the slot and didn't just change the
  // controller.
  ASSERT_TRUE(Dunivo2CameraSettings::LoadFromSlot(Loaded));
  EXPECT_EQ(Loaded.FieldOfView, 100);
}
