// Line breaking for FFontCache: greedy, at spaces, then between characters
// for a word that does not fit on a line of its own.
#include <glib.h>

#include "engine/render/text/FontCache.h"
#include "engine/render/text/TextNormalize.h"

namespace {
FString TrimTrailingSpaces(const FString& S) {
  size_t End = S.size();
  while (End > 0 && S[End - 1] == ' ') --End;
  return S.substr(0, End);
}

// Words with their trailing spaces: "a  b c" -> "a  ", "b ", "c".
std::vector<FString> SplitWords(const FString& Text) {
  std::vector<FString> Words;
  size_t Start = 0;
  while (Start < Text.size()) {
    size_t End = Start;
    while (End < Text.size() && Text[End] != ' ') ++End;
    while (End < Text.size() && Text[End] == ' ') ++End;
    Words.push_back(Text.substr(Start, End - Start));
    Start = End;
  }
  return Words;
}
} // namespace

void FFontCache::WrapParagraph(const FString& Paragraph, const FFaceChain& Chain, float PixelSize, float WrapWidth,
                               std::vector<FString>& OutLines) {
  auto Fits = [&](const FString& S) { return MeasureNormalized(TrimTrailingSpaces(S), Chain, PixelSize) <= WrapWidth; };
  FString Line;
  for (const FString& Word : SplitWords(Paragraph)) {
    if (!Line.empty() && Fits(Line + Word)) {
      Line += Word;
      continue;
    }
    if (!Line.empty()) OutLines.push_back(TrimTrailingSpaces(Line));
    Line = Word;
    if (Fits(Line)) continue;
    // Too long for any line: cut between characters; each piece holds at least one.
    const std::vector<size_t> Bounds = TextNormalize::CharacterBoundaries(Word);
    size_t PieceStart = 0;
    for (size_t I = 1; I + 1 < Bounds.size(); ++I) {
      // Character I spans Bounds[I]..Bounds[I + 1]; it starts a new piece when it does not fit.
      if (!Fits(Word.substr(PieceStart, Bounds[I + 1] - PieceStart))) {
        OutLines.push_back(Word.substr(PieceStart, Bounds[I] - PieceStart));
        PieceStart = Bounds[I];
      }
    }
    Line = Word.substr(PieceStart);
  }
  OutLines.push_back(TrimTrailingSpaces(Line));
}

std::vector<FString> FFontCache::WrapText(std::string_view Text, const FSlateFontInfo& Font, float WrapWidth,
                                          float DPIScale) {
  std::lock_guard Lock(Mutex);
  const FFaceChain& Chain = ResolveChain(Font);
  const float PixelSize = std::max(Font.GetPixelSize(DPIScale), 0.f);
  std::vector<FString> Lines;
  for (const FString& Paragraph : TextNormalize::SplitLines(Text)) {
    const FString Normalized = TextNormalize::ToShapingText(Paragraph);
    if (WrapWidth > 0.f) WrapParagraph(Normalized, Chain, PixelSize, WrapWidth, Lines);
    else Lines.push_back(Normalized);
  }
  return Lines;
}

FVector2D FFontCache::MeasureWrappedText(std::string_view Text, const FSlateFontInfo& Font, float WrapWidth,
                                         float DPIScale) {
  std::lock_guard Lock(Mutex);
  const FFaceChain& Chain = ResolveChain(Font);
  const float PixelSize = std::max(Font.GetPixelSize(DPIScale), 0.f);
  const std::vector<FString> Lines = WrapText(Text, Font, WrapWidth, DPIScale);
  float Width = 0;
  for (const FString& Line : Lines) Width = std::max(Width, MeasureNormalized(Line, Chain, PixelSize));
  return FVector2D(Width, double(Lines.size()) * MetricsFor(Chain, PixelSize).LineHeight);
}
