#include <cmath>

#include "Dunivo2/finishes/Dunivo2LightGroups.h"
#include "Dunivo2/finishes/Dunivo2SunSkyLighting.h"
#include "Dunivo2FinishesTestSupport.h"
#include "engine/world/StaticMeshComponent.h"
#include "engine/world/SunPosition.h"

namespace {
struct FSunSkyTest : FDunivo2FinishesTest {
  // Forgets the world's capture, as before the room start.
  void ForgetCaptures() {
    GetCapturedLighting() = FDunivo2CapturedLighting();
    GetLightDefaultsRegistry().clear();
    GetEmissiveDefaultsRegistry().clear();
  }
  // The current world's records.
  UDunivo2LightingCapture& Records() {
    UDunivo2LightingCapture* Capture = LightingCaptureOf(PC());
    EXPECT_NE(Capture, nullptr);
    return *Capture;
  }
  FDunivo2CapturedLighting& GetCapturedLighting() { return Records().Captured; }
  FDunivo2LightDefaultsRegistry& GetLightDefaultsRegistry() { return Records().LightDefaults; }
  std::vector<FDunivo2EmissiveDefault>& GetEmissiveDefaultsRegistry() { return Records().EmissiveDefaults; }
};

struct FLightSnapshot {
  float Intensity, Temperature, Radius;
  bool bUseTemperature, bShadows, bVisible;
  // Memberwise and exact, floats included: restoring must write back the recorded values, not undo
  // a scale by division.
  bool operator==(const FLightSnapshot&) const = default;
};

FLightSnapshot Snapshot(const ULocalLightComponent* L) {
  // Filled by position, so the order must stay that of the members: three floats, then three
  // flags.
  return {L->Intensity, L->Temperature, L->AttenuationRadius, L->bUseTemperature, L->CastShadows, L->IsVisible()};
}

void ExpectSameRotation(const FRotator& A, const FRotator& B) {
  EXPECT_TRUE(A.Equals(B, 1e-3)) << A.ToString() << " vs " << B.ToString();
}
}  // namespace

TEST_F(FSunSkyTest, RoomStartCapturesTheLevelAndRestoreGivesItBackAfterEveryChange) {
  Start("LV_PhongKhach");
  const FDunivo2CapturedLighting& Captured = GetCapturedLighting();
  ASSERT_TRUE(Captured.bCaptured);
  EXPECT_FLOAT_EQ(Captured.SunIntensity, 4.f);  // the living room's sun and sky: 4 lux and 0.4
  EXPECT_FLOAT_EQ(Captured.SunTemperature, 5600.f);
  EXPECT_TRUE(Captured.bSunUseTemperature);
  EXPECT_FLOAT_EQ(Captured.FogDensity, 0.006f);
  EXPECT_FLOAT_EQ(Captured.Latitude, 10.82f);
  EXPECT_NEAR(Captured.TimeZone, 106.63f / 15.f, 1e-5);  // from the longitude, not the actor's time zone
  EXPECT_EQ(Captured.Year * 10000 + Captured.Month * 100 + Captured.Day, 20240621);
  ASSERT_FALSE(GetLightDefaultsRegistry().empty());
  ASSERT_FALSE(GetEmissiveDefaultsRegistry().empty());  // the lamps glow

  UDirectionalLightComponent* Sun = FindSunLightComponent(PC());
  ASSERT_NE(Sun, nullptr);
  EXPECT_TRUE(Sun->GetOwner()->IsA<ASunPosition>());
  const FRotator SunRotation = Sun->GetComponentRotation();
  std::vector<ULocalLightComponent*> Lights;
  CollectLocalLights(PC(), Lights);
  std::vector<FLightSnapshot> Before;
  for (auto* L : Lights) Before.push_back(Snapshot(L));
  std::vector<FLinearColor> GlowBefore;
  for (const auto& R : GetEmissiveDefaultsRegistry()) GlowBefore.push_back(GlowOf(R.Component.Get(), R.MaterialSlot));

  FDunivo2SaveSunSky Evening;
  Evening.SolarTime = 17.5f;
  Evening.SunIntensityScale = 0.3f;
  Evening.bSunUseTemperature = true;
  Evening.SunTemperature = 3000.f;
  Evening.SkyLightIntensityScale = 2.f;
  Evening.FogIntensityScale = 4.f;
  ApplySunSkySettings(PC(), Evening);
  std::vector<FString> Roles;
  ListLightGroupRoles(PC(), Roles);
  ASSERT_FALSE(Roles.empty());
  FDunivo2LightGroupState Off;
  Off.bEnabled = false;
  Off.IntensityScale = 3.f;
  Off.Temperature = 9000.f;
  Off.AttenuationRadius = 123.f;
  Off.bCastShadows = false;
  for (const FString& Role : Roles) ApplyLightGroupSettings(PC(), Role, Off);
  PC()->StoreLightGroupSettings(Roles[0], Off);
  PC()->StoreSunSkySettings(Evening);
  PC()->bDesignDirty = false;

  RestoreDefaultLighting(PC());
  ExpectSameRotation(Sun->GetComponentRotation(), SunRotation);
  EXPECT_FLOAT_EQ(Sun->Intensity, 4.f);
  EXPECT_FLOAT_EQ(Sun->Temperature, 5600.f);
  EXPECT_FLOAT_EQ(FindSkyLightComponent(PC())->Intensity, 0.4f);
  EXPECT_FLOAT_EQ(FindHeightFogComponent(PC())->FogDensity, 0.006f);
  for (size_t I = 0; I < Lights.size(); ++I) EXPECT_EQ(Snapshot(Lights[I]), Before[I]) << I;
  for (size_t I = 0; I < GlowBefore.size(); ++I) {
    const auto& R = GetEmissiveDefaultsRegistry()[I];
    EXPECT_EQ(GlowOf(R.Component.Get(), R.MaterialSlot), GlowBefore[I]) << I;
  }
  // The world only: the design's own settings stay, and nothing becomes dirty.
  EXPECT_TRUE(PC()->bHasActiveSunSky);
  EXPECT_FLOAT_EQ(PC()->ActiveSunSky.SolarTime, 17.5f);
  EXPECT_EQ(PC()->ActiveLightGroups.size(), 1u);
  EXPECT_FALSE(PC()->bDesignDirty);
}

