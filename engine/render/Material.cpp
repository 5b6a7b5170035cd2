/*
 * Resolves named scalar, vector and texture parameters through a chain of instances that ends in
 * one base material. The base decides which names exist and with which type; instances hold sparse
 * override lists. A read first finds the base, then looks in its own list, then asks the parent,
 * down to the declared default. Writes go through the same declaration check, and changes to
 * declarations or GLSL raise a version number that shader caches can compare.
 */
#include "engine/render/Material.h"

#include "engine/render/Texture.h"

namespace {
// Linear search ignoring case, as in FindParameter. The pointer leads into the list itself, so the
// setters can write through it, and it stays good only until the list grows or is cleared. A const
// list yields a const pointer.
template <class TList>
auto* FindOverride(TList& List, const FName& Name) {
  for (auto& Entry : List) {
    if (Str::EqualsIgnoreCase(Entry.ParameterName, Name)) return &Entry;
  }
  // The cast gives both returns the same type, which auto deduction requires.
  return static_cast<decltype(&List[0])>(nullptr);
}
}  // namespace

// ---- UMaterial

void UMaterial::DeclareParameter(const FMaterialParameterDecl& Decl) {
  for (FMaterialParameterDecl& Existing : Parameters) {
    if (Str::EqualsIgnoreCase(Existing.Name, Decl.Name)) {
      // Replacing in place keeps the parameter's position. Surface shader permutations use that
      // position as a bit number, and texture units are handed out in the same order.
      Existing = Decl;
      ++ShaderVersion;
      return;
    }
  }
  Parameters.push_back(Decl);
  ++ShaderVersion;
}

const FMaterialParameterDecl* UMaterial::FindParameter(const FName& ParameterName) const {
  for (const FMaterialParameterDecl& Decl : Parameters) {
    if (Str::EqualsIgnoreCase(Decl.Name, ParameterName)) return &Decl;
  }
  return nullptr;
}

const FMaterialParameterDecl* UMaterial::FindParameter(const FName& ParameterName,
                                                       EMaterialParameterType Type) const {
  const FMaterialParameterDecl* Decl = FindParameter(ParameterName);
  // A name declared with another type counts as undeclared, so a scalar read of a vector parameter
  // fails instead of returning an unrelated default.
  return (Decl && Decl->Type == Type) ? Decl : nullptr;
}

// On false OutValue keeps what the caller put there, so callers can seed it with their own
// default. The vector and texture versions do the same.
bool UMaterial::GetScalarParameterValue(const FName& ParameterName, float& OutValue) const {
  const FMaterialParameterDecl* Decl = FindParameter(ParameterName, EMaterialParameterType::Scalar);
  if (Decl) OutValue = Decl->ScalarDefault;
  return Decl != nullptr;
}

bool UMaterial::GetVectorParameterValue(const FName& ParameterName, FLinearColor& OutValue) const {
  const FMaterialParameterDecl* Decl = FindParameter(ParameterName, EMaterialParameterType::Vector);
  if (Decl) OutValue = Decl->VectorDefault;
  return Decl != nullptr;
}

bool UMaterial::GetTextureParameterValue(const FName& ParameterName, UTexture*& OutValue) const {
  const FMaterialParameterDecl* Decl = FindParameter(ParameterName, EMaterialParameterType::Texture);
  // True with a null texture is a valid answer: the parameter is declared but has no default. The
  // shader binding then picks the FallbackTexture.
  if (Decl) OutValue = Decl->TextureDefault.Get();
  return Decl != nullptr;
}

void UMaterial::SetShaderSource(const FString& Source, const FString& SourceFile) {
  ShaderSource = Source;
  ShaderSourceFile = SourceFile;
  ++ShaderVersion;
}

// ---- UMaterialInstance

UMaterial* UMaterialInstance::GetMaterial() {
  // Guard against a cycle of instances.
  UMaterialInterface* Current = Parent.Get();
  for (int Depth = 0; Current && Depth < 64; ++Depth) {
    if (UMaterial* Base = Cast<UMaterial>(Current)) return Base;
    // The static_cast relies on every interface that is not a UMaterial being a UMaterialInstance;
    // another direct subclass of UMaterialInterface would break it.
    Current = static_cast<UMaterialInstance*>(Current)->Parent.Get();
  }
  return nullptr;
}

const UMaterial* UMaterialInstance::GetMaterial() const {
  return const_cast<UMaterialInstance*>(this)->GetMaterial();
}

// With a base default of 1 and an override of 0.5 in the parent instance, a child without an
// override finds nothing in its own list and returns the parent's 0.5.
bool UMaterialInstance::GetScalarParameterValue(const FName& ParameterName, float& OutValue) const {
  const UMaterial* Base = GetMaterial();
  // Checked on reads too: if the base later redeclares the name with another type, a leftover
  // override is ignored. A non-null Base also proves that Parent is set and the chain ends, so the
  // call through Parent below needs no check of its own.
  if (!Base || !Base->FindParameter(ParameterName, EMaterialParameterType::Scalar)) return false;
  if (const auto* Found = FindOverride(ScalarParameterValues, ParameterName)) {
    OutValue = Found->ParameterValue;
    return true;
  }
  return Parent->GetScalarParameterValue(ParameterName, OutValue);
}

