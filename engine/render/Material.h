#pragma once
// Materials: a base material declares named parameters with defaults and its GLSL;
// instances override parameter values. A parameter the base material does not
// declare reads 0 (or black, or no texture) and ignores writes.
#include <vector>

#include "engine/core/object/Object.h"
#include "engine/render/RenderColor.h"
#include "engine/render/Texture.h"

class UMaterial;

enum EBlendMode : uint8 { BLEND_Opaque = 0, BLEND_Masked, BLEND_Translucent, BLEND_Additive };
enum EMaterialDomain : uint8 { MD_Surface = 0, MD_PostProcess, MD_UI };
enum EMaterialShadingModel : uint8 { MSM_Unlit = 0, MSM_DefaultLit, MSM_ClearCoat };

enum class EMaterialParameterType : uint8 { Scalar, Vector, Texture };

struct FMaterialParameterDecl {
  FName Name;
  EMaterialParameterType Type = EMaterialParameterType::Scalar;
  float ScalarDefault = 0.0f;
  FLinearColor VectorDefault{0, 0, 0, 0};
  TObjectPtr<UTexture> TextureDefault{};
  // Built-in texture used when TextureDefault is none: "White", "Black" or "FlatNormal".
  FString FallbackTexture = "White";
};

class UMaterialInterface : public UObject {
  D2_CLASS(UMaterialInterface, UObject)
 public:
  // The base material at the root of the parent chain (null when broken).
  virtual UMaterial* GetMaterial() = 0;
  virtual const UMaterial* GetMaterial() const = 0;
  UMaterial* GetBaseMaterial() { return GetMaterial(); }

  // True when the base material declares the parameter with that type.
  virtual bool GetScalarParameterValue(const FName& ParameterName, float& OutValue) const = 0;
  virtual bool GetVectorParameterValue(const FName& ParameterName, FLinearColor& OutValue) const = 0;
  virtual bool GetTextureParameterValue(const FName& ParameterName, UTexture*& OutValue) const = 0;
};

class UMaterial : public UMaterialInterface {
  D2_CLASS(UMaterial, UMaterialInterface)
 public:
  EBlendMode BlendMode = BLEND_Opaque;
  EMaterialDomain MaterialDomain = MD_Surface;
  EMaterialShadingModel ShadingModel = MSM_DefaultLit;
  bool TwoSided = false;
  float OpacityMaskClipValue = 0.3333f;

  UMaterial* GetMaterial() override { return this; }
  const UMaterial* GetMaterial() const override { return this; }
  bool GetScalarParameterValue(const FName& ParameterName, float& OutValue) const override;
  bool GetVectorParameterValue(const FName& ParameterName, FLinearColor& OutValue) const override;
  bool GetTextureParameterValue(const FName& ParameterName, UTexture*& OutValue) const override;

  // Declaring again replaces the earlier declaration of the name (ignoring case).
  void DeclareParameter(const FMaterialParameterDecl& Decl);
  const FMaterialParameterDecl* FindParameter(const FName& ParameterName) const;
  const FMaterialParameterDecl* FindParameter(const FName& ParameterName, EMaterialParameterType Type) const;
  const std::vector<FMaterialParameterDecl>& GetParameters() const { return Parameters; }

  // The material's GLSL: it defines void EvaluateMaterial(inout FMaterialInputs M)
  // (surface and UI) or vec4 EvaluatePostProcess(FPostProcessInputs P) (post-process).
  void SetShaderSource(const FString& Source, const FString& SourceFile = {});
  const FString& GetShaderSource() const { return ShaderSource; }
  // The file the source came from (for #include "relative.glsl" and error messages).
  const FString& GetShaderSourceFile() const { return ShaderSourceFile; }
  uint32 GetShaderVersion() const { return ShaderVersion; }

 private:
  std::vector<FMaterialParameterDecl> Parameters;
  FString ShaderSource;
  FString ShaderSourceFile;
  uint32 ShaderVersion = 1;
};

struct FScalarParameterValue {
  FName ParameterName;
  float ParameterValue = 0;
};
struct FVectorParameterValue {
  FName ParameterName;
  FLinearColor ParameterValue;
};
struct FTextureParameterValue {
  FName ParameterName;
  TObjectPtr<UTexture> ParameterValue;
};

class UMaterialInstance : public UMaterialInterface {
  D2_CLASS(UMaterialInstance, UMaterialInterface)
 public:
  TObjectPtr<UMaterialInterface> Parent;

  UMaterial* GetMaterial() override;
  const UMaterial* GetMaterial() const override;
  bool GetScalarParameterValue(const FName& ParameterName, float& OutValue) const override;
  bool GetVectorParameterValue(const FName& ParameterName, FLinearColor& OutValue) const override;
  bool GetTextureParameterValue(const FName& ParameterName, UTexture*& OutValue) const override;

  std::vector<FScalarParameterValue> ScalarParameterValues;
  std::vector<FVectorParameterValue> VectorParameterValues;
  std::vector<FTextureParameterValue> TextureParameterValues;

 protected:
  // Overrides stored only for parameters the base material declares with that type.
  bool SetScalarOverride(const FName& ParameterName, float Value);
  bool SetVectorOverride(const FName& ParameterName, const FLinearColor& Value);
  bool SetTextureOverride(const FName& ParameterName, UTexture* Value);
};

class UMaterialInstanceConstant : public UMaterialInstance {
  D2_CLASS(UMaterialInstanceConstant, UMaterialInstance)
 public:
  // Used by the content reader.
  bool SetScalarParameterValueEditorOnly(const FName& Name, float Value) { return SetScalarOverride(Name, Value); }
  bool SetVectorParameterValueEditorOnly(const FName& Name, const FLinearColor& Value) {
    return SetVectorOverride(Name, Value);
  }
  bool SetTextureParameterValueEditorOnly(const FName& Name, UTexture* Value) { return SetTextureOverride(Name, Value); }
};

class UMaterialInstanceDynamic : public UMaterialInstance {
  D2_CLASS(UMaterialInstanceDynamic, UMaterialInstance)
 public:
  // Null when there is no parent. The outer defaults to the transient package.
  static UMaterialInstanceDynamic* Create(UMaterialInterface* ParentMaterial, UObject* InOuter,
                                          const FName& Name = NAME_None);

  void SetScalarParameterValue(const FName& ParameterName, float Value) { SetScalarOverride(ParameterName, Value); }
  void SetVectorParameterValue(const FName& ParameterName, const FLinearColor& Value) {
    SetVectorOverride(ParameterName, Value);
  }
  void SetTextureParameterValue(const FName& ParameterName, UTexture* Value) {
    SetTextureOverride(ParameterName, Value);
  }
  // The value in force: 0, black (0,0,0,0) or none when the material does not declare it.
  float K2_GetScalarParameterValue(const FName& ParameterName) const;
  FLinearColor K2_GetVectorParameterValue(const FName& ParameterName) const;
  UTexture* K2_GetTextureParameterValue(const FName& ParameterName) const;

  // Drops every override (values fall back to the parent's).
  void ClearParameterValues();
  // Copies the overrides of another instance (used when re-creating an instance).
  void CopyParameterOverrides(const UMaterialInstance* Source);
};
