#pragma once
// A linked GL program with cached uniform locations.
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/CoreTypes.h"

class FShaderProgram {
 public:
  // Null with OutError ("<Label>: vertex shader failed to compile:\n<log>") on failure.
  static std::unique_ptr<FShaderProgram> Create(const FString& Label, const FString& VertexSource,
                                                const FString& FragmentSource, FString& OutError);
  ~FShaderProgram();
  uint32 GetHandle() const { return Program; }
  void Use() const;
  // -1 when the program has no such active uniform.
  int32 Location(const std::string& Name);

 private:
  FShaderProgram() = default;
  uint32 Program = 0;
  std::unordered_map<std::string, int32> Locations;
};

namespace ShaderSource {
// Inlines #include "file" lines: "/Engine/..." and "/Game/..." from the content folder,
// other paths relative to the including file. Each file is included once.
bool ResolveIncludes(const FString& Source, const FString& SourceFile, FString& OutSource, FString& OutError);
// The content folder of the content loader.
FString GetContentDir();
bool ReadTextFile(const FString& Path, FString& OutText);
}  // namespace ShaderSource
