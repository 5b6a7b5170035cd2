#include <set>

#include "Dunivo2/finishes/Dunivo2AnhSangWidget.h"
#include "Dunivo2/finishes/Dunivo2LightGroups.h"
#include "Dunivo2/finishes/Dunivo2SunSkyLighting.h"
#include "Dunivo2/shell/Dunivo2MenuLevelWidget.h"
#include "Dunivo2/shell/Dunivo2ProjectFile.h"
#include "engine/io/content/SoftObjectPath.h"
#include "engine/os/FileDialogs.h"
#include "Dunivo2/tiles/Dunivo2GachWorkspaceWidget.h"
#include "Dunivo2SnapshotTestSupport.h"
#include "engine/ui/Widgets.h"
#include "engine/world/components/LightComponents.h"

namespace {
using FUndoHistoryTest = FDunivo2SnapshotTest;

TEST_F(FUndoHistoryTest, ABurstOfOneLabelCommitsOnceHalfASecondAfterTheLast) {
  StartRoom();
  ASSERT_EQ(Labels(), std::vector<FString>{"Ban dau"});
  for (int32 I = 0; I < 5; ++I) {
    ChangeSun(10.f + I);
    TickFor(0.2);  // a slider drag: never 0.5 s quiet
  }
  EXPECT_TRUE(PC()->bDesignDirty);
  EXPECT_EQ(Undo()->GetEntries().size(), 1u);
  EXPECT_TRUE(Undo()->HasPendingChange());
  TickFor(0.2);  // 0.4 s after the last change
  EXPECT_EQ(Undo()->GetEntries().size(), 1u);
  TickFor(0.2);
  ASSERT_EQ(Labels(), (std::vector<FString>{"Ban dau", "Đổi nắng"}));
  EXPECT_EQ(Undo()->GetEntries()[1].State.SunSky.SolarTime, 14.f);
  EXPECT_EQ(Undo()->GetCurrentIndex(), 1);
  EXPECT_FALSE(Undo()->HasPendingChange());
}

TEST_F(FUndoHistoryTest, AnotherLabelCommitsTheWaitingChangeAtOnce) {
  StartRoom();
  ChangeSun(9.f);
  ChangeLightGroup("Tran", 0.5f);
  EXPECT_EQ(Labels(), (std::vector<FString>{"Ban dau", "Đổi nắng"}));
  // The label compares ignoring case, so this one joins the waiting change.
  PC()->ActiveLightGroups["Tran"].IntensityScale = 0.25f;
  PC()->MarkDesignDirty("đổi đèn");
  TickFor(0.6);
  ASSERT_EQ(Labels().size(), 3u);
  EXPECT_EQ(Undo()->GetEntries()[2].State.LightGroups.at(0).IntensityScale, 0.25f);
}

TEST_F(FUndoHistoryTest, BatchesLandInOneEntryAndUnchangedDesignsRecordNothing) {
  StartRoom();
  PC()->BeginUndoBatch("Đổi ánh sáng");
  ChangeSun(8.f);
  ChangeLightGroup("Tran", 2.f);
  TickFor(1.0);  // the batch holds the changes however long it stays open
  EXPECT_EQ(Undo()->GetEntries().size(), 1u);
  PC()->EndUndoBatch();
  EXPECT_EQ(Labels(), (std::vector<FString>{"Ban dau", "Đổi ánh sáng"}));

  // A value changed and changed back before the commit: no entry.
  ChangeSun(12.f);
  ChangeSun(8.f);
  TickFor(0.6);
  EXPECT_EQ(Labels().size(), 2u);
  // An empty batch records nothing either.
  PC()->BeginUndoBatch("Sơn bề mặt");
  PC()->EndUndoBatch();
  EXPECT_EQ(Labels().size(), 2u);
}

TEST_F(FUndoHistoryTest, ChangesDuringAnApplyOnlyMarkTheDesignDirty) {
  StartRoom();
  PC()->bApplyingProjectState = true;
  ChangeSun(7.f);
  EXPECT_TRUE(PC()->bDesignDirty);
  EXPECT_FALSE(Undo()->HasPendingChange());
  PC()->bApplyingProjectState = false;
  TickFor(0.6);
  EXPECT_EQ(Labels().size(), 1u);
}

TEST_F(FUndoHistoryTest, TheHistoryKeepsTheNewestFiftyAndForgetsAnOldSavedIndex) {
  StartRoom();
  Undo()->MarkCurrentSaved();
  for (int32 I = 1; I <= 60; ++I) {
    ChangeSun(static_cast<float>(I) / 4.f);
    Undo()->FlushPendingChange();
  }
  ASSERT_EQ(Undo()->GetEntries().size(), 50u);
  EXPECT_EQ(Undo()->GetCurrentIndex(), 49);
  EXPECT_EQ(Undo()->GetSavedIndex(), -1);
  EXPECT_EQ(Undo()->GetEntries().front().State.SunSky.SolarTime, 11.f / 4.f);  // 1 to 10 and the base are gone
}

TEST_F(FUndoHistoryTest, UndoRedoAndJumpReapplyAndTrackTheSavedEntry) {
  StartRoom();
  EXPECT_FALSE(Undo()->Undo(PC()));  // nothing before the first entry
  ChangeSun(9.f);
  Undo()->FlushPendingChange();
  Undo()->MarkCurrentSaved();
  PC()->ClearDesignDirty();
  ChangeSun(17.f);
  Undo()->FlushPendingChange();
  ChangeLightGroup("Tran", 0.5f);
  Undo()->FlushPendingChange();
  ASSERT_EQ(Labels(), (std::vector<FString>{"Ban dau", "Đổi nắng", "Đổi nắng", "Đổi đèn"}));

  PC()->UndoLastAction();
  EXPECT_EQ(Undo()->GetCurrentIndex(), 2);
  EXPECT_TRUE(PC()->ActiveLightGroups.empty());
  EXPECT_TRUE(PC()->bDesignDirty);
  PC()->UndoLastAction();  // back to the saved entry: clean
  EXPECT_EQ(PC()->ActiveSunSky.SolarTime, 9.f);
  EXPECT_FALSE(PC()->bDesignDirty);
  PC()->UndoLastAction();  // one more: dirty
  EXPECT_TRUE(PC()->bDesignDirty);
  EXPECT_TRUE(Undo()->Redo(PC()));
  EXPECT_TRUE(Undo()->JumpTo(PC(), 3));
  EXPECT_EQ(PC()->ActiveLightGroups.at("Tran").IntensityScale, 0.5f);
  EXPECT_TRUE(Undo()->JumpTo(PC(), 3));  // already there
  EXPECT_FALSE(Undo()->JumpTo(PC(), 4));
  EXPECT_FALSE(Undo()->Redo(PC()));

  // A new change after an undo drops the redo entries.
  PC()->UndoLastAction();
  ChangeSun(6.f);
  Undo()->FlushPendingChange();
  EXPECT_EQ(Labels(), (std::vector<FString>{"Ban dau", "Đổi nắng", "Đổi nắng", "Đổi nắng"}));
  EXPECT_EQ(Undo()->GetCurrentIndex(), 3);
}

TEST_F(FUndoHistoryTest, SteppingBackAndForthKeepsEachTextureOfAnEntryOnce) {
  StartRoom();
  Lay("Tuong_1");  // laid tiles show textures, which the entries keep
  Undo()->FlushPendingChange();
  ChangeSun(17.f);
  Undo()->FlushPendingChange();
  auto KeptCounts = [&] {
    std::vector<size_t> Counts;
    for (const FDunivo2UndoEntry& Entry : Undo()->GetEntries()) {
      const std::set<UTexture*> Distinct(Entry.KeptTextures.begin(), Entry.KeptTextures.end());
      EXPECT_EQ(Distinct.size(), Entry.KeptTextures.size()) << "an entry keeps a texture twice";
      Counts.push_back(Entry.KeptTextures.size());
    }
    return Counts;
  };
  ASSERT_TRUE(Undo()->JumpTo(PC(), 0));
  ASSERT_TRUE(Undo()->JumpTo(PC(), 2));
  const std::vector<size_t> AfterOneVisit = KeptCounts();
  ASSERT_GT(AfterOneVisit.at(2), 0u);
  for (int32 Round = 0; Round < 5; ++Round) {
    ASSERT_TRUE(Undo()->Undo(PC()));
    ASSERT_TRUE(Undo()->Undo(PC()));
    ASSERT_TRUE(Undo()->Redo(PC()));
    ASSERT_TRUE(Undo()->Redo(PC()));
  }
  EXPECT_EQ(KeptCounts(), AfterOneVisit);
}

TEST_F(FUndoHistoryTest, AnUndoTouchesOnlyTheKindsThatDiffer) {
  StartRoom();
  USkyLightComponent* Sky = FindSkyLightComponent(PC());
  ASSERT_NE(Sky, nullptr);
  ChangeSun(9.f);
  Undo()->FlushPendingChange();
  PC()->ActiveSunSky.SkyLightIntensityScale = 2.f;
  ChangeSun(10.f);
  Undo()->FlushPendingChange();
  ChangeLightGroup("Tran", 0.5f);
  Undo()->FlushPendingChange();

  Sky->SetIntensity(42.f);  // a mark that only a sun and sky apply would overwrite
  PC()->UndoLastAction();   // light groups differ, sun and sky do not
  EXPECT_EQ(Sky->Intensity, 42.f);
  PC()->UndoLastAction();  // now the sun and sky differ
  EXPECT_NE(Sky->Intensity, 42.f);
  EXPECT_EQ(PC()->ActiveSunSky.SolarTime, 9.f);
  // The first record has no sun and sky of its own: undoing to it gives back the level's.
  Sky->SetIntensity(42.f);
  PC()->UndoLastAction();
  float SunIntensity = 0, SkyIntensity = 0, FogDensity = 0;
  ASSERT_TRUE(GetCapturedSkyDefaults(PC(), SunIntensity, SkyIntensity, FogDensity));
  EXPECT_EQ(Sky->Intensity, SkyIntensity);
  EXPECT_FALSE(PC()->bHasActiveSunSky);
  EXPECT_EQ(PC()->ActiveSunSky.SolarTime, 13.f);
}
// The lighting panel opens over the toolbar: a person drags it aside by its title bar.
void DragTitleBarDown(FUserDriver& User, UWidget* TitleBar) {
  ASSERT_NE(TitleBar, nullptr);
  const FVector2D From = FUserDriver::CentreOf(TitleBar);
  User.Drag(From, From + FVector2D(0, 400));
}

TEST_F(FUndoHistoryTest, ABatchOfAPanelEndsWithTravelAndWithTheWorkspace) {
  // The lighting panel's batch, left open while the user goes Home and opens a room.
  StartRoom();
  User.Click("Anh sang");
  ASSERT_TRUE(Undo()->IsBatchOpen());
  DragTitleBarDown(User, PC()->AnhSangWidget->GetWidgetFromName("TitleDragBarBorder"));  // off the toolbar
  User.Click("Home");
  Tick(2);
  ASSERT_EQ(World()->GetMapName(), "LV_Menu");
  EXPECT_FALSE(Undo()->IsBatchOpen());
  PC()->MenuLevelWidget->HandleLevelCardClicked(FSoftObjectPath("/Game/LevelMap/LV_TestBox.LV_TestBox"));
  Tick(3);
  ASSERT_EQ(World()->GetMapName(), "LV_TestBox");
  ChangeSun(8.f);
  TickFor(1.0);
  EXPECT_EQ(Labels(), (std::vector<FString>{"Ban dau", "Đổi nắng"}));

  // The lighting panel's batch, left open while a project of another room is opened.
  FDunivo2ProjectSaveData Other;
  Other.BaseLevelPackagePath = "/Game/LevelMap/LV_PhongNgu";
  FString Status;
  const FString OtherPath = SavedDir + "/Khac.dunivo2";
  ASSERT_TRUE(Dunivo2ProjectFile::WriteProjectFile(Other, {}, OtherPath, Status));
  PC()->bDesignDirty = false;
  User.Click("Anh sang");
  ASSERT_TRUE(Undo()->IsBatchOpen());
  DragTitleBarDown(User, PC()->AnhSangWidget->GetWidgetFromName("TitleDragBarBorder"));
  FFileDialogs::QueueAnswer(OtherPath);
  User.Click("Mo file");
  Tick(3);
  FFileDialogs::ClearScriptedAnswers();
  ASSERT_EQ(World()->GetMapName(), "LV_PhongNgu");
  EXPECT_FALSE(Undo()->IsBatchOpen());
  ChangeSun(9.f);
  TickFor(1.0);
  EXPECT_EQ(Labels(), (std::vector<FString>{"Ban dau", "Đổi nắng"}));

  // The glaze batch belongs to the tile workspace: its close button ends it.
  UEngine::Shutdown();
  CollectGarbage();
  StartRoom();
  PC()->OpenBeMatWidget();
  Tick(1);  // the workspace docks to the viewport on its first tick
  ASSERT_TRUE(Undo()->IsBatchOpen());
  ChangeSun(9.f);
  TWeakObjectPtr<UDunivo2GachWorkspaceWidget> Workspace = PC()->GachWorkspaceWidget;
  User.Click(Workspace->CloseButton.Get());
  EXPECT_TRUE(!Workspace.IsValid() || !Workspace->IsInViewport());
  EXPECT_FALSE(Undo()->IsBatchOpen());
  EXPECT_EQ(Labels(), (std::vector<FString>{"Ban dau", "Đổi bề mặt"}));
  ChangeSun(10.f);
  TickFor(1.0);
  EXPECT_EQ(Labels(), (std::vector<FString>{"Ban dau", "Đổi bề mặt", "Đổi nắng"}));

  // A history reset leaves no batch open behind it.
  User.Click("Anh sang");
  ASSERT_TRUE(Undo()->IsBatchOpen());
  Undo()->ResetHistory(PC(), "Mo du an");
  EXPECT_FALSE(Undo()->IsBatchOpen());
}
TEST_F(FUndoHistoryTest, UndoToTheFirstEntryGivesBackTheLevelsOwnLighting) {
  Start("LV_PhongNgu");  // a room with a sun, sky light, fog and ceiling lights
  Tick(1);
  UDirectionalLightComponent* Sun = FindSunLightComponent(PC());
  USkyLightComponent* Sky = FindSkyLightComponent(PC());
  UExponentialHeightFogComponent* Fog = FindHeightFogComponent(PC());
  ASSERT_TRUE(Sun && Sky && Fog);
  std::vector<ULocalLightComponent*> Lights;
  CollectLocalLights(PC(), Lights);
  ULocalLightComponent* Ceiling = nullptr;
  for (ULocalLightComponent* Light : Lights) {
    if (Str::EqualsIgnoreCase(GetLightGroupName(Light), "Tran")) Ceiling = Light;
  }
  ASSERT_NE(Ceiling, nullptr);
  const FRotator SunRotation = Sun->GetComponentRotation();
  const float SunIntensity = Sun->Intensity, SkyIntensity = Sky->Intensity, FogDensity = Fog->FogDensity;
  const float CeilingIntensity = Ceiling->Intensity, CeilingRadius = Ceiling->AttenuationRadius;

  // What the lighting panel does: a morning sun with brighter sky and fog, the ceiling lights dimmed and off.
  FDunivo2SaveSunSky Morning = PC()->ActiveSunSky;
  Morning.SolarTime = 7.f;
  Morning.SunIntensityScale = 2.f;
  Morning.SkyLightIntensityScale = 3.f;
  Morning.FogIntensityScale = 2.f;
  ApplySunSkySettings(PC(), Morning);
  PC()->StoreSunSkySettings(Morning);
  Undo()->FlushPendingChange();
  FDunivo2LightGroupState Off;
  Off.bEnabled = false;
  Off.IntensityScale = 0.25f;
  Off.AttenuationRadius = 123.f;
  ApplyLightGroupSettings(PC(), "Tran", Off);
  PC()->StoreLightGroupSettings("Tran", Off);
  Undo()->FlushPendingChange();
  ASSERT_EQ(Labels(), (std::vector<FString>{"Ban dau", "Đổi nắng", "Đổi đèn"}));
  ASSERT_NE(Sky->Intensity, SkyIntensity);
  ASSERT_FALSE(Ceiling->IsVisible());

  PC()->UndoLastAction();
  PC()->UndoLastAction();
  EXPECT_EQ(Undo()->GetCurrentIndex(), 0);
  EXPECT_TRUE(Sun->GetComponentRotation().Equals(SunRotation, 1e-6));
  EXPECT_EQ(Sun->Intensity, SunIntensity);
  EXPECT_EQ(Sky->Intensity, SkyIntensity);
  EXPECT_EQ(Fog->FogDensity, FogDensity);
  EXPECT_TRUE(Ceiling->IsVisible());
  EXPECT_EQ(Ceiling->Intensity, CeilingIntensity);
  EXPECT_EQ(Ceiling->AttenuationRadius, CeilingRadius);
  EXPECT_FALSE(PC()->bHasActiveSunSky);
  EXPECT_TRUE(PC()->ActiveLightGroups.empty());
  EXPECT_FALSE(PC()->bDesignDirty);

  // Redo brings the changes back.
  PC()->RedoLastAction();
  PC()->RedoLastAction();
  EXPECT_FALSE(Ceiling->IsVisible());
  EXPECT_EQ(PC()->ActiveSunSky.SolarTime, 7.f);
}
}  // namespace