TEST_F(FSunSkyTest, ScalesMultiplyTheCaptureAndTheSunFollowsPlaceDateAndTime) {
  Start("LV_PhongKhach");
  UDirectionalLightComponent* Sun = FindSunLightComponent(PC());
  ASSERT_NE(Sun, nullptr);
  FDunivo2SaveSunSky S;
  S.SunIntensityScale = 0.5f;
  S.SkyLightIntensityScale = 3.f;
  S.FogIntensityScale = 2.f;
  for (int Twice = 0; Twice < 2; ++Twice) {
    ApplySunSkySettings(PC(), S);
    EXPECT_FLOAT_EQ(Sun->Intensity, 2.f);
    EXPECT_FLOAT_EQ(FindSkyLightComponent(PC())->Intensity, 1.2f);
    EXPECT_FLOAT_EQ(FindHeightFogComponent(PC())->FogDensity, 0.012f);
  }
  // Without the temperature the light keeps its value but stops using it.
  EXPECT_FALSE(Sun->bUseTemperature);
  EXPECT_FLOAT_EQ(Sun->Temperature, 5600.f);

  FSunPositionData P;
  USunPositionFunctionLibrary::GetSunPosition(S.Latitude, S.Longitude, S.TimeZone, false, 2024, 6, 21, 13, 0, 0, P);
  const FRotator Noonish = Sun->GetComponentRotation();
  ExpectSameRotation(Noonish, FRotator(180.0 - P.CorrectedElevation, P.Azimuth + 180.0, 0.0));
  EXPECT_LT(Noonish.Pitch, -60.0);  // by day the light points down into the room

  S.NorthOffset = 90.f;
  ApplySunSkySettings(PC(), S);
  EXPECT_NEAR(Sun->GetComponentRotation().Pitch, Noonish.Pitch, 1e-3);
  EXPECT_NEAR(FRotator::NormalizeAxis(Sun->GetComponentRotation().Yaw - Noonish.Yaw), 90.0, 1e-3);

  S.SunIntensityScale = -1.f;
  S.SkyLightIntensityScale = -2.f;
  S.FogIntensityScale = -0.5f;
  S.bSunUseTemperature = true;
  S.SunTemperature = 4000.f;
  ApplySunSkySettings(PC(), S);
  EXPECT_FLOAT_EQ(Sun->Intensity, 0.f);
  EXPECT_FLOAT_EQ(FindSkyLightComponent(PC())->Intensity, 0.f);
  EXPECT_FLOAT_EQ(FindHeightFogComponent(PC())->FogDensity, 0.f);
  EXPECT_TRUE(Sun->bUseTemperature);
  EXPECT_FLOAT_EQ(Sun->Temperature, 4000.f);

  // A null context changes nothing.
  ApplySunSkySettings(nullptr, FDunivo2SaveSunSky());
  EXPECT_FLOAT_EQ(Sun->Intensity, 0.f);
}

