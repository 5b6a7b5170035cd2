#pragma once
// Content assets stored as JSON: {"Class": "<class name>", ...}. Each asset class
// registers how it reads its JSON; classes with reflected members and no reader
// of their own get them filled by the structure JSON reader.
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/core/object/Object.h"

using FJsonAssetReader = std::function<bool(UObject* Asset, const nlohmann::json& Json, FString& OutError)>;

// Registers the reader of a class (and its subclasses unless they have their own).
void RegisterJsonAssetReader(const UClass* Class, FJsonAssetReader Reader);
// The reader used for classes that only have reflected members.
void SetJsonPropertiesReader(FJsonAssetReader Reader);
// The ".json" file loader of the content loader.
UObject* LoadJsonAssetFile(const FString& FilePath, UObject* Package, const FString& Name);
