// The tile master materials of the quality tiers load, compile and hand their
// base-colour texture to newly laid tiles.
#include <gtest/gtest.h>

#include "Dunivo2/tiles/Dunivo2GachChieu.h"
#include "engine/io/content/ContentLoader.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTestUtil.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Texture.h"

// Each path goes through load, compile and image lookup in turn. The two pointers are asserted
// because the following lines use them, while a compile failure is only recorded, so the image is
// still checked. Comparing the full path name means that some other non-null texture does not
// pass.
TEST(TileMasterMaterials, LoadCompileAndGiveTheirTileImage) {
  FString Error;
  if (!GetSharedHeadlessContext(&Error)) GTEST_SKIP() << "No headless OpenGL context: " << Error;
  FSceneRenderer Renderer;
  for (const char* Path : {"/Game/Dunivo2/Tiles/M_Gach_SurfaceMasked.M_Gach_SurfaceMasked",
                           "/Game/Dunivo2/Tiles/M_Gach_Ceramic_Runtime.M_Gach_Ceramic_Runtime"}) {
    UMaterial* Material = LoadObject<UMaterial>(nullptr, Path);
    ASSERT_NE(Material, nullptr) << Path;
    EXPECT_TRUE(Renderer.CompileMaterial(Material, Error)) << Path << ": " << Error;
    UTexture* Image = GetMaterialBaseColorTexture(Material);
    ASSERT_NE(Image, nullptr) << Path;
    EXPECT_EQ(Image->GetPathName(), "/Game/Dunivo2/Tiles/3060_Ceramic.3060_Ceramic");
  }
}
