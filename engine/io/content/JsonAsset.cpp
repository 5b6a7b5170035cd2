/*
 * Builds an object from a JSON file: the text is parsed, its Class member picks the class, a new
 * object is constructed and a reader fills it. Readers sit in a table keyed by class, with one
 * shared fallback for classes that find none there. Both are function-local statics, so other
 * source files can register readers during static initialisation.
 */
#include "engine/io/content/JsonAsset.h"

#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/io/content/ContentLoader.h"

namespace {
constexpr size_t MaxJsonAssetBytes = 256u << 20;

std::map<const UClass*, FJsonAssetReader>& Readers() {
  static std::map<const UClass*, FJsonAssetReader> Map;
  return Map;
}
FJsonAssetReader& PropertiesReader() {
  static FJsonAssetReader Reader;
  return Reader;
}

// Walks from the class up through its parents, so the nearest registered reader wins.
const FJsonAssetReader* FindReader(const UClass* Class) {
  for (const UClass* C = Class; C; C = C->GetSuperClass()) {
    auto It = Readers().find(C);
    if (It != Readers().end()) return &It->second;
  }
  return nullptr;
}

}  // namespace

UObject* LoadJsonAssetFile(const FString& FilePath, UObject* Package, const FString& Name) {
  std::ifstream In(FilePath, std::ios::binary);
  std::stringstream Buffer;
  Buffer << In.rdbuf();
  const std::string Text = Buffer.str();
  // A failed open sets the fail bit and ends here. An empty file passes this test and is rejected
  // by the parse.
  if (!In.good() && !In.eof()) {
    D2_LOG(LogContent, Warning, "cannot read %s", FilePath.c_str());
    return nullptr;
  }
  if (Text.size() > MaxJsonAssetBytes) {
    D2_LOG(LogContent, Warning, "%s is too large", FilePath.c_str());
    return nullptr;
  }
  // With exceptions off, malformed text yields a discarded value instead of a throw.
  nlohmann::json Json = nlohmann::json::parse(Text, nullptr, /*allow_exceptions=*/false);
  if (Json.is_discarded() || !Json.is_object()) {
    D2_LOG(LogContent, Warning, "%s is not a JSON object", FilePath.c_str());
    return nullptr;
  }
  const auto ClassIt = Json.find("Class");
  if (ClassIt == Json.end() || !ClassIt->is_string()) {
    D2_LOG(LogContent, Warning, "%s names no Class", FilePath.c_str());
    return nullptr;
  }
  UClass* Class = UClass::FindClass(ClassIt->get<std::string>());
  if (!Class || Class->IsAbstract()) {
    D2_LOG(LogContent, Warning, "%s: unknown class %s", FilePath.c_str(), ClassIt->get<std::string>().c_str());
    return nullptr;
  }
  UObject* Asset = StaticConstructObject(Class, Package, Name, RF_Public);
  const FJsonAssetReader* Reader = FindReader(Class);
  // The fallback is an empty function until one is set; without a reader the object is returned as
  // constructed.
  if (!Reader && PropertiesReader()) Reader = &PropertiesReader();
  FString Error;
  if (Reader && !(*Reader)(Asset, Json, Error)) {
    D2_LOG(LogContent, Warning, "%s: %s", FilePath.c_str(), Error.c_str());
    // A partly filled object must not be used; the null result also keeps it out of the content
    // loader's cache.
    Asset->MarkAsGarbage();
    return nullptr;
  }
  return Asset;
}

void RegisterJsonAssetReader(const UClass* Class, FJsonAssetReader Reader) { Readers()[Class] = std::move(Reader); }

void SetJsonPropertiesReader(FJsonAssetReader Reader) { PropertiesReader() = std::move(Reader); }
