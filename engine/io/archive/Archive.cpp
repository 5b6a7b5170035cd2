/*
 * The << operators pass a value's address to the virtual Serialize, and the archive's direction
 * decides whether bytes flow in or out. Strings split into a loading and a saving path behind one
 * operator, and both put a signed length ahead of the characters. The memory reader and writer at
 * the end supply the actual byte transfer. The error flag is shared by all of them and is not
 * cleared here, so a failed load stays failed.
 */
#include "engine/io/archive/Archive.h"

#include <cstring>

#include "engine/io/text/TextEncoding.h"

void FArchive::SerializeLittleEndian(void* Data, int32 Size) {
  // The host is little-endian (x86-64, AArch64 Linux).
  Serialize(Data, Size);
}

FArchive& FArchive::operator<<(int32& Value) {
  SerializeLittleEndian(&Value, sizeof(Value));
  return *this;
}

FArchive& FArchive::operator<<(uint32& Value) {
  SerializeLittleEndian(&Value, sizeof(Value));
  return *this;
}

FArchive& FArchive::operator<<(uint8& Value) {
  Serialize(&Value, 1);
  return *this;
}

FArchive& FArchive::operator<<(FString& Value) {
  if (IsLoading()) LoadString(Value);
  else SaveString(Value);
  return *this;
}

void FArchive::LoadString(FString& Value) {
  Value.clear();
  int32 Length = 0;
  *this << Length;
  if (bError || Length == 0) return;
  const bool bWide = Length < 0;
  // Widening before negating matters for the lowest int32, whose negation does not fit in 32 bits.
  // A Length of -3 gives Count 3 and Bytes 6.
  const int64 Count = bWide ? -int64(Length) : int64(Length);
  const int64 Bytes = bWide ? Count * 2 : Count;
  // Checked before any allocation, so a corrupt length cannot request a huge buffer.
  if (Count > MaxStringLength || Bytes > Remaining()) {
    SetError();
    return;
  }
  std::vector<uint8> Raw;
  SerializeBytes(Raw, Bytes);
  if (bError) return;
  if (bWide) {
    std::u16string Units;
    Units.reserve(size_t(Count));
    for (int64 I = 0; I < Count; ++I) {
      const char16_t Unit = static_cast<char16_t>(Raw[2 * I] | (Raw[2 * I + 1] << 8));
      if (Unit == 0) break;
      Units += Unit;
    }
    Value = TextEncoding::Utf16ToUtf8(Units);
  } else {
    const char* Chars = reinterpret_cast<const char*>(Raw.data());
    // strnlen stops at the buffer's end, because loaded data may lack its terminating NUL.
    Value = TextEncoding::Latin1ToUtf8(std::string_view(Chars, strnlen(Chars, Raw.size())));
  }
}

void FArchive::SaveString(const FString& Value) {
  if (Value.empty()) {
    int32 Zero = 0;
    *this << Zero;
    return;
  }
  if (TextEncoding::IsAscii(Value)) {
    // Counts the NUL that c_str() supplies: "abc" is written as length 4 and four bytes.
    int32 Length = static_cast<int32>(Value.size() + 1);
    *this << Length;
    Serialize(const_cast<char*>(Value.c_str()), Length);
    return;
  }
  std::u16string Units = TextEncoding::Utf8ToUtf16(Value);
  Units += u'\0';
  // The negative sign marks the wide form; one unit plus the NUL gives -2, followed by four bytes.
  int32 Length = -static_cast<int32>(Units.size());
  *this << Length;
  std::vector<uint8> Raw(Units.size() * 2);
  for (size_t I = 0; I < Units.size(); ++I) {
    Raw[2 * I] = static_cast<uint8>(Units[I] & 0xFF);
    Raw[2 * I + 1] = static_cast<uint8>(Units[I] >> 8);
  }
  Serialize(Raw.data(), int64(Raw.size()));
}

void FArchive::SerializeBytes(std::vector<uint8>& Bytes, int64 Count) {
  if (IsSaving()) {
    if (!Bytes.empty()) Serialize(Bytes.data(), int64(Bytes.size()));
    return;
  }
  Bytes.clear();
  if (bError || Count < 0 || Count > Remaining()) {
    SetError();
    return;
  }
  Bytes.resize(size_t(Count));
  if (Count > 0) Serialize(Bytes.data(), Count);
  if (bError) Bytes.clear();
}

void FMemoryReader::Serialize(void* Out, int64 Num) {
  if (Num <= 0) return;
  // Comparing with the bytes left avoids overflowing Pos + Num. On failure Pos does not move.
  if (IsError() || Num > Size - Pos) {
    SetError();
    std::memset(Out, 0, size_t(Num));
    return;
  }
  std::memcpy(Out, Data + Pos, size_t(Num));
  Pos += Num;
}

void FMemoryWriter::Serialize(void* In, int64 Num) {
  if (Num <= 0) return;
  const auto* Src = static_cast<const uint8*>(In);
  Bytes.insert(Bytes.end(), Src, Src + Num);
}
