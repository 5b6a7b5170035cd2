/*
 * Stores save-game objects as files, one per slot, and loads them again. A file holds a magic
 * number, a version, the class name and the size of a JSON text, followed by that text with the
 * reflected properties. SaveGameToSlot serializes to memory and then writes the file;
 * LoadGameOfClass reads it back and lets DeserializeSaveGame check the header, class and JSON
 * before it creates an object. Slot names are checked by the slot functions before a path is built
 * from them.
 */
#include "engine/io/savegame/SaveGame.h"

#include "engine/core/Log.h"
#include "engine/core/object/Reflection.h"
#include "engine/io/archive/Archive.h"
#include "engine/io/file/FileHelper.h"
#include "engine/io/file/FileManager.h"
#include "engine/io/json/JsonObjectConverter.h"
#include "engine/io/paths/Paths.h"


namespace {
constexpr uint32 SaveGameMagic = 0x56533244;  // "D2SV" on disk
constexpr int32 SaveGameVersion = 1;
// Applied when loading, before the file is read into memory.
constexpr int64 MaxSaveGameBytes = 64 * 1024 * 1024;

// The reflected members of Class and its super classes, base first.
std::vector<const FStructInfo*> PropertyChain(const UClass* Class) {
  std::vector<const FStructInfo*> Chain;
  for (const UClass* C = Class; C; C = C->GetSuperClass()) {
    // Inserting at the front reverses the walk from derived to base; classes without described
    // properties are skipped.
    if (const FStructInfo* Info = C->GetProperties()) Chain.insert(Chain.begin(), Info);
  }
  return Chain;
}

// A slot must be a single file name. Separators and ".." are refused, which keeps the path inside
// the SaveGames folder.
bool IsValidSlotName(const FString& SlotName) { return FPaths::IsValidFileName(SlotName); }
}  // namespace

FString FSaveGameSystem::GetSaveGamePath(const FString& SlotName) {
  // Expects a name that has passed IsValidSlotName; "Slot1" gives SaveGames/Slot1.sav under the
  // saved directory.
  return FPaths::Combine(FPaths::ProjectSavedDir(), "SaveGames", SlotName + ".sav");
}

bool FSaveGameSystem::SerializeSaveGame(const USaveGame* SaveGameObject, std::vector<uint8>& OutBytes) {
  OutBytes.clear();
  if (!IsValid(SaveGameObject)) return false;
  FJsonValue Json = FJsonValue::object();
  for (const FStructInfo* Info : PropertyChain(SaveGameObject->GetClass())) {
    const FJsonValue Members = FJsonObjectConverter::StructToJson(*Info, SaveGameObject);
    // Members of all class levels share one flat object. If a derived class repeats a key, its
    // value replaces the base's, which is why the chain runs base first.
    for (const auto& [Key, Value] : Members.items()) Json[Key] = Value;
  }
  const FString Text = FJsonWriter::Write(Json, EJsonPrintForm::Pretty);
  FMemoryWriter Writer(OutBytes);
  uint32 Magic = SaveGameMagic;
  int32 Version = SaveGameVersion;
  FString ClassName = SaveGameObject->GetClass()->GetCppName();
  int32 Size = static_cast<int32>(Text.size());
  // DeserializeSaveGame reads these fields in the same order. Changing the order or types calls
  // for a new SaveGameVersion.
  Writer << Magic << Version << ClassName << Size;
  Writer.Serialize(const_cast<char*>(Text.data()), Size);
  return true;
}

