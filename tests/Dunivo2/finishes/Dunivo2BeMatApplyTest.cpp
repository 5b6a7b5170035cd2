// Glaze presets, the effective roughness and glaze on the projected tiles of the apply scope.
#include <gtest/gtest.h>

#include "Dunivo2/finishes/Dunivo2BeMatFinish.h"
#include "Dunivo2SurfaceFinishFixture.h"

namespace {
using EPreset = EDunivo2BeMatFinishPreset;
using EBody = EDunivo2TileBodyType;

// Each case starts from the same four values, none of them a preset's, so a field that comes out
// different was written by ApplyBeMatFinishPreset. The None row expects 0.9 and 0.33, which are
// the starting roughness and specular.
TEST(BeMatFinish, PresetsFillRoughnessSpecularAndNormal) {
  // A real, non-null texture is needed here: with a null one, "kept" and "cleared" would look the
  // same in the last check.
  UTexture2D* Normal = UTexture2D::CreateTransient(4, 4);
  struct FCase {
    EPreset Preset;
    EBody Body;
    float Roughness, Specular;
    bool bNormalKept;
  } Cases[] = {
      {EPreset::MenBong, EBody::Ceramic, 0.18f, 0.5f, false},  {EPreset::MenBong, EBody::Porcelain, 0.14f, 0.7f, false},
      {EPreset::MenMatt, EBody::Ceramic, 0.75f, 0.4f, true},   {EPreset::MenMatt, EBody::Porcelain, 0.65f, 0.5f, true},
      {EPreset::MenSugar, EBody::Ceramic, 0.35f, 0.5f, true},  {EPreset::MenSugar, EBody::Porcelain, 0.28f, 0.6f, true},
      {EPreset::BongKieng, EBody::Ceramic, 0.08f, 0.6f, false}, {EPreset::BongKieng, EBody::Porcelain, 0.05f, 0.8f, false},
      {EPreset::None, EBody::Porcelain, 0.9f, 0.33f, true},  // None keeps roughness and specular
  };
  for (const FCase& C : Cases) {
    FDunivo2BeMatSettings S;
    S.NormalTexture = Normal;
    S.TileRoughness = 0.9f;
    S.TileSpecular = 0.33f;
    S.TileGlossiness = 0.7f;
    S.TileMetallic = 0.4f;
    ApplyBeMatFinishPreset(S, C.Preset, C.Body);
    // Preset times ten plus body gives each case its own number in a failure message, as long as
    // the body value stays below ten.
    SCOPED_TRACE(int(C.Preset) * 10 + int(C.Body));
    EXPECT_EQ(S.ActivePreset, C.Preset);
    EXPECT_EQ(S.TileBody, C.Body);
    EXPECT_FLOAT_EQ(S.TileRoughness, C.Roughness);
    EXPECT_FLOAT_EQ(S.TileSpecular, C.Specular);
    // Glossiness and metallic drop to 0 for None as well, so None is not a no-op: it keeps
    // roughness, specular and the normal map but still resets these two.
    EXPECT_EQ(S.TileGlossiness, 0.f);
    EXPECT_EQ(S.TileMetallic, 0.f);
    // Comparing two bools tests both directions: MenMatt, MenSugar and None must keep the texture,
    // MenBong and BongKieng must clear it.
    EXPECT_EQ(S.NormalTexture.Get() == Normal, C.bNormalKept);
  }
}

// The rows follow roughness x (1 - 0.6 x gloss), with gloss held to 0..1 and the result to
// 0.02..1. So 0.5 and 0.5 give 0.5 x 0.7 = 0.35, gloss 2 counts as 1 and gives 0.4, and 0.02 at
// full gloss would be 0.008 but is raised to 0.02. A NaN gloss counts as 0.
TEST(BeMatFinish, EffectiveRoughnessClampsGlossAndResult) {
  struct FCase {
    float Roughness, Glossiness, Expected;
  } Cases[] = {{0.02f, 1.f, 0.02f}, {1.f, 2.f, 0.4f},  {1.f, -1.f, 1.f},
               {0.5f, 0.5f, 0.35f}, {3.f, 0.f, 1.f},   {0.4f, std::nanf(""), 0.4f}};
  for (const FCase& C : Cases) {
    EXPECT_FLOAT_EQ(ComputeEffectiveRoughness(C.Roughness, C.Glossiness), C.Expected) << C.Roughness << " " << C.Glossiness;
  }
  // A NaN roughness must turn into 1, the rough end of the range. NaN equals nothing, so letting
  // it through would fail this check.
  EXPECT_FLOAT_EQ(ComputeEffectiveRoughness(std::nanf(""), 0.f), 1.f);
}

// The normal scale is 1 for ceramic under each preset, while porcelain lowers it for all but None,
// down to 0.05 for BongKieng. The normal amount is not a 0..1 fraction: MenSugar uses 4.
TEST(BeMatFinish, GlazeParametersOfEveryPreset) {
  struct FCase {
    EPreset Preset;
    EBody Body;
    // The brace lists fill these members by position, so reordering the struct would silently move
    // numbers to other parameters.
    FDunivo2GlazeParameters G;  // clear coat, clear-coat roughness, glint, normal scale, normal amount
  } Cases[] = {
      {EPreset::None, EBody::Ceramic, {0, 0.28f, 0, 1, 0}},       {EPreset::None, EBody::Porcelain, {0, 0.2f, 0, 1, 0}},
      {EPreset::MenBong, EBody::Ceramic, {0.35f, 0.28f, 0, 1, 0.6f}}, {EPreset::MenBong, EBody::Porcelain, {0.45f, 0.2f, 0, 0.15f, 0}},
      {EPreset::MenMatt, EBody::Ceramic, {0, 0.28f, 0, 1, 0.6f}},  {EPreset::MenMatt, EBody::Porcelain, {0, 0.2f, 0, 0.7f, 0.4f}},
      {EPreset::MenSugar, EBody::Ceramic, {0.12f, 0.28f, 0, 1, 4}}, {EPreset::MenSugar, EBody::Porcelain, {0.18f, 0.2f, 0, 0.5f, 4}},
      {EPreset::BongKieng, EBody::Ceramic, {0.7f, 0.05f, 0, 1, 0}}, {EPreset::BongKieng, EBody::Porcelain, {0.9f, 0.03f, 0, 0.05f, 0}},
  };
  for (const FCase& C : Cases) {
    const FDunivo2GlazeParameters G = GetGlazeParameters(C.Preset, C.Body);
    SCOPED_TRACE(int(C.Preset) * 10 + int(C.Body));
    EXPECT_FLOAT_EQ(G.MenClearCoat, C.G.MenClearCoat);
    EXPECT_FLOAT_EQ(G.MenClearCoatRough, C.G.MenClearCoatRough);
    // Glint is compared with a literal 0, not with the table, whose third column is 0 in each row
    // too.
    EXPECT_FLOAT_EQ(G.MenGlint, 0.f);
    EXPECT_FLOAT_EQ(G.MenNormalScale, C.G.MenNormalScale);
    EXPECT_FLOAT_EQ(G.MenNormalAmount, C.G.MenNormalAmount);
  }
}

using BeMatApply = FDunivo2SurfaceFinishTest;

TEST_F(BeMatApply, PresetReachesOnlyTheTiledSurfacesOfTheScope) {
  Lay("San_1");
  Lay("Tuong_2");  // tiled, but outside the scope
  Scope({"san_1", "Tuong_1"});  // Tuong_1 has no projected tiles
  const float Tuong2Coat = Scalar("Tuong_2", "MenClearCoat");
  PC()->bDesignDirty = false;

  FDunivo2BeMatSettings S;
  ApplyBeMatFinishPreset(S, EPreset::MenSugar, EBody::Porcelain);
  S.TileGlossiness = 0.5f;  // folded into the roughness on tiles
  S.TileMetallic = 0.25f;
  FString Status;
  EXPECT_TRUE(PC()->ApplyBeMatToScope(S, false, EDunivo2BeMatSurfaceFilter::Floor,
                                      EDunivo2BeMatApplyScope::EntireSurface, Status));
  EXPECT_EQ(Status, "Đã áp men lên 1 bề mặt gạch chiếu");
  EXPECT_FLOAT_EQ(Scalar("San_1", "TileRoughness"), 0.28f * 0.7f);
  EXPECT_FLOAT_EQ(Scalar("San_1", "TileMetallic"), 0.25f);
  EXPECT_FLOAT_EQ(Scalar("San_1", "TileSpecular"), 0.6f);
  EXPECT_FLOAT_EQ(Scalar("San_1", "MenClearCoat"), 0.18f);
  EXPECT_FLOAT_EQ(Scalar("San_1", "MenClearCoatRough"), 0.2f);
  EXPECT_FLOAT_EQ(Scalar("San_1", "MenNormalScale"), 0.5f);
  EXPECT_FLOAT_EQ(Scalar("San_1", "MenNormalAmount"), 4.0f);
  ASSERT_NE(LoadCeramicNormalTexture(), nullptr);
  EXPECT_EQ(Texture("San_1", "MenNormalMap"), LoadCeramicNormalTexture());
  EXPECT_FLOAT_EQ(Scalar("Tuong_2", "MenClearCoat"), Tuong2Coat);
  EXPECT_TRUE(PC()->bDesignDirty);
  // Every scope name is recorded, the untiled one too; the filter does not narrow the walk.
  ASSERT_EQ(PC()->SurfaceBeMatAssignments.size(), 2u);
  EXPECT_EQ(PC()->SurfaceBeMatAssignments.at("SAN_1").ActiveTab, EDunivo2BeMatPanelTab::DefaultFinish);
  EXPECT_EQ(PC()->SurfaceBeMatAssignments.at("Tuong_1").MenSettings.ActivePreset, EPreset::MenSugar);
  EXPECT_EQ(PC()->GetBeMatSurfaceFilter(), EDunivo2BeMatSurfaceFilter::Floor);

  // The custom tab keeps the glaze parameters of the earlier preset.
  FDunivo2BeMatSettings Custom;
  Custom.TileRoughness = 0.6f;
  Custom.TileGlossiness = 0.f;
  EXPECT_TRUE(PC()->ApplyBeMatToScope(Custom, true, EDunivo2BeMatSurfaceFilter::Both,
                                      EDunivo2BeMatApplyScope::EntireSurface, Status));
  EXPECT_FLOAT_EQ(Scalar("San_1", "TileRoughness"), 0.6f);
  EXPECT_FLOAT_EQ(Scalar("San_1", "MenClearCoat"), 0.18f);
  EXPECT_FLOAT_EQ(Scalar("San_1", "MenNormalAmount"), 4.0f);
  EXPECT_EQ(PC()->SurfaceBeMatAssignments.at("san_1").ActiveTab, EDunivo2BeMatPanelTab::Custom);
  EXPECT_EQ(PC()->GetActiveBeMatSettings().TileRoughness, 0.6f);
}

// BongKieng sets the normal amount to 0 but does not write the map parameter, so a texture set
// earlier stays in place.
TEST_F(BeMatApply, BongKiengLeavesTheNormalMapAlone) {
  Lay("San_1");
  Scope({"San_1"});
  UTexture2D* Earlier = UTexture2D::CreateTransient(2, 2);
  // Asserted, because the final pointer comparison would mean nothing if the earlier texture had
  // not been set.
  ASSERT_TRUE(SetGachChieuTextureParameter(Actor("San_1"), "MenNormalMap", Earlier));
  FDunivo2BeMatSettings S;
  ApplyBeMatFinishPreset(S, EPreset::BongKieng, EBody::Ceramic);
  FString Status;
  EXPECT_TRUE(PC()->ApplyBeMatToScope(S, false, EDunivo2BeMatSurfaceFilter::Both,
                                      EDunivo2BeMatApplyScope::EntireSurface, Status));
  EXPECT_FLOAT_EQ(Scalar("San_1", "MenNormalAmount"), 0.f);
  EXPECT_FLOAT_EQ(Scalar("San_1", "MenClearCoatRough"), 0.05f);
  EXPECT_EQ(Texture("San_1", "MenNormalMap"), Earlier);
}

// A failed apply still stores the settings, the filter and the target mode in the controller. The
// tiles, the dirty flag and the per-surface records stay as they were.
TEST_F(BeMatApply, FailuresStoreTheRequestButChangeNothing) {
  Lay("San_1");
  struct FCase {
    std::set<FString, FCaseInsensitiveLess> Scope;
    EDunivo2BeMatApplyScope Target;
    bool bSelectedTile;
    const char* Status;
  } Cases[] = {
      {{"San_1"}, EDunivo2BeMatApplyScope::SelectedTiles, false, "Chưa chọn viên gạch"},
      {{"San_1"}, EDunivo2BeMatApplyScope::SelectedTiles, true, "Không có viên gạch phù hợp bộ lọc"},
      {{}, EDunivo2BeMatApplyScope::EntireSurface, false,
       "Chọn vùng: click gạch hoặc chọn tường/sàn trong WB_KichThuoc trước khi áp dụng"},
      {{"Tuong_1", "NoSuchWall"}, EDunivo2BeMatApplyScope::EntireSurface, false, "Không có gạch đã ốp trong phạm vi"},
  };
  // Read once for all cases, because none of them may change it.
  const float Roughness = Scalar("San_1", "TileRoughness");
  for (const FCase& C : Cases) {
    SCOPED_TRACE(C.Status);
    Scope(C.Scope);
    PC()->SelectedTileInstances.clear();
    // A default-constructed entry makes the selection non-empty without naming a usable tile. That
    // gets past the "nothing selected" message and reaches the one about the filter.
    if (C.bSelectedTile) PC()->SelectedTileInstances.emplace_back();
    PC()->bDesignDirty = false;
    FDunivo2BeMatSettings S;
    ApplyBeMatFinishPreset(S, EPreset::MenMatt, EBody::Porcelain);
    FString Status;
    EXPECT_FALSE(PC()->ApplyBeMatToScope(S, false, EDunivo2BeMatSurfaceFilter::Wall, C.Target, Status));
    EXPECT_EQ(Status, C.Status);
    EXPECT_FALSE(PC()->bDesignDirty);
    // In the last case Tuong_1 is in the scope but is not recorded. An untiled name gets a record
    // only when another surface in the scope could be glazed, as in the success test above.
    EXPECT_TRUE(PC()->SurfaceBeMatAssignments.empty());
    EXPECT_FLOAT_EQ(Scalar("San_1", "TileRoughness"), Roughness);
    EXPECT_EQ(PC()->GetActiveBeMatSettings().ActivePreset, EPreset::MenMatt);
    EXPECT_EQ(PC()->GetBeMatSurfaceFilter(), EDunivo2BeMatSurfaceFilter::Wall);
    EXPECT_EQ(PC()->GetBeMatTargetMode(), C.Target);
  }
}

// This test uses no fixture, so the controller is created outside a world. The scope is filled so
// that an empty scope cannot be the reason for the failure.
TEST(BeMatApplyWithoutWorld, ReportsTheMissingWorld) {
  ADunivo2PlayerController* C = NewObject<ADunivo2PlayerController>();
  C->ApplyScopeSurfaceNames = {"San_1"};
  FString Status;
  EXPECT_FALSE(C->ApplyBeMatToScope(FDunivo2BeMatSettings(), false, EDunivo2BeMatSurfaceFilter::Both,
                                    EDunivo2BeMatApplyScope::EntireSurface, Status));
  EXPECT_EQ(Status, "Không có world");
  EXPECT_FALSE(C->bDesignDirty);
  EXPECT_TRUE(C->SurfaceBeMatAssignments.empty());
}
}  // namespace

