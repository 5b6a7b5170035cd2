#include "engine/render/RenderAssetLoading.h"

#include "engine/io/content/ContentLoader.h"
#include "engine/io/content/JsonAsset.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/StaticMesh.h"
#include "engine/render/Texture.h"

namespace {
// Accepts three or four numbers; [0.2, 0.4, 0.6] gets alpha 1. Out is written only on success, so
// a caller's previous value survives bad input.
bool ReadColor(const nlohmann::json& J, FLinearColor& Out) {
  if (!J.is_array() || J.size() < 3 || J.size() > 4) return false;
  for (const auto& V : J) {
    if (!V.is_number()) return false;
  }
  Out = {J[0].get<float>(), J[1].get<float>(), J[2].get<float>(), J.size() == 4 ? J[3].get<float>() : 1.0f};
  return true;
}

// A missing key succeeds and leaves Out alone, so the asset's current value acts as the default.
// Names match without regard to case; a value that is not a string or not in the list fails, and
// the error quotes it.
template <class TEnum>
bool ReadEnum(const nlohmann::json& Json, const char* Key, std::initializer_list<std::pair<const char*, TEnum>> Names,
              TEnum& Out, FString& OutError) {
  const auto It = Json.find(Key);
  if (It == Json.end()) return true;
  if (It->is_string()) {
    for (const auto& [Name, Value] : Names) {
      if (Str::EqualsIgnoreCase(Name, It->get<std::string>())) {
        Out = Value;
        return true;
      }
    }
  }
  OutError = Printf("unknown %s: %s", Key, It->dump().c_str());
  return false;
}

// The content folder of an asset's package: "/Game/A/M" -> "<content>/Game/A".
FString PackageFolder(const UObject& Asset) {
  // Without an outer, or without a slash in its name, the result is the content folder itself.
  const UObject* Package = Asset.GetOuter();
  const FString Path = Package ? Package->GetName() : FString();
  const size_t Slash = Path.rfind('/');
  return FContentLoader::Get().GetContentDir() + (Slash == FString::npos ? FString() : Path.substr(0, Slash));
}

// A missing key succeeds with nothing added, which ReadStaticMesh takes as an absent attribute.
// The length must be a multiple of Stride, so 7 numbers with a stride of 3 fail. A non-number
// stops the loop with the earlier values already in Out.
bool ReadFloats(const nlohmann::json& Json, const char* Key, size_t Stride, std::vector<float>& Out) {
  const auto It = Json.find(Key);
  if (It == Json.end()) return true;
  if (!It->is_array() || It->size() % Stride != 0) return false;
  for (const auto& V : *It) {
    if (!V.is_number()) return false;
    Out.push_back(V.get<float>());
  }
  return true;
}

const bool GRegistered = [] {
  RegisterJsonAssetReader(UMaterial::StaticClass(), [](UObject* Asset, const nlohmann::json& Json, FString& Error) {
    return RenderAssetLoading::ReadMaterial(*static_cast<UMaterial*>(Asset), Json, PackageFolder(*Asset), Error);
  });
  RegisterJsonAssetReader(UMaterialInstanceConstant::StaticClass(),
                          [](UObject* Asset, const nlohmann::json& Json, FString& Error) {
                            return RenderAssetLoading::ReadMaterialInstance(
                                *static_cast<UMaterialInstanceConstant*>(Asset), Json, Error);
                          });
  RegisterJsonAssetReader(UStaticMesh::StaticClass(), [](UObject* Asset, const nlohmann::json& Json, FString& Error) {
    return RenderAssetLoading::ReadStaticMesh(*static_cast<UStaticMesh*>(Asset), Json, Error);
  });
  RegisterJsonAssetReader(UTexture2D::StaticClass(), [](UObject* Asset, const nlohmann::json& Json, FString& Error) {
    return RenderAssetLoading::ReadTexture(*static_cast<UTexture2D*>(Asset), Json, PackageFolder(*Asset), Error);
  });
  return true;
}();
}  // namespace

