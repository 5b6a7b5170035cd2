#pragma once
// A room with projected tiles for the tile-image operations: solid test images,
// laying on named surfaces, the apply scope, and the undo label of the last change.
#include <initializer_list>

#include "Dunivo2/shell/Dunivo2TextureMips.h"
#include "Dunivo2/shell/Dunivo2UndoSubsystem.h"
#include "Dunivo2/tiles/Dunivo2GachChieu.h"
#include "Dunivo2/tiles/Dunivo2GachChieuRegions.h"
#include "Dunivo2/tiles/Dunivo2TileAtlasCache.h"
#include "Dunivo2TileWorldFixture.h"
#include "engine/render/Material.h"
#include "engine/world/GameInstance.h"

class FDunivo2TileImageOpsTest : public FDunivo2TileWorldTest {
 protected:
  void SetUp() override {
    FDunivo2TileWorldTest::SetUp();
    Prepare();
  }
  // Another room than the test box.
  void StartRoom(const FString& Level) {
    StartOn(Level);
    ASSERT_NE(Controller(), nullptr);
    Controller()->SetDesignMode();
    Prepare();
  }
  void Prepare() { Undo()->ResetHistory(Controller(), "Ban dau"); }

 public:
  static ADunivo2PlayerController* PC() { return Controller(); }
  static UMaterialInstanceDynamic* Tiles(const FString& Name) { return FindGachChieuMaterial(Actor(Name)); }
  static float Scalar(const FString& Surface, const char* Name) { return Tiles(Surface)->K2_GetScalarParameterValue(Name); }
  static UTexture* TextureOf(const FString& Surface, const char* Name) {
    return Tiles(Surface)->K2_GetTextureParameterValue(Name);
  }
  static UDunivo2UndoSubsystem* Undo() { return GEngine->GetGameInstance()->GetSubsystem<UDunivo2UndoSubsystem>(); }
  // The label of the newest history entry once the waiting change is committed.
  static FString LastUndoLabel() {
    Undo()->FlushPendingChange();
    return Undo()->GetEntries().empty() ? FString() : Undo()->GetEntries().back().Label;
  }

  static UTexture2D* Image(FColor Color, int32 Width = 64, int32 Height = 64) {
    FImage Pixels;
    Pixels.Width = Width;
    Pixels.Height = Height;
    for (int32 I = 0; I < Width * Height; ++I) Pixels.BGRA.insert(Pixels.BGRA.end(), {Color.B, Color.G, Color.R, 255});
    return Dunivo2TextureMips::CreateTransientTextureWithMips(Pixels, true);
  }
  static FColor PixelAt(const UTexture* Texture, int32 X, int32 Y) {
    const auto* T = Cast<UTexture2D>(Texture);
    const uint8* P = &T->GetPlatformData()->Mips[0].BulkData.GetBytes()[(size_t(Y) * T->GetSizeX() + X) * 4];
    return FColor(P[2], P[1], P[0], P[3]);
  }

  // Projected tiles with the default layout, without an undo step of their own.
  static void Lay(const FString& Name) {
    ASSERT_GT(ApplyGachChieuToActor(Actor(Name), FVector2D(30, 60), 1.f, 0, 0.5f, 0.f, nullptr), 0) << Name;
    PC()->GachChieuBuildSettingsByActor[Name] = FDunivo2KichThuocSettings();
  }
  static void Scope(std::initializer_list<const char*> Names) {
    PC()->ApplyScopeSurfaceNames.clear();
    for (const char* Name : Names) PC()->ApplyScopeSurfaceNames.insert(Name);
  }
};
