/*
 * Pins down how console text becomes numbers, switches and words. Number and bool parsers report
 * success by their return value and hand the result out through a reference, while the splitters
 * return lists and treat double quotes as grouping. The cases concentrate on the edges: spaces,
 * overflow, empty quotes, unclosed quotes and stray commas.
 */
#include <gtest/gtest.h>

#include "engine/core/console/ConsoleParse.h"

namespace {
TEST(ConsoleParse, IntegersFromText) {
  struct FCase {
    const char* Text;
    bool bOk;
    int32 Value;
  };
  // Fractions are cut towards zero, so 4.9 gives 4 and -4.9 gives -4. A number too large for int32
  // is held at 2147483647, while trailing letters, hex, nan and inf are refused.
  const FCase Cases[] = {
      {"4", true, 4},        {"  -12 ", true, -12},     {"4.9", true, 4},          {"-4.9", true, -4},
      {"true", true, 1},     {"OFF", true, 0},          {"1e3", true, 1000},       {"99999999999", true, 2147483647},
      {"", false, 0},        {"abc", false, 0},         {"4abc", false, 0},        {"0x10", false, 0},
      {"nan", false, 0},     {"inf", false, 0},         {"1 2", false, 0},
  };
  for (const FCase& C : Cases) {
    // A value no case expects, so a refused text that still wrote to the output would show.
    int32 Out = -777;
    EXPECT_EQ(ConsoleParse::ParseInt(C.Text, Out), C.bOk) << C.Text;
    EXPECT_EQ(Out, C.bOk ? C.Value : -777) << C.Text;
  }
}

TEST(ConsoleParse, FloatsAndBools) {
  float F = 0.f;
  EXPECT_TRUE(ConsoleParse::ParseFloat(" 0.25", F));
  EXPECT_FLOAT_EQ(F, 0.25f);
  EXPECT_FALSE(ConsoleParse::ParseFloat("0,25", F));
  // Beyond even the range of a double: here overflow is refused, where ParseInt clamps.
  EXPECT_FALSE(ConsoleParse::ParseFloat("1e400", F));
  bool B = false;
  EXPECT_TRUE(ConsoleParse::ParseBool("Yes", B));
  EXPECT_TRUE(B);
  EXPECT_TRUE(ConsoleParse::ParseBool("0", B));
  EXPECT_FALSE(B);
  EXPECT_FALSE(ConsoleParse::ParseBool("maybe", B));
}

TEST(ConsoleParse, WordsKeepQuotedStretchesTogether) {
  using V = std::vector<FString>;
  EXPECT_EQ(ConsoleParse::SplitWords("  cmd a   b "), (V{"cmd", "a", "b"}));
  EXPECT_EQ(ConsoleParse::SplitWords("cmd \"My Wall 01\" 120"), (V{"cmd", "My Wall 01", "120"}));
  // Empty quotes still make a word, which is how an empty argument can be passed.
  EXPECT_EQ(ConsoleParse::SplitWords("cmd \"\" x"), (V{"cmd", "", "x"}));
  // Quotes may open and close in the middle of a word; they only protect the space between.
  EXPECT_EQ(ConsoleParse::SplitWords("cmd pre\"fix suf\"fix"), (V{"cmd", "prefix suffix"}));
  EXPECT_EQ(ConsoleParse::SplitWords("cmd \"open ended"), (V{"cmd", "open ended"}));
  EXPECT_EQ(ConsoleParse::RestAfterFirstWord("name   \"a b\" "), "a b");
  EXPECT_EQ(ConsoleParse::RestAfterFirstWord("name a b"), "a b");
  // The quotes are removed only when one pair encloses the whole rest, so two quoted words keep
  // theirs.
  EXPECT_EQ(ConsoleParse::RestAfterFirstWord("name \"a\" \"b\""), "\"a\" \"b\"");
}

TEST(ConsoleParse, ExecCmdsSplitOnCommas) {
  using V = std::vector<FString>;
  EXPECT_EQ(ConsoleParse::SplitExecCmds("Dunivo2.ApplyTiming 1, quit"), (V{"Dunivo2.ApplyTiming 1", "quit"}));
  // One pair of quotes around the whole list is dropped before splitting, and the empty piece
  // between two commas disappears.
  EXPECT_EQ(ConsoleParse::SplitExecCmds("\"open /Game/LevelMap/LV_Menu, screenshot a.png,,quit\""),
            (V{"open /Game/LevelMap/LV_Menu", "screenshot a.png", "quit"}));
  EXPECT_TRUE(ConsoleParse::SplitExecCmds(" , ").empty());
}
}  // namespace
