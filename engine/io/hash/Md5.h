#pragma once
// MD5 digests (OpenSSL EVP), written as upper-case hexadecimal.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/CoreTypes.h"

// Two upper-case hex digits per byte, high nibble first.
FString BytesToHex(const uint8* Data, size_t Size);

class FMD5 {
 public:
  using FDigest = std::array<uint8, 16>;
  FMD5();
  ~FMD5();
  void Update(const void* Data, size_t Size);
  FDigest Final();

  // The 32-digit upper-case digest of the bytes.
  static FString HashBytes(const void* Data, size_t Size);
  static FString HashBytes(const std::vector<uint8>& Bytes) { return HashBytes(Bytes.data(), Bytes.size()); }

 private:
  struct FState;
  std::unique_ptr<FState> State;
};
