/*
 * Checks how FFontCache breaks text into lines for a given width, and that the wrapped size agrees
 * with those lines. Each test wraps a text, measures the lines again with MeasureText and joins
 * them to show that no characters went missing. All of it uses one 11 point font, so widths are
 * comparable across tests.
 */
#include <gtest/gtest.h>

#include "engine/render/text/FontCache.h"

namespace {
const FSlateFontInfo Font("/Engine/EngineFonts/Roboto.Roboto", 11);
const char* LongText =
    "Sua anh 1 trong danh sach Da face. Kéo Cân bằng sáng, xoay hoặc cắt rồi Xong. "
    "Đã chọn khuôn chày — bấm Áp dụng để thấy hiệu ứng";
} // namespace

TEST(TextWrap, LinesFitTheWidth) {
  for (float Width : {60.f, 120.f, 200.f, 400.f}) {
    SCOPED_TRACE(Width);
    const std::vector<FString> Lines = FFontCache::Get().WrapText(LongText, Font, Width);
    EXPECT_GT(Lines.size(), 1u);
    FString Joined;
    for (const FString& Line : Lines) {
      EXPECT_LE(FFontCache::Get().MeasureText(Line, Font).X, Width) << Line;
      EXPECT_FALSE(Line.empty());
      // Puts back the one space dropped at each break. The comparison works because LongText has
      // single spaces between its words and no newlines.
      Joined += Joined.empty() ? Line : " " + Line;
    }
    EXPECT_EQ(Joined, LongText);  // only the break spaces are dropped
    const FVector2D Size = FFontCache::Get().MeasureWrappedText(LongText, Font, Width);
    EXPECT_LE(Size.X, Width);
    EXPECT_FLOAT_EQ(float(Size.Y), float(Lines.size()) * FFontCache::Get().GetMetrics(Font).LineHeight);
  }
}

TEST(TextWrap, OverlongWordsAreBrokenAndNothingIsLost) {
  const FString Word = "Ốpgạchchấtlượngcaoảnhsángđẹp";
  const std::vector<FString> Lines = FFontCache::Get().WrapText(Word, Font, 40.f);
  ASSERT_GT(Lines.size(), 1u);
  FString Joined;
  for (const FString& Line : Lines) {
    EXPECT_LE(FFontCache::Get().MeasureText(Line, Font).X, 40.f) << Line;
    // Joined without a space, because a break inside a word drops nothing.
    Joined += Line;
  }
  EXPECT_EQ(Joined, Word);
  // A decomposed mark never ends up on another line than its letter.
  const std::vector<FString> Nfd = FFontCache::Get().WrapText("a\xCC\x81" "a\xCC\x81" "a\xCC\x81", Font, 1.f);
  // Three letters with their marks make three lines, although the input holds six code points. The
  // lines come back composed, so WrapText returns normalised text and not slices of the input.
  EXPECT_EQ(Nfd.size(), 3u);
  for (const FString& Line : Nfd) EXPECT_EQ(Line, "á");
  // Narrower than any glyph: one character per line, no endless loop.
  EXPECT_EQ(FFontCache::Get().WrapText("abc", Font, 0.5f).size(), 3u);
}

TEST(TextWrap, EdgeCases) {
  // Empty text gives one empty line and not an empty list, in step with MeasureText, which gives
  // it one line of height.
  EXPECT_EQ(FFontCache::Get().WrapText("", Font, 100.f), std::vector<FString>{""});
  EXPECT_EQ(FFontCache::Get().WrapText("Ốp gạch", Font, 0.f), std::vector<FString>{"Ốp gạch"});  // no wrapping
  EXPECT_EQ(FFontCache::Get().WrapText("a\n\nb", Font, 100.f), (std::vector<FString>{"a", "", "b"}));
  // Runs of spaces inside a line are kept as typed, whereas the next case shows that trailing
  // spaces are dropped even when they would fit.
  EXPECT_EQ(FFontCache::Get().WrapText("Lưu  dự   án", Font, 1000.f), std::vector<FString>{"Lưu  dự   án"});
  EXPECT_EQ(FFontCache::Get().WrapText("a       ", Font, 1000.f), std::vector<FString>{"a"});
}
