// The Material ID pass: keys and colours, the swap of materials and its undo, the
// legend files, and an unlit frame that shows exactly the assigned colours.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "Dunivo2/render/Dunivo2MaterialId.h"
#include "Dunivo2/render/Dunivo2RenderState.h"
#include "Dunivo2/shell/Dunivo2Names.h"
#include "engine/io/content/ContentLoader.h"
#include "engine/io/file/FileHelper.h"
#include "engine/io/image/ImageCodecs.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/RenderTestUtil.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/StaticMesh.h"
#include "engine/world/StaticMeshComponent.h"
#include "engine/world/World.h"
#include "engine/world/framework/LevelActors.h"
#include "engine/world/render/SceneCapture.h"

namespace {
using namespace Dunivo2Render;

// Encodes to sRGB bytes first, so linear colours can be compared with legend text and with pixels
// read back from a frame.
FString Hex(const FLinearColor& C) {
  const FColor B = C.ToFColor(true);
  return Printf("#%02X%02X%02X", B.R, B.G, B.B);
}

struct FDunivo2MaterialIdTest : ::testing::Test {
  UWorld* World = nullptr;
  FDunivo2RenderState Render;  // the replaced materials and the legend
  // Raw pointers do not keep objects alive, so what is listed here stays rooted until TearDown.
  std::vector<UObject*> Kept;
  std::filesystem::path Folder;

