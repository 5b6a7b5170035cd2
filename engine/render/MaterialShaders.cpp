/*
 * Turns materials into linked GL programs and feeds them their parameter values. Fragment source
 * is assembled from a prelude for the pass, declarations generated from the parameter list, the
 * material's own GLSL and a closing main. Programs are cached by material, pass and a mask of
 * scalars fixed at zero, and identical sources share one program. A surface draw takes its program
 * from GetSurfaceProgram, makes it current, then calls BindParameters; when a scalar changes to or
 * from zero, the program must be chosen again. All of it needs a current GL context.
 */
#include "engine/render/MaterialShaders.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/render/GL.h"
#include "engine/render/Material.h"
#include "engine/render/SceneShaderCode.h"
#include "engine/render/Texture.h"

namespace {
// Immutable storage with a single level keeps the texture complete even under GL's default
// mipmapping filter. The caller owns the returned name.
uint32 MakeSolidTexture(uint8 R, uint8 G, uint8 B, uint8 A, bool bSrgb) {
  uint32 Texture = 0;
  glCreateTextures(GL_TEXTURE_2D, 1, &Texture);
  glTextureStorage2D(Texture, 1, bSrgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, 1, 1);
  const uint8 Pixel[4] = {R, G, B, A};
  glTextureSubImage2D(Texture, 0, 0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, Pixel);
  return Texture;
}

// Parameter names are pasted into the GLSL as they stand, so anything but letters, digits and
// underscores would break the source; GLSL reserves the gl_ prefix. The unsigned char casts matter
// because the ctype functions are undefined for negative values.
bool IsIdentifier(const FString& Name) {
  if (Name.empty() || std::isdigit(static_cast<unsigned char>(Name[0])) || Str::StartsWith(Name, "gl_")) return false;
  for (char C : Name) {
    if (!std::isalnum(static_cast<unsigned char>(C)) && C != '_') return false;
  }
  return true;
}

FString MaterialLabel(const UMaterial& Material) {
  return Printf("Material '%s'", Material.GetPathName().c_str());
}
}  // namespace

FMaterialShaderCache::FMaterialShaderCache() {
  WhiteTexture = MakeSolidTexture(255, 255, 255, 255, false);
  BlackTexture = MakeSolidTexture(0, 0, 0, 255, false);
  // Decoded as n * 2 - 1, 128 gives about 0.004 and 255 gives 1: a normal pointing straight out.
  // The format must be linear, since sRGB decoding would turn 128 into about 0.22.
  FlatNormalTexture = MakeSolidTexture(128, 128, 255, 255, false);
}

FMaterialShaderCache::~FMaterialShaderCache() {
  const uint32 Textures[] = {WhiteTexture, BlackTexture, FlatNormalTexture};
  glDeleteTextures(3, Textures);
}

