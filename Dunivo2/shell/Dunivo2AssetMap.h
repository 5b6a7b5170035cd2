#pragma once
// Texture key -> encoded image bytes, in the order the keys were first added.
// The bytes are shared, so copying a map (or moving images between the caches
// and a project file) never copies pixels.
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/CoreTypes.h"

using FDunivo2ImageBytes = std::shared_ptr<const std::vector<uint8>>;

class FDunivo2AssetMap {
 public:
  using FEntry = std::pair<FString, FDunivo2ImageBytes>;

  // Adds the key, or replaces its bytes in place (the key keeps its position).
  void Add(const FString& Key, FDunivo2ImageBytes Bytes);
  void Add(const FString& Key, std::vector<uint8> Bytes) {
    Add(Key, std::make_shared<const std::vector<uint8>>(std::move(Bytes)));
  }
  // Adds only when the key is absent; true when added.
  bool AddIfMissing(const FString& Key, const FDunivo2ImageBytes& Bytes);

  bool Contains(const FString& Key) const { return Index.contains(Key); }
  // Null when absent.
  const std::vector<uint8>* Find(const FString& Key) const;
  FDunivo2ImageBytes FindShared(const FString& Key) const;

  int32 Num() const { return int32(Entries.size()); }
  bool IsEmpty() const { return Entries.empty(); }
  void Empty();
  // In insertion order.
  const std::vector<FEntry>& GetEntries() const { return Entries; }

 private:
  std::vector<FEntry> Entries;
  std::unordered_map<FString, size_t> Index;
};