  void SetUp() override {
    World = NewObject<UWorld>(nullptr, "MaterialIdTestWorld");
    World->AddToRoot();
    Folder = std::filesystem::temp_directory_path() / ("d2_matid_" + std::to_string(::getpid()));
    std::filesystem::remove_all(Folder);
    std::filesystem::create_directories(Folder);
  }
  void TearDown() override {
    RestoreMaterialIdOverrides(Render);
    for (UObject* Object : Kept) Object->RemoveFromRoot();
    World->RemoveFromRoot();
    CollectGarbage();  // frees the fixture's object names for the next test
    std::filesystem::remove_all(Folder);
  }
  template <class T>
  T* Keep(T* Object) {
    Object->AddToRoot();
    Kept.push_back(Object);
    return Object;
  }
  UMaterial* Flat(const FString& Name) { return Keep(NewObject<UMaterial>(nullptr, Name)); }
  UMaterialInterface* ProjectedTile() {
    return LoadObject<UMaterial>(nullptr, "/Game/Dunivo2/Materials/M_Gach_Projected.M_Gach_Projected");
  }
  UStaticMeshComponent* Spawn(const std::vector<UMaterialInterface*>& Materials, const FVector& Location = {},
                              const FName& Tag = NAME_None) {
    auto* Actor = World->SpawnActor<AStaticMeshActor>();
    if (Tag != NAME_None) Actor->Tags.push_back(Tag);
    Actor->SetActorLocation(Location);
    UStaticMeshComponent* Mesh = Actor->GetStaticMeshComponent();
    Mesh->SetStaticMesh(Keep(UStaticMesh::CreatePlane(100.f)));
    for (size_t I = 0; I < Materials.size(); ++I) Mesh->SetMaterial(int32(I), Materials[I]);
    return Mesh;
  }
  UMaterialInstanceDynamic* Tile(UTexture* ColorMap, float SetMode, float SetCount) {
    UMaterialInstanceDynamic* Mid = Keep(UMaterialInstanceDynamic::Create(ProjectedTile(), nullptr));
    Mid->SetTextureParameterValue("GachColorMap", ColorMap);
    Mid->SetScalarParameterValue("SetMode", SetMode);
    Mid->SetScalarParameterValue("SetCount", SetCount);
    return Mid;
  }
};

TEST_F(FDunivo2MaterialIdTest, KeysAndLabelsOfEveryKindOfMaterial) {
  UMaterial* Paint = LoadObject<UMaterial>(nullptr, "/Game/Dunivo2/Materials/M_Son_Runtime.M_Son_Runtime");
  ASSERT_TRUE(Paint && ProjectedTile());
  // A texture of this name stands for no image, so PaintMid below is keyed by its colour, while
  // ImageMid is keyed by its texture.
  UTexture* White = Keep(UTexture2D::CreateTransient(1, 1, PF_B8G8R8A8, "whitesquaretexture"));
  UTexture* Image = Keep(UTexture2D::CreateTransient(1, 1, PF_B8G8R8A8, "T_Gach_3060"));
  UMaterialInstanceDynamic* PaintMid = Keep(UMaterialInstanceDynamic::Create(Paint, nullptr));
  PaintMid->SetTextureParameterValue(Dunivo2Names::TileBaseColorTexture, White);
  // The bytes become linear here and are encoded again for the key, so C8107F must survive the
  // round trip.
  PaintMid->SetVectorParameterValue("TileBaseColor", FLinearColor(FColor(0xC8, 0x10, 0x7F)));
  UMaterialInstanceDynamic* ImageMid = Keep(UMaterialInstanceDynamic::Create(Paint, nullptr));
  ImageMid->SetTextureParameterValue(Dunivo2Names::TileBaseColorTexture, Image);
  // With no tile parameters set, an instance takes the key and label of its parent material.
  UMaterialInstanceDynamic* PlainMid = Keep(UMaterialInstanceDynamic::Create(Flat("M_Wall"), nullptr));
  const struct {
    const UMaterialInterface* Material;
    const char* Key;
    const char* Label;
  } Cases[] = {
      {nullptr, "__none__", "(khong co vat lieu)"},
      {Flat("M_Floor"), "mat:M_Floor", "M_Floor"},
      {Tile(nullptr, 0, 1), "gachson", "Son tren tuong op gach (vung cat)"},
      {PaintMid, "paint:C8107F", "Son: #C8107F"},
      {ImageMid, "tiletex:T_Gach_3060", "Gach: T_Gach_3060"},
      {PlainMid, "mat:M_Wall", "M_Wall"},
  };
  for (const auto& C : Cases) {
    const FDunivo2MaterialIdKey Id = MaterialIdKey(C.Material);
    EXPECT_EQ(Id.Key, C.Key);
    EXPECT_EQ(Id.Label, C.Label);
  }
}

TEST_F(FDunivo2MaterialIdTest, PaletteStartsBlueGreenRedAndKeepsItsPrefix) {
  const std::vector<FColor> Large = BuildMaterialIdPalette(40);
  ASSERT_EQ(Large.size(), 40u);
  EXPECT_EQ(Large[0], FColor(0, 0, 255));
  EXPECT_EQ(Large[1], FColor(0, 255, 0));
  EXPECT_EQ(Large[2], FColor(255, 0, 0));
  const std::vector<FColor> Small = BuildMaterialIdPalette(7);
  // A smaller palette is the start of a larger one, so a colour depends on its index and not on
  // how many were asked for.
  EXPECT_TRUE(std::equal(Small.begin(), Small.end(), Large.begin()));
  std::set<uint32> Distinct;
  for (const FColor& C : Large) {
    Distinct.insert(C.ToPackedARGB());
    const std::array<float, 3> Lab = ColourToLab(C);
    EXPECT_GE(Lab[0], 30.f);
    EXPECT_LE(Lab[0], 92.f);
    // Compares squares: 484 is 22 * 22, so each colour lies at least 22 away from the grey axis.
    // Together with the lightness range this keeps out greys and tones near black or white.
    EXPECT_GE(Lab[1] * Lab[1] + Lab[2] * Lab[2], 484.f);
  }
  EXPECT_EQ(Distinct.size(), Large.size());
  EXPECT_TRUE(BuildMaterialIdPalette(0).empty());
  // Only so many candidates qualify; more are never invented.
  EXPECT_LT(BuildMaterialIdPalette(100000).size(), 4096u);
  // White must come out at lightness 100 with no tint; the ranges checked above rest on this
  // conversion.
  const std::array<float, 3> WhiteLab = ColourToLab(FColor(255, 255, 255));
  EXPECT_NEAR(WhiteLab[0], 100.f, 0.01f);
  EXPECT_NEAR(WhiteLab[1], 0.f, 0.01f);
  EXPECT_NEAR(WhiteLab[2], 0.f, 0.01f);
}

TEST_F(FDunivo2MaterialIdTest, ColoursAreDistinctAndStableForTheSameMaterials) {
  UMaterial* A = Flat("Sort_b"), *B = Flat("Sort_A"), *C = Flat("Sort_c");
  Spawn({A, B});
  Spawn({C, nullptr});
  Spawn({Flat("Sort_Preview")}, {}, Dunivo2Names::RoomPlanPreview);
  std::map<FString, FString> Labels;
  const std::vector<FString> Keys = CollectMaterialIdKeys(World, Labels);
  EXPECT_EQ(Keys, (std::vector<FString>{"__none__", "mat:Sort_A", "mat:Sort_b", "mat:Sort_c"}));
  const std::map<FString, FLinearColor> First = AssignMaterialIdColours(Render, World);
  std::set<FString> Hexes;
  for (const auto& [Key, Colour] : First) Hexes.insert(Hex(Colour));
  EXPECT_EQ(Hexes.size(), 4u);
  EXPECT_EQ(Hex(First.at("__none__")), "#0000FF");
  const std::vector<FDunivo2MaterialIdLegendEntry> Legend = GetMaterialIdLegend(Render);
  ASSERT_EQ(Legend.size(), 4u);
  EXPECT_EQ(Legend[1].Label, "Sort_A");
  // A bigger palette built meanwhile changes nothing for the same materials.
  BuildMaterialIdPalette(200);
  EXPECT_EQ(AssignMaterialIdColours(Render, World), First);
}

TEST_F(FDunivo2MaterialIdTest, ApplySwapsEveryMaterialAndRestorePutsThemBack) {
  UMaterial* A = Flat("M_A"), *B = Flat("M_B");
  UMaterial* Preview = Flat("M_Preview");
  UStaticMeshComponent* First = Spawn({A, B});
  UStaticMeshComponent* Second = Spawn({B});
  UStaticMeshComponent* Untouched = Spawn({Preview}, {}, Dunivo2Names::RoomPlanPreview);
  UStaticMeshComponent* Doomed = Spawn({A});
  ASSERT_TRUE(ApplyMaterialIdOverrides(Render, World));
  UMaterialInterface* Base = LoadMaterialIdBaseMaterial();
  ASSERT_TRUE(Base);
  EXPECT_EQ(First->GetMaterial(0)->GetMaterial(), Base);
  EXPECT_EQ(First->GetMaterial(1), Second->GetMaterial(0));  // one instance per key
  EXPECT_NE(First->GetMaterial(0), First->GetMaterial(1));
  EXPECT_EQ(Untouched->GetMaterial(0), Preview);
  FLinearColor Colour;
  ASSERT_TRUE(First->GetMaterial(1)->GetVectorParameterValue(Dunivo2Names::IDColor, Colour));
  EXPECT_EQ(Hex(Colour), Hex(GetMaterialIdLegend(Render)[1].Colour));

  // A second apply first puts the originals back, so only they are ever recorded.
  ASSERT_TRUE(ApplyMaterialIdOverrides(Render, World));
  for (const FDunivo2MaterialIdOverride& Entry : Render.MaterialIdOverrides) {
    for (const auto& Material : Entry.Materials) EXPECT_TRUE(Material.Get() == A || Material.Get() == B);
  }
  Doomed->GetOwner()->Destroy();
  World->CleanupDestroyedActors();
  RestoreMaterialIdOverrides(Render);
  EXPECT_EQ(First->GetMaterial(0), A);
  EXPECT_EQ(First->GetMaterial(1), B);
  EXPECT_EQ(Second->GetMaterial(0), B);
  EXPECT_TRUE(Render.MaterialIdOverrides.empty());
}

TEST_F(FDunivo2MaterialIdTest, EmptyWorldOverridesNothingAndWritesNoLegend) {
  EXPECT_FALSE(ApplyMaterialIdOverrides(Render, nullptr));
  World->SpawnActor<AActor>();
  EXPECT_FALSE(ApplyMaterialIdOverrides(Render, World));
  EXPECT_TRUE(GetMaterialIdLegend(Render).empty());
  EXPECT_TRUE(WriteMaterialIdLegend(Render, Folder.string(), "Anh"));
  EXPECT_TRUE(std::filesystem::is_empty(Folder));
}

TEST_F(FDunivo2MaterialIdTest, ProjectedTilesShareLayersPerColourMapAndGetLegendEntries) {
  UTexture* MapA = Keep(UTexture2D::CreateTransient(1, 1, PF_B8G8R8A8, "MapA"));
  UTexture* MapB = Keep(UTexture2D::CreateTransient(1, 1, PF_B8G8R8A8, "MapB"));
  UStaticMeshComponent* SetOfThree = Spawn({Tile(MapA, 2, 3)});
  UStaticMeshComponent* SameMap = Spawn({Tile(MapA, 0, 1)});
  UStaticMeshComponent* Other = Spawn({Tile(MapB, 0, 5)});
  UStaticMeshComponent* Plain = Spawn({Tile(nullptr, 1, 20)});
  ASSERT_TRUE(ApplyMaterialIdOverrides(Render, World));
  auto LayerBase = [](UStaticMeshComponent* Mesh) {
    float Value = -1.f;
    EXPECT_TRUE(Mesh->GetMaterial(0)->GetScalarParameterValue("IdLayerBase", Value));
    return Value;
  };
  EXPECT_EQ(LayerBase(SetOfThree), 0.f);
  EXPECT_EQ(LayerBase(SameMap), 0.f);
  EXPECT_EQ(LayerBase(Other), 3.f);
  EXPECT_EQ(LayerBase(Plain), 4.f);  // no texture is a colour map of its own; its set clamps to 8
  FLinearColor Paint;
  ASSERT_TRUE(Plain->GetMaterial(0)->GetVectorParameterValue("PaintIdColor", Paint));
  const std::vector<FDunivo2MaterialIdLegendEntry>& Legend = GetMaterialIdLegend(Render);
  ASSERT_EQ(Legend.size(), 1u + 12u);
  EXPECT_EQ(Legend[0].Label, "Son tren tuong op gach (vung cat)");
  EXPECT_EQ(Legend[0].Colour, Paint);
  EXPECT_EQ(Legend[1].Label, "Gach anh 1");
  EXPECT_EQ(Legend[12].Label, "Gach anh 12");
  EXPECT_EQ(Hex(Legend[1].Colour), Hex(MaterialIdLayerColour(0)));
  EXPECT_EQ(Legend[1].Colour.A, 1.f);
}

TEST_F(FDunivo2MaterialIdTest, LegendTextAndImage) {
  UMaterial* A = Flat("M_A"), *B = Flat("M_B");  // names may take a suffix when an earlier test kept them
  Spawn({A, B, nullptr});
  ASSERT_TRUE(ApplyMaterialIdOverrides(Render, World));
  ASSERT_TRUE(WriteMaterialIdLegend(Render, Folder.string(), "Phong"));
  // A folder that is a file: reported, not silently skipped.
  ASSERT_TRUE(FFileHelper::SaveStringToFile("x", (Folder / "NotAFolder").string()));
  EXPECT_FALSE(WriteMaterialIdLegend(Render, (Folder / "NotAFolder").string(), "Phong"));
  FString Text;
  ASSERT_TRUE(FFileHelper::LoadFileToString(Text, (Folder / "Phong_Legend.txt").string()));
  const std::vector<FDunivo2MaterialIdLegendEntry>& Legend = GetMaterialIdLegend(Render);
  ASSERT_EQ(Legend.size(), 3u);
  EXPECT_EQ(Text, "Material ID legend (mau -> vat lieu)\r\n#0000FF = (khong co vat lieu)\r\n#00FF00 = " +
                      A->GetName() + "\r\n#FF0000 = " + B->GetName() + "\r\n");
  std::vector<uint8> Bytes;
  ASSERT_TRUE(FFileHelper::LoadFileToArray(Bytes, (Folder / "Phong_Legend.png").string()));
  FImage Image;
  ASSERT_TRUE(FImageCodecs::DecodePNG(Bytes.data(), Bytes.size(), Image));
  ASSERT_EQ(Image.Width, 256);
  ASSERT_EQ(Image.Height, 72);
  const std::pair<int32, FColor> Rows[] = {{0, FColor(0, 0, 255)}, {23, FColor(0, 0, 255)}, {24, FColor(0, 255, 0)},
                                           {47, FColor(0, 255, 0)}, {48, FColor(255, 0, 0)}, {71, FColor(255, 0, 0)}};
  for (const auto& [Y, Expected] : Rows) {
    for (int32 X : {0, 255}) {
      const FPixel P = PixelAt(Image.BGRA, Image.Width, X, Y);
      EXPECT_EQ(FColor(uint8(P.R), uint8(P.G), uint8(P.B), uint8(P.A)), Expected) << "row " << Y;
    }
  }
}

// Three planes side by side seen from above in the unlit view: a flat material, a
// projected tile with three images in order and a paint-less flat one.
TEST_F(FDunivo2MaterialIdTest, UnlitFrameShowsExactlyTheAssignedColours) {
  D2_REQUIRE_GL_CONTEXT();
  UTexture* Map = Keep(UTexture2D::CreateTransient(1, 1, PF_B8G8R8A8, "MapA"));
  UMaterialInstanceDynamic* Tiled = Tile(Map, 2, 3);
  Tiled->SetVectorParameterValue("TileOrigin", {0, 0, 0, 1});
  Tiled->SetVectorParameterValue("TileAxisU", {1, 0, 0, 0});
  Tiled->SetVectorParameterValue("TileAxisV", {0, 1, 0, 0});
  Tiled->SetScalarParameterValue("TileSizeU", 20);
  Tiled->SetScalarParameterValue("TileSizeV", 20);
  Tiled->SetScalarParameterValue("GroutWidth", 2);
  Spawn({Flat("M_A")}, {0, -110, 0});
  Spawn({Tiled}, {0, 0, 0});
  Spawn({Flat("M_B")}, {0, 110, 0});
  ASSERT_TRUE(ApplyMaterialIdOverrides(Render, World));
  ASSERT_TRUE(PrepareMaterialIdMaterial());

  FRenderScene Scene;
  SceneCapture::CaptureWorld(*World, nullptr, Scene);
  Scene.View.Location = {0, 0, 300};
  Scene.View.Rotation = {-90, 0, 0};  // top-down: screen right is +Y, screen up is +X
  Scene.View.bOrthographic = true;
  Scene.View.OrthoWidth = 330.f;
  Scene.View.ViewMode = EViewMode::Unlit;
  constexpr int32 Width = 330, Height = 100;
  FString Error;
  FSceneRenderer Renderer;
  std::unique_ptr<FRenderTarget> Target = FRenderTarget::Create(Width, Height, Error);
  ASSERT_TRUE(Target) << Error;
  ASSERT_TRUE(Renderer.Render(Scene, FRenderSettings(), *Target)) << Renderer.GetLastError();
  std::vector<uint8> Pixels;
  ASSERT_TRUE(Target->ReadPixelsBGRA(Pixels));

  std::set<FString> Legend;
  for (const FDunivo2MaterialIdLegendEntry& Entry : GetMaterialIdLegend(Render)) Legend.insert(Hex(Entry.Colour));
  ASSERT_EQ(GetMaterialIdLegend(Render).size(), 3u + 3u);
  std::map<FString, int> Seen;
  for (int32 Y = 2; Y < Height - 2; ++Y) {
    for (int32 X = 0; X < Width; ++X) {
      const FPixel P = PixelAt(Pixels, Width, X, Y);
      ++Seen[Printf("#%02X%02X%02X", P.R, P.G, P.B)];
    }
  }
  Seen.erase("#000000");  // the gaps between the planes
  for (const auto& [Colour, Count] : Seen) EXPECT_TRUE(Legend.count(Colour)) << Colour << " x" << Count;
  // Both flat materials and every image of the set show; the cut paint has no surface here.
  const FPixel Left = PixelAt(Pixels, Width, 55, 50), Right = PixelAt(Pixels, Width, 275, 50);
  EXPECT_EQ(Printf("#%02X%02X%02X", Left.R, Left.G, Left.B), Hex(GetMaterialIdLegend(Render)[1].Colour));
  EXPECT_EQ(Printf("#%02X%02X%02X", Right.R, Right.G, Right.B), Hex(GetMaterialIdLegend(Render)[2].Colour));
  for (int32 Layer = 0; Layer < 3; ++Layer) EXPECT_GT(Seen[Hex(MaterialIdLayerColour(Layer))], 100) << Layer;
}
}  // namespace
