// A wall restored from its saved form (opened, undone, redone) binds what the wall had
// before it was saved: laid tiles and a single image without a relief map of its own
// get no relief or roughness map they never had.
#include <gtest/gtest.h>

#include <map>

#include "Dunivo2/shell/Dunivo2GachChieuRestore.h"
#include "Dunivo2/shell/Dunivo2SnapshotApply.h"
#include "Dunivo2/shell/Dunivo2SnapshotCapture.h"
#include "Dunivo2/shell/Dunivo2TextureKeys.h"
#include "Dunivo2/tiles/Dunivo2ImageAdjust.h"
#include "Dunivo2/tiles/Dunivo2TileImageReplace.h"
#include "Dunivo2TileImageOpsFixture.h"
#include "tests/support/MaterialValuesInForce.h"

namespace {
using FTileRestoreBindingsTest = FDunivo2TileImageOpsTest;

// A map as the material takes it: by its mean colour; none and the white square both read as
// the white fallback; a relief map while "HasNormalMap" is 0 is not fetched.
FString MapOf(const UTexture* Texture, const FMaterialParameterDecl& Decl, bool bReliefShown) {
  const bool bRelief = Decl.Name == FName("GachNormalMap") || Decl.Name == FName("GachNormalAtlas");
  if (!Texture || (bRelief && !bReliefShown)) return "-";
  if (Decl.FallbackTexture == "White" && Texture->GetPathName() == Dunivo2TileImages::WhiteSquareTexturePath) return "-";
  const auto* T = Cast<UTexture2D>(Texture);
  if (!T || !T->GetPlatformData() || T->GetPlatformData()->Mips.empty()) return Texture->GetName();
  const std::vector<uint8>& Bytes = T->GetPlatformData()->Mips[0].BulkData.GetBytes();
  double Sum[4] = {0, 0, 0, 0};
  for (size_t I = 0; I < Bytes.size(); ++I) Sum[I % 4] += Bytes[I];
  const double Pixels = double(Bytes.size() / 4);
  return Printf("map %.0f %.0f %.0f %.0f", Sum[2] / Pixels, Sum[1] / Pixels, Sum[0] / Pixels, Sum[3] / Pixels);
}

// Every parameter of the wall's tiles, as the value in force.
std::map<FString, FString> BindingsOf(const char* Wall) {
  UMaterialInstanceDynamic* M = FTileRestoreBindingsTest::Tiles(Wall);
  if (!M) return {};
  const bool bReliefShown = M->K2_GetScalarParameterValue("HasNormalMap") > 0.5f;
  std::map<FString, FString> Out = MaterialValuesInForce(
      *M, [bReliefShown](const UTexture* T, const FMaterialParameterDecl& P) { return MapOf(T, P, bReliefShown); });
  const auto& Applied = FTileRestoreBindingsTest::PC()->AppliedGachChieuTexByActor;
  const auto Found = Applied.find(Wall);
  Out["recorded images"] = Printf("%d", Found == Applied.end() ? 0 : int32(Found->second.Entries.size()));
  return Out;
}

struct FCase {
  const char* Name;
  bool bReplaceImage;  // a single image of the user's, without a relief map, as the picker gives it
};

TEST_F(FTileRestoreBindingsTest, OpenedUndoneAndRedoneWallsBindWhatTheyHad) {
  for (const FCase& Case : {FCase{"laid tiles", false}, FCase{"single image", true}}) {
    SCOPED_TRACE(Case.Name);
    Lay("Tuong_1");
    PC()->MarkDesignDirty("Ốp gạch");
    Scope({"Tuong_1"});
    FString Status;
    if (Case.bReplaceImage) {
      UTexture2D* Color = Image(FColor(150, 90, 40));
      PC()->ChonMauPreviewTexture = Color;
      PC()->ChonMauPreviewNormalTexture = nullptr;
      PC()->ChonMauPreviewRoughnessTexture = Dunivo2ImageAdjust::GenerateRoughnessMapFromTexture(Color);
      ASSERT_TRUE(PC()->ApplySingleTileImage(0, false, Status)) << Status;
    }
    LastUndoLabel();
    const std::map<FString, FString> Before = BindingsOf("Tuong_1");
    ASSERT_EQ(Before.at("HasNormalMap"), "0");

    // Opened in a fresh session.
    FDunivo2ProjectSaveData Saved;
    FDunivo2AssetMap Assets;
    CaptureProjectState(PC(), Saved, Assets, true);
    RestoreGachChieuOriginalMaterials(Actor("Tuong_1"));
    PC()->TextureCaches = FDunivo2TextureCaches();
    TileAtlasCacheOf(PC())->Entries.clear();
    ASSERT_TRUE(ApplyProjectState(PC(), Saved, Assets, nullptr));
    FlushPendingGachChieuSurfaces(PC());
    ExpectSameValues(Before, BindingsOf("Tuong_1"), "opened");
    // Saved again, the file is the same.
    FDunivo2ProjectSaveData Again;
    CaptureProjectState(PC(), Again, Assets, true);
    ASSERT_EQ(Again.GachChieuSurfaces.size(), 1u);
    EXPECT_EQ(Dunivo2CondensedJson(Again.GachChieuSurfaces[0]), Dunivo2CondensedJson(Saved.GachChieuSurfaces[0]));

    // Undone back from an image with its own relief, redone, undone again.
    Undo()->ResetHistory(PC(), "Ban dau");
    PC()->ChonMauPreviewTexture = Image(FColor(20, 120, 200));
    PC()->ChonMauPreviewNormalTexture = Image(FColor(100, 140, 250));
    ASSERT_TRUE(PC()->ApplySingleTileImage(0, false, Status)) << Status;
    LastUndoLabel();
    ASSERT_EQ(Scalar("Tuong_1", "HasNormalMap"), 1.f);
    ASSERT_TRUE(Undo()->Undo(PC()));
    FlushPendingGachChieuSurfaces(PC());
    ExpectSameValues(Before, BindingsOf("Tuong_1"), "undone");
    ASSERT_TRUE(Undo()->Redo(PC()));
    FlushPendingGachChieuSurfaces(PC());
    EXPECT_EQ(Scalar("Tuong_1", "HasNormalMap"), 1.f) << "redone: the image's own relief";
    ASSERT_TRUE(Undo()->Undo(PC()));
    FlushPendingGachChieuSurfaces(PC());
    ExpectSameValues(Before, BindingsOf("Tuong_1"), "undone again");

    RestoreGachChieuOriginalMaterials(Actor("Tuong_1"));
    PC()->AppliedGachChieuTexByActor.clear();
    PC()->GachChieuBuildSettingsByActor.clear();
    Undo()->ResetHistory(PC(), "Ban dau");
  }
}

// Files that show derived relief keep it: a user image saved at a strength above 0.
TEST_F(FTileRestoreBindingsTest, AUserImageSavedAtAStrengthKeepsItsDerivedRelief) {
  Lay("Tuong_1");
  FDunivo2ProjectSaveData Saved;
  FDunivo2AssetMap Assets;
  CaptureProjectState(PC(), Saved, Assets, true);
  ASSERT_EQ(Saved.GachChieuSurfaces.size(), 1u);
  FDunivo2SaveGachChieuSurface& Surface = Saved.GachChieuSurfaces[0];
  ASSERT_EQ(Surface.Entries.size(), 1u);
  // The same surface with an image of the user's (keyed by its bytes) at strength 0.8.
  FDunivo2AssetMap UserAssets;
  FDunivo2TextureCaches Caches;
  Surface.Entries[0].TextureKey =
      Dunivo2TextureKeys::CaptureTextureKey(Caches, UserAssets, true, Image(FColor(30, 200, 90), 16, 16));
  ASSERT_TRUE(Dunivo2TextureKeys::IsImageKey(Surface.Entries[0].TextureKey));
  Surface.KhuonChayAmount = 0.8f;
  RestoreGachChieuOriginalMaterials(Actor("Tuong_1"));
  PC()->TextureCaches = FDunivo2TextureCaches();
  ASSERT_TRUE(ApplyProjectState(PC(), Saved, UserAssets, nullptr));
  FlushPendingGachChieuSurfaces(PC());
  EXPECT_EQ(Scalar("Tuong_1", "HasNormalMap"), 1.f);
  EXPECT_NE(TextureOf("Tuong_1", "GachNormalMap"), nullptr);
  EXPECT_FLOAT_EQ(Scalar("Tuong_1", "NormalAmount"), 0.8f);
  EXPECT_NE(TextureOf("Tuong_1", "GachRoughnessMap"), nullptr);
}
}  // namespace
