/*
 * Pins the JSON text of the project record and the rules for reading it back. The default record
 * and its nested records are compared with literal text, so a renamed member, a changed default or
 * another order of members fails here. A filled record is then written, read and compared in both
 * layouts, and hand-written JSON shows what the reader forgives and what it refuses. The last
 * tests cover rules of the record itself: schema version, tier clamping, copying and the time
 * text.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Dunivo2/shell/Dunivo2ProjectSaveData.h"
#include "engine/io/json/JsonObjectConverter.h"

namespace {
// Joins with CR LF and puts none at the end, as the pretty writer does. The separator depends on
// Out being non-empty, so the first line passed must not be empty.
FString Lines(std::initializer_list<const char*> L) {
  FString Out;
  for (const char* Line : L) {
    if (!Out.empty()) Out += "\r\n";
    Out += Line;
  }
  return Out;
}

// Uses EXPECT_TRUE because the function returns a value; the ASSERT macros of googletest return
// without one and would not compile here.
template <class T>
FString Pretty(const T& Record) {
  FString Json;
  EXPECT_TRUE(FJsonObjectConverter::UStructToJsonObjectString(Record, Json, true));
  return Json;
}

template <class T>
FString Condensed(const T& Record) {
  FString Json;
  EXPECT_TRUE(FJsonObjectConverter::UStructToJsonObjectString(Record, Json, false));
  return Json;
}

// Every field away from its default, floats that need all 17 digits.
FDunivo2ProjectSaveData MakeFullRecord() {
  FDunivo2ProjectSaveData R;
  R.SchemaVersion = 3;
  R.DisplayName = "Phòng khách tầng 2";
  R.BaseLevelPackagePath = "/Game/LevelMap/LV_PhongKhach";
  R.CreatedAt = "2025-01-02 03:04:05";
  R.UpdatedAt = "2025-02-03 04:05:06";
  R.bHasSunSky = true;
  R.SunSky.SolarTime = 17.3f;
  R.SunSky.Latitude = -33.8688f;
  R.SunSky.bDaylightSaving = true;
  R.SunSky.Day = 5;
  // Filled by position: roleTag, bEnabled, intensityScale, temperature, bUseTemperature,
  // attenuationRadius, bCastShadows. Swapping two members of the same type in the struct would
  // still compile but shift these values; the round trip test checks 450.5 as the radius.
  R.LightGroups.push_back({"Den_Tran", false, 0.1f, 3200.f, false, 450.5f, false});
  R.LightGroups.push_back({"Den_Ban", true, 2.f, 2700.f, true, 0.f, true});
  FDunivo2SaveTileSurface Tiles;
  Tiles.SurfaceTag = "Tuong_3";
  Tiles.TextureKey = "asset:/Game/Dunivo2/Tiles/3060_Ceramic.3060_Ceramic";
  Tiles.MaterialOverrides.push_back({FVector(1.5, -2.25, 1e-7), FVector(0, -1, 0), FVector(2, 2, 1), "ABC"});
  R.TileSurfaces.push_back(Tiles);
  FDunivo2SaveBeMatSurfaceAssignment Glaze;
  Glaze.SurfaceTag = "San_1";
  Glaze.SourceActorName = "StaticMeshActor_12";
  // Also by position: body 1, roughness 0.18, glossiness 0, specular 0.7, metallic 0.01, preset 4.
  Glaze.MenSettings = {1, 0.18f, 0.f, 0.7f, 0.01f, 4};
  Glaze.ActiveTab = 1;
  R.BeMatSurfaces.push_back(Glaze);
  FDunivo2SaveBeMatTileOverride Override;
  Override.Location = FVector(100.125, 200.0, 0.3);
  Override.MenSettings.ActivePreset = 2;
  R.BeMatTileOverrides.push_back(Override);
  FDunivo2SavePaintSurface Paint;
  Paint.SurfaceTag = "Tuong_1";
  Paint.Recipe.ColorInput = {1, FLinearColor(0.9f, 0.1f, 0.2f, 0.5f), "0123456789ABCDEF0123456789ABCDEF"};
  Paint.Recipe.PaintTextureRepeatCm = 37.5f;
  R.PaintSurfaces.push_back(Paint);
  R.QualityTier = 2;
  FDunivo2SaveGachChieuSurface Gach;
  Gach.SurfaceTag = "Tuong_2";
  Gach.BuildSettings.WallTag = "San";
  Gach.BuildSettings.TileSize = FVector2D(60.5, 120.25);
  Gach.BuildSettings.Pattern = EDunivo2TilePattern::Herringbone45;
  Gach.BuildSettings.HorizontalStagger = 0.3f;
  Gach.SetMode = 3;
  // More digits than a float holds; what is stored, and must come back, is the nearest float.
  Gach.SetSeed = 0.123456789f;
  Gach.bRot2x2 = true;
  Gach.Entries.push_back({"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", "", "asset:/Game/R.R", 4});
  Gach.Entries.push_back({"BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB", "CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC", "", 1});
  Gach.GroutColor = FLinearColor(0.01f, 0.02f, 0.03f, 1.f);
  Gach.PaintUseTexture = 1.f;
  Gach.PaintTextureKey = "DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD";
  R.GachChieuSurfaces.push_back(Gach);
  return R;
}
}  // namespace

TEST(Dunivo2ProjectSaveData, DefaultRecordPrettyJsonIsPinned) {
  // Shows the rules of the pretty layout: tabs for depth, CR LF between lines, empty arrays closed
  // on the same line. Member names start in lower case. A whole float is written without a
  // fraction, as 13, while 10.82f appears as 10.819999694824219, its value widened to double with
  // 17 significant digits.
  const FString Expected = Lines({
      "{",
      "\t\"schemaVersion\": 0,",
      "\t\"displayName\": \"\",",
      "\t\"baseLevelPackagePath\": \"\",",
      "\t\"createdAt\": \"\",",
      "\t\"updatedAt\": \"\",",
      "\t\"bHasSunSky\": false,",
      "\t\"sunSky\": {",
      "\t\t\"solarTime\": 13,",
      "\t\t\"timeZone\": 7,",
      "\t\t\"bDaylightSaving\": false,",
      "\t\t\"northOffset\": 0,",
      "\t\t\"latitude\": 10.819999694824219,",
      "\t\t\"longitude\": 106.62999725341797,",
      "\t\t\"year\": 2024,",
      "\t\t\"month\": 6,",
      "\t\t\"day\": 21,",
      "\t\t\"sunIntensityScale\": 1,",
      "\t\t\"sunTemperature\": 6500,",
      "\t\t\"bSunUseTemperature\": false,",
      "\t\t\"skyLightIntensityScale\": 1,",
      "\t\t\"fogIntensityScale\": 1",
      "\t},",
      "\t\"lightGroups\": [],",
      "\t\"tileSurfaces\": [],",
      "\t\"beMatSurfaces\": [],",
      "\t\"beMatTileOverrides\": [],",
      "\t\"paintSurfaces\": [],",
      "\t\"qualityTier\": 0,",
      "\t\"gachChieuSurfaces\": []",
      "}",
  });
  EXPECT_EQ(Pretty(FDunivo2ProjectSaveData()), Expected);
}

TEST(Dunivo2ProjectSaveData, DefaultRecordCondensedJsonIsPinned) {
  // The same members and values in the same order, without whitespace between them.
  EXPECT_EQ(Condensed(FDunivo2ProjectSaveData()),
            "{\"schemaVersion\":0,\"displayName\":\"\",\"baseLevelPackagePath\":\"\",\"createdAt\":\"\","
            "\"updatedAt\":\"\",\"bHasSunSky\":false,\"sunSky\":{\"solarTime\":13,\"timeZone\":7,"
            "\"bDaylightSaving\":false,\"northOffset\":0,\"latitude\":10.819999694824219,"
            "\"longitude\":106.62999725341797,\"year\":2024,\"month\":6,\"day\":21,\"sunIntensityScale\":1,"
            "\"sunTemperature\":6500,\"bSunUseTemperature\":false,\"skyLightIntensityScale\":1,"
            "\"fogIntensityScale\":1},\"lightGroups\":[],\"tileSurfaces\":[],\"beMatSurfaces\":[],"
            "\"beMatTileOverrides\":[],\"paintSurfaces\":[],\"qualityTier\":0,\"gachChieuSurfaces\":[]}");
}

TEST(Dunivo2ProjectSaveData, NestedDefaultRecordsArePinned) {
  // The arrays of the default record are empty, so the defaults of their elements do not show
  // there and are pinned here one record at a time. The enumeration is written by name,
  // "Straight", not as a number. 0.5 and 0.25 are exact in binary and stay short, while 0.35f
  // becomes 0.34999999403953552.
  EXPECT_EQ(Condensed(FDunivo2SaveGachChieuSurface()),
            "{\"surfaceTag\":\"\",\"sourceActorName\":\"\",\"buildSettings\":{\"wallTag\":\"Tuong\",\"spacing\":1,"
            "\"tileSize\":{\"x\":30,\"y\":60},\"horizontalStagger\":1,\"verticalStagger\":1,\"pattern\":\"Straight\","
            "\"maxSurfaceHeight\":0},\"setMode\":0,\"setSeed\":0,\"bRot2x2\":false,\"entries\":[],"
            "\"khuonChayAmount\":1,\"tileRoughness\":0.34999999403953552,\"tileMetallic\":0,\"tileSpecular\":0.5,"
            "\"menNormalScale\":1,\"menNormalAmount\":0,\"menClearCoat\":0,\"menClearCoatRough\":0.25,\"menGlint\":0,"
            "\"groutColor\":{\"r\":0.47999998927116394,\"g\":0.44499999284744263,\"b\":0.3919999897480011,\"a\":1},"
            "\"groutRoughness\":0.89999997615814209,"
            "\"paintColor\":{\"r\":0.82300001382827759,\"g\":0.79199999570846558,\"b\":0.73900002241134644,\"a\":1},"
            "\"paintRoughness\":0.72000002861022949,\"paintMetallic\":0,\"paintUseTexture\":0,\"paintRepeatCm\":100,"
            "\"paintTextureKey\":\"\",\"paintNormalKey\":\"\"}");
  EXPECT_EQ(Condensed(FDunivo2SaveGachChieuEntry()),
            "{\"textureKey\":\"\",\"normalKey\":\"\",\"roughKey\":\"\",\"rowCount\":1}");
  // A new light group is on, uses its temperature and casts shadows. These flags default to true,
  // so a missing one must not be read as false.
  EXPECT_EQ(Condensed(FDunivo2SaveLightGroup()),
            "{\"roleTag\":\"\",\"bEnabled\":true,\"intensityScale\":1,\"temperature\":6500,\"bUseTemperature\":true,"
            "\"attenuationRadius\":0,\"bCastShadows\":true}");
  EXPECT_EQ(Condensed(FDunivo2SaveTileSurface()),
            "{\"surfaceTag\":\"\",\"sourceActorName\":\"\",\"buildSettings\":{\"wallTag\":\"Tuong\",\"spacing\":1,"
            "\"tileSize\":{\"x\":30,\"y\":60},\"horizontalStagger\":1,\"verticalStagger\":1,\"pattern\":\"Straight\","
            "\"maxSurfaceHeight\":0},\"textureKey\":\"\",\"materialOverrides\":[]}");
  // The normal defaults to (0, 0, 1) and the scale to ones, so an element that lacks them in the
  // file still has a direction and a size.
  EXPECT_EQ(Condensed(FDunivo2SaveTileMaterialOverride()),
            "{\"location\":{\"x\":0,\"y\":0,\"z\":0},\"normal\":{\"x\":0,\"y\":0,\"z\":1},"
            "\"scale\":{\"x\":1,\"y\":1,\"z\":1},\"textureKey\":\"\"}");
  EXPECT_EQ(Condensed(FDunivo2SaveBeMatTileOverride()),
            "{\"location\":{\"x\":0,\"y\":0,\"z\":0},\"normal\":{\"x\":0,\"y\":0,\"z\":1},"
            "\"scale\":{\"x\":1,\"y\":1,\"z\":1},\"menSettings\":{\"tileBody\":0,\"tileRoughness\":1,"
            "\"tileGlossiness\":0.5,\"tileSpecular\":0.5,\"tileMetallic\":0,\"activePreset\":0},\"activeTab\":0}");
  // The recipe nests two records, and its finishSettings carry the same defaults as menSettings
  // above.
  EXPECT_EQ(Condensed(FDunivo2SavePaintSurface()),
            "{\"surfaceTag\":\"\",\"sourceActorName\":\"\",\"recipe\":{\"colorInput\":{\"source\":0,"
            "\"solidColor\":{\"r\":1,\"g\":1,\"b\":1,\"a\":1},\"textureKey\":\"\"},\"finishSettings\":{\"tileBody\":0,"
            "\"tileRoughness\":1,\"tileGlossiness\":0.5,\"tileSpecular\":0.5,\"tileMetallic\":0,\"activePreset\":0},"
            "\"activeTab\":0,\"paintTextureRepeatCm\":100}}");
  EXPECT_EQ(Condensed(FDunivo2SaveBeMatSurfaceAssignment()),
            "{\"surfaceTag\":\"\",\"sourceActorName\":\"\",\"menSettings\":{\"tileBody\":0,\"tileRoughness\":1,"
            "\"tileGlossiness\":0.5,\"tileSpecular\":0.5,\"tileMetallic\":0,\"activePreset\":0},\"activeTab\":0}");
}

TEST(Dunivo2ProjectSaveData, FloatsUseSeventeenDigits) {
  FDunivo2SaveBeMatSettings S;
  S.TileRoughness = 0.18f;
  S.TileGlossiness = 3.f;
  const FString Json = Condensed(S);
  // The digits show the float's real value, a little above 0.18. The comma after the 3 in the next
  // check proves that no fraction follows.
  EXPECT_NE(Json.find("\"tileRoughness\":0.18000000715255737"), FString::npos) << Json;
  EXPECT_NE(Json.find("\"tileGlossiness\":3,"), FString::npos) << Json;
}

TEST(Dunivo2ProjectSaveData, FullRecordRoundTripsExactly) {
  const FDunivo2ProjectSaveData Written = MakeFullRecord();
  for (bool bPretty : {true, false}) {
    FString Json;
    ASSERT_TRUE(FJsonObjectConverter::UStructToJsonObjectString(Written, Json, bPretty));
    FDunivo2ProjectSaveData Read;
    ASSERT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(Json, &Read));
    EXPECT_EQ(Condensed(Read), Condensed(Written));
    // Spot checks of values the text comparison could mask.
    EXPECT_EQ(Read.DisplayName, "Phòng khách tầng 2");
    // Exact comparison works for floats here, because 17 digits are enough to bring back the same
    // value.
    EXPECT_EQ(Read.SunSky.Latitude, -33.8688f);
    EXPECT_EQ(Read.GachChieuSurfaces[0].SetSeed, 0.123456789f);
    EXPECT_EQ(Read.GachChieuSurfaces[0].BuildSettings.Pattern, EDunivo2TilePattern::Herringbone45);
    EXPECT_EQ(Read.GachChieuSurfaces[0].BuildSettings.TileSize, FVector2D(60.5, 120.25));
    EXPECT_EQ(Read.TileSurfaces[0].MaterialOverrides[0].Location, FVector(1.5, -2.25, 1e-7));
    EXPECT_EQ(Read.PaintSurfaces[0].Recipe.ColorInput.SolidColor, FLinearColor(0.9f, 0.1f, 0.2f, 0.5f));
    EXPECT_EQ(Read.BeMatSurfaces[0].MenSettings.ActivePreset, 4);
    // Stops the test before the indexing below if a group was lost.
    ASSERT_EQ(Read.LightGroups.size(), 2u);
    EXPECT_EQ(Read.LightGroups[0].AttenuationRadius, 450.5f);
    EXPECT_FALSE(Read.LightGroups[0].bCastShadows);
  }
}

TEST(Dunivo2ProjectSaveData, ReadingFollowsTheLenientRules) {
  // Capitalised member names, missing members, nulls, unknown members, numbers
  // for an enumeration and truncated integers.
  const char* Json = R"({
    "SchemaVersion": 2.9, "DisplayName": null, "unknownMember": [1, 2],
    "sunSky": {"Year": 1999},
    "GachChieuSurfaces": [{"buildSettings": {"pattern": 3, "WallTag": "San"}, "entries": [{"textureKey": "K"}]},
                          {"buildSettings": {"pattern": "herringbone45"}}]
  })";
  FDunivo2ProjectSaveData Read;
  ASSERT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(Json, &Read));
  // Integers are cut, not rounded: 2.9 gives 2.
  EXPECT_EQ(Read.SchemaVersion, 2);
  // A null leaves the text empty, as in a new record, and the unknown member is passed over
  // without an error.
  EXPECT_EQ(Read.DisplayName, "");
  EXPECT_EQ(Read.QualityTier, 0);
  // A nested object may be partial: the year comes from the text, and the members it lacks keep
  // their defaults.
  EXPECT_EQ(Read.SunSky.Year, 1999);
  EXPECT_EQ(Read.SunSky.Month, 6);  // missing: default
  EXPECT_FLOAT_EQ(Read.SunSky.Latitude, 10.82f);
  ASSERT_EQ(Read.GachChieuSurfaces.size(), 2u);
  // A pattern can be given as a number or a name. 3 is Herringbone, and "herringbone45" in the
  // second surface matches although the enumeration spells it with a capital.
  EXPECT_EQ(Read.GachChieuSurfaces[0].BuildSettings.Pattern, EDunivo2TilePattern::Herringbone);
  EXPECT_EQ(Read.GachChieuSurfaces[0].BuildSettings.WallTag, "San");
  EXPECT_EQ(Read.GachChieuSurfaces[0].BuildSettings.TileSize, FVector2D(30, 60));
  // Elements of an array start from their defaults too, so a row count that is not given is 1, not
  // 0.
  EXPECT_EQ(Read.GachChieuSurfaces[0].Entries[0].RowCount, 1);
  EXPECT_FLOAT_EQ(Read.GachChieuSurfaces[0].TileRoughness, 0.35f);
  EXPECT_EQ(Read.GachChieuSurfaces[1].BuildSettings.Pattern, EDunivo2TilePattern::Herringbone45);

  FDunivo2ProjectSaveData Empty;
  ASSERT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct("{\"schemaVersion\": 3}", &Empty));
  EXPECT_EQ(Empty.QualityTier, 0);
  EXPECT_TRUE(Empty.GachChieuSurfaces.empty());
}

TEST(Dunivo2ProjectSaveData, TextThatIsNotAnObjectFails) {
  // The root must be one complete object. An array, a number, a string, null, an object cut off in
  // the middle and one followed by more text are each refused, so a caller can tell them from a
  // project with default values.
  for (const char* Bad : {"", "[]", "3", "\"text\"", "{\"schemaVersion\": ", "null", "{} trailing"}) {
    FDunivo2ProjectSaveData Read;
    EXPECT_FALSE(FJsonObjectConverter::JsonObjectStringToUStruct(Bad, &Read)) << Bad;
  }
}

TEST(Dunivo2ProjectSaveData, SchemaVersionAndQualityTierRules) {
  // Raising the schema version breaks this line, which is the moment to look at the version rule
  // below.
  EXPECT_EQ(FDunivo2ProjectSaveData::CurrentSchemaVersion, 3);
  struct FCase { int32 Version; bool bApplies; };
  // The quality tier counts from version 2 on. Versions 0 and 1 ignore it, while 99 shows that a
  // version above the current one still applies it.
  for (const FCase& C : {FCase{0, false}, FCase{1, false}, FCase{2, true}, FCase{3, true}, FCase{99, true}}) {
    FDunivo2ProjectSaveData R;
    R.SchemaVersion = C.Version;
    EXPECT_EQ(R.AppliesQualityTier(), C.bApplies) << C.Version;
  }
  struct FTier { int32 Saved; int32 Applied; };
  // The applied tier is held between 0 and 3: a saved -2 gives 0 and a saved 7 gives 3.
  for (const FTier& T : {FTier{-2, 0}, FTier{0, 0}, FTier{1, 1}, FTier{3, 3}, FTier{7, 3}}) {
    FDunivo2ProjectSaveData R;
    R.QualityTier = T.Saved;
    EXPECT_EQ(R.GetClampedQualityTier(), T.Applied) << T.Saved;
  }
}

TEST(Dunivo2ProjectSaveData, RecordsAreValues) {
  FDunivo2ProjectSaveData A = MakeFullRecord();
  FDunivo2ProjectSaveData B = A;
  // Changes an element two arrays deep; if the copy shared storage with A, A would change too.
  B.GachChieuSurfaces[0].Entries[0].TextureKey = "changed";
  B.DisplayName += "!";
  EXPECT_EQ(A.GachChieuSurfaces[0].Entries[0].TextureKey, "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");
  EXPECT_NE(Condensed(A), Condensed(B));
}

TEST(Dunivo2ProjectSaveData, SaveTimeHasTheRecordFormat) {
  const FString Now = Dunivo2SaveTimeNow();
  // The date takes 10 characters with its two dashes, then come a space and 8 for the time,
  // together 19. The length is asserted first because the indexes below reach 16. The digits
  // themselves are not checked.
  ASSERT_EQ(Now.size(), 19u) << Now;
  for (size_t I : {4u, 7u}) EXPECT_EQ(Now[I], '-');
  EXPECT_EQ(Now[10], ' ');
  for (size_t I : {13u, 16u}) EXPECT_EQ(Now[I], ':');
}
