#include "engine/world/level/LevelLoader.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/content/ContentLoader.h"
#include "engine/io/json/JsonObjectConverter.h"
#include "engine/world/StaticMeshComponent.h"
#include "engine/world/World.h"
#include "engine/world/components/CameraComponent.h"
#include "engine/world/components/LightComponents.h"
#include "engine/world/framework/GameModeBase.h"
#include "engine/world/level/LevelReading.h"

using nlohmann::json;

namespace {
void ApplyTransform(USceneComponent& C, const LevelReading::FTransformDesc& T) {
  C.SetRelativeTransform(FTransform(T.Rotation, T.Location, T.Scale));
}

// The blocks are not exclusive: a component passes through each one whose cast succeeds, from
// general to specific. Settings are read with get<>, which throws on a wrong type, so D must come
// from ParseLevel, where these keys were type-checked. Testing for the key first keeps the
// component's own value when the file is silent.
void ApplyComponent(USceneComponent& C, const LevelReading::FComponentDesc& D) {
  const json& J = D.Json;
  // Tags are the exception: they are assigned even when the JSON has none, which clears tags the
  // class had set.
  C.ComponentTags = D.Tags;
  if (J.contains("Mobility")) C.SetMobility(D.Mobility);
  if (J.contains("Visible")) C.SetVisibility(J["Visible"].get<bool>());
  if (J.contains("HiddenInGame")) C.SetHiddenInGame(J["HiddenInGame"].get<bool>());
  if (auto* Prim = Cast<UPrimitiveComponent>(&C)) {
    if (J.contains("Collision")) Prim->SetCollisionProfileName(J["Collision"].get<std::string>());
    if (J.contains("CastShadow")) Prim->SetCastShadow(J["CastShadow"].get<bool>());
  }
  if (auto* Mesh = Cast<UStaticMeshComponent>(&C)) {
    if (D.Mesh) Mesh->SetStaticMesh(D.Mesh);
    // The index is the material slot, so a null entry skips its slot without shifting later ones:
    // [null, M] sets slot 1 only.
    for (size_t I = 0; I < D.Materials.size(); ++I) {
      if (D.Materials[I]) Mesh->SetMaterial(int32(I), D.Materials[I]);
    }
  }
  if (auto* Ism = Cast<UInstancedStaticMeshComponent>(&C)) {
    for (const auto& T : D.Instances) Ism->AddInstance(FTransform(T.Rotation, T.Location, T.Scale));
  }
  auto Float = [&J](const char* Key, float& Out) {
    if (J.contains(Key)) Out = J[Key].get<float>();
  };
  auto Bool = [&J](const char* Key, bool& Out) {
    if (J.contains(Key)) Out = J[Key].get<bool>();
  };
  if (auto* Base = Cast<ULightComponentBase>(&C)) {
    Float("Intensity", Base->Intensity);
    // The colour comes from the description rather than the JSON because the parser has already
    // settled which of two keys supplies it.
    if (D.bHasColor) Base->LightColor = D.Color;
    Bool("CastShadows", Base->CastShadows);
  }
  if (auto* Light = Cast<ULightComponent>(&C)) {
    Float("Temperature", Light->Temperature);
    Bool("UseTemperature", Light->bUseTemperature);
  }
  if (auto* Local = Cast<ULocalLightComponent>(&C)) Float("AttenuationRadius", Local->AttenuationRadius);
  if (auto* Spot = Cast<USpotLightComponent>(&C)) {
    Float("InnerConeAngle", Spot->InnerConeAngle);
    Float("OuterConeAngle", Spot->OuterConeAngle);
  }
  if (auto* Rect = Cast<URectLightComponent>(&C)) {
    Float("SourceWidth", Rect->SourceWidth);
    Float("SourceHeight", Rect->SourceHeight);
  }
  if (auto* Fog = Cast<UExponentialHeightFogComponent>(&C)) {
    Float("FogDensity", Fog->FogDensity);
    Float("FogHeightFalloff", Fog->FogHeightFalloff);
    Float("FogMaxOpacity", Fog->FogMaxOpacity);
    Float("StartDistance", Fog->StartDistance);
    if (D.bHasColor) Fog->FogInscatteringLuminance = D.Color;
  }
  if (auto* Camera = Cast<UCameraComponent>(&C)) {
    Float("FieldOfView", Camera->FieldOfView);
    Float("OrthoWidth", Camera->OrthoWidth);
  }
}

void SpawnActor(UWorld& World, const LevelReading::FActorDesc& D) {
  FActorSpawnParameters Params;
  Params.Name = D.Name;
  Params.ObjectFlags = RF_NoFlags;
  // The null transform leaves placement to the end of this function, once the root component is
  // known.
  AActor* Actor = World.SpawnActor(D.Class, static_cast<const FTransform*>(nullptr), Params);
  if (!Actor) return;
  Actor->Tags = D.Tags;
  if (D.bHidden) Actor->SetActorHiddenInGame(true);
  if (!D.Properties.is_null()) {
    if (const FStructInfo* Info = Actor->GetClass()->GetProperties()) FJsonObjectConverter::JsonToStruct(D.Properties, *Info, Actor);
  }
  for (const LevelReading::FComponentDesc& CD : D.Components) {
    USceneComponent* C = nullptr;
    if (!CD.Name.empty()) {
      for (const auto& Owned : Actor->GetOwnedComponents()) {
        // Both name and class must match for a component built by the actor's class to be reused.
        // The loop runs on after a hit, so the last match wins.
        if (Owned && Str::EqualsIgnoreCase(Owned->GetName(), CD.Name) && Owned->IsA(CD.Class)) C = Cast<USceneComponent>(Owned.Get());
      }
    }
    if (!C) {
      C = NewObject<USceneComponent>(Actor, CD.Class, CD.Name);
      if (!C) continue;
      USceneComponent* Parent = CD.AttachTo.empty() ? Actor->GetRootComponent() : nullptr;
      if (!CD.AttachTo.empty()) {
        for (const auto& Owned : Actor->GetOwnedComponents()) {
          // Only components that exist by now can be found, so a parent defined in the level has
          // to be listed before its children.
          if (Owned && Str::EqualsIgnoreCase(Owned->GetName(), CD.AttachTo)) Parent = Cast<USceneComponent>(Owned.Get());
        }
      }
      // In an actor without a root, the first component created becomes the root, whatever its
      // "Attach" says.
      if (!Actor->GetRootComponent()) {
        Actor->SetRootComponent(C);
      } else if (Parent && Parent != C) {
        C->SetupAttachment(Parent);
      }
    }
    ApplyComponent(*C, CD);
    if (CD.bHasTransform) ApplyTransform(*C, CD.Transform);
    // Registration comes last, so the component is registered with its mesh, mobility and
    // transform already set.
    C->RegisterComponent();
  }
  // The actor's transform places the root; a transform written on the root component itself applies inside it.
  if (USceneComponent* Root = Actor->GetRootComponent()) {
    const FTransform ActorTransform(D.Transform.Rotation, D.Transform.Location, D.Transform.Scale);
    // The left factor applies first: a root offset of (0,0,50) and an actor location of (100,0,0),
    // without rotation or scale, give (100,0,50). The component loop must have run before this.
    Root->SetRelativeTransform(Root->GetRelativeTransform() * ActorTransform);
  }
}
}  // namespace

