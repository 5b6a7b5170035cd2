/*
 * Orders display texts by turning each into three lists of weights: base letters, accents and
 * case. Weigh decodes the UTF-8 text and fills the lists, one entry in each per letter, and
 * Compare goes to the next list only when the previous one ties.
 */
#include "engine/core/TextCollation.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {
struct FLetterEntry {
  uint32_t Codepoint;
  char Base;
  uint32_t Accents;
  bool bUpper;
};

// Rows must be in ascending order of Codepoint, because FindLetter searches the table by halving.
constexpr FLetterEntry LetterTable[] = {
#include "engine/core/TextCollationTable.inc"
};

struct FCollationWeights {
  std::vector<uint32_t> Primary, Secondary, Tertiary;
};

// Next code point of UTF-8 text; a malformed byte stands for itself.
uint32_t NextCodepoint(std::string_view S, size_t& I) {
  const auto B0 = static_cast<unsigned char>(S[I]);
  const size_t Extra = B0 >= 0xF0 ? 3 : B0 >= 0xE0 ? 2 : B0 >= 0xC0 ? 1 : 0;
  // A stray continuation byte or a sequence cut off by the end of the text advances by one byte,
  // so decoding always moves on.
  if (Extra == 0 || I + Extra >= S.size()) {
    ++I;
    return B0;
  }
  // The mask keeps the payload bits of the lead byte. For C3 A9 it is 0x1F, which leaves 3, and (3
  // << 6) | 0x29 gives 0xE9.
  uint32_t C = B0 & (0x3F >> Extra);
  for (size_t K = 1; K <= Extra; ++K) {
    const auto B = static_cast<unsigned char>(S[I + K]);
    if ((B & 0xC0) != 0x80) {
      ++I;
      return B0;
    }
    C = (C << 6) | (B & 0x3F);
  }
  I += Extra + 1;
  return C;
}

const FLetterEntry* FindLetter(uint32_t C) {
  const auto It = std::lower_bound(std::begin(LetterTable), std::end(LetterTable), C,
                                   [](const FLetterEntry& E, uint32_t V) { return E.Codepoint < V; });
  return (It != std::end(LetterTable) && It->Codepoint == C) ? It : nullptr;
}

FCollationWeights Weigh(std::string_view S) {
  FCollationWeights W;
  for (size_t I = 0; I < S.size();) {
    const uint32_t C = NextCodepoint(S, I);
    // U+0301 after a plain letter makes the accent weight 0 * 128 + 2 = 2; the added 1 keeps
    // U+0300 from counting as no accent. At the start of a text there is no letter to join, so the
    // accent gets weights of its own.
    if (C >= 0x300 && C <= 0x36F && !W.Secondary.empty()) {
      // A combining accent joins the letter before it.
      W.Secondary.back() = W.Secondary.back() * 128 + (C - 0x300 + 1);
      continue;
    }
    if (const FLetterEntry* E = FindLetter(C)) {
      W.Primary.push_back(static_cast<unsigned char>(E->Base));
      W.Secondary.push_back(E->Accents);
      W.Tertiary.push_back(E->bUpper ? 1 : 0);
    } else if (C >= 'A' && C <= 'Z') {
      W.Primary.push_back(C - 'A' + 'a');
      W.Secondary.push_back(0);
      W.Tertiary.push_back(1);
    } else {
      W.Primary.push_back(C);
      W.Secondary.push_back(0);
      W.Tertiary.push_back(0);
    }
  }
  return W;
}

int CompareSequences(const std::vector<uint32_t>& A, const std::vector<uint32_t>& B) {
  const size_t N = std::min(A.size(), B.size());
  for (size_t I = 0; I < N; ++I) {
    if (A[I] != B[I]) return A[I] < B[I] ? -1 : 1;
  }
  return A.size() == B.size() ? 0 : (A.size() < B.size() ? -1 : 1);
}
}  // namespace

namespace TextCollation {
int Compare(std::string_view A, std::string_view B) {
  const FCollationWeights WA = Weigh(A), WB = Weigh(B);
  // An earlier level outweighs all later ones: "Aa" sorts before "ab" because the second base
  // letter decides before case is looked at.
  if (int R = CompareSequences(WA.Primary, WB.Primary)) return R;
  if (int R = CompareSequences(WA.Secondary, WB.Secondary)) return R;
  if (int R = CompareSequences(WA.Tertiary, WB.Tertiary)) return R;
  // Texts with equal weights can still differ in bytes, such as a composed and a combining accent.
  // Comparing bytes last returns 0 only for identical texts.
  return A.compare(B) < 0 ? -1 : (A == B ? 0 : 1);
}
}  // namespace TextCollation
