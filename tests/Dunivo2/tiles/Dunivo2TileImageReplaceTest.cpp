#include <cstdlib>

#include <gtest/gtest.h>

#include "Dunivo2/tiles/Dunivo2TileImageReplace.h"
#include "Dunivo2TileImageOpsFixture.h"

namespace {
using FTileImageReplaceTest = FDunivo2TileImageOpsTest;

// Compares the asset path, so it needs no pointer to the white texture. A null texture gives
// false, which makes a missing roughness map fail the check too.
bool IsWhiteSquare(const UTexture* Texture) {
  return Texture && Texture->GetPathName() == Dunivo2TileImages::WhiteSquareTexturePath;
}

TEST_F(FTileImageReplaceTest, OneImageWith2x2GoesOnEveryTiledSurfaceOfTheScope) {
  Lay("Tuong_1");
  Lay("Tuong_2");
  Lay("Tuong_3");  // tiled but not in the scope
  Scope({"Tuong_1", "Tuong_2", "San_1"});  // the floor has no projected tiles
  UTexture2D* Photo = Image(FColor(180, 90, 40));
  PC()->ChonMauPreviewTexture = Photo;
  FString Status;
  ASSERT_TRUE(PC()->ApplySingleTileImage(0, true, Status));
  EXPECT_EQ(Status, "Da thay mau gach chieu cho 2 be mat (ghep 2x2)");
  EXPECT_EQ(LastUndoLabel(), "Đổi ảnh gạch");
  for (const char* Name : {"Tuong_1", "Tuong_2"}) {
    EXPECT_EQ(TextureOf(Name, "GachColorMap"), Photo);
    EXPECT_EQ(Scalar(Name, "Rot2x2"), 1.f);
    EXPECT_EQ(Scalar(Name, "SetMode"), 0.f);
    EXPECT_EQ(Scalar(Name, "NormalIsAtlas"), 0.f);
    EXPECT_TRUE(IsWhiteSquare(TextureOf(Name, "GachRoughnessMap")));
    // Without a normal map of its own the image shows flat, and none is derived for it.
    EXPECT_EQ(Scalar(Name, "HasNormalMap"), 0.f);
    EXPECT_EQ(Scalar(Name, "NormalAmount"), 0.f);
    const FDunivo2GachChieuAppliedTexState& Applied = PC()->AppliedGachChieuTexByActor.at(Name);
    EXPECT_TRUE(Applied.bRot2x2);
    EXPECT_EQ(Applied.SetMode, 0);
    ASSERT_EQ(Applied.Entries.size(), 1u);
    EXPECT_EQ(Applied.Entries[0].Texture.Get(), Photo);
    EXPECT_EQ(Applied.Entries[0].NormalTexture.Get(), nullptr);  // the generated map is not recorded
  }
  EXPECT_NE(TextureOf("Tuong_3", "GachColorMap"), Photo);
  EXPECT_EQ(PC()->AppliedGachChieuTexByActor.count("Tuong_3"), 0u);

  // With its own maps the image shows its relief at the chosen strength.
  UTexture2D* Relief = Image(FColor(128, 128, 255));
  UTexture2D* Rough = Image(FColor(90, 90, 90));
  PC()->ChonMauPreviewNormalTexture = Relief;
  PC()->ChonMauPreviewRoughnessTexture = Rough;
  PC()->ChonMauNormalAmount = 1.5f;
  ASSERT_TRUE(PC()->ApplySingleTileImage(0, false, Status));
  EXPECT_EQ(Status, "Da thay mau gach chieu cho 2 be mat");
  EXPECT_EQ(TextureOf("Tuong_1", "GachNormalMap"), Relief);
  EXPECT_EQ(TextureOf("Tuong_1", "GachRoughnessMap"), Rough);
  EXPECT_EQ(Scalar("Tuong_1", "NormalAmount"), 1.5f);
  EXPECT_EQ(Scalar("Tuong_1", "Rot2x2"), 0.f);
  EXPECT_FALSE(PC()->AppliedGachChieuTexByActor.at("Tuong_1").bRot2x2);
  EXPECT_EQ(PC()->AppliedGachChieuTexByActor.at("Tuong_1").Entries[0].NormalTexture.Get(), Relief);
}

TEST_F(FTileImageReplaceTest, RefusalsSayWhyAndChangeNothing) {
  SpawnTileWallOnTuong1();
  struct FCase {
    const char* What;
    std::function<bool(FString&)> Apply;
    std::vector<const char*> ScopeNames;
    bool bWithImages;
    FString Status;
  };
  ADunivo2PlayerController* C = PC();
  const auto Single = [C](bool b2x2) { return [C, b2x2](FString& S) { return C->ApplySingleTileImage(0, b2x2, S); }; };
  const auto Multi = [C](FString& S) { return C->ApplyMultiFaceTileImages(0, true, S); };
  const auto Sets = [C](FString& S) { return C->ApplyTileImageSets(0, S); };
  const FString NoScope = "Chon vung: click gach hoac chon tuong/san trong WB_KichThuoc truoc khi ap dung";
  const FCase Cases[] = {
      {"single, no image", Single(false), {"Tuong_1"}, false, "Chua chon anh"},
      {"2x2, empty scope", Single(true), {}, true, "Chua chon vung ap dung (click tuong/san trong scope)"},
      {"2x2, no tile faces", Single(true), {"Tuong_2"}, true, "Khong tim thay mat gach trong vung da chon"},
      {"single, no tile picked", Single(false), {"Tuong_1"}, true, "Chua chon vien gach"},
      {"multi, no image", Multi, {"Tuong_1"}, false, "Chua chon anh"},
      {"multi, empty scope", Multi, {}, true, NoScope},
      {"multi, no tiles at all", Multi, {"Tuong_2"}, true, "Khong tim thay mat gach trong vung da chon"},
      {"sets, none", Sets, {"Tuong_1"}, false, "Chua them bo anh"},
      {"sets, empty scope", Sets, {}, true, NoScope},
      {"sets, no tiles at all", Sets, {"Tuong_2"}, true, "Khong tim thay mat gach trong vung da chon"},
  };
  for (const FCase& Case : Cases) {
    C->ApplyScopeSurfaceNames.clear();
    for (const char* Name : Case.ScopeNames) C->ApplyScopeSurfaceNames.insert(Name);
    C->ChonMauPreviewTexture = Case.bWithImages ? Image(FColor::Red) : nullptr;
    C->ChonMauMultiPreviewTextures.clear();
    C->ChonMauSetPreviewTextures.clear();
    if (Case.bWithImages) {
      C->ChonMauMultiPreviewTextures = {Image(FColor::Red), Image(FColor::Blue)};
      C->ChonMauSetPreviewTextures.push_back({Image(FColor::Green), nullptr, nullptr, 2});
    }
    C->bDesignDirty = false;
    FString Status;
    EXPECT_FALSE(Case.Apply(Status)) << Case.What;
    EXPECT_EQ(Status, Case.Status) << Case.What;
    EXPECT_FALSE(C->bDesignDirty) << Case.What;
    EXPECT_TRUE(C->AppliedGachChieuTexByActor.empty()) << Case.What;
  }
  // Images that are gone count as none.
  C->ChonMauMultiPreviewTextures = {nullptr};
  FString Status;
  EXPECT_FALSE(C->ApplyMultiFaceTileImages(0, true, Status));
  EXPECT_EQ(Status, "Chua chon anh");
}

TEST_F(FTileImageReplaceTest, MultiFaceImagesGoThroughOneCachedAtlasWithFreshSeeds) {
  std::srand(7);  // a fixed sequence: two draws of 15 bits could otherwise meet
  Lay("Tuong_1");
  Lay("Tuong_2");
  Scope({"Tuong_1", "Tuong_2"});
  UTexture2D* Relief = Image(FColor(120, 140, 250));
  UTexture2D* Rough = Image(FColor(70, 70, 70));
  PC()->ChonMauMultiPreviewTextures = {Image(FColor(250, 0, 0)), Image(FColor(0, 250, 0)), Image(FColor(0, 0, 250))};
  PC()->ChonMauMultiRoughnessTextures = {Rough};  // shorter lists: the others have no map
  PC()->ChonMauMultiPreviewNormalTextures = {nullptr, Relief};
  FString Status;
  // The flag chooses between drawing at random (false, mode 3) and using the images in order
  // (true, mode 2).
  ASSERT_TRUE(PC()->ApplyMultiFaceTileImages(0, false, Status));
  EXPECT_EQ(Status, "Da ap 3 mau (ngau nhien) len 2 be mat gach chieu — ap lai de doi phuong an");
  EXPECT_EQ(LastUndoLabel(), "Đổi ảnh gạch (đa mặt)");

  UTexture* Atlas = TextureOf("Tuong_1", "GachColorMap");
  ASSERT_NE(Cast<UTexture2D>(Atlas), nullptr);
  // The 64x64 images each fill a cell 256 pixels high, stacked downwards, so three of them make an
  // atlas of 768.
  EXPECT_EQ(Cast<UTexture2D>(Atlas)->GetSizeY(), 3 * 256);
  // Cell 1 starts at row 256, so row 266 lies inside the second, green image.
  EXPECT_EQ(PixelAt(Atlas, 10, 256 + 10), FColor(0, 250, 0));
  EXPECT_EQ(TextureOf("Tuong_2", "GachColorMap"), Atlas);
  UTexture* NormalAtlas = TextureOf("Tuong_1", "GachNormalAtlas");
  ASSERT_NE(NormalAtlas, nullptr);
  EXPECT_EQ(PixelAt(NormalAtlas, 10, 256 + 10), FColor(120, 140, 250));  // the stored map in its cell
  UTexture* RoughAtlas = TextureOf("Tuong_1", "GachRoughnessMap");
  EXPECT_EQ(PixelAt(RoughAtlas, 10, 10), FColor(70, 70, 70));
  // Row 522 is in the third cell. That image has no roughness map, and its cell is filled with
  // white so that the cells still line up with those of the colour atlas.
  EXPECT_EQ(PixelAt(RoughAtlas, 10, 512 + 10), FColor(255, 255, 255));
  float Seeds[2];
  for (int32 I = 0; I < 2; ++I) {
    const FString Name = I == 0 ? "Tuong_1" : "Tuong_2";
    EXPECT_EQ(Scalar(Name, "SetMode"), 3.f);
    EXPECT_EQ(Scalar(Name, "SetCount"), 3.f);
    // One stored normal map among three images is enough to switch the whole surface to the relief
    // atlas.
    EXPECT_EQ(Scalar(Name, "NormalIsAtlas"), 1.f);
    EXPECT_EQ(Scalar(Name, "NormalAmount"), 1.f);
    Seeds[I] = Scalar(Name, "SetSeed");
    EXPECT_GE(Seeds[I], 0.f);
    EXPECT_LE(Seeds[I], 100.f);
    const FDunivo2GachChieuAppliedTexState& Applied = PC()->AppliedGachChieuTexByActor.at(Name);
    EXPECT_EQ(Applied.SetMode, 3);
    // The seed is recorded along with the images, because without it the same random arrangement
    // could not be produced again.
    EXPECT_EQ(Applied.SetSeed, Seeds[I]);
    ASSERT_EQ(Applied.Entries.size(), 3u);
    EXPECT_EQ(Applied.Entries[0].RoughnessTexture.Get(), Rough);
    EXPECT_EQ(Applied.Entries[1].NormalTexture.Get(), Relief);
    EXPECT_EQ(Applied.Entries[2].NormalTexture.Get(), nullptr);
  }
  EXPECT_NE(Seeds[0], Seeds[1]);

  // Again: the same atlases, new seeds.
  double Copy, Create;
  int32 Built, BuiltAgain;
  // Only the build count matters here. It is read before and after the second apply, and equal
  // values show that the atlases came from the cache.
  GetAtlasBuildTimings(Copy, Create, Built);
  ASSERT_TRUE(PC()->ApplyMultiFaceTileImages(0, false, Status));
  GetAtlasBuildTimings(Copy, Create, BuiltAgain);
  EXPECT_EQ(BuiltAgain, Built);
  EXPECT_EQ(TextureOf("Tuong_1", "GachColorMap"), Atlas);
  EXPECT_EQ(TextureOf("Tuong_1", "GachNormalAtlas"), NormalAtlas);
  // A single new seed could happen to equal the old one, so it is enough that one of the two walls
  // changed.
  EXPECT_TRUE(Scalar("Tuong_1", "SetSeed") != Seeds[0] || Scalar("Tuong_2", "SetSeed") != Seeds[1]);

  // In order, without stored maps: relief off and the white roughness map.
  PC()->ChonMauMultiRoughnessTextures.clear();
  PC()->ChonMauMultiPreviewNormalTextures.clear();
  // With both map lists empty, no atlas is needed for roughness or relief, and the values left by
  // the previous apply must be replaced.
  ASSERT_TRUE(PC()->ApplyMultiFaceTileImages(0, true, Status));
  EXPECT_EQ(Status, "Da ap 3 mau (tuan tu) len 2 be mat gach chieu — ap lai de doi phuong an");
  EXPECT_EQ(Scalar("Tuong_1", "SetMode"), 2.f);
  EXPECT_EQ(Scalar("Tuong_1", "NormalAmount"), 0.f);
  EXPECT_TRUE(IsWhiteSquare(TextureOf("Tuong_1", "GachRoughnessMap")));
}

TEST_F(FTileImageReplaceTest, ImageSetsGiveRowsOfTheFirstEight) {
  Lay("San_1");
  Scope({"San_1"});
  // The row counts run from 0 to 8, which covers both the lower limit for a count and a ninth set
  // beyond what the material can show.
  for (int32 I = 0; I < 9; ++I) PC()->ChonMauSetPreviewTextures.push_back({Image(FColor(uint8(20 * I), 0, 0)), nullptr, nullptr, I});
  FString Status;
  ASSERT_TRUE(PC()->ApplyTileImageSets(0, Status));
  // The status counts all nine sets given, although SetCount on the material stops at eight.
  EXPECT_EQ(Status, "Da ap bo 9 anh (theo so hang tung anh) len 1 be mat gach chieu");
  EXPECT_EQ(LastUndoLabel(), "Đổi ảnh gạch (theo bộ)");
  EXPECT_EQ(Scalar("San_1", "SetMode"), 1.f);
  EXPECT_EQ(Scalar("San_1", "SetCount"), 8.f);
  EXPECT_EQ(Scalar("San_1", "SetSeed"), 0.f);
  // Each vector packs four row counts. The counts 0, 1, 2, 3 become 1, 1, 2, 3, as a set cannot
  // have fewer than one row, and the second vector takes 4 to 7.
  EXPECT_EQ(Tiles("San_1")->K2_GetVectorParameterValue("SetRowsA"), FLinearColor(1, 1, 2, 3));
  EXPECT_EQ(Tiles("San_1")->K2_GetVectorParameterValue("SetRowsB"), FLinearColor(4, 5, 6, 7));
  EXPECT_EQ(Cast<UTexture2D>(TextureOf("San_1", "GachColorMap"))->GetSizeY(), 8 * 256);
  const FDunivo2GachChieuAppliedTexState& Applied = PC()->AppliedGachChieuTexByActor.at("San_1");
  EXPECT_EQ(Applied.SetMode, 1);
  ASSERT_EQ(Applied.Entries.size(), 9u);  // the ninth is recorded, not shown
  EXPECT_EQ(Applied.Entries[8].RowCount, 8);

  PC()->ChonMauSetPreviewTextures.resize(6);
  ASSERT_TRUE(PC()->ApplyTileImageSets(0, Status));
  // With six sets left, the counts 4 and 5 fill the first two places and the unused ones fall back
  // to 1, so nothing stays from the earlier eight.
  EXPECT_EQ(Tiles("San_1")->K2_GetVectorParameterValue("SetRowsB"), FLinearColor(4, 5, 1, 1));
  EXPECT_EQ(Scalar("San_1", "SetCount"), 6.f);
}

TEST_F(FTileImageReplaceTest, LayingAfreshOrRemovingTilesDropsTheRecord) {
  Lay("Tuong_1");
  Lay("Tuong_2");
  Scope({"Tuong_1", "Tuong_2"});
  PC()->ChonMauMultiPreviewTextures = {Image(FColor::Red), Image(FColor::Blue)};
  PC()->ChonMauMultiPreviewNormalTextures = {Image(FColor(128, 128, 255))};
  PC()->ChonMauMultiRoughnessTextures = {Image(FColor(60, 60, 60))};
  FString Status;
  ASSERT_TRUE(PC()->ApplyMultiFaceTileImages(0, true, Status));
  // Makes sure the relief atlas is really in use beforehand; otherwise the zero expected after
  // laying again would prove nothing.
  ASSERT_EQ(Scalar("Tuong_1", "NormalIsAtlas"), 1.f);
  Tiles("Tuong_1")->SetScalarParameterValue("TileRoughness", 0.6f);
  // Laying goes through the same function as the first time, and that has to drop this wall's
  // record while Tuong_2 keeps its own.
  Lay("Tuong_1");
  EXPECT_EQ(PC()->AppliedGachChieuTexByActor.count("Tuong_1"), 0u);
  EXPECT_EQ(Scalar("Tuong_1", "SetMode"), 0.f);
  // The default image shows no relief or roughness of the images that went; the glaze stays.
  EXPECT_EQ(Scalar("Tuong_1", "NormalIsAtlas"), 0.f);
  EXPECT_EQ(Scalar("Tuong_1", "NormalAmount"), 0.f);
  EXPECT_TRUE(IsWhiteSquare(TextureOf("Tuong_1", "GachRoughnessMap")));
  EXPECT_EQ(Scalar("Tuong_1", "TileRoughness"), 0.6f);
  EXPECT_EQ(PC()->AppliedGachChieuTexByActor.count("Tuong_2"), 1u);
  // Going back to the original materials removes the last record, so later steps cannot treat the
  // bare wall as showing replaced images.
  RestoreGachChieuOriginalMaterials(Actor("Tuong_2"));
  EXPECT_TRUE(PC()->AppliedGachChieuTexByActor.empty());
}

TEST_F(FTileImageReplaceTest, ReliefStrengthReachesOnlySurfacesShowingReplacedImages) {
  Lay("Tuong_1");
  Lay("Tuong_2");
  Lay("Tuong_3");
  Scope({"Tuong_1"});
  PC()->ChonMauPreviewTexture = Image(FColor::Red);
  PC()->ChonMauPreviewNormalTexture = Image(FColor(128, 128, 255));
  FString Status;
  ASSERT_TRUE(PC()->ApplySingleTileImage(0, false, Status));
  PC()->ChonMauPreviewNormalTexture = nullptr;
  Scope({"Tuong_3"});
  ASSERT_TRUE(PC()->ApplySingleTileImage(0, false, Status));
  Tiles("Tuong_2")->SetScalarParameterValue("NormalAmount", 0.25f);
  // Tuong_2 shows no replaced image, Tuong_3 one without a normal map of its own.
  Scope({"Tuong_1", "Tuong_2", "Tuong_3"});
  PC()->SetChonMauNormalAmount(3.f);
  EXPECT_EQ(PC()->ChonMauNormalAmount, 2.f);
  EXPECT_EQ(Scalar("Tuong_1", "NormalAmount"), 2.f);
  EXPECT_EQ(Scalar("Tuong_2", "NormalAmount"), 0.25f);
  EXPECT_EQ(Scalar("Tuong_3", "NormalAmount"), 0.f);
  EXPECT_EQ(Scalar("Tuong_3", "HasNormalMap"), 0.f);
  PC()->SetChonMauNormalAmount(-1.f);
  EXPECT_EQ(Scalar("Tuong_1", "NormalAmount"), 0.f);
}

TEST_F(FTileImageReplaceTest, GeneratedNormalMapsLiveAndEndWithTheOwnersWorld) {
  using Dunivo2TileImages::GetGeneratedNormalMap;
  UTexture2D* Photo = Image(FColor(180, 90, 40));
  UTexture2D* Made = GetGeneratedNormalMap(PC(), Photo);
  ASSERT_NE(Made, nullptr);
  EXPECT_EQ(GetGeneratedNormalMap(PC(), Photo), Made);  // made once per image
  EXPECT_EQ(PC()->GetWorld()->GetSubsystem<UDunivo2GeneratedNormalMaps>()->ByColor.size(), 1u);

  // Another world makes its own; an owner outside a world makes none.
  UWorld* Other = NewObject<UWorld>(GetTransientPackage(), NAME_None, RF_Transient);
  UDunivo2GeneratedNormalMaps* OtherMaps = Other->GetSubsystem<UDunivo2GeneratedNormalMaps>();
  UTexture2D* OtherMade = GetGeneratedNormalMap(Other, Photo);
  ASSERT_NE(OtherMade, nullptr);
  EXPECT_NE(OtherMade, Made);
  EXPECT_EQ(GetGeneratedNormalMap(NewObject<UObject>(GetTransientPackage()), Photo), nullptr);

  Other->TearDown();
  EXPECT_FALSE(IsValid(OtherMaps));
  EXPECT_EQ(GetGeneratedNormalMap(Other, Photo), nullptr);
  EXPECT_EQ(GetGeneratedNormalMap(PC(), Photo), Made);
}

TEST_F(FTileImageReplaceTest, ChoicesStepPadAndSummarise) {
  ADunivo2PlayerController* C = PC();
  // With nothing chosen the getters fall back to a text, a row count of 1, a null image and index
  // 0. A step must not divide by the empty list's size.
  EXPECT_EQ(C->GetChonMauMultiImageSummary(), "Chua co anh");
  EXPECT_EQ(C->GetChonMauImageSetSummary(), "Chua co bo anh");
  EXPECT_EQ(C->GetSelectedSetRowCount(), 1);
  EXPECT_EQ(C->GetSelectedMultiImage(), nullptr);
  C->StepSelectedMultiImage(1);
  EXPECT_EQ(C->GetSelectedMultiImageIndex(), 0);

  UTexture2D* Faces[3] = {Image(FColor::Red), Image(FColor::Green), Image(FColor::Blue)};
  C->ChonMauMultiPreviewTextures = {Faces[0], Faces[1], Faces[2]};
  // The steps add up from index 0 and wrap round three images: -1 gives 2, 1 gives 3 and so 0, 4
  // gives 1, and -7 gives -6 and so 0. A plain C++ remainder would be negative for the first step.
  const std::pair<int32, int32> Steps[] = {{-1, 2}, {1, 0}, {4, 1}, {-7, 0}};
  for (const auto& [Step, Index] : Steps) {
    C->StepSelectedMultiImage(Step);
    EXPECT_EQ(C->GetSelectedMultiImageIndex(), Index) << Step;
  }
  EXPECT_EQ(C->GetSelectedMultiImage(), Faces[0]);
  EXPECT_EQ(C->GetChonMauMultiImageSummary(), "3 anh da chon");

  // The normal list is padded to the image count before the selected slot is set.
  UTexture2D* Relief = Image(FColor(128, 128, 255));
  // Moves from 0 to the last image, so setting its normal map needs a list of three. The first
  // argument of the map setters picks the list: 0 single image, 1 multi-face, 2 sets.
  C->StepSelectedMultiImage(2);
  C->SetChonMauNormalTexture(1, Relief);
  ASSERT_EQ(C->ChonMauMultiPreviewNormalTextures.size(), 3u);
  EXPECT_EQ(C->GetChonMauNormalTexture(1), Relief);
  EXPECT_EQ(C->ChonMauMultiPreviewNormalTextures[0].Get(), nullptr);
  // No roughness map given: one is derived from the selected image (grey, not the image).
  C->SetChonMauRoughnessTexture(1, nullptr);
  ASSERT_EQ(C->ChonMauMultiRoughnessTextures.size(), 3u);
  UTexture2D* Derived = C->GetChonMauRoughnessTexture(1);
  ASSERT_NE(Derived, nullptr);
  const FColor Grey = PixelAt(Derived, 0, 0);
  EXPECT_EQ(Grey.R, Grey.G);
  EXPECT_EQ(Grey.G, Grey.B);
  C->SetChonMauNormalTexture(0, Relief);
  EXPECT_EQ(C->GetChonMauNormalTexture(0), Relief);
  EXPECT_EQ(C->GetChonMauNormalTexture(2), nullptr);  // no set selected

  C->ChonMauSetPreviewTextures = {{Faces[0], nullptr, nullptr, 2}, {Faces[1], nullptr, nullptr, 0}};
  // The second set stores 0 rows but is read as 1, both in this summary and by the getter.
  EXPECT_EQ(C->GetChonMauImageSetSummary(), "2 bo (2 hang, 1 hang)");
  C->StepSelectedImageSet(-1);
  EXPECT_EQ(C->GetSelectedSetImage(), Faces[1]);
  EXPECT_EQ(C->GetSelectedSetRowCount(), 1);
  C->SetSelectedSetRowCount(-3);
  // Here the limit applies to the stored value itself, not only to what the getter returns.
  EXPECT_EQ(C->ChonMauSetPreviewTextures[1].RowCount, 1);
  C->SetSelectedSetRowCount(4);
  EXPECT_EQ(C->GetSelectedSetRowCount(), 4);
  C->SetChonMauNormalTexture(2, Relief);
  EXPECT_EQ(C->GetChonMauNormalTexture(2), Relief);
  // A map that is given is used as it stands; deriving one from the image happens only for null.
  C->SetChonMauRoughnessTexture(2, Faces[2]);
  EXPECT_EQ(C->GetChonMauRoughnessTexture(2), Faces[2]);

  // Clearing must also empty the normal and roughness lists and reset the selection, or images
  // added later would be paired with old maps.
  C->ClearChonMauMultiImages();
  C->ClearChonMauImageSets();
  EXPECT_EQ(C->GetChonMauMultiImageCount() + C->GetChonMauImageSetCount(), 0);
  EXPECT_TRUE(C->ChonMauMultiPreviewNormalTextures.empty());
  EXPECT_TRUE(C->ChonMauMultiRoughnessTextures.empty());
  EXPECT_EQ(C->GetSelectedMultiImageIndex() + C->GetSelectedImageSetIndex(), 0);
}
}  // namespace
