/*
 * Holds an identifier as four 32-bit words that are compared and printed together; a
 * default-constructed one is invalid until it is given a non-zero value.
 */
#pragma once
// 128-bit identifiers.
#include "engine/core/CoreTypes.h"

enum class EGuidFormats {
  Digits,             // 32 upper-case hex digits
  DigitsWithHyphens,  // 8-4-4-4-12
  Short,              // the 16 bytes in base64url without padding: 22 characters
};

struct FGuid {
  uint32 A = 0, B = 0, C = 0, D = 0;

  FGuid() = default;
  FGuid(uint32 InA, uint32 InB, uint32 InC, uint32 InD) : A(InA), B(InB), C(InC), D(InD) {}
  static FGuid NewGuid();

  // One non-zero word is enough to make the identifier valid.
  bool IsValid() const { return (A | B | C | D) != 0; }
  void Invalidate() { A = B = C = D = 0; }
  FString ToString(EGuidFormats Format = EGuidFormats::Digits) const;
  bool operator==(const FGuid& Other) const = default;
};