bool FMaterialShaderCache::BuildFragmentSource(const UMaterial& Material, EMaterialPass Pass, FString& OutSource,
                                               FString& OutError, uint64 ZeroScalars) {
  FString Body;
  if (!ShaderSource::ResolveIncludes(Material.GetShaderSource(), Material.GetShaderSourceFile(), Body, OutError)) {
    OutError = Printf("%s: %s", MaterialLabel(Material).c_str(), OutError.c_str());
    return false;
  }
  FString Declarations;
  size_t Index = 0;
  for (const FMaterialParameterDecl& Decl : Material.GetParameters()) {
    const bool bZero = Index < 64 && (ZeroScalars >> Index & 1) && Decl.Type == EMaterialParameterType::Scalar;
    ++Index;
    if (!IsIdentifier(Decl.Name)) {
      OutError = Printf("%s: parameter name '%s' is not a GLSL identifier", MaterialLabel(Material).c_str(),
                        Decl.Name.c_str());
      return false;
    }
    const char* Type = Decl.Type == EMaterialParameterType::Scalar   ? "float"
                       : Decl.Type == EMaterialParameterType::Vector ? "vec4"
                                                                     : "sampler2D";
    Declarations += bZero ? Printf("const float %s = 0.0;\n", Decl.Name.c_str())
                          : Printf("uniform %s %s;\n", Type, Decl.Name.c_str());
  }
  FString Defines;
  const char* Prelude = SceneShaderCode::SurfacePrelude.c_str();
  const char* Main = SceneShaderCode::SurfaceMain;
  if (Pass == EMaterialPass::Surface) {
    Defines = "#version 450 core\n";
    if (Material.ShadingModel == MSM_Unlit) Defines += "#define MATERIAL_UNLIT 1\n";
    if (Material.BlendMode == BLEND_Translucent || Material.BlendMode == BLEND_Additive) {
      Defines += "#define MATERIAL_TRANSLUCENT 1\n";
    }
    if (Body.find("ClearCoat") != FString::npos) Defines += "#define MATERIAL_CLEAR_COAT 1\n";
    if (Material.BlendMode == BLEND_Masked) {
      // %f always prints a decimal point, so 0.3333 becomes the float literal 0.333300.
      Defines += Printf("#define MATERIAL_MASKED 1\n#define MATERIAL_CLIP_VALUE %f\n", Material.OpacityMaskClipValue);
    }
  } else if (Pass == EMaterialPass::PostProcess) {
    Prelude = SceneShaderCode::PostPrelude;
    Main = SceneShaderCode::PostMain;
  } else {
    Prelude = SceneShaderCode::UiMaterialPrelude;
    Main = SceneShaderCode::UiMaterialMain;
  }
  // Defines comes first because #version must precede other GLSL. The #line directive restarts
  // numbering, so compiler messages count from the body and not from the generated text above it.
  OutSource = Defines + Prelude + Declarations + "#line 1\n" + Body + "\n" + Main;
  return true;
}

FShaderProgram* FMaterialShaderCache::GetProgram(const UMaterial* Material, EMaterialPass Pass, FString* OutError) {
  return GetProgramVariant(Material, Pass, 0, OutError);
}

FShaderProgram* FMaterialShaderCache::GetSurfaceProgram(const UMaterialInterface& Instance, FString* OutError) {
  const UMaterial* Base = Instance.GetMaterial();
  if (!Base) return nullptr;
  uint64 ZeroScalars = 0;
  const std::vector<FMaterialParameterDecl>& Decls = Base->GetParameters();
  for (size_t I = 0; I < Decls.size() && I < 64; ++I) {
    if (Decls[I].Type != EMaterialParameterType::Scalar) continue;
    float Value = Decls[I].ScalarDefault;
    Instance.GetScalarParameterValue(Decls[I].Name, Value);
    // Scalars valued 0, 2, 0 at positions 0, 1 and 2 give 1 | 4 = 5. The instance's value counts,
    // not the default, so two instances of one material can get different programs.
    if (Value == 0.0f) ZeroScalars |= uint64(1) << I;
  }
  // Only a mask not seen before uses up the material's allowance. Once MaxPermutations is reached,
  // new masks get the general program with plain uniforms, while known masks keep theirs.
  if (ZeroScalars != 0 && !Entries.count({Base->GetUniqueID(), EMaterialPass::Surface, ZeroScalars})) {
    int32& Count = PermutationCounts[Base->GetUniqueID()];
    if (Count >= MaxPermutations) {
      ZeroScalars = 0;
    } else {
      ++Count;
    }
  }
  FShaderProgram* Program = GetProgramVariant(Base, EMaterialPass::Surface, ZeroScalars, OutError);
  // A permutation that fails (a parameter used where a constant cannot stand) falls back to uniforms.
  return Program || ZeroScalars == 0 ? Program : GetProgramVariant(Base, EMaterialPass::Surface, 0, OutError);
}