TEST(Dunivo2SunSkyClock, SolarTimeBecomesWholeHoursAndRoundedMinutes) {
  struct FCase {
    float SolarTime;
    int32 Hours, Minutes;
  };
  // Times past the day stop at 23:59 instead of wrapping to 0:00, and negative ones stop at 0:00.
  // For 13.999 the fraction gives 59.94 minutes, which rounds to 60; it is held at 59 and not
  // carried into hour 14.
  for (const FCase& C : {FCase{24.f, 23, 59}, FCase{0.f, 0, 0}, FCase{12.25f, 12, 15}, FCase{13.999f, 13, 59},
                         FCase{-3.f, 0, 0}, FCase{7.5f, 7, 30}, FCase{30.f, 23, 59}}) {
    // Starting at -1 shows that both outputs are written even when the answer is 0.
    int32 H = -1, M = -1;
    SolarTimeToClock(C.SolarTime, H, M);
    EXPECT_EQ(H, C.Hours) << C.SolarTime;
    EXPECT_EQ(M, C.Minutes) << C.SolarTime;
  }
}

TEST_F(FSunSkyTest, DefaultsAndSkyValuesBeforeAndAfterTheFirstCapture) {
  Start("LV_TestBox");
  ForgetCaptures();
  float Sun = -1, Sky = -1, Fog = -1;
  EXPECT_FALSE(GetCapturedSkyDefaults(PC(), Sun, Sky, Fog));
  EXPECT_EQ(Sun, -1.f);
  FDunivo2SaveSunSky Defaults;
  Defaults.Latitude = 0.f;
  GetDefaultSunSkySettings(PC(), Defaults);
  EXPECT_FLOAT_EQ(Defaults.Latitude, 10.82f);
  EXPECT_FLOAT_EQ(Defaults.TimeZone, 7.f);

  // Restoring before any capture changes nothing.
  USkyLightComponent* SkyLight = FindSkyLightComponent(PC());
  ASSERT_NE(SkyLight, nullptr);
  SkyLight->SetIntensity(5.f);
  RestoreDefaultLighting(PC());
  EXPECT_FLOAT_EQ(SkyLight->Intensity, 5.f);

  // The test box has no sun: the sun keeps the built-in values and the time zone 7.
  CaptureDefaultLighting(PC());
  ASSERT_TRUE(GetCapturedSkyDefaults(PC(), Sun, Sky, Fog));
  EXPECT_FLOAT_EQ(Sun, 1.f);
  EXPECT_FLOAT_EQ(Sky, 5.f);
  EXPECT_FLOAT_EQ(Fog, 0.02f);
  EXPECT_FLOAT_EQ(GetCapturedLighting().TimeZone, 7.f);

  // A sun whose owner has no place properties: built-in place, time zone from the longitude.
  World()->SpawnActor<ADirectionalLight>()->GetLightComponent()->SetTemperature(4200.f);
  CaptureDefaultLighting(PC());
  EXPECT_NEAR(GetCapturedLighting().TimeZone, 106.63f / 15.f, 1e-5);
  GetDefaultSunSkySettings(PC(), Defaults);
  EXPECT_NEAR(Defaults.TimeZone, 7.1087f, 1e-4);
  EXPECT_FLOAT_EQ(Defaults.SunTemperature, 4200.f);
  EXPECT_FALSE(Defaults.bDaylightSaving);
  EXPECT_FLOAT_EQ(Defaults.SunIntensityScale, 1.f);
}

TEST_F(FSunSkyTest, PropertiesAreReadByNameAndTypeThroughTheClassChain) {
  Start("LV_PhongKhach");
  const AActor* Owner = FindSunLightComponent(PC())->GetOwner();
  // Each fallback differs from the stored value, so the result tells whether the property was read
  // or the fallback returned. A name that exists with another type counts as not found.
  EXPECT_EQ(ReadIntPropertyByName(Owner, "Year", 0), 2024);
  EXPECT_EQ(ReadIntPropertyByName(Owner, "Latitude", -5), -5);  // a float, not an integer
  EXPECT_FLOAT_EQ(ReadFloatPropertyByName(Owner, "Year", -5.f), -5.f);
  EXPECT_FLOAT_EQ(ReadFloatPropertyByName(Owner, "Longitude", 0.f), 106.63f);
  EXPECT_EQ(ReadIntPropertyByName(Owner, "NoSuchProperty", 7), 7);
  EXPECT_EQ(ReadIntPropertyByName(nullptr, "Year", 7), 7);
}