USaveGame* FSaveGameSystem::DeserializeSaveGame(const std::vector<uint8>& Bytes, const UClass* ExpectedClass, FString& OutReason) {
  FMemoryReader Reader(Bytes);
  uint32 Magic = 0;
  int32 Version = 0;
  FString ClassName;
  int32 Size = 0;
  Reader << Magic << Version;
  if (Reader.IsError() || Magic != SaveGameMagic) {
    OutReason = "not a saved-game file";
    return nullptr;
  }
  // Tested before reading on, because the layout of what follows depends on the version.
  if (Version != SaveGameVersion) {
    OutReason = Printf("unsupported saved-game version %d", Version);
    return nullptr;
  }
  Reader << ClassName << Size;
  std::vector<uint8> Payload;
  Reader.SerializeBytes(Payload, Size);
  // Covers the class name, size and payload together; neither the name nor the payload is used
  // before this test.
  if (Reader.IsError()) {
    OutReason = "truncated or corrupt file";
    return nullptr;
  }
  UClass* Class = UClass::FindClass(ClassName);
  // The name comes from the file, so it must lead to a concrete class derived from USaveGame
  // before an object is made from it.
  if (!Class || !Class->IsChildOf(USaveGame::StaticClass()) || Class->IsAbstract()) {
    OutReason = Printf("unknown saved-game class '%s'", ClassName.c_str());
    return nullptr;
  }
  if (ExpectedClass && !Class->IsChildOf(ExpectedClass)) {
    OutReason = Printf("slot holds a %s, not a %s", Class->GetCppName().c_str(), ExpectedClass->GetCppName().c_str());
    return nullptr;
  }
  FJsonValue Json;
  const std::string_view Text(reinterpret_cast<const char*>(Payload.data()), Payload.size());
  // The object test is needed here because the results of JsonToStruct below are ignored.
  if (!FJsonReader::Parse(Text, Json) || !Json.is_object()) {
    OutReason = "saved properties are not a JSON object";
    return nullptr;
  }
  USaveGame* Object = NewObject<USaveGame>(GetTransientPackage(), Class);
  // Each level picks its own fields from the shared JSON object. Properties absent from the file
  // keep the values the new object started with, so a save made before a field was added still
  // loads.
  for (const FStructInfo* Info : PropertyChain(Class)) FJsonObjectConverter::JsonToStruct(Json, *Info, Object);
  return Object;
}

bool FSaveGameSystem::SaveGameToSlot(USaveGame* SaveGameObject, const FString& SlotName, int32 /*UserIndex*/) {
  if (!IsValidSlotName(SlotName)) {
    D2_LOG(LogSaveGame, Warning, "Invalid slot name '%s'", SlotName.c_str());
    return false;
  }
  std::vector<uint8> Bytes;
  return SerializeSaveGame(SaveGameObject, Bytes) && FFileHelper::SaveArrayToFile(Bytes, GetSaveGamePath(SlotName));
}

USaveGame* FSaveGameSystem::LoadGameOfClass(const FString& SlotName, int32 /*UserIndex*/, const UClass* ExpectedClass) {
  if (!IsValidSlotName(SlotName)) return nullptr;
  const FString Path = GetSaveGamePath(SlotName);
  const int64 FileSize = IFileManager::Get().FileSize(Path);
  // A missing file returns null without a warning, unlike a file that exists but cannot be used.
  if (FileSize < 0) return nullptr;
  // Reason is set ahead of each stage, so the warning below names the one that failed;
  // DeserializeSaveGame replaces it with its own text when it returns null.
  FString Reason = "file too large";
  std::vector<uint8> Bytes;
  USaveGame* Result = nullptr;
  if (FileSize <= MaxSaveGameBytes) {
    Reason = "cannot read the file";
    if (FFileHelper::LoadFileToArray(Bytes, Path)) Result = DeserializeSaveGame(Bytes, ExpectedClass, Reason);
  }
  if (!Result) D2_LOG(LogSaveGame, Warning, "Slot '%s' ignored: %s", SlotName.c_str(), Reason.c_str());
  return Result;
}

USaveGame* FSaveGameSystem::LoadGameFromSlot(const FString& SlotName, int32 UserIndex) {
  // A null class accepts whichever save-game class the file names. UserIndex is passed on but has
  // no effect, so users share the same slots.
  return LoadGameOfClass(SlotName, UserIndex, nullptr);
}

bool FSaveGameSystem::DoesSaveGameExist(const FString& SlotName, int32 /*UserIndex*/) {
  return IsValidSlotName(SlotName) && IFileManager::Get().FileExists(GetSaveGamePath(SlotName));
}

bool FSaveGameSystem::DeleteGameInSlot(const FString& SlotName, int32 /*UserIndex*/) {
  // Returns false for an invalid name without going near the disk.
  return IsValidSlotName(SlotName) && IFileManager::Get().Delete(GetSaveGamePath(SlotName));
}