FShaderProgram* FMaterialShaderCache::GetProgramVariant(const UMaterial* Material, EMaterialPass Pass,
                                                        uint64 ZeroScalars, FString* OutError) {
  if (!Material) return nullptr;
  FEntry& Entry = Entries[{Material->GetUniqueID(), Pass, ZeroScalars}];
  if (Entry.Version == Material->GetShaderVersion()) {
    if (!Entry.Program && OutError) *OutError = Entry.Error;
    // The cache keeps ownership. Do not hold the pointer across a version change, since the
    // rebuild below may destroy the program.
    return Entry.Program.get();
  }
  // Recorded before building, so a failure is cached too: later calls return null with the stored
  // error and do not compile or log again until the version changes.
  Entry.Version = Material->GetShaderVersion();
  Entry.Program.reset();
  Entry.Error.clear();
  FString Fragment;
  if (BuildFragmentSource(*Material, Pass, Fragment, Entry.Error, ZeroScalars)) {
    const char* Vertex = Pass == EMaterialPass::Surface       ? SceneShaderCode::SurfaceVertex.c_str()
                         : Pass == EMaterialPass::PostProcess ? SceneShaderCode::FullscreenVertex.c_str()
                                                              : SceneShaderCode::OverlayVertex;
    // The pass is part of the key because it selects the vertex shader, which the fragment text
    // does not show.
    const FString SourceKey = Printf("%d\n", int32(Pass)) + Fragment;
    Entry.Program = ProgramsBySource[SourceKey].lock();
    if (!Entry.Program) {
      Entry.Program = FShaderProgram::Create(MaterialLabel(*Material), Vertex, Fragment, Entry.Error);
      // The map holds weak references, so sharing keeps no program alive. This sweep also removes
      // the empty entry that the lookup above creates, so a failed compile leaves nothing behind.
      std::erase_if(ProgramsBySource, [](const auto& Item) { return Item.second.expired(); });
      if (Entry.Program) ProgramsBySource[SourceKey] = Entry.Program;
    }
  }
  if (!Entry.Program && ZeroScalars != 0) return nullptr;  // the caller falls back to the general program
  if (!Entry.Program) {
    D2_LOG(LogRender, Error, "%s", Entry.Error.c_str());
    if (OutError) *OutError = Entry.Error;
  }
  return Entry.Program.get();
}

// Program must already be current, because glUniform calls act on the program in use. Each value
// starts from the declared default and is replaced by the instance's. A negative location, as for
// a scalar compiled to a constant, skips the upload.
void FMaterialShaderCache::BindParameters(FShaderProgram& Program, const UMaterialInterface& Instance,
                                          int32 FirstUnit) {
  const UMaterial* Base = Instance.GetMaterial();
  if (!Base) return;
  int32 Unit = FirstUnit;
  for (const FMaterialParameterDecl& Decl : Base->GetParameters()) {
    const int32 Loc = Program.Location(Decl.Name);
    switch (Decl.Type) {
      case EMaterialParameterType::Scalar: {
        float Value = Decl.ScalarDefault;
        Instance.GetScalarParameterValue(Decl.Name, Value);
        if (Loc >= 0) glUniform1f(Loc, Value);
        break;
      }
      case EMaterialParameterType::Vector: {
        FLinearColor Value = Decl.VectorDefault;
        Instance.GetVectorParameterValue(Decl.Name, Value);
        if (Loc >= 0) glUniform4f(Loc, Value.R, Value.G, Value.B, Value.A);
        break;
      }
      case EMaterialParameterType::Texture: {
        UTexture* Texture = nullptr;
        Instance.GetTextureParameterValue(Decl.Name, Texture);
        uint32 Handle = Texture ? Texture->GetGLTexture() : 0;
        if (!Handle) {
          Handle = Str::EqualsIgnoreCase(Decl.FallbackTexture, "Black")        ? BlackTexture
                   : Str::EqualsIgnoreCase(Decl.FallbackTexture, "FlatNormal") ? FlatNormalTexture
                                                                                : WhiteTexture;
        }
        glBindTextureUnit(GLuint(Unit), Handle);
        if (Loc >= 0) glUniform1i(Loc, Unit);
        // Advances even when the shader does not use the sampler, so units depend on declaration
        // order alone: with FirstUnit 4, two textures get 4 and 5.
        ++Unit;
        break;
      }
    }
  }
}