namespace LevelLoader {
bool LoadLevelFromText(UWorld& World, const FString& Text, UClass*& OutGameModeClass, FString& OutError) {
  LevelReading::FLevelDesc Level;
  if (!LevelReading::ParseLevel(Text, Level, OutError)) return false;
  // Written only after a successful parse; on failure the caller's value stays as it was.
  OutGameModeClass = Level.GameModeClass;
  for (const auto& Actor : Level.Actors) SpawnActor(World, Actor);
  return true;
}

bool LevelFileExists(const FString& PackageName) {
  if (!IsValidContentPath(PackageName)) return false;
  const FString File = FContentLoader::Get().ResolveFile(PackageName);
  return !File.empty() && Str::EndsWith(File, ".json", true);
}

bool LoadLevel(UWorld& World, const FString& PackageName, UClass*& OutGameModeClass, FString& OutError) {
  // Cleared up front so that each failing return leaves null.
  OutGameModeClass = nullptr;
  if (!IsValidContentPath(PackageName)) {
    OutError = "not a valid package name";
    return false;
  }
  const FString File = FContentLoader::Get().ResolveFile(PackageName);
  if (File.empty()) {
    OutError = "no level file";
    return false;
  }
  if (!Str::EndsWith(File, ".json", true)) {
    OutError = "not a level file: " + File;
    return false;
  }
  std::ifstream In(File, std::ios::binary);
  std::stringstream Buffer;
  Buffer << In.rdbuf();
  // A file that could not be opened has its fail bit set without end-of-file and stops here. An
  // empty file passes and is rejected by the parser as invalid JSON.
  if (!In.good() && !In.eof()) {
    OutError = "cannot read " + File;
    return false;
  }
  if (!LoadLevelFromText(World, Buffer.str(), OutGameModeClass, OutError)) {
    OutError = File + ": " + OutError;
    return false;
  }
  return true;
}
}  // namespace LevelLoader
