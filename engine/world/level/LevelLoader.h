#pragma once
// Room levels: JSON under content/Game/LevelMap/<Name>.json (format in content/FORMATS.md).
// A level is read and checked completely before anything is spawned, so a missing,
// truncated or malformed file loads nothing and reports why.
#include "engine/core/object/Object.h"

class UWorld;

namespace LevelLoader {
// Reads the level of a package ("/Game/LevelMap/LV_TestBox") and spawns its actors into World
// (which has not begun play). OutGameModeClass: the level's own game mode class, or null.
bool LoadLevel(UWorld& World, const FString& PackageName, UClass*& OutGameModeClass, FString& OutError);
// True when the package names a level file that LoadLevel would read (its content is not checked).
bool LevelFileExists(const FString& PackageName);
// The same from JSON text (tests, tools).
bool LoadLevelFromText(UWorld& World, const FString& Text, UClass*& OutGameModeClass, FString& OutError);
}  // namespace LevelLoader
