#pragma once
// Readers of the render assets' content JSON, registered with the content loader.
//   Material:  {"Class": "Material", "BlendMode": "Opaque|Masked|Translucent|Additive",
//               "Domain": "Surface|PostProcess|UI", "ShadingModel": "DefaultLit|Unlit|ClearCoat",
//               "TwoSided": false, "Shader": "M.frag.glsl" (default <asset>.frag.glsl beside the JSON),
//               "Parameters": [{"Name": "BaseColor", "Type": "Vector", "Default": [r, g, b, a]},
//                              {"Name": "Roughness", "Type": "Scalar", "Default": 0.5},
//                              {"Name": "ColorMap", "Type": "Texture", "Default": "/Engine/...",
//                               "Fallback": "White|Black|FlatNormal"}]}
//   MaterialInstanceConstant: {"Class": "MaterialInstanceConstant", "Parent": "/Game/...",
//               "ScalarParameters": {...}, "VectorParameters": {...}, "TextureParameters": {...}}
//   StaticMesh: {"Class": "StaticMesh", "Positions": [x, y, z, ...], "Normals": [...],
//               "Tangents": [x, y, z, w, ...], "UVs": [u, v, ...], "Indices": [...],
//               "Sections": [{"MaterialIndex": 0, "FirstIndex": 0, "NumTriangles": 2}],
//               "Materials": [{"Name": "Slot", "Material": "/Game/..."}]}
//   Triangles wind so that cross(B - A, C - A) points out of the front face.
//   Texture2D: {"Class": "Texture2D", "Source": "T.png" (beside the JSON), "SRGB": true,
//               "CompressionSettings": "Default|Normalmap|Masks|Grayscale"}: an image with its
//               sampling settings and a full mip chain (a bare PNG or JPEG is an sRGB colour
//               texture with mip 0 only).
#include <nlohmann/json.hpp>

#include "engine/core/CoreTypes.h"

class UMaterial;
class UMaterialInstanceConstant;
class UStaticMesh;
class UTexture2D;

namespace RenderAssetLoading {
// ShaderDir: the folder relative shader paths start from.
bool ReadMaterial(UMaterial& Material, const nlohmann::json& Json, const FString& ShaderDir, FString& OutError);
bool ReadMaterialInstance(UMaterialInstanceConstant& Instance, const nlohmann::json& Json, FString& OutError);
bool ReadStaticMesh(UStaticMesh& Mesh, const nlohmann::json& Json, FString& OutError);
// SourceDir: the folder the source image's file name starts from.
bool ReadTexture(UTexture2D& Texture, const nlohmann::json& Json, const FString& SourceDir, FString& OutError);
// Decodes an image file into mip 0 of Texture; false (logged) when it cannot be read or decoded.
bool LoadTextureImageFile(UTexture2D& Texture, const FString& FilePath);
// Replaces the mips after mip 0 by box-filtered halves down to 1 x 1, or to MipCount levels in all
// when it is above 0, and updates the resource.
void AddMipChain(UTexture2D& Texture, int32 MipCount = 0);
}  // namespace RenderAssetLoading
