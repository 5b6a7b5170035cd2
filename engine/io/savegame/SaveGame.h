#pragma once
// Saved games: objects whose reflected properties are stored in a slot file
// <saved>/SaveGames/<slot>.sav. The file holds a header (magic, version, class
// name) and the properties as JSON. A slot of another class, an unknown class,
// or a corrupt or truncated file loads as null, with the reason logged.
#include "engine/core/object/Object.h"

class USaveGame : public UObject {
  D2_CLASS(USaveGame, UObject)
};

// Saved-game slots; UGameplayStatics (engine/world) offers these as its own.
class FSaveGameSystem {
 public:
  // The slot name must be a valid file name; the user index is not part of the path.
  static bool SaveGameToSlot(USaveGame* SaveGameObject, const FString& SlotName, int32 UserIndex);
  static USaveGame* LoadGameFromSlot(const FString& SlotName, int32 UserIndex);
  static bool DoesSaveGameExist(const FString& SlotName, int32 UserIndex);
  static bool DeleteGameInSlot(const FString& SlotName, int32 UserIndex);

  // Null (with a logged reason) when the slot holds another class.
  template <class T>
  static T* LoadGameFromSlot(const FString& SlotName, int32 UserIndex) {
    return static_cast<T*>(LoadGameOfClass(SlotName, UserIndex, T::StaticClass()));
  }

  static FString GetSaveGamePath(const FString& SlotName);
  // The slot file's bytes for an object, and the object for such bytes
  // (ExpectedClass null accepts any saved-game class).
  static bool SerializeSaveGame(const USaveGame* SaveGameObject, std::vector<uint8>& OutBytes);
  static USaveGame* DeserializeSaveGame(const std::vector<uint8>& Bytes, const UClass* ExpectedClass, FString& OutReason);

 private:
  static USaveGame* LoadGameOfClass(const FString& SlotName, int32 UserIndex, const UClass* ExpectedClass);
};
