/*
 * Checks how lights and glowing fixtures are grouped by the role in their Den_ tags, scaled,
 * switched, read back and stored on the controller. Tests that change a group spawn its members
 * first and then call CaptureDefaultLighting, because scales apply to the recorded values and not
 * to the current ones. Settings then go in through ApplyLightGroupSettings and come back through
 * ReadLightGroupSettings. The last test covers only the controller's own records, which mark the
 * design as changed.
 */
#include "Dunivo2/finishes/Dunivo2LightGroups.h"
#include "Dunivo2/finishes/Dunivo2SunSkyLighting.h"
#include "Dunivo2FinishesTestSupport.h"
#include "engine/world/StaticMeshComponent.h"

namespace {
using FLightGroupsTest = FDunivo2FinishesTest;
}  // namespace

TEST_F(FLightGroupsTest, RolesComeFromComponentTagsFirstAndAreListedOnceSortedIgnoringCase) {
  Start("LV_TestBox");  // holds one lamp tagged Den_Tran on its actor
  // Carries two different roles; the one on the component wins, so this light belongs to Phong and
  // not to Bep.
  ULocalLightComponent* Phong = SpawnLight<APointLight>("Den_Phong", "Den_Bep", 5.f);
  ULocalLightComponent* Bep = SpawnLight<ASpotLight>("", "Den_Bep", 5.f);
  ULocalLightComponent* Upper = SpawnLight<APointLight>("DEN_BEP", "", 5.f);
  // Nothing follows the prefix in the component tag, so it names no role and the search moves on
  // to the actor's den_Ao. That tag also shows that the prefix is matched in either case.
  ULocalLightComponent* BareTag = SpawnLight<ARectLight>("Den_", "den_Ao", 5.f);
  ULocalLightComponent* None = SpawnLight<APointLight>("", "", 5.f);
  // A role can come from a fixture alone: no light here is tagged ke.
  SpawnFixture("Den_ke", {MakeMaterial("M_Glow", {"EmissiveColor"}, FLinearColor(1, 1, 1, 1))});
  CaptureDefaultLighting(PC());

  EXPECT_EQ(GetLightGroupName(Phong), "Phong");
  EXPECT_EQ(GetLightGroupName(Bep), "Bep");
  EXPECT_EQ(GetLightGroupName(Upper), "BEP");
  EXPECT_EQ(GetLightGroupName(BareTag), "Ao");
  EXPECT_EQ(GetLightGroupName(None), "");
  EXPECT_EQ(GetLightGroupName(nullptr), "");

  // Filled beforehand to prove that the list is replaced and not appended to.
  std::vector<FString> Roles = {"stale"};
  ListLightGroupRoles(PC(), Roles);
  // Bep and BEP are one role and give one entry. Ignoring case puts ke before Phong; a plain byte
  // order would place it last. Tran comes from the lamp already in the level.
  EXPECT_EQ(Roles, (std::vector<FString>{"Ao", "Bep", "ke", "Phong", "Tran"}));
}

