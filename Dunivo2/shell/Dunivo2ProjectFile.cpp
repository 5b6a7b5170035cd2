#include "Dunivo2/shell/Dunivo2ProjectFile.h"

#include "Dunivo2/shell/Dunivo2TextureKeys.h"
#include <cstring>

#include "engine/core/Log.h"
#include "engine/io/archive/Archive.h"
#include "engine/io/file/FileManager.h"
#include "engine/io/json/JsonObjectConverter.h"
#include "engine/io/text/TextEncoding.h"

namespace Dunivo2ProjectFile {
namespace {
const char* const MsgSerializeFailed = "Khong serialize duoc du lieu du an.";
const char* const MsgOpenForWriteFailed = "Khong mo duoc file de ghi: %s";
const char* const MsgWriteFailed = "Khong ghi duoc file: %s";
const char* const MsgOpenFailed = "Khong mo duoc file: %s";
const char* const MsgNotProjectFile = "File khong phai dinh dang .dunivo2.";
// Takes the file's version, then the lowest and highest accepted ones, as unsigned values in that
// order.
const char* const MsgUnsupportedVersion = "Phien ban file .dunivo2 (%u) khong duoc ho tro (can %u-%u).";
const char* const MsgMissingProject = "File .dunivo2 thieu du lieu du an.";
const char* const MsgBrokenEntry = "File .dunivo2 hong (kich thuoc entry khong hop le).";
const char* const MsgProjectUnreadable = "Khong doc duoc noi dung du an trong file.";

// Stores name, 32-bit size, then the raw bytes; the reader depends on this order. The size is
// narrowed unchecked, so callers must have held it to MaxEntryBytes first.
void WriteEntry(FArchive& Ar, FString Name, const uint8* Data, size_t Size) {
  int32 Size32 = int32(Size);
  Ar << Name << Size32;
  if (Size > 0) Ar.Serialize(const_cast<uint8*>(Data), int64(Size));
}

bool Fail(FString& OutStatus, FString Message) {
  OutStatus = std::move(Message);
  return false;
}
}  // namespace

bool WriteProjectFile(const FDunivo2ProjectSaveData& Data, const FDunivo2AssetMap& Assets, const FString& Path,
                      FString& OutStatus) {
  FString Json;
  if (!FJsonObjectConverter::UStructToJsonObjectString(Data, Json, /*bPrettyPrint=*/true) || Json.size() > MaxEntryBytes) {
    return Fail(OutStatus, MsgSerializeFailed);
  }

  std::vector<const FDunivo2AssetMap::FEntry*> Images;
  for (const FDunivo2AssetMap::FEntry& Entry : Assets.GetEntries()) {
    // Asset keys are left out silently and other non-image keys with a warning; neither stops the
    // save.
    if (!Dunivo2TextureKeys::IsImageKey(Entry.first)) {
      if (!Dunivo2TextureKeys::IsAssetKey(Entry.first)) {
        D2_LOG(LogDunivo2, Warning, "project file: '%s' is not an image key, not written", Entry.first.c_str());
      }
      continue;
    }
    if (Entry.second->size() > size_t(MaxEntryBytes)) {
      D2_LOG(LogDunivo2, Error, "project file: image %s has %zu bytes, above the entry limit", Entry.first.c_str(),
             Entry.second->size());
      return Fail(OutStatus, MsgSerializeFailed);
    }
    Images.push_back(&Entry);
  }

  std::unique_ptr<FArchive> Ar = IFileManager::Get().CreateFileWriter(Path);
  if (!Ar) return Fail(OutStatus, Printf(MsgOpenForWriteFailed, Path.c_str()));
  int32 MagicValue = Magic;
  int32 Version = CurrentVersion;
  // The project entry counts too: three images give 4. The reader loops exactly this many times.
  int32 Count = int32(1 + Images.size());
  *Ar << MagicValue << Version << Count;
  WriteEntry(*Ar, ProjectEntryName, reinterpret_cast<const uint8*>(Json.data()), Json.size());
  for (const FDunivo2AssetMap::FEntry* Image : Images) {
    WriteEntry(*Ar, AssetEntryPrefix + Image->first, Image->second->data(), Image->second->size());
  }
  // Single writes are not checked above; a failure is reported here.
  if (!Ar->Close()) {
    D2_LOG(LogDunivo2, Error, "project file %s could not be written; the old file is kept", Path.c_str());
    return Fail(OutStatus, Printf(MsgWriteFailed, Path.c_str()));
  }
  return true;
}

bool ReadProjectFile(const FString& Path, FDunivo2ProjectSaveData& OutData, FDunivo2AssetMap& OutAssets,
                     FString& OutStatus) {
  OutAssets.Empty();
  std::unique_ptr<FArchive> Ar = IFileManager::Get().CreateFileReader(Path);
  if (!Ar) return Fail(OutStatus, Printf(MsgOpenFailed, Path.c_str()));

  int32 MagicValue = 0, Version = 0, Count = 0;
  *Ar << MagicValue << Version << Count;
  if (MagicValue != Magic) return Fail(OutStatus, MsgNotProjectFile);
  if (Version < MinVersion || Version > CurrentVersion) {
    return Fail(OutStatus, Printf(MsgUnsupportedVersion, uint32(Version), uint32(MinVersion), uint32(CurrentVersion)));
  }
  if (Count < 1) return Fail(OutStatus, MsgMissingProject);

  bool bFoundProject = false;
  std::vector<uint8> Content;
  for (int32 Index = 0; Index < Count; ++Index) {
    FString Name;
    int32 Size = 0;
    *Ar << Name << Size;
    if (Ar->IsError() || uint32(Size) > uint32(MaxEntryBytes)) return Fail(OutStatus, MsgBrokenEntry);
    Ar->SerializeBytes(Content, Size);
    if (Ar->IsError()) return Fail(OutStatus, MsgBrokenEntry);  // the file ends inside the entry

    if (Str::EqualsIgnoreCase(Name, ProjectEntryName)) {
      // Every project entry goes into the same record, a later one on top.
      const FString Text = TextEncoding::SanitizeUtf8(std::string_view(reinterpret_cast<const char*>(Content.data()), Content.size()));
      if (!FJsonObjectConverter::JsonObjectStringToUStruct(Text, &OutData)) return Fail(OutStatus, MsgProjectUnreadable);
      ClampSunSkyDate(OutData.SunSky);
      bFoundProject = true;
    } else if (Str::StartsWith(Name, AssetEntryPrefix, true)) {
      FString Key = Name.substr(std::strlen(AssetEntryPrefix));
      if (Dunivo2TextureKeys::IsImageKey(Key) && Dunivo2TextureKeys::MakeImageKey(Content) != Key) {
        D2_LOG(LogDunivo2, Warning, "project file %s: image %s does not match its key, skipped", Path.c_str(), Key.c_str());
      } else if (Dunivo2TextureKeys::IsImageKey(Key)) {
        OutAssets.Add(Key, std::move(Content));
        Content = {};
      } else {
        D2_LOG(LogDunivo2, Warning, "project file %s: entry %d is not named by an image key, skipped", Path.c_str(), Index);
      }
    }
  }
  if (!bFoundProject) return Fail(OutStatus, MsgMissingProject);
  return true;
}
}  // namespace Dunivo2ProjectFile
