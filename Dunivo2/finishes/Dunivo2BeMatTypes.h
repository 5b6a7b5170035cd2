#pragma once
// Glaze settings and the enumerations of the glaze panel.
#include "engine/core/object/Reflection.h"
#include "engine/render/Texture.h"

enum class EDunivo2TileBodyType : uint8 { Ceramic = 0, Porcelain = 1 };
D2_ENUM(EDunivo2TileBodyType, Ceramic, Porcelain)

enum class EDunivo2BeMatFinishPreset : uint8 { None = 0, MenBong = 1, MenMatt = 2, MenSugar = 3, BongKieng = 4 };
D2_ENUM(EDunivo2BeMatFinishPreset, None, MenBong, MenMatt, MenSugar, BongKieng)

enum class EDunivo2BeMatApplyScope : uint8 { EntireSurface = 0, SelectedTiles = 1 };
D2_ENUM(EDunivo2BeMatApplyScope, EntireSurface, SelectedTiles)

enum class EDunivo2BeMatSurfaceFilter : uint8 { Both = 0, Wall = 1, Floor = 2 };
D2_ENUM(EDunivo2BeMatSurfaceFilter, Both, Wall, Floor)

enum class EDunivo2BeMatPanelTab : uint8 { DefaultFinish = 0, Custom = 1 };
D2_ENUM(EDunivo2BeMatPanelTab, DefaultFinish, Custom)

struct FDunivo2BeMatSettings {
  D2_STRUCT(FDunivo2BeMatSettings)
  EDunivo2TileBodyType TileBody = EDunivo2TileBodyType::Ceramic;
  TObjectPtr<UTexture2D> NormalTexture;  // may be null
  float TileRoughness = 1.f;
  float TileGlossiness = 0.5f;
  float TileSpecular = 0.5f;
  float TileMetallic = 0.f;
  EDunivo2BeMatFinishPreset ActivePreset = EDunivo2BeMatFinishPreset::None;

  // The ceramic MenBong finish: what a new controller starts from.
  static FDunivo2BeMatSettings MenBongCeramic() {
    FDunivo2BeMatSettings S;
    S.TileRoughness = 0.18f;
    S.TileGlossiness = 0.f;
    S.TileSpecular = 0.5f;
    S.TileMetallic = 0.f;
    S.ActivePreset = EDunivo2BeMatFinishPreset::MenBong;
    return S;
  }
};

// The glaze of one surface and the tab it was applied from.
struct FDunivo2BeMatAssignment {
  FDunivo2BeMatSettings MenSettings;
  EDunivo2BeMatPanelTab ActiveTab = EDunivo2BeMatPanelTab::DefaultFinish;
};