TEST_F(FLightGroupsTest, ApplyScalesTheRecordedIntensityAndSetsTheGroupTogether) {
  Start("LV_TestBox");
  ULocalLightComponent* A = SpawnLight<APointLight>("Den_Bep", "", 8.f);
  ULocalLightComponent* B = SpawnLight<ASpotLight>("", "DEN_BEP", 0.f);
  ULocalLightComponent* Other = SpawnLight<APointLight>("Den_Khac", "", 8.f);
  A->AttenuationRadius = 500.f;
  B->AttenuationRadius = 700.f;
  UStaticMeshComponent* Lamp = SpawnFixture("Den_Bep", {MakeMaterial("M_Glow", {"EmissiveColor"}, FLinearColor(2, 2, 2, 1))});
  CaptureDefaultLighting(PC());

  FDunivo2LightGroupState State;
  State.IntensityScale = 0.5f;
  State.Temperature = 3200.f;
  // Applied twice on purpose: 8 × 0.5 is 4 both times, whereas scaling the current intensity would
  // leave 2 after the second call. The 3 counts both lights and the lamp.
  for (int Twice = 0; Twice < 2; ++Twice) EXPECT_EQ(ApplyLightGroupSettings(PC(), "bep", State), 3);
  EXPECT_FLOAT_EQ(A->Intensity, 4.f);
  EXPECT_FLOAT_EQ(B->Intensity, 0.f);  // recorded at 0 stays 0
  EXPECT_FLOAT_EQ(A->Temperature, 3200.f);
  EXPECT_TRUE(B->bUseTemperature);
  EXPECT_FLOAT_EQ(A->AttenuationRadius, 500.f);  // 0 keeps each radius
  EXPECT_FLOAT_EQ(B->AttenuationRadius, 700.f);
  // Alpha is scaled along with the colour: 2 becomes 1 and 1 becomes 0.5.
  EXPECT_EQ(GlowOf(Lamp, 0), FLinearColor(1, 1, 1, 0.5f));
  EXPECT_FLOAT_EQ(Other->Intensity, 8.f);

  // A radius above 0 replaces the separate radii of 500 and 700 with one for the whole group.
  State.AttenuationRadius = 300.f;
  State.bCastShadows = false;
  State.bUseTemperature = false;
  // Differs from the 3200 applied before, so the check below can tell whether it was written while
  // temperature is off.
  State.Temperature = 1000.f;
  ApplyLightGroupSettings(PC(), "Bep", State);
  EXPECT_FLOAT_EQ(A->AttenuationRadius, 300.f);
  EXPECT_FLOAT_EQ(B->AttenuationRadius, 300.f);
  EXPECT_FALSE(A->CastShadows);
  EXPECT_FALSE(A->bUseTemperature);
  EXPECT_FLOAT_EQ(A->Temperature, 3200.f);  // not in use: left as it was

  FDunivo2LightGroupState Read;
  ASSERT_TRUE(ReadLightGroupSettings(PC(), "BEP", Read));
  // The scale is worked out from the light that was recorded at 8 and now stands at 4; the one
  // recorded at 0 has no ratio to offer.
  EXPECT_FLOAT_EQ(Read.IntensityScale, 0.5f);
  EXPECT_FLOAT_EQ(Read.AttenuationRadius, 300.f);
  EXPECT_FALSE(Read.bCastShadows);
  EXPECT_TRUE(Read.bEnabled);
  float Reference = 0.f;
  ASSERT_TRUE(GetLightGroupDefaultIntensity(PC(), "Bep", Reference));
  // The recorded 8 is returned, not the present 4 and not the 0 of the second light.
  EXPECT_FLOAT_EQ(Reference, 8.f);
}

TEST_F(FLightGroupsTest, SwitchingOffHidesDarkensAndKeepsTheScaleForTheNextSwitchOn) {
  Start("LV_TestBox");
  ULocalLightComponent* Light = SpawnLight<APointLight>("Den_Bep", "", 8.f);
  UStaticMeshComponent* Lamp = SpawnFixture("Den_Bep", {MakeMaterial("M_Glow", {"EmissiveColor"}, FLinearColor(2, 2, 2, 1))});
  CaptureDefaultLighting(PC());

  FDunivo2LightGroupState State;
  State.IntensityScale = 0.5f;
  State.bEnabled = false;
  ApplyLightGroupSettings(PC(), "Bep", State);
  EXPECT_FALSE(Light->IsVisible());
  EXPECT_EQ(GlowOf(Lamp, 0), FLinearColor(0, 0, 0, 0));
  FDunivo2LightGroupState Read;
  ASSERT_TRUE(ReadLightGroupSettings(PC(), "Bep", Read));
  EXPECT_FALSE(Read.bEnabled);
  // The scale has to survive while the group is dark, although a glow of zero no longer shows it.
  EXPECT_FLOAT_EQ(Read.IntensityScale, 0.5f);

  // The state just read goes back with only the switch changed, which brings back 8 × 0.5 = 4 and
  // the halved glow.
  Read.bEnabled = true;
  ApplyLightGroupSettings(PC(), "Bep", Read);
  EXPECT_TRUE(Light->IsVisible());
  EXPECT_FLOAT_EQ(Light->Intensity, 4.f);
  EXPECT_EQ(GlowOf(Lamp, 0), FLinearColor(1, 1, 1, 0.5f));
}