TEST_F(FSunSkyTest, FixtureRecordsAndGlowFactors) {
  Start("LV_TestBox");
  const FLinearColor Warm(2.f, 1.f, 0.5f, 1.f);
  UMaterial* Both = MakeMaterial("M_Both", {"EmissiveColor", "LuminanceFilter"}, Warm);
  // Gives the second glow parameter a colour unlike Warm, so the record reveals which of the two
  // was read.
  Both->DeclareParameter({"LuminanceFilter", EMaterialParameterType::Vector, 0.f, FLinearColor(9, 9, 9, 1)});
  UMaterial* Luminance = MakeMaterial("M_Luminance", {"LuminanceFilter"}, Warm);
  // Has the glow parameter, but a colour this close to black does not count as glowing and gets no
  // record.
  UMaterial* Black = MakeMaterial("M_Black", {"EmissiveColor"}, FLinearColor(0.001f, 0.001f, 0.f, 1.f));
  UMaterial* Plain = MakeMaterial("M_Plain");
  UStaticMeshComponent* Lamp = SpawnFixture("Den_Ke", {Both, Luminance, Black, Plain});
  SpawnFixture("", {Both});  // no group: not recorded

  CaptureDefaultLighting(PC());
  const auto& Records = GetEmissiveDefaultsRegistry();
  // Two of the five slots spawned: the black one, the one without a glow parameter and the one
  // without a group are left out.
  ASSERT_EQ(Records.size(), 2u);
  EXPECT_EQ(Records[0].MaterialSlot, 0);
  EXPECT_EQ(Records[0].Color, Warm);  // EmissiveColor, not LuminanceFilter
  EXPECT_EQ(Records[1].MaterialSlot, 1);
  EXPECT_EQ(Records[0].LightGroupName, "Ke");

  float Factor = -1.f;
  ASSERT_TRUE(GetLightGroupEmissiveFactor(PC(), "ke", Factor));
  EXPECT_FLOAT_EQ(Factor, 1.f);  // never changed
  EXPECT_FALSE(GetLightGroupEmissiveFactor(PC(), "Bep", Factor));

  // Returns the number of slots changed. Group names match in any case, as "ke" and "KE" both find
  // "Ke".
  EXPECT_EQ(ApplyLightGroupEmissiveScale(PC(), "KE", 0.5f), 2);
  EXPECT_EQ(ApplyLightGroupEmissiveScale(PC(), "KE", 0.5f), 2);
  EXPECT_EQ(GlowOf(Lamp, 0), FLinearColor(1.f, 0.5f, 0.25f, 0.5f));  // half, not a quarter
  EXPECT_EQ(GlowOf(Lamp, 1), FLinearColor(1.f, 0.5f, 0.25f, 0.5f));
  EXPECT_EQ(Lamp->GetMaterial(2), Black);  // never recorded, never touched
  ASSERT_TRUE(GetLightGroupEmissiveFactor(PC(), "Ke", Factor));
  EXPECT_FLOAT_EQ(Factor, 0.5f);

  // A negative factor acts as 0, which clears alpha as well because all four channels are scaled.
  ApplyLightGroupEmissiveScale(PC(), "Ke", -2.f);
  EXPECT_EQ(GlowOf(Lamp, 0), FLinearColor(0, 0, 0, 0));
  EXPECT_EQ(ApplyLightGroupEmissiveScale(PC(), "", 1.f), 0);

  RestoreDefaultLighting(PC());
  EXPECT_EQ(GlowOf(Lamp, 0), Warm);
  EXPECT_EQ(GlowOf(Lamp, 1), Warm);
}

TEST_F(FSunSkyTest, ACaptureOnAnotherLevelDropsTheFirstLevelsRecords) {
  Start("LV_PhongKhach");
  // More than one record is needed here, or the count of one after the level change would prove
  // nothing.
  ASSERT_GT(GetLightDefaultsRegistry().size(), 1u);
  ASSERT_FALSE(GetEmissiveDefaultsRegistry().empty());
  GEngine->LoadMap("/Game/LevelMap/LV_TestBox");
  Frames(1);
  ASSERT_NE(PC(), nullptr);
  EXPECT_EQ(GetLightDefaultsRegistry().size(), 1u);  // the test box's one lamp
  EXPECT_TRUE(GetEmissiveDefaultsRegistry().empty());
  EXPECT_FLOAT_EQ(GetCapturedLighting().FogDensity, 0.02f);
}
