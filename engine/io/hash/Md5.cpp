/*
 * Feeds bytes to an OpenSSL digest context that each FMD5 owns, and prints the 16 result bytes as
 * 32 hex digits.
 */
#include "engine/io/hash/Md5.h"

#include <openssl/evp.h>

struct FMD5::FState {
  EVP_MD_CTX* Context = nullptr;
};

FString BytesToHex(const uint8* Data, size_t Size) {
  static const char Digits[] = "0123456789ABCDEF";
  FString Out(Size * 2, '0');
  for (size_t I = 0; I < Size; ++I) {
    // The byte 0xAF gives 'A' from its high nibble, then 'F' from its low one.
    Out[2 * I] = Digits[Data[I] >> 4];
    Out[2 * I + 1] = Digits[Data[I] & 0x0F];
  }
  return Out;
}

FMD5::FMD5() : State(std::make_unique<FState>()) {
  State->Context = EVP_MD_CTX_new();
  EVP_DigestInit_ex(State->Context, EVP_md5(), nullptr);
}

FMD5::~FMD5() { EVP_MD_CTX_free(State->Context); }

void FMD5::Update(const void* Data, size_t Size) {
  // Empty input, whose pointer may be null, never reaches OpenSSL.
  if (Size > 0) EVP_DigestUpdate(State->Context, Data, Size);
}

FMD5::FDigest FMD5::Final() {
  FDigest Digest{};
  unsigned int Length = 0;
  EVP_DigestFinal_ex(State->Context, Digest.data(), &Length);
  // A finished context accepts no more data, so it is started again and the object can hash
  // another message.
  EVP_DigestInit_ex(State->Context, EVP_md5(), nullptr);
  return Digest;
}

FString FMD5::HashBytes(const void* Data, size_t Size) {
  FMD5 Md5;
  Md5.Update(Data, Size);
  const FDigest Digest = Md5.Final();
  return BytesToHex(Digest.data(), Digest.size());
}
