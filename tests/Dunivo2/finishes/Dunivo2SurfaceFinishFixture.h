#pragma once
// The test room with projected tiles on some surfaces, the apply scope set by name,
// and readers of the projected-tile and slot materials.
#include <set>

#include "Dunivo2FinishesTestSupport.h"
#include "Dunivo2/tiles/Dunivo2GachChieu.h"
#include "Dunivo2/tiles/Dunivo2SurfaceTags.h"
#include "engine/render/Material.h"
#include "engine/world/PrimitiveComponent.h"

struct FDunivo2SurfaceFinishTest : FDunivo2FinishesTest {
  void SetUp() override {
    FDunivo2FinishesTest::SetUp();
    Start("/Game/LevelMap/LV_TestBox");
  }
  void TearDown() override {
    FDunivo2FinishesTest::TearDown();
  }

  AActor* Actor(const FString& Name) const { return FindWorldActorByName(World(), Name); }
  void Lay(const FString& Name) const {
    // A failed ASSERT leaves only Lay, so the calling test runs on.
    ASSERT_GT(ApplyGachChieuToActor(Actor(Name), {30, 60}, 1, 0, 0.5f, 0, nullptr), 0) << Name;
  }
  void Scope(std::set<FString, FCaseInsensitiveLess> Names) const { PC()->ApplyScopeSurfaceNames = std::move(Names); }

  float Scalar(const FString& Name, const FName& Parameter) const {
    UMaterialInstanceDynamic* M = FindGachChieuMaterial(Actor(Name));
    // -999 means that the surface has no projected tile.
    return M ? M->K2_GetScalarParameterValue(Parameter) : -999.f;
  }
  FLinearColor Vector(const FString& Name, const FName& Parameter) const {
    UMaterialInstanceDynamic* M = FindGachChieuMaterial(Actor(Name));
    return M ? M->K2_GetVectorParameterValue(Parameter) : FLinearColor(-1, -1, -1, -1);
  }
  UTexture* Texture(const FString& Name, const FName& Parameter) const {
    UMaterialInstanceDynamic* M = FindGachChieuMaterial(Actor(Name));
    return M ? M->K2_GetTextureParameterValue(Parameter) : nullptr;
  }
  UMaterialInterface* Slot(const FString& Name, int32 Index = 0) const {
    // The name must belong to an actor in the room that has a primitive component.
    return Actor(Name)->FindComponentByClass<UPrimitiveComponent>()->GetMaterial(Index);
  }
};
