/*
 * Checks text helpers with small literals: comparing and hashing without case, splitting, trimming
 * and formatting.
 */
#include <gtest/gtest.h>

#include "engine/core/StringUtil.h"

TEST(StringUtil, CaseInsensitiveCompareAndHash) {
  EXPECT_TRUE(Str::EqualsIgnoreCase("Tuong_1", "tUONG_1"));
  EXPECT_FALSE(Str::EqualsIgnoreCase("Tuong", "Tuong_1"));
  EXPECT_EQ(FCaseInsensitiveHash{}("ABC"), FCaseInsensitiveHash{}("abc"));
  EXPECT_LT(Str::CompareIgnoreCase("apple", "Banana"), 0);
}

TEST(StringUtil, SplitTrimPrintf) {
  // Empty pieces are dropped by default; passing false keeps the middle one, giving 3.
  EXPECT_EQ(Str::Split("a,,b", ',').size(), 2u);
  EXPECT_EQ(Str::Split("a,,b", ',', false).size(), 3u);
  EXPECT_EQ(Str::Trim("  x y \t"), "x y");
  EXPECT_EQ(Printf("#%02X%02X%02X", 255, 0, 16), "#FF0010");
}
