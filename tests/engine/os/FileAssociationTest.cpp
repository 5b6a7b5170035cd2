#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/io/file/FileHelper.h"
#include "engine/os/FileAssociation.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestTempDir.h"

namespace {
FFileAssociation Dunivo2Type(const FString& Exe) {
  return {"application/x-dunivo2", "Thiet ke Dunivo2", "*.dunivo2", "Dunivo2.Project.desktop", "Dunivo2", Exe, ""};
}

// The load is checked with EXPECT because ASSERT cannot be used in a function that returns a
// value. A failed load is reported with its path and the test goes on.
FString Read(const std::filesystem::path& Path) {
  FString Text;
  EXPECT_TRUE(FFileHelper::LoadFileToString(Text, Path.string())) << Path;
  return Text;
}

TEST(FileAssociation, ExecLineQuotesAndEscapesThePath) {
  EXPECT_EQ(FFileAssociations::MakeExecLine("/opt/Dunivo2/dunivo2"), "\"/opt/Dunivo2/dunivo2\" %f");
  EXPECT_EQ(FFileAssociations::MakeExecLine("/opt/My App/d2"), "\"/opt/My App/d2\" %f");
  // $ ` " \ are escaped inside the quotes, % doubled; the backslashes are doubled again as a string value.
  EXPECT_EQ(FFileAssociations::MakeExecLine("/o/$x`y\"z\\w%1"), "\"/o/\\\\$x\\\\`y\\\\\"z\\\\\\\\w%%1\" %f");
}

TEST(FileAssociation, MimeAppsMergeKeepsEveryOtherEntry) {
  const FString Existing =
      "# user notes\n"
      "[Default Applications]\n"
      "text/plain=gedit.desktop;\n"
      "application/x-dunivo2=old.desktop;\n"
      "\n"
      "[Added Associations]\n"
      "application/x-dunivo2=other.desktop;Dunivo2.Project.desktop;\n"
      "image/png=gimp.desktop;\n"
      "[Removed Associations]\n"
      "video/mp4=vlc.desktop;\n";
  const FString Merged = FFileAssociations::MergeMimeAppsList(Existing, "application/x-dunivo2", "Dunivo2.Project.desktop");
  EXPECT_EQ(Merged,
            "# user notes\n"
            "[Default Applications]\n"
            "text/plain=gedit.desktop;\n"
            "application/x-dunivo2=old.desktop;\n"  // the user's choice stays the default
            "\n"
            "[Added Associations]\n"
            "application/x-dunivo2=Dunivo2.Project.desktop;other.desktop;\n"
            "image/png=gimp.desktop;\n"
            "[Removed Associations]\n"
            "video/mp4=vlc.desktop;\n");
  // Merging again changes nothing.
  EXPECT_EQ(FFileAssociations::MergeMimeAppsList(Merged, "application/x-dunivo2", "Dunivo2.Project.desktop"), Merged);

  EXPECT_EQ(FFileAssociations::MergeMimeAppsList("[Default Applications]\ntext/plain=a.desktop;\n\n[X]\nk=v\n",
                                                 "application/x-dunivo2", "D.desktop"),
            "[Default Applications]\ntext/plain=a.desktop;\napplication/x-dunivo2=D.desktop;\n\n[X]\nk=v\n"
            "\n[Added Associations]\napplication/x-dunivo2=D.desktop;\n");
  // An empty default counts as none; ours stays ours.
  EXPECT_EQ(FFileAssociations::MergeMimeAppsList("[Default Applications]\napplication/x-dunivo2=\n",
                                                 "application/x-dunivo2", "D.desktop"),
            "[Default Applications]\napplication/x-dunivo2=D.desktop;\n\n"
            "[Added Associations]\napplication/x-dunivo2=D.desktop;\n");
  EXPECT_EQ(FFileAssociations::MergeMimeAppsList("[Default Applications]\napplication/x-dunivo2=D.desktop;\n",
                                                 "application/x-dunivo2", "D.desktop"),
            "[Default Applications]\napplication/x-dunivo2=D.desktop;\n\n"
            "[Added Associations]\napplication/x-dunivo2=D.desktop;\n");
  EXPECT_EQ(FFileAssociations::MergeMimeAppsList("", "application/x-dunivo2", "D.desktop"),
            "[Default Applications]\napplication/x-dunivo2=D.desktop;\n\n"
            "[Added Associations]\napplication/x-dunivo2=D.desktop;\n");
}

TEST(FileAssociation, RegisterWritesTheXdgFilesUnderTheUsersFolders) {
  const auto Root = TestTempDir("d2-os-file-association");
  std::filesystem::remove_all(Root);
  std::filesystem::create_directories(Root / "config");
  const FScopedEnv Data("XDG_DATA_HOME", (Root / "data").string());
  const FScopedEnv Config("XDG_CONFIG_HOME", (Root / "config").string());
  ASSERT_TRUE(FFileHelper::SaveStringToFile("[Default Applications]\ntext/plain=gedit.desktop;\n",
                                            (Root / "config/mimeapps.list").string()));

  EXPECT_TRUE(FFileAssociations::Register(Dunivo2Type("/opt/Dunivo2/dunivo2")));

  const FString Xml = Read(Root / "data/mime/packages/Dunivo2.Project.xml");
  EXPECT_NE(Xml.find("<mime-type type=\"application/x-dunivo2\">"), FString::npos);
  EXPECT_NE(Xml.find("<glob pattern=\"*.dunivo2\"/>"), FString::npos);
  EXPECT_NE(Xml.find("<comment>Thiet ke Dunivo2</comment>"), FString::npos);
  const FString Entry = Read(Root / "data/applications/Dunivo2.Project.desktop");
  EXPECT_EQ(Entry.rfind("[Desktop Entry]\n", 0), 0u);
  EXPECT_NE(Entry.find("\nExec=\"/opt/Dunivo2/dunivo2\" %f\n"), FString::npos);
  EXPECT_NE(Entry.find("\nMimeType=application/x-dunivo2;\n"), FString::npos);
  const FString List = Read(Root / "config/mimeapps.list");
  EXPECT_NE(List.find("text/plain=gedit.desktop;\n"), FString::npos);
  EXPECT_NE(List.find("application/x-dunivo2=Dunivo2.Project.desktop;\n"), FString::npos);

  std::filesystem::remove_all(Root);
}
}  // namespace
