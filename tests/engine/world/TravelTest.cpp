/*
 * Covers changing levels and rejecting bad ones. OpenLevel only queues a travel, which the next
 * frame carries out by replacing the world, while the game instance and its subsystems stay until
 * the engine shuts down. The last test skips travel and hands level text straight to the loader,
 * to see each kind of broken input refused with its reason.
 */
#include "WorldTestSupport.h"
#include "engine/world/GameInstance.h"
#include "engine/world/GameplayStatics.h"
#include "engine/world/level/LevelLoader.h"

namespace {
// The counters are static so that they can still be read after shutdown has destroyed the
// instance.
class UTestTravelSubsystem : public UGameInstanceSubsystem {
  D2_CLASS(UTestTravelSubsystem, UGameInstanceSubsystem)
 public:
  void Initialize(FSubsystemCollectionBase&) override { ++Initialized; }
  void Deinitialize() override { ++Deinitialized; }
  static inline int32 Initialized = 0;
  static inline int32 Deinitialized = 0;
};
D2_AUTO_REGISTER_CLASS(UTestTravelSubsystem);
}  // namespace

TEST_F(FWorldTest, TravelHappensAtTheStartOfTheNextFrameAndDropsTheOldWorld) {
  Start("LV_TestBox");
  UWorld* First = World();
  ASSERT_EQ(First->GetMapName(), "LV_TestBox");
  // A weak pointer does not keep the actor alive, so it turns invalid once the old world is gone.
  TWeakObjectPtr<AActor> Wall(First->FindActorByName("Tuong_1"));
  ASSERT_TRUE(Wall.IsValid());
  int32 Fired = 0;
  FTimerHandle Handle;
  // Loops every 0.05 s, which is three frames of 1/60 s. Had it survived the travel, the ten
  // frames run later would fire it about three times.
  First->GetTimerManager().SetTimer(Handle, [&Fired] { ++Fired; }, 0.05f, true);
  auto* Subsystem = GEngine->GetGameInstance()->GetSubsystem<UTestTravelSubsystem>();
  ASSERT_NE(Subsystem, nullptr);

  UGameplayStatics::OpenLevel(PC(), "/Game/LevelMap/LV_TestBox");
  EXPECT_EQ(World(), First);  // queued, not yet
  EXPECT_TRUE(Wall.IsValid());
  Frames(1);
  // First is used just as an address from here on, since the world it pointed to has been dropped.
  EXPECT_NE(World(), First);
  EXPECT_FALSE(Wall.IsValid());
  EXPECT_EQ(UGameplayStatics::GetCurrentLevelName(World()), "LV_TestBox");
  const int32 FiredBefore = Fired;
  Frames(10);
  EXPECT_EQ(Fired, FiredBefore);  // the old world's timers went with it
  EXPECT_EQ(GEngine->GetGameInstance()->GetSubsystem<UTestTravelSubsystem>(), Subsystem);  // survives travel
  const int32 Deinit = UTestTravelSubsystem::Deinitialized;
  // Called here so that the count can be read inside the test; TearDown will call Shutdown again,
  // so it must tolerate a second call.
  UEngine::Shutdown();
  EXPECT_EQ(UTestTravelSubsystem::Deinitialized, Deinit + 1);
}

TEST_F(FWorldTest, OpenLevelRefusesInvalidPackageNamesAndMissingLevelsFallBackToTheMenu) {
  Start("LV_TestBox");
  UWorld* First = World();
  // One name for each rule: a parent step, an empty segment, a space, a drive path, a foreign root
  // and a question mark.
  for (const char* Bad : {"/Game/../x", "/Game//x", "/Game/a b", "C:\\x", "/Other/x", "/Game/x?y"}) {
    UGameplayStatics::OpenLevel(PC(), Bad);
    EXPECT_FALSE(GEngine->HasPendingTravel()) << Bad;
  }
  Frames(1);
  EXPECT_EQ(World(), First);
  // Logged sees warnings and worse, so this also proves that the refusal was not silent.
  EXPECT_TRUE(Logged("/Game/../x"));

  // A well-formed short name passes the name check, so the failure comes later, when the level is
  // loaded during the frame.
  UGameplayStatics::OpenLevel(PC(), "LV_DoesNotExist");
  Frames(1);
  EXPECT_EQ(World()->GetPackageName(), "/Game/LevelMap/LV_Menu");
  EXPECT_TRUE(Logged("LV_DoesNotExist"));
  EXPECT_NE(PC(), nullptr);  // the menu still gets its player
}

TEST_F(FWorldTest, BrokenLevelsLoadAsMissingWithAReason) {
  struct FCase {
    const char* Text;
    const char* Reason;
  };
  const FCase Cases[] = {
      {"", "not valid JSON"},
      {"{\"Class\": \"World\", \"Actors\": [ {\"Class\": \"StaticMeshActor\"", "not valid JSON"},
      {"[1, 2]", "not a level"},
      {"{\"Class\": \"Material\", \"Actors\": []}", "not a level"},
      {"{\"Class\": \"World\"}", "\"Actors\" list missing"},
      {"{\"Class\": \"World\", \"Actors\": [{\"Class\": \"NoSuchActor\"}]}", "unknown Actor class"},
      {"{\"Class\": \"World\", \"Actors\": [{\"Class\": \"StaticMeshActor\", \"Location\": [1, 2]}]}", "\"Location\" must be"},
      {"{\"Class\": \"World\", \"Actors\": [{\"Class\": \"Actor\", \"Tags\": [3]}]}", "\"Tags\" must be"},
      {"{\"Class\": \"World\", \"Actors\": [{\"Class\": \"Actor\", \"Components\": [{\"Class\": \"PointLightComponent\", "
       "\"Intensity\": \"bright\"}]}]}", "\"Intensity\" must be a number"},
      {"{\"Class\": \"World\", \"Actors\": [{\"Class\": \"Actor\", \"Components\": [{\"Class\": \"Actor\"}]}]}",
       "unknown SceneComponent class"},
      {"{\"Class\": \"World\", \"GameMode\": \"StaticMeshActor\", \"Actors\": []}", "unknown game mode"},
  };
  Start("LV_TestBox");
  for (const FCase& C : Cases) {
    // Each case gets a fresh world, so the check for an empty actor list cannot be upset by an
    // earlier case.
    UWorld* Scratch = NewObject<UWorld>(nullptr, "Scratch");
    UClass* GameMode = nullptr;
    FString Error;
    EXPECT_FALSE(LevelLoader::LoadLevelFromText(*Scratch, C.Text, GameMode, Error)) << C.Text;
    // Matches a part of the message, leaving the rest of its wording free to change.
    EXPECT_NE(Error.find(C.Reason), FString::npos) << C.Text << " -> " << Error;
    EXPECT_TRUE(Scratch->GetActors().empty()) << C.Text;  // nothing half-loaded
    Scratch->TearDown();
    Scratch->MarkAsGarbage();
  }
}
