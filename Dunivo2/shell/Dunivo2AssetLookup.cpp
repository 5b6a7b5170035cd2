#include "Dunivo2/shell/Dunivo2AssetLookup.h"

#include "engine/io/content/ContentLoader.h"
#include "engine/render/Material.h"
#include "engine/world/World.h"

D2_AUTO_REGISTER_CLASS(UDunivo2AssetLookup);

UDunivo2AssetLookup::UDunivo2AssetLookup() = default;
UDunivo2AssetLookup::~UDunivo2AssetLookup() = default;

UObject* UDunivo2AssetLookup::Find(const UClass* Class, const FString& ObjectPath) {
  auto It = Found.find(ObjectPath);
  if (It == Found.end()) It = Found.emplace(ObjectPath, StaticLoadObject(Class, nullptr, ObjectPath)).first;
  return It->second.Get();
}

UObject* FindPackagedAsset(const UObject* Context, const UClass* Class, const FString& ObjectPath) {
  UWorld* World = Context ? Context->GetWorld() : nullptr;
  auto* Lookup = UGameInstance::GetSubsystem<UDunivo2AssetLookup>(World ? World->GetGameInstance() : nullptr);
  return Lookup ? Lookup->Find(Class, ObjectPath) : StaticLoadObject(Class, nullptr, ObjectPath);
}
