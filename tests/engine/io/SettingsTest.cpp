/*
 * Checks that settings survive the trip through the in-memory cache and the .ini file. GConfig is
 * shared by the whole process while each test has its own folder, so both tests end with
 * Flush(true), which writes and then drops the cache. Without that, values from one folder could
 * show up in the next test.
 */
#include <gtest/gtest.h>

#include "IoTestUtil.h"
#include "engine/io/file/FileHelper.h"
#include "engine/io/settings/ConfigCacheIni.h"

using Settings = FIoTempDirTest;

TEST_F(Settings, ReadWriteFlushAndReload) {
  const FString File = FConfigCacheIni::ResolveFilename(GGameUserSettingsIni);
  EXPECT_EQ(File, Dir + "/Config/GameUserSettings.ini");
  // Written before the first read, so the cache picks it up. It mixes a comment line, quotes, a
  // trailing space and both kinds of line ending.
  ASSERT_TRUE(FFileHelper::SaveStringToFile("; comment\n[Dunivo2]\nExisting = \"quoted value\" \r\n[Other]\nN=12\n", File));
  FString Text;
  // Section and key are found regardless of case, and the surrounding quotes are not part of the
  // value.
  ASSERT_TRUE(GConfig->GetString("dunivo2", "existing", Text, GGameUserSettingsIni));
  EXPECT_EQ(Text, "quoted value");
  bool bValue = false;
  EXPECT_FALSE(GConfig->GetBool("Dunivo2", "bDaChuyenCheDoCuaSo", bValue, GGameUserSettingsIni));
  GConfig->SetBool("Dunivo2", "bDaChuyenCheDoCuaSo", true, GGameUserSettingsIni);
  GConfig->SetFloat("Dunivo2", "Scale", 0.18f, GGameUserSettingsIni);
  GConfig->SetString("Dunivo2", "Name", "Phòng\nkhách", GGameUserSettingsIni);
  // Dropping the cache makes the reads below come from the file.
  ASSERT_TRUE(GConfig->Flush(true, GGameUserSettingsIni));

  ASSERT_TRUE(FFileHelper::LoadFileToString(Text, File));
  EXPECT_NE(Text.find("bDaChuyenCheDoCuaSo=True"), FString::npos) << Text;
  EXPECT_TRUE(GConfig->GetBool("Dunivo2", "bDaChuyenCheDoCuaSo", bValue, GGameUserSettingsIni));
  EXPECT_TRUE(bValue);
  float Scale = 0;
  EXPECT_TRUE(GConfig->GetFloat("Dunivo2", "Scale", Scale, GGameUserSettingsIni));
  EXPECT_EQ(Scale, 0.18f);
  int32 N = 0;
  // A section that was not touched must survive the rewrite.
  EXPECT_TRUE(GConfig->GetInt("Other", "N", N, GGameUserSettingsIni));
  EXPECT_EQ(N, 12);
  EXPECT_TRUE(GConfig->GetString("Dunivo2", "Name", Text, GGameUserSettingsIni));
  EXPECT_EQ(Text, "Phòng khách");  // a line break cannot split the entry
  EXPECT_TRUE(GConfig->GetString("Dunivo2", "Existing", Text, GGameUserSettingsIni));
  GConfig->Flush(true);
}

TEST_F(Settings, MissingFileAndBadValues) {
  // A preset value shows that a failed read leaves the output as it was.
  FString Text = "unchanged";
  EXPECT_FALSE(GConfig->GetString("Dunivo2Update", "FeedUrl", Text, GGameIni));
  EXPECT_EQ(Text, "unchanged");
  GConfig->SetString("Dunivo2Update", "FeedUrl", "abc", GGameIni);
  int32 N = 5;
  // "abc" is neither a number nor a bool, so both typed reads fail and N keeps 5.
  EXPECT_FALSE(GConfig->GetInt("Dunivo2Update", "FeedUrl", N, GGameIni));
  bool bValue = true;
  EXPECT_FALSE(GConfig->GetBool("Dunivo2Update", "FeedUrl", bValue, GGameIni));
  EXPECT_EQ(N, 5);
  GConfig->Flush(true);  // drops the cache; the value was written
  EXPECT_TRUE(GConfig->GetString("Dunivo2Update", "FeedUrl", Text, GGameIni));
  EXPECT_EQ(Text, "abc");
  GConfig->Flush(true);
}