bool UMaterialInstance::GetVectorParameterValue(const FName& ParameterName, FLinearColor& OutValue) const {
  const UMaterial* Base = GetMaterial();
  if (!Base || !Base->FindParameter(ParameterName, EMaterialParameterType::Vector)) return false;
  if (const auto* Found = FindOverride(VectorParameterValues, ParameterName)) {
    OutValue = Found->ParameterValue;
    return true;
  }
  return Parent->GetVectorParameterValue(ParameterName, OutValue);
}

bool UMaterialInstance::GetTextureParameterValue(const FName& ParameterName, UTexture*& OutValue) const {
  const UMaterial* Base = GetMaterial();
  if (!Base || !Base->FindParameter(ParameterName, EMaterialParameterType::Texture)) return false;
  // A texture that is gone falls back to the parent's value.
  if (const auto* Found = FindOverride(TextureParameterValues, ParameterName); Found && Found->ParameterValue) {
    OutValue = Found->ParameterValue.Get();
    return true;
  }
  return Parent->GetTextureParameterValue(ParameterName, OutValue);
}

// Returns false and stores nothing when the chain is broken or the base lacks a scalar of this
// name. Otherwise it updates the existing entry, so repeated writes do not grow the list.
bool UMaterialInstance::SetScalarOverride(const FName& ParameterName, float Value) {
  const UMaterial* Base = GetMaterial();
  if (!Base || !Base->FindParameter(ParameterName, EMaterialParameterType::Scalar)) return false;
  if (auto* Found = FindOverride(ScalarParameterValues, ParameterName)) {
    Found->ParameterValue = Value;
  } else {
    ScalarParameterValues.push_back({ParameterName, Value});
  }
  return true;
}

bool UMaterialInstance::SetVectorOverride(const FName& ParameterName, const FLinearColor& Value) {
  const UMaterial* Base = GetMaterial();
  if (!Base || !Base->FindParameter(ParameterName, EMaterialParameterType::Vector)) return false;
  if (auto* Found = FindOverride(VectorParameterValues, ParameterName)) {
    Found->ParameterValue = Value;
  } else {
    VectorParameterValues.push_back({ParameterName, Value});
  }
  return true;
}

// A null Value is stored like any other, but reads skip it and take the parent's texture, so
// setting null cannot hide a texture the parent supplies.
bool UMaterialInstance::SetTextureOverride(const FName& ParameterName, UTexture* Value) {
  const UMaterial* Base = GetMaterial();
  if (!Base || !Base->FindParameter(ParameterName, EMaterialParameterType::Texture)) return false;
  if (auto* Found = FindOverride(TextureParameterValues, ParameterName)) {
    Found->ParameterValue = Value;
  } else {
    TextureParameterValues.push_back({ParameterName, Value});
  }
  return true;
}

// ---- UMaterialInstanceDynamic

UMaterialInstanceDynamic* UMaterialInstanceDynamic::Create(UMaterialInterface* ParentMaterial, UObject* InOuter,
                                                           const FName& Name) {
  if (!IsValid(ParentMaterial)) return nullptr;
  auto* Instance = NewObject<UMaterialInstanceDynamic>(InOuter ? InOuter : GetTransientPackage(), Name,
                                                        RF_Transient);
  // The new instance has no overrides, so at first each value is the parent's, and later changes
  // in the parent show through.
  Instance->Parent = ParentMaterial;
  return Instance;
}

float UMaterialInstanceDynamic::K2_GetScalarParameterValue(const FName& ParameterName) const {
  float Value = 0.0f;
  return GetScalarParameterValue(ParameterName, Value) ? Value : 0.0f;
}

FLinearColor UMaterialInstanceDynamic::K2_GetVectorParameterValue(const FName& ParameterName) const {
  FLinearColor Value(0, 0, 0, 0);
  return GetVectorParameterValue(ParameterName, Value) ? Value : FLinearColor(0, 0, 0, 0);
}

UTexture* UMaterialInstanceDynamic::K2_GetTextureParameterValue(const FName& ParameterName) const {
  UTexture* Value = nullptr;
  return GetTextureParameterValue(ParameterName, Value) ? Value : nullptr;
}

void UMaterialInstanceDynamic::ClearParameterValues() {
  ScalarParameterValues.clear();
  VectorParameterValues.clear();
  TextureParameterValues.clear();
}

void UMaterialInstanceDynamic::CopyParameterOverrides(const UMaterialInstance* Source) {
  if (!Source) return;
  // Going through the setters drops overrides this instance's base does not declare. Overrides
  // already here that Source lacks stay; call ClearParameterValues first for an exact copy.
  for (const auto& V : Source->ScalarParameterValues) SetScalarOverride(V.ParameterName, V.ParameterValue);
  for (const auto& V : Source->VectorParameterValues) SetVectorOverride(V.ParameterName, V.ParameterValue);
  for (const auto& V : Source->TextureParameterValues) SetTextureOverride(V.ParameterName, V.ParameterValue.Get());
}
