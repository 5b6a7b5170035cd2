#include <gtest/gtest.h>

#include "Dunivo2/shell/Dunivo2AssetLookup.h"
#include "Dunivo2ShellWorldFixture.h"
#include "engine/render/Material.h"
#include "engine/render/StaticMesh.h"
#include "engine/world/GameInstance.h"
#include "engine/world/GameplayStatics.h"

namespace {
using FAssetLookupTest = FDunivo2ShellWorldTest;

TEST_F(FAssetLookupTest, TheAssetsLiveAcrossLevelTravelAndEndWithTheGameInstance) {
  StartOn("/Game/LevelMap/LV_TestBox");
  ADunivo2PlayerController* First = Controller();
  ASSERT_NE(First, nullptr);
  UGameInstance* GameInstance = GEngine->GetGameInstance();
  UDunivo2AssetLookup* Lookup = GameInstance->GetSubsystem<UDunivo2AssetLookup>();
  ASSERT_NE(Lookup, nullptr);
  UStaticMesh* Mesh = First->DefaultTileMesh.Get();
  ASSERT_NE(Mesh, nullptr);
  EXPECT_EQ(Lookup->Find(UStaticMesh::StaticClass(), ADunivo2PlayerController::DefaultTileMeshPath), Mesh);
  UMaterialInterface* Highlight = First->GetTileHighlightMaterial();
  ASSERT_NE(Highlight, nullptr);
  EXPECT_EQ(Lookup->TileHighlightMaterial.Get(), Highlight);

  // The next room's controller finds the same assets in the same lookup.
  UGameplayStatics::OpenLevel(First, "/Game/LevelMap/LV_TestBox");
  Frames(2);
  ADunivo2PlayerController* Second = Controller();
  ASSERT_NE(Second, nullptr);
  EXPECT_NE(Second, First);
  EXPECT_EQ(GameInstance->GetSubsystem<UDunivo2AssetLookup>(), Lookup);
  EXPECT_EQ(Second->DefaultTileMesh.Get(), Mesh);
  EXPECT_EQ(Second->GetTileHighlightMaterial(), Highlight);

  const TWeakObjectPtr<UDunivo2AssetLookup> Ended(Lookup);
  UEngine::Shutdown();
  EXPECT_FALSE(Ended.IsValid());
  // Without a game instance the asset is loaded directly.
  EXPECT_NE(FindPackagedAsset<UStaticMesh>(nullptr, ADunivo2PlayerController::DefaultTileMeshPath), nullptr);
}
}  // namespace
