#pragma once
// Little-endian binary archive. A loading archive never reads past its end and
// never allocates more than the bytes left; any failure sets the error state,
// after which reads yield zero/empty values.
#include <vector>

#include "engine/core/CoreTypes.h"

class FArchive {
 public:
  // Longest string a loading archive accepts, in characters including the NUL.
  static constexpr int64 MaxStringLength = 64 * 1024 * 1024;

  virtual ~FArchive() = default;

  bool IsLoading() const { return bLoading; }
  bool IsSaving() const { return !bLoading; }
  bool IsError() const { return bError; }
  void SetError() { bError = true; }

  // Loading: fills Data (zeroes on failure). Saving: writes Data.
  virtual void Serialize(void* Data, int64 Num) = 0;
  virtual int64 Tell() const = 0;
  // Total size for loading archives; bytes written so far for saving ones.
  virtual int64 TotalSize() const = 0;
  // Saving archives commit here; true when everything was written.
  virtual bool Close() { return !bError; }
  int64 Remaining() const { return TotalSize() - Tell(); }

  FArchive& operator<<(int32& Value);
  FArchive& operator<<(uint32& Value);
  FArchive& operator<<(uint8& Value);
  // The engine string form: int32 0 = empty; N > 0 = N Latin-1 bytes with a
  // trailing NUL; N < 0 = -N UTF-16LE units with a trailing NUL. Saving uses
  // the byte form when every character is below 128.
  FArchive& operator<<(FString& Value);

  // Raw bytes. Loading reads Count bytes into Bytes (refused when fewer remain);
  // saving writes Bytes and ignores Count.
  void SerializeBytes(std::vector<uint8>& Bytes, int64 Count);

 protected:
  explicit FArchive(bool bInLoading) : bLoading(bInLoading) {}

 private:
  void SerializeLittleEndian(void* Data, int32 Size);
  void LoadString(FString& Value);
  void SaveString(const FString& Value);

  bool bLoading;
  bool bError = false;
};

// Reads from a byte buffer that the caller keeps alive.
class FMemoryReader : public FArchive {
 public:
  FMemoryReader(const uint8* InData, int64 InSize) : FArchive(true), Data(InData), Size(InSize < 0 ? 0 : InSize) {}
  explicit FMemoryReader(const std::vector<uint8>& Bytes) : FMemoryReader(Bytes.data(), int64(Bytes.size())) {}
  void Serialize(void* Out, int64 Num) override;
  int64 Tell() const override { return Pos; }
  int64 TotalSize() const override { return Size; }

 private:
  const uint8* Data;
  int64 Size;
  int64 Pos = 0;
};

// Appends to a byte buffer that the caller keeps alive.
class FMemoryWriter : public FArchive {
 public:
  explicit FMemoryWriter(std::vector<uint8>& InBytes) : FArchive(false), Bytes(InBytes) {}
  void Serialize(void* In, int64 Num) override;
  int64 Tell() const override { return int64(Bytes.size()); }
  int64 TotalSize() const override { return int64(Bytes.size()); }

 private:
  std::vector<uint8>& Bytes;
};
