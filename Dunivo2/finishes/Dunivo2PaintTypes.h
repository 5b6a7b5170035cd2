#pragma once
// Paint recipes (colour or image, finish, repeat length) and the material
// backups of painted surfaces.
#include <vector>

#include "Dunivo2/finishes/Dunivo2BeMatTypes.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/MathReflection.h"
#include "engine/render/Material.h"
#include "engine/world/PrimitiveComponent.h"

enum class EDunivo2PaintColorSource : uint8 { SolidColor = 0, ImageTexture = 1 };
D2_ENUM(EDunivo2PaintColorSource, SolidColor, ImageTexture)

struct FDunivo2PaintColorInput {
  D2_STRUCT(FDunivo2PaintColorInput)
  EDunivo2PaintColorSource Source = EDunivo2PaintColorSource::SolidColor;
  FLinearColor SolidColor{1.f, 1.f, 1.f, 1.f};
  TObjectPtr<UTexture2D> ImageTexture;  // may be null
};

struct FDunivo2PaintRecipe {
  D2_STRUCT(FDunivo2PaintRecipe)
  FDunivo2PaintColorInput ColorInput;
  FDunivo2BeMatSettings FinishSettings;
  EDunivo2BeMatPanelTab ActiveTab = EDunivo2BeMatPanelTab::DefaultFinish;
  float PaintTextureRepeatCm = 100.f;

  // Warm white on the ceramic MenBong finish: what a new controller starts from.
  static FDunivo2PaintRecipe DefaultActive() {
    FDunivo2PaintRecipe R;
    R.ColorInput.SolidColor = FLinearColor(0.95f, 0.93f, 0.9f, 1.f);
    R.FinishSettings = FDunivo2BeMatSettings::MenBongCeramic();
    return R;
  }
};

// The backups hold weak component references, so they stay plain structures.
struct FDunivo2SurfacePaintMeshBackup {
  TWeakObjectPtr<UPrimitiveComponent> Component;
  std::vector<TObjectPtr<UMaterialInterface>> SlotMaterials;  // one per slot, in slot order
};

struct FDunivo2SurfacePaintActorBackup {
  std::vector<FDunivo2SurfacePaintMeshBackup> MeshBackups;
};
