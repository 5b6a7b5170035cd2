/*
 * Creates random identifiers and prints them as hex or as compact text. The all-zero value is
 * reserved to mean invalid, so NewGuid never returns it.
 */
#include "engine/io/time/Guid.h"

#include <openssl/rand.h>

#include <random>

#include "engine/core/StringUtil.h"

FGuid FGuid::NewGuid() {
  uint32 Words[4] = {0, 0, 0, 0};
  // RAND_bytes returns 1 on success; any other result falls back to the standard random device.
  if (RAND_bytes(reinterpret_cast<unsigned char*>(Words), sizeof(Words)) != 1) {
    std::random_device Device;
    for (uint32& W : Words) W = Device();
  }
  FGuid Guid(Words[0], Words[1], Words[2], Words[3]);
  if (!Guid.IsValid()) Guid.D = 1;
  return Guid;
}

FString FGuid::ToString(EGuidFormats Format) const {
  switch (Format) {
    case EGuidFormats::DigitsWithHyphens:
      return Printf("%08X-%04X-%04X-%04X-%04X%08X", A, B >> 16, B & 0xFFFF, C >> 16, C & 0xFFFF, D);
    case EGuidFormats::Short: {
      static const char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
      uint8 Bytes[16];
      const uint32 Words[4] = {A, B, C, D};
      for (int W = 0; W < 4; ++W) {
        // Each word is stored low byte first, so the short text does not follow the digit order of
        // the hex forms. A = 1 starts with bytes 01 00 00, which encode as "AQAA".
        for (int K = 0; K < 4; ++K) Bytes[W * 4 + K] = static_cast<uint8>(Words[W] >> (8 * K));
      }
      FString Out;
      for (int I = 0; I < 16; I += 3) {
        const uint32 Chunk = (uint32(Bytes[I]) << 16) | (I + 1 < 16 ? uint32(Bytes[I + 1]) << 8 : 0) |
                             (I + 2 < 16 ? uint32(Bytes[I + 2]) : 0);
        // Five full groups give 20 characters, and the one byte left over gives 2.
        const int Chars = I + 2 < 16 ? 4 : (I + 1 < 16 ? 3 : 2);
        for (int K = 0; K < Chars; ++K) Out += Alphabet[(Chunk >> (18 - 6 * K)) & 0x3F];
      }
      return Out;
    }
    case EGuidFormats::Digits:
    default:
      return Printf("%08X%08X%08X%08X", A, B, C, D);
  }
}
