#include <gtest/gtest.h>

#include "engine/core/TextCollation.h"

TEST(TextCollation, OrdersByLetterThenAccentThenCase) {
  // Each row sorts strictly before the next.
  const char* const Ordered[] = {"", "a", "A", "á", "Ánh sáng", "anh xa", "b", "Bếp", "bep2", "đ", "e", "Nhà ở", "z"};
  for (size_t I = 0; I + 1 < std::size(Ordered); ++I) {
    EXPECT_LT(TextCollation::Compare(Ordered[I], Ordered[I + 1]), 0) << Ordered[I] << " < " << Ordered[I + 1];
    EXPECT_GT(TextCollation::Compare(Ordered[I + 1], Ordered[I]), 0) << Ordered[I + 1] << " > " << Ordered[I];
  }
  EXPECT_EQ(TextCollation::Compare("Phòng", "Phòng"), 0);
  // A decomposed accent weighs as the composed letter, then the bytes decide.
  EXPECT_LT(TextCollation::Compare("a\xCC\x81", "b"), 0);
  EXPECT_NE(TextCollation::Compare("a\xCC\x81", "\xC3\xA1"), 0);
  // Broken UTF-8 is compared, not rejected.
  EXPECT_LT(TextCollation::Compare("\xC3", "\xE1\xBA"), 0);
}
