/*
 * Checks MD5 digests, GUID text forms and calendar dates against fixed expected values. Where the
 * result changes from run to run, as with new GUIDs and the current time, it checks length,
 * character set or range instead.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/io/hash/Md5.h"
#include "engine/io/time/DateTime.h"
#include "engine/io/time/Guid.h"

TEST(Md5, KnownDigestsInUpperCaseHex) {
  EXPECT_EQ(FMD5::HashBytes("", 0), "D41D8CD98F00B204E9800998ECF8427E");
  EXPECT_EQ(FMD5::HashBytes("abc", 3), "900150983CD24FB0D6963F7D28E17F72");
  // Splitting the input as "a" and "bc" must give the same digest as one call with "abc".
  FMD5 Streamed;
  Streamed.Update("a", 1);
  Streamed.Update("bc", 2);
  const auto Digest = Streamed.Final();
  EXPECT_EQ(BytesToHex(Digest.data(), Digest.size()), "900150983CD24FB0D6963F7D28E17F72");
}

TEST(Guid, FormsAndUniqueness) {
  const FGuid Guid(0x00010203, 0x04050607, 0x08090A0B, 0xFCFDFEFF);
  EXPECT_EQ(Guid.ToString(), "000102030405060708090A0BFCFDFEFF");
  EXPECT_EQ(Guid.ToString(EGuidFormats::DigitsWithHyphens), "00010203-0405-0607-0809-0A0BFCFDFEFF");
  // Bytes 03 02 01 00 07 06 05 04 0B 0A 09 08 FF FE FD FC in base64url.
  EXPECT_EQ(Guid.ToString(EGuidFormats::Short), "AwIBAAcGBQQLCgkI__79_A");
  std::set<FString> Seen;
  for (int I = 0; I < 100; ++I) {
    const FString Short = FGuid::NewGuid().ToString(EGuidFormats::Short);
    EXPECT_EQ(Short.size(), 22u);
    EXPECT_EQ(Short.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"), FString::npos);
    Seen.insert(Short);
  }
  EXPECT_EQ(Seen.size(), 100u);
}

TEST(DateTime, CalendarAndFormatting) {
  // A leap day, with 42 as the milliseconds.
  const FDateTime T(2024, 2, 29, 7, 5, 9, 42);
  EXPECT_EQ(T.GetYear(), 2024);
  EXPECT_EQ(T.GetMonth(), 2);
  EXPECT_EQ(T.GetDay(), 29);
  EXPECT_EQ(T.ToString("%Y-%m-%d %H:%M:%S"), "2024-02-29 07:05:09");
  EXPECT_EQ(T.ToString(), "2024.02.29-07.05.09");
  // %s prints milliseconds padded to three digits; seconds are %S.
  EXPECT_EQ(T.ToString("%s %a %%"), "042 Thu %");
  // Ticks count from the first day of year 1.
  EXPECT_EQ(FDateTime(1, 1, 1).GetTicks(), 0);
  EXPECT_LT(FDateTime(1999, 12, 31, 23, 59, 59), FDateTime(2000, 1, 1));
  const FString Now = FormatLocalTime("%Y-%m-%d %H:%M:%S");
  EXPECT_EQ(Now.size(), 19u);
  EXPECT_GE(FDateTime::UtcNow().GetYear(), 2024);
}
