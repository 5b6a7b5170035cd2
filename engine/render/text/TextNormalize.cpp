/*
 * Prepares UTF-8 text for shaping and finds where it may be cut. SplitLines has to run on the raw
 * text, since ToShapingText drops line breaks. CharacterBoundaries steps through its input without
 * checking it, so it needs valid UTF-8 such as ToShapingText returns.
 */
#include "engine/render/text/TextNormalize.h"

#include <glib.h>

namespace TextNormalize {
bool JoinsPrevious(uint32 C) {
  return g_unichar_ismark(C) || C == 0x200D /* zero-width joiner */ || (C >= 0xFE00 && C <= 0xFE0F);
}

FString ToShapingText(std::string_view Text) {
  gchar* Valid = g_utf8_make_valid(Text.data(), gssize(Text.size()));
  gchar* Nfc = g_utf8_normalize(Valid, -1, G_NORMALIZE_NFC);
  g_free(Valid);
  FString Out;
  if (!Nfc) return Out;
  Out.reserve(std::char_traits<char>::length(Nfc));
  for (const gchar* P = Nfc; *P; P = g_utf8_next_char(P)) {
    const gunichar C = g_utf8_get_char(P);
    if (C == '\t') {
      Out += ' ';
    } else if (C >= 0x20 && C != 0x7F && !(C >= 0x80 && C < 0xA0)) {
      Out.append(P, size_t(g_utf8_next_char(P) - P));
    }
  }
  g_free(Nfc);
  return Out;
}

// "a\r\nb\n" gives "a", "b" and "": a final line break leaves an empty last line.
std::vector<FString> SplitLines(std::string_view Text) {
  std::vector<FString> Lines;
  size_t Start = 0;
  for (;;) {
    const size_t End = Text.find('\n', Start);
    std::string_view Line = Text.substr(Start, End == std::string_view::npos ? std::string_view::npos : End - Start);
    if (!Line.empty() && Line.back() == '\r') Line.remove_suffix(1);
    Lines.emplace_back(Line);
    if (End == std::string_view::npos) break;
    Start = End + 1;
  }
  return Lines;
}

std::vector<size_t> CharacterBoundaries(std::string_view ValidUtf8) {
  std::vector<size_t> Bounds;
  const char* Begin = ValidUtf8.data();
  const char* End = Begin + ValidUtf8.size();
  for (const char* P = Begin; P < End; P = g_utf8_next_char(P)) {
    // "e", U+0301, "x" gives 0, 3, 4. A mark at the very start still opens a character, so the
    // first entry is 0.
    if (Bounds.empty() || !JoinsPrevious(g_utf8_get_char(P))) Bounds.push_back(size_t(P - Begin));
  }
  Bounds.push_back(ValidUtf8.size());
  return Bounds;
}
} // namespace TextNormalize
