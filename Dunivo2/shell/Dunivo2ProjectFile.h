#pragma once
// The ".dunivo2" project file: a little-endian container of named entries.
//   int32 magic "DNV2" (bytes 32 56 4E 44), int32 version 2 (1 also read),
//   int32 entry count, then per entry: engine archive string name, int32 size
//   (0..256 MiB), size bytes.
// Entries: "project.json" (the record as pretty JSON, UTF-8, no BOM), then one
// "assets/<key>" per image of the asset map, in its order.
#include "Dunivo2/shell/Dunivo2AssetMap.h"
#include "Dunivo2/shell/Dunivo2ProjectSaveData.h"

namespace Dunivo2ProjectFile {
inline constexpr int32 Magic = ('D' << 24) | ('N' << 16) | ('V' << 8) | '2';
inline constexpr int32 CurrentVersion = 2;
inline constexpr int32 MinVersion = 1;
inline constexpr int32 MaxEntryBytes = 268435456;
inline constexpr const char* ProjectEntryName = "project.json";
inline constexpr const char* AssetEntryPrefix = "assets/";

// Replaces the file at Path atomically: a failed write leaves the old file as it
// was. On failure OutStatus gets the message; on success it is left unchanged.
bool WriteProjectFile(const FDunivo2ProjectSaveData& Data, const FDunivo2AssetMap& Assets, const FString& Path,
                      FString& OutStatus);

// Fills OutData (pass a default record) and OutAssets (emptied first). On failure
// OutStatus gets the message and both hold what was read so far.
bool ReadProjectFile(const FString& Path, FDunivo2ProjectSaveData& OutData, FDunivo2AssetMap& OutAssets,
                     FString& OutStatus);
}  // namespace Dunivo2ProjectFile