TEST_F(FLightGroupsTest, AGroupOfFixturesOnlyReadsItsGlowAndAnUnknownRoleReadsNothing) {
  Start("LV_TestBox");
  // Uses LuminanceFilter, the other glow parameter, where the tests above use EmissiveColor.
  SpawnFixture("Den_Ke", {MakeMaterial("M_Glow", {"LuminanceFilter"}, FLinearColor(4, 2, 1, 1))});
  CaptureDefaultLighting(PC());
  FDunivo2LightGroupState Read;
  ASSERT_TRUE(ReadLightGroupSettings(PC(), "Ke", Read));
  // Without a light the scale is taken from the glow against its recorded colour: 1 at first, 0.25
  // once the glow has been scaled down.
  EXPECT_FLOAT_EQ(Read.IntensityScale, 1.f);
  EXPECT_EQ(ApplyLightGroupSettings(PC(), "Ke", {true, 0.25f}), 1);
  ASSERT_TRUE(ReadLightGroupSettings(PC(), "ke", Read));
  EXPECT_FLOAT_EQ(Read.IntensityScale, 0.25f);
  EXPECT_TRUE(Read.bEnabled);
  ApplyLightGroupSettings(PC(), "Ke", {false, 0.25f});
  ASSERT_TRUE(ReadLightGroupSettings(PC(), "Ke", Read));
  EXPECT_FALSE(Read.bEnabled);

  // Set to an odd value first, so the check shows that a failed read resets the state instead of
  // leaving it alone.
  Read.IntensityScale = 9.f;
  EXPECT_FALSE(ReadLightGroupSettings(PC(), "NoSuchGroup", Read));
  EXPECT_FLOAT_EQ(Read.IntensityScale, 1.f);  // the default state
  float Reference = -1.f;
  // Fixtures have no light intensity to report, so the call fails and leaves the -1 in place.
  EXPECT_FALSE(GetLightGroupDefaultIntensity(PC(), "Ke", Reference));
  EXPECT_FLOAT_EQ(Reference, -1.f);
}

TEST_F(FLightGroupsTest, StaticLightsIgnoreEveryChangeAndStationaryOnesKeepTheirRadius) {
  Start("LV_TestBox");
  ULocalLightComponent* Fixed = SpawnLight<APointLight>("Den_Bep", "", 8.f, EComponentMobility::Static);
  ULocalLightComponent* Stationary = SpawnLight<APointLight>("Den_Bep", "", 8.f, EComponentMobility::Stationary);
  // Has no role, yet it is counted below: the 2 are this light and Fixed, while the stationary one
  // is left out.
  SpawnLight<APointLight>("", "", 3.f, EComponentMobility::Static);
  CaptureDefaultLighting(PC());
  EXPECT_EQ(CountStaticLocalLights(PC()), 2);

  FDunivo2LightGroupState State;
  State.IntensityScale = 2.f;
  State.AttenuationRadius = 300.f;
  State.bCastShadows = false;
  ApplyLightGroupSettings(PC(), "Bep", State);
  EXPECT_FLOAT_EQ(Fixed->Intensity, 8.f);
  EXPECT_TRUE(Fixed->CastShadows);
  // Intensity may change on a stationary light, 8 × 2 = 16, but the requested radius of 300 is not
  // taken.
  EXPECT_FLOAT_EQ(Stationary->Intensity, 16.f);
  EXPECT_FLOAT_EQ(Stationary->AttenuationRadius, 1000.f);
}

TEST_F(FLightGroupsTest, StoringKeepsOneEntryPerRoleAndMarksTheDesignDirty) {
  Start("LV_TestBox");
  ADunivo2PlayerController* C = PC();
  C->bDesignDirty = false;
  // A store without a role is dropped and does not mark the design as changed.
  C->StoreLightGroupSettings("", FDunivo2LightGroupState());
  EXPECT_TRUE(C->ActiveLightGroups.empty());
  EXPECT_FALSE(C->bDesignDirty);

  C->StoreLightGroupSettings("Bep", {true, 0.5f});
  // The same role in other letters, so it replaces the first entry instead of adding a second.
  C->StoreLightGroupSettings("BEP", {false, 0.7f});
  ASSERT_EQ(C->ActiveLightGroups.size(), 1u);
  EXPECT_FLOAT_EQ(C->ActiveLightGroups.begin()->second.IntensityScale, 0.7f);
  EXPECT_TRUE(C->bDesignDirty);

  // Cleared again because the light group stores above had set it; otherwise the sun settings
  // could not be shown to set it themselves.
  C->bDesignDirty = false;
  EXPECT_FALSE(C->bHasActiveSunSky);
  FDunivo2SaveSunSky Sun;
  Sun.SolarTime = 8.f;
  C->StoreSunSkySettings(Sun);
  EXPECT_TRUE(C->bHasActiveSunSky);
  EXPECT_FLOAT_EQ(C->ActiveSunSky.SolarTime, 8.f);
  EXPECT_TRUE(C->bDesignDirty);
}
