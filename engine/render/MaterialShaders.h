#pragma once
// Compiles each base material's GLSL into GL programs (one per pass kind), caches
// them by material and shader version, and binds an instance's parameter values.
#include <map>
#include <memory>

#include "engine/render/ShaderProgram.h"

class UMaterial;
class UMaterialInterface;
class UTexture;

enum class EMaterialPass : uint8 { Surface, PostProcess, Ui };

class FMaterialShaderCache {
 public:
  FMaterialShaderCache();
  ~FMaterialShaderCache();

  // The program, or null with OutError naming the material and the compiler log.
  // A failure is remembered until the material's source changes (logged once).
  FShaderProgram* GetProgram(const UMaterial* Material, EMaterialPass Pass, FString* OutError = nullptr);

  // Sets every declared parameter from the instance; textures take units from FirstUnit on.
  void BindParameters(FShaderProgram& Program, const UMaterialInterface& Instance, int32 FirstUnit);

  uint32 GetWhiteTexture() const { return WhiteTexture; }
  uint32 GetBlackTexture() const { return BlackTexture; }
  uint32 GetFlatNormalTexture() const { return FlatNormalTexture; }

  // The full fragment source a material compiles to (for messages and tests).
  static bool BuildFragmentSource(const UMaterial& Material, EMaterialPass Pass, FString& OutSource,
                                  FString& OutError);

 private:
  struct FEntry {
    std::unique_ptr<FShaderProgram> Program;
    uint32 Version = 0;
    FString Error;
  };
  std::map<std::pair<uint64, EMaterialPass>, FEntry> Entries;
  uint32 WhiteTexture = 0;
  uint32 BlackTexture = 0;
  uint32 FlatNormalTexture = 0;
};
