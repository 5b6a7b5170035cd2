/*
 * Converts between encodings by way of single code points: DecodeUtf8 reads one, AppendUtf8 writes
 * one, and the conversions to and from UTF-8 loop over one or both. Both replace surrogates and
 * values above U+10FFFF, so bad input never stops a conversion.
 */
#include "engine/io/text/TextEncoding.h"

namespace TextEncoding {
namespace {
bool IsContinuation(unsigned char C) { return (C & 0xC0) == 0x80; }
}  // namespace

// Pos must be below Text.size(), since the lead byte is read unchecked. For C3 A9 the lead gives 3
// and the next byte 0x29, so the result is (3 << 6) | 0x29 = U+00E9.
char32_t DecodeUtf8(std::string_view Text, size_t& Pos) {
  const auto Lead = static_cast<unsigned char>(Text[Pos]);
  if (Lead < 0x80) {
    ++Pos;
    return Lead;
  }
  int Extra = 0;
  char32_t Cp = 0;
  char32_t Min = 0;
  if ((Lead & 0xE0) == 0xC0) {
    Extra = 1, Cp = Lead & 0x1F, Min = 0x80;
  } else if ((Lead & 0xF0) == 0xE0) {
    Extra = 2, Cp = Lead & 0x0F, Min = 0x800;
  } else if ((Lead & 0xF8) == 0xF0) {
    Extra = 3, Cp = Lead & 0x07, Min = 0x10000;
  } else {
    ++Pos;
    return ReplacementChar;
  }
  size_t I = Pos + 1;
  for (int K = 0; K < Extra; ++K, ++I) {
    if (I >= Text.size() || !IsContinuation(static_cast<unsigned char>(Text[I]))) {
      // Pos stops at the byte that broke the sequence, so that byte is decoded afresh: E2 41 gives
      // U+FFFD and then "A".
      Pos = I;
      return ReplacementChar;
    }
    Cp = (Cp << 6) | (static_cast<unsigned char>(Text[I]) & 0x3F);
  }
  Pos = I;
  // Min rejects overlong forms: C0 80 decodes to 0, below 0x80, and is replaced.
  if (Cp < Min || Cp > 0x10FFFF || (Cp >= 0xD800 && Cp <= 0xDFFF)) return ReplacementChar;
  return Cp;
}

void AppendUtf8(std::string& Out, char32_t Cp) {
  if (Cp > 0x10FFFF || (Cp >= 0xD800 && Cp <= 0xDFFF)) Cp = ReplacementChar;
  if (Cp < 0x80) {
    Out += static_cast<char>(Cp);
  } else if (Cp < 0x800) {
    Out += static_cast<char>(0xC0 | (Cp >> 6));
    Out += static_cast<char>(0x80 | (Cp & 0x3F));
  } else if (Cp < 0x10000) {
    // U+20AC takes this branch and becomes E2 82 AC.
    Out += static_cast<char>(0xE0 | (Cp >> 12));
    Out += static_cast<char>(0x80 | ((Cp >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (Cp & 0x3F));
  } else {
    Out += static_cast<char>(0xF0 | (Cp >> 18));
    Out += static_cast<char>(0x80 | ((Cp >> 12) & 0x3F));
    Out += static_cast<char>(0x80 | ((Cp >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (Cp & 0x3F));
  }
}

std::u16string Utf8ToUtf16(std::string_view Text) {
  std::u16string Out;
  Out.reserve(Text.size());
  size_t Pos = 0;
  while (Pos < Text.size()) {
    const char32_t Cp = DecodeUtf8(Text, Pos);
    if (Cp >= 0x10000) {
      // Splits 20 bits over a surrogate pair: U+1F600 leaves 0xF600, which gives D83D DE00.
      const char32_t V = Cp - 0x10000;
      Out += static_cast<char16_t>(0xD800 + (V >> 10));
      Out += static_cast<char16_t>(0xDC00 + (V & 0x3FF));
    } else {
      Out += static_cast<char16_t>(Cp);
    }
  }
  return Out;
}

std::string Utf16ToUtf8(std::u16string_view Units) {
  std::string Out;
  Out.reserve(Units.size());
  for (size_t I = 0; I < Units.size(); ++I) {
    const char16_t U = Units[I];
    if (U >= 0xD800 && U <= 0xDBFF && I + 1 < Units.size() && Units[I + 1] >= 0xDC00 && Units[I + 1] <= 0xDFFF) {
      AppendUtf8(Out, 0x10000 + ((char32_t(U) - 0xD800) << 10) + (char32_t(Units[I + 1]) - 0xDC00));
      ++I;
    } else {
      AppendUtf8(Out, U);  // a lone surrogate becomes U+FFFD
    }
  }
  return Out;
}

std::string Latin1ToUtf8(std::string_view Bytes) {
  std::string Out;
  Out.reserve(Bytes.size());
  // The unsigned cast matters where char is signed: byte E9 would otherwise widen to a huge value
  // and become U+FFFD.
  for (const char C : Bytes) AppendUtf8(Out, static_cast<unsigned char>(C));
  return Out;
}

bool IsAscii(std::string_view Text) {
  for (const char C : Text) {
    if (static_cast<unsigned char>(C) >= 0x80) return false;
  }
  return true;
}

std::string SanitizeUtf8(std::string_view Text) {
  std::string Out;
  Out.reserve(Text.size());
  size_t Pos = 0;
  while (Pos < Text.size()) AppendUtf8(Out, DecodeUtf8(Text, Pos));
  return Out;
}
}  // namespace TextEncoding