namespace {
// Comparing whole vectors checks the count and the order too, so adding, removing or moving a
// described field fails here until the list is updated.
TEST(FinishTypes, DescriptionsListTheFieldsInOrder) {
  auto Names = [](const FStructInfo& Info) {
    std::vector<std::string> Out;
    for (const FPropertyInfo& F : Info.Fields) Out.push_back(F.Name);
    return Out;
  };
  EXPECT_EQ(Names(FDunivo2BeMatSettings::StaticStruct()),
            (std::vector<std::string>{"TileBody", "NormalTexture", "TileRoughness", "TileGlossiness", "TileSpecular",
                                      "TileMetallic", "ActivePreset"}));
  EXPECT_EQ(Names(FDunivo2PaintRecipe::StaticStruct()),
            (std::vector<std::string>{"ColorInput", "FinishSettings", "ActiveTab", "PaintTextureRepeatCm"}));
  EXPECT_EQ(Names(FDunivo2PaintColorInput::StaticStruct()),
            (std::vector<std::string>{"Source", "SolidColor", "ImageTexture"}));
}

// The ready-made MenBong ceramic record must agree with what the preset function writes. Changing
// the preset's numbers in one place only would break this.
TEST(FinishTypes, FreshRecordsAndControllerStartValues) {
  const FDunivo2BeMatSettings Fresh;
  EXPECT_EQ(Fresh.TileRoughness, 1.f);
  EXPECT_EQ(Fresh.TileGlossiness, 0.5f);
  FDunivo2BeMatSettings MenBong;
  ApplyBeMatFinishPreset(MenBong, EDunivo2BeMatFinishPreset::MenBong, EDunivo2TileBodyType::Ceramic);
  const FDunivo2BeMatSettings Start = FDunivo2BeMatSettings::MenBongCeramic();
  // Exact comparison is right here: both sides should hold the same constants, with no arithmetic
  // in between.
  EXPECT_EQ(Start.TileRoughness, MenBong.TileRoughness);
  EXPECT_EQ(Start.TileSpecular, MenBong.TileSpecular);
  EXPECT_EQ(Start.TileGlossiness, MenBong.TileGlossiness);
  EXPECT_EQ(Start.ActivePreset, MenBong.ActivePreset);
}
}  // namespace
