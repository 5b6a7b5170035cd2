/*
 * Holds the entries in a vector, for their order, and a map from key to vector position, for
 * lookup. Single entries are not removed, so a stored position stays valid until Empty clears both
 * containers together.
 */
#include "Dunivo2/shell/Dunivo2AssetMap.h"

void FDunivo2AssetMap::Add(const FString& Key, FDunivo2ImageBytes Bytes) {
  // Null bytes become an empty vector, so a null result from Find means the key is absent.
  if (!Bytes) Bytes = std::make_shared<const std::vector<uint8>>();
  if (auto It = Index.find(Key); It != Index.end()) {
    Entries[It->second].second = std::move(Bytes);
    return;
  }
  Index.emplace(Key, Entries.size());
  Entries.emplace_back(Key, std::move(Bytes));
}

bool FDunivo2AssetMap::AddIfMissing(const FString& Key, const FDunivo2ImageBytes& Bytes) {
  if (Contains(Key)) return false;
  Add(Key, Bytes);
  return true;
}

const std::vector<uint8>* FDunivo2AssetMap::Find(const FString& Key) const {
  auto It = Index.find(Key);
  return It == Index.end() ? nullptr : Entries[It->second].second.get();
}

FDunivo2ImageBytes FDunivo2AssetMap::FindShared(const FString& Key) const {
  auto It = Index.find(Key);
  return It == Index.end() ? nullptr : Entries[It->second].second;
}

void FDunivo2AssetMap::Empty() {
  Entries.clear();
  Index.clear();
}
