#pragma once
// Compiles each base material's GLSL into GL programs (one per pass kind), caches
// them by material and shader version (materials with the same source share one),
// and binds an instance's parameter values.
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

  // The surface program for an instance: its scalar parameters that are 0 compile in as constants,
  // so the code they switch off (clear coat, normal maps, glints) drops out. A material gets at
  // most MaxPermutations such programs; instances beyond share the general one.
  FShaderProgram* GetSurfaceProgram(const UMaterialInterface& Instance, FString* OutError = nullptr);
  static constexpr int32 MaxPermutations = 16;

  // Sets every declared parameter from the instance; textures take units from FirstUnit on.
  void BindParameters(FShaderProgram& Program, const UMaterialInterface& Instance, int32 FirstUnit);

  uint32 GetWhiteTexture() const { return WhiteTexture; }
  uint32 GetBlackTexture() const { return BlackTexture; }
  uint32 GetFlatNormalTexture() const { return FlatNormalTexture; }

  // The full fragment source a material compiles to (for messages and tests).
  // ZeroScalars: bit I set makes the I-th declared parameter (a scalar) the constant 0.
  static bool BuildFragmentSource(const UMaterial& Material, EMaterialPass Pass, FString& OutSource,
                                  FString& OutError, uint64 ZeroScalars = 0);

 private:
  struct FEntry {
    std::shared_ptr<FShaderProgram> Program;
    uint32 Version = 0;
    FString Error;
  };
  FShaderProgram* GetProgramVariant(const UMaterial* Material, EMaterialPass Pass, uint64 ZeroScalars,
                                    FString* OutError);
  struct FKey {
    uint64 MaterialId;
    EMaterialPass Pass;
    uint64 ZeroScalars;
    bool operator<(const FKey& O) const {
      return MaterialId != O.MaterialId ? MaterialId < O.MaterialId
             : Pass != O.Pass           ? Pass < O.Pass
                                        : ZeroScalars < O.ZeroScalars;
    }
  };
  std::map<FKey, FEntry> Entries;
  // Materials whose passes compile to the same source share one program (llvmpipe keeps
  // only so much shader code compiled; one program per material instance overflows it).
  std::map<FString, std::weak_ptr<FShaderProgram>> ProgramsBySource;
  std::map<uint64, int32> PermutationCounts;  // per material id
  uint32 WhiteTexture = 0;
  uint32 BlackTexture = 0;
  uint32 FlatNormalTexture = 0;
};
