/*
 * Looks up enum entries and struct fields by name or value, and moves enum values between raw
 * memory and int64. The lookups scan in declaration order, so the first match wins.
 */
#include "engine/core/object/Reflection.h"

#include <cstring>
#include <deque>

std::string FEnumInfo::NameOf(int64 Value) const {
  for (const auto& [EntryName, EntryValue] : Entries) {
    if (EntryValue == Value) return EntryName;
  }
  return {};
}

// Accepts "EColor::Red" as well as "red". OutValue is left untouched when nothing matches.
bool FEnumInfo::ValueOf(std::string_view EntryName, int64& OutValue) const {
  const size_t Colons = EntryName.rfind("::");
  if (Colons != std::string_view::npos) EntryName = EntryName.substr(Colons + 2);
  for (const auto& [Entry, Value] : Entries) {
    if (Str::EqualsIgnoreCase(Entry, EntryName)) {
      OutValue = Value;
      return true;
    }
  }
  return false;
}

const FPropertyInfo* FStructInfo::FindField(std::string_view FieldName, bool bIgnoreCase) const {
  for (const FPropertyInfo& F : Fields) {
    if (bIgnoreCase ? Str::EqualsIgnoreCase(F.Name, FieldName) : F.Name == FieldName) return &F;
  }
  return nullptr;
}

// One-byte enums are read as unsigned, so 0xFF gives 255, while wider ones keep their sign. Any
// size but 1, 2 or 4 reads eight bytes.
int64 ReadEnumValue(const void* Ptr, size_t Size) {
  switch (Size) {
    case 1: { uint8 V; std::memcpy(&V, Ptr, 1); return V; }
    case 2: { int16 V; std::memcpy(&V, Ptr, 2); return V; }
    case 4: { int32 V; std::memcpy(&V, Ptr, 4); return V; }
    default: { int64 V; std::memcpy(&V, Ptr, 8); return V; }
  }
}

void WriteEnumValue(void* Ptr, size_t Size, int64 Value) {
  switch (Size) {
    case 1: { const uint8 V = static_cast<uint8>(Value); std::memcpy(Ptr, &V, 1); break; }
    case 2: { const int16 V = static_cast<int16>(Value); std::memcpy(Ptr, &V, 2); break; }
    case 4: { const int32 V = static_cast<int32>(Value); std::memcpy(Ptr, &V, 4); break; }
    default: std::memcpy(Ptr, &Value, 8); break;
  }
}

const FEnumInfo& D2MakeEnumInfo(const char* EnumName, const char* EntryList, std::initializer_list<int64> Values) {
  // A deque, because growing at the end leaves references to earlier elements valid, and callers
  // keep the returned one.
  static std::deque<FEnumInfo> Storage;
  FEnumInfo& Info = Storage.emplace_back();
  Info.Name = EnumName;
  const std::vector<std::string> Names = Str::Split(EntryList, ',');
  size_t I = 0;
  for (int64 V : Values) {
    // Names and values pair up by position; values beyond the last name are dropped.
    if (I < Names.size()) Info.Entries.emplace_back(Str::Trim(Names[I]), V);
    ++I;
  }
  return Info;
}
