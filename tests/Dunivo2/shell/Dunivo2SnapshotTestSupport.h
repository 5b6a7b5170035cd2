#pragma once
// A room level with the undo service, ticked with a fixed step as the app's loop
// steps (the core ticker runs the undo debounce and the per-frame surface restore),
// and helpers that make design changes.
#include "Dunivo2/shell/Dunivo2SnapshotCapture.h"
#include "Dunivo2/shell/Dunivo2SnapshotSeams.h"
#include "Dunivo2/shell/Dunivo2UndoSubsystem.h"
#include "Dunivo2/tiles/Dunivo2GachChieu.h"
#include "Dunivo2ShellTestSupport.h"
#include "engine/world/GameInstance.h"

struct FDunivo2SnapshotTest : FDunivo2ShellTest {
  FDunivo2SnapshotSeams InstalledSeams;  // what the tools installed, put back after each test

  void SetUp() override {
    FDunivo2ShellTest::SetUp();
    InstalledSeams = Dunivo2SnapshotSeams();
  }
  void StartRoom() {
    Start("LV_TestBox");
    Tick(1);  // the first-snapshot step
  }
  void TearDown() override {
    Dunivo2SnapshotSeams() = InstalledSeams;
    FDunivo2ShellTest::TearDown();
  }
  void Tick(int32 Count = 1) { Frames(Count); }
  // Ticks until Seconds of driven time have passed.
  void TickFor(double Seconds) { Tick(static_cast<int32>(Seconds / Step + 0.5)); }

  UDunivo2UndoSubsystem* Undo() const { return GEngine->GetGameInstance()->GetSubsystem<UDunivo2UndoSubsystem>(); }
  std::vector<FString> Labels() const {
    std::vector<FString> Out;
    for (const auto& E : Undo()->GetEntries()) Out.push_back(E.Label);
    return Out;
  }
  FString CaptureText() const {
    FDunivo2ProjectSaveData Data;
    FDunivo2AssetMap Assets;
    CaptureProjectState(PC(), Data, Assets, false);
    return Dunivo2CondensedJson(Data);
  }
  AActor* Actor(const FString& Name) const {
    for (TActorIterator<AActor> It(World()); It; ++It) {
      if (It->GetName() == Name) return *It;
    }
    return nullptr;
  }
  // A sun change as the lighting panel makes it.
  void ChangeSun(float SolarTime) {
    PC()->ActiveSunSky.SolarTime = SolarTime;
    PC()->bHasActiveSunSky = true;
    PC()->MarkDesignDirty("Đổi nắng");
  }
  void ChangeLightGroup(const FString& Role, float Scale) {
    FDunivo2LightGroupState State;
    State.IntensityScale = Scale;
    PC()->ActiveLightGroups[Role] = State;
    PC()->MarkDesignDirty("Đổi đèn");
  }
  // Lays projected tiles on a surface as the size panel does.
  void Lay(const FString& Name, const FDunivo2KichThuocSettings& Settings = FDunivo2KichThuocSettings()) {
    AActor* Surface = Actor(Name);
    ASSERT_NE(Surface, nullptr);
    const FDunivo2TileLayoutChoice Layout = ChooseTileLayout(Settings);
    ASSERT_GT(ApplyGachChieuToActor(Surface, Settings.TileSize, Settings.Spacing, Layout.Mode, Layout.Stagger,
                                    Settings.MaxSurfaceHeight, nullptr),
              0);
    PC()->GachChieuBuildSettingsByActor[Name] = Settings;
    PC()->MarkDesignDirty("Ốp gạch");
  }
  static UMaterialInterface* SlotMaterial(AActor* Surface) {
    return Surface->FindComponentByClass<UPrimitiveComponent>()->GetMaterial(0);
  }
};
