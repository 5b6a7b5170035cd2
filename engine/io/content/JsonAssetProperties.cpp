// Data assets without a reader of their own get their reflected members filled
// from the asset's JSON by the structure converter.
#include "engine/io/content/JsonAsset.h"
#include "engine/io/json/JsonObjectConverter.h"

namespace {
bool ReadReflectedMembers(UObject* Asset, const nlohmann::json& Json, FString& OutError) {
  const FJsonValue Ordered = FJsonValue::parse(Json.dump());
  for (const UClass* C = Asset->GetClass(); C; C = C->GetSuperClass()) {
    const FStructInfo* Info = C->GetProperties();
    if (Info && !FJsonObjectConverter::JsonToStruct(Ordered, *Info, Asset)) {
      OutError = "the asset's JSON is not an object";
      return false;
    }
  }
  return true;
}

const bool GRegistered = (SetJsonPropertiesReader(&ReadReflectedMembers), true);
}  // namespace