namespace RenderAssetLoading {
bool ReadTexture(UTexture2D& Texture, const nlohmann::json& Json, const FString& SourceDir, FString& OutError) {
  const auto Source = Json.find("Source");
  if (Source == Json.end() || !Source->is_string() || Source->get<std::string>().empty() ||
      Source->get<std::string>().find('/') != std::string::npos || Source->get<std::string>().find("..") != std::string::npos) {
    OutError = "a texture needs a Source image file beside it";
    return false;
  }
  const auto Srgb = Json.find("SRGB");
  if (Srgb != Json.end() && !Srgb->is_boolean()) {
    OutError = "SRGB must be true or false";
    return false;
  }
  if (!ReadEnum<TextureCompressionSettings>(Json, "CompressionSettings",
                                            {{"Default", TC_Default}, {"Normalmap", TC_Normalmap},
                                             {"Masks", TC_Masks}, {"Grayscale", TC_Grayscale}},
                                            Texture.CompressionSettings, OutError)) {
    return false;
  }
  Texture.SRGB = Srgb == Json.end() ? true : Srgb->get<bool>();
  if (Texture.CompressionSettings == TC_Normalmap) Texture.LODGroup = TEXTUREGROUP_WorldNormalMap;
  if (!LoadTextureImageFile(Texture, SourceDir + "/" + Source->get<std::string>())) {
    OutError = "source image " + Source->get<std::string>() + " could not be decoded";
    return false;
  }
  AddMipChain(Texture);
  return true;
}

// Reads the enums first, then flags, parameters and the shader source. The first failure ends the
// read, so the source is set only when all before it was accepted.
bool ReadMaterial(UMaterial& Material, const nlohmann::json& Json, const FString& ShaderDir, FString& OutError) {
  if (!ReadEnum<EBlendMode>(Json, "BlendMode", {{"Opaque", BLEND_Opaque}, {"Masked", BLEND_Masked},
                                                {"Translucent", BLEND_Translucent}, {"Additive", BLEND_Additive}},
                            Material.BlendMode, OutError) ||
      !ReadEnum<EMaterialDomain>(Json, "Domain", {{"Surface", MD_Surface}, {"PostProcess", MD_PostProcess}, {"UI", MD_UI}},
                                 Material.MaterialDomain, OutError) ||
      !ReadEnum<EMaterialShadingModel>(Json, "ShadingModel", {{"DefaultLit", MSM_DefaultLit}, {"Unlit", MSM_Unlit},
                                                               {"ClearCoat", MSM_ClearCoat}},
                                       Material.ShadingModel, OutError)) {
    return false;
  }
  Material.TwoSided = Json.value("TwoSided", false);
  Material.OpacityMaskClipValue = Json.value("OpacityMaskClipValue", 0.3333f);
  for (const auto& P : Json.value("Parameters", nlohmann::json::array())) {
    FMaterialParameterDecl Decl;
    Decl.Name = P.value("Name", "");
    const FString Type = P.value("Type", "");
    const auto Default = P.find("Default");
    if (Str::EqualsIgnoreCase(Type, "Scalar")) {
      Decl.Type = EMaterialParameterType::Scalar;
      // The comma expression sets OutError and then returns false. A missing default is allowed
      // and gives 0.
      if (Default != P.end() && !Default->is_number()) return (OutError = "scalar default of " + Decl.Name), false;
      Decl.ScalarDefault = Default != P.end() ? Default->get<float>() : 0.0f;
    } else if (Str::EqualsIgnoreCase(Type, "Vector")) {
      Decl.Type = EMaterialParameterType::Vector;
      // Without a default, the declaration keeps its initial VectorDefault.
      if (Default != P.end() && !ReadColor(*Default, Decl.VectorDefault)) {
        OutError = "vector default of " + Decl.Name;
        return false;
      }
    } else if (Str::EqualsIgnoreCase(Type, "Texture")) {
      Decl.Type = EMaterialParameterType::Texture;
      Decl.FallbackTexture = P.value("Fallback", "White");
      // More lenient than the other types: a default that is empty or not a string is ignored and
      // does not fail the material. The fallback name is recorded either way.
      if (Default != P.end() && Default->is_string() && !Default->get<std::string>().empty()) {
        Decl.TextureDefault = LoadObject<UTexture>(nullptr, Default->get<std::string>(), /*bQuiet=*/true);
      }
    } else {
      OutError = Printf("parameter '%s' has unknown type '%s'", Decl.Name.c_str(), Type.c_str());
      return false;
    }
    // Declaration order follows the JSON, and the shader cache's ZeroScalars bits count declared
    // parameters, so reordering the JSON moves those bits.
    Material.DeclareParameter(Decl);
  }
  FString ShaderName = Json.value("Shader", "");
  // A material named "M" without a "Shader" entry reads "M.frag.glsl".
  if (ShaderName.empty()) ShaderName = Material.GetName() + ".frag.glsl";
  // Refuses a leading slash and ".." anywhere, so "../M.glsl" and also "a..b.glsl" fail, while a
  // subfolder such as "fx/M.glsl" passes.
  if (ShaderName.find("..") != FString::npos || ShaderName.find('/') == 0) {
    OutError = "shader path not allowed: " + ShaderName;
    return false;
  }
  const FString ShaderFile = ShaderDir + "/" + ShaderName;
  FString Source;
  if (!ShaderSource::ReadTextFile(ShaderFile, Source)) {
    OutError = "cannot read shader " + ShaderFile;
    return false;
  }
  Material.SetShaderSource(Source, ShaderFile);
  return true;
}

// Only a missing parent fails the read. Parameter values of the wrong type are skipped without an
// error, so a mistyped entry shows up as an override that has no effect.
bool ReadMaterialInstance(UMaterialInstanceConstant& Instance, const nlohmann::json& Json, FString& OutError) {
  const FString ParentPath = Json.value("Parent", "");
  Instance.Parent = LoadObject<UMaterialInterface>(nullptr, ParentPath);
  if (!Instance.Parent) {
    OutError = "parent material not found: " + ParentPath;
    return false;
  }
  // Kept in a named variable because items() refers to the object it walks; called on the
  // temporary from value(), it could leave the loop with a dangling reference.
  const nlohmann::json Scalars = Json.value("ScalarParameters", nlohmann::json::object());
  for (const auto& [Name, Value] : Scalars.items()) {
    if (Value.is_number()) Instance.SetScalarParameterValueEditorOnly(Name, Value.get<float>());
  }
  const nlohmann::json Vectors = Json.value("VectorParameters", nlohmann::json::object());
  for (const auto& [Name, Value] : Vectors.items()) {
    FLinearColor C;
    if (ReadColor(Value, C)) Instance.SetVectorParameterValueEditorOnly(Name, C);
  }
  const nlohmann::json Textures = Json.value("TextureParameters", nlohmann::json::object());
  for (const auto& [Name, Value] : Textures.items()) {
    if (Value.is_string()) {
      Instance.SetTextureParameterValueEditorOnly(Name, LoadObject<UTexture>(nullptr, Value.get<std::string>(), true));
    }
  }
  return true;
}

// Builds vertices from flat float arrays, with Positions setting the vertex count. Each other
// array must be empty or match it: 12 position floats make 4 vertices, so Normals needs 12,
// Tangents 16 and UVs 8.
bool ReadStaticMesh(UStaticMesh& Mesh, const nlohmann::json& Json, FString& OutError) {
  std::vector<float> Positions, Normals, Tangents, UVs;
  if (!ReadFloats(Json, "Positions", 3, Positions) || !ReadFloats(Json, "Normals", 3, Normals) ||
      !ReadFloats(Json, "Tangents", 4, Tangents) || !ReadFloats(Json, "UVs", 2, UVs)) {
    OutError = "malformed vertex arrays";
    return false;
  }
  const size_t Count = Positions.size() / 3;
  if ((!Normals.empty() && Normals.size() != Count * 3) || (!Tangents.empty() && Tangents.size() != Count * 4) ||
      (!UVs.empty() && UVs.size() != Count * 2)) {
    OutError = "vertex arrays differ in length";
    return false;
  }
  // Attributes whose array is absent keep the defaults of FStaticMeshVertex.
  std::vector<FStaticMeshVertex> Vertices(Count);
  for (size_t I = 0; I < Count; ++I) {
    for (int A = 0; A < 3; ++A) Vertices[I].Position[A] = Positions[I * 3 + A];
    if (!Normals.empty()) for (int A = 0; A < 3; ++A) Vertices[I].Normal[A] = Normals[I * 3 + A];
    if (!Tangents.empty()) for (int A = 0; A < 4; ++A) Vertices[I].Tangent[A] = Tangents[I * 4 + A];
    if (!UVs.empty()) for (int A = 0; A < 2; ++A) Vertices[I].UV[A] = UVs[I * 2 + A];
  }
  std::vector<uint32> Indices;
  for (const auto& V : Json.value("Indices", nlohmann::json::array())) {
    // In parsed JSON text 3 passes, while -1 and 3.0 are refused because they are stored as signed
    // and floating-point numbers.
    if (!V.is_number_unsigned()) return (OutError = "indices must be unsigned integers"), false;
    Indices.push_back(V.get<uint32>());
  }
  std::vector<FStaticMeshSection> Sections;
  for (const auto& S : Json.value("Sections", nlohmann::json::array())) {
    // Missing fields count as 0. The u suffix makes value() return unsigned numbers for the two
    // index fields.
    Sections.push_back({S.value("MaterialIndex", 0), S.value("FirstIndex", 0u), S.value("NumTriangles", 0u)});
  }
  for (const auto& M : Json.value("Materials", nlohmann::json::array())) {
    FStaticMaterial Slot;
    Slot.MaterialSlotName = M.value("Name", "");
    const FString Path = M.value("Material", "");
    // A slot without a path is still added, so the slots after it keep their positions in the
    // list.
    if (!Path.empty()) Slot.MaterialInterface = LoadObject<UMaterialInterface>(nullptr, Path);
    Mesh.StaticMaterials.push_back(Slot);
  }
  // SetGeometry has the final say on success and fills OutError itself. The material slots are
  // already on the mesh by then, even if it refuses the geometry.
  return Mesh.SetGeometry(std::move(Vertices), std::move(Indices), std::move(Sections), &OutError);
}
}  // namespace RenderAssetLoading
