/*
 * Drives the file dialogs without opening a window, by scripting what the user would answer.
 * Answers come from a queue first and then from the lines of an environment variable, and each
 * request shown is recorded for inspection. The command line for zenity is built by a separate
 * function, so it can be compared without running the tool. Queue, record and variable outlive a
 * single test, so the fixture resets them before and after each one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/os/FileDialogs.h"

namespace {
struct FileDialogs : ::testing::Test {
  void SetUp() override {
    unsetenv("DUNIVO2_DIALOG_ANSWERS");
    FFileDialogs::ClearScriptedAnswers();
  }
  void TearDown() override {
    unsetenv("DUNIVO2_DIALOG_ANSWERS");
    FFileDialogs::ClearScriptedAnswers();
  }
  static FFileDialogRequest Save() {
    FFileDialogRequest R;
    R.Kind = EFileDialogKind::SaveFile;
    R.Title = "Luu phong thiet ke";
    R.InitialFolder = "/tmp/saved";
    R.Filters = {{"Dunivo2 Project (*.dunivo2)", "*.dunivo2"}};
    R.DefaultExtension = "dunivo2";
    R.bOverwritePrompt = true;
    return R;
  }
};

TEST_F(FileDialogs, QueuedAnswersComeInOrderAndARequestIsRecorded) {
  FFileDialogs::QueueAnswer("/tmp/a/Nha");
  FFileDialogs::QueueCancel();
  FFileDialogs::QueueAnswer("/tmp/a/b.dunivo2");
  FString Path;
  EXPECT_TRUE(FFileDialogs::Show(Save(), Path));
  EXPECT_EQ(Path, "/tmp/a/Nha.dunivo2");  // default extension added to a save
  // Path is emptied first, so the check after the cancel shows that a cancelled dialog writes no
  // path.
  Path.clear();
  EXPECT_FALSE(FFileDialogs::Show(Save(), Path));
  EXPECT_TRUE(Path.empty());
  FFileDialogRequest Open = Save();
  Open.Kind = EFileDialogKind::OpenFile;
  EXPECT_TRUE(FFileDialogs::Show(Open, Path));
  EXPECT_EQ(Path, "/tmp/a/b.dunivo2");
  // The cancelled dialog counts as shown too, which makes three.
  ASSERT_EQ(FFileDialogs::GetShownRequests().size(), 3u);
  EXPECT_EQ(FFileDialogs::GetShownRequests()[0].Title, "Luu phong thiet ke");
}

TEST_F(FileDialogs, EnvironmentAnswersAreReadLineByLineAfterTheQueue) {
  // The variable is set before the queue is filled, yet the queued answer is used first.
  setenv("DUNIVO2_DIALOG_ANSWERS", "/tmp/x.dunivo2\n\n/tmp/y.dunivo2", 1);
  FFileDialogs::QueueAnswer("/tmp/queued.dunivo2");
  FString Path;
  ASSERT_TRUE(FFileDialogs::Show(Save(), Path));
  EXPECT_EQ(Path, "/tmp/queued.dunivo2");
  ASSERT_TRUE(FFileDialogs::Show(Save(), Path));
  EXPECT_EQ(Path, "/tmp/x.dunivo2");
  EXPECT_FALSE(FFileDialogs::Show(Save(), Path));  // the empty line cancels
  ASSERT_TRUE(FFileDialogs::Show(Save(), Path));
  EXPECT_EQ(Path, "/tmp/y.dunivo2");
}

TEST_F(FileDialogs, ZenityGetsOneArgumentPerOptionWhateverTheTextHolds) {
  FFileDialogRequest R = Save();
  // The title is full of shell syntax and must come through unchanged, as a single argument with
  // no quoting added.
  R.Title = "Luu; rm -rf \"$HOME\"";
  const std::vector<FString> Args = FFileDialogs::MakeZenityArguments(R);
  // The slash added after /tmp/saved makes it the folder to open in, not a file name to preselect.
  EXPECT_EQ(Args, (std::vector<FString>{"--file-selection", "--title=Luu; rm -rf \"$HOME\"", "--save",
                                        "--confirm-overwrite", "--filename=/tmp/saved/",
                                        "--file-filter=Dunivo2 Project (*.dunivo2) | *.dunivo2"}));
  // The overwrite flag is still set in this request, but picking a folder yields no
  // --confirm-overwrite. Empty filters and an empty folder add no argument at all.
  R.Kind = EFileDialogKind::PickFolder;
  R.Filters.clear();
  R.InitialFolder.clear();
  EXPECT_EQ(FFileDialogs::MakeZenityArguments(R),
            (std::vector<FString>{"--file-selection", "--title=Luu; rm -rf \"$HOME\"", "--directory"}));
}

TEST_F(FileDialogs, DefaultExtensionOnlyForNamesWithoutOne) {
  const FFileDialogRequest R = Save();
  EXPECT_EQ(FFileDialogs::ApplyDefaultExtension(R, "/a/b"), "/a/b.dunivo2");
  EXPECT_EQ(FFileDialogs::ApplyDefaultExtension(R, "/a/b.DUNIVO2"), "/a/b.DUNIVO2");
  // The dot in the folder name a.d must not be taken for an extension of b.
  EXPECT_EQ(FFileDialogs::ApplyDefaultExtension(R, "/a.d/b"), "/a.d/b.dunivo2");
}
}  // namespace

TEST_F(FileDialogs, AMultipleAnswerGivesItsPathsInOrder) {
  FFileDialogRequest Open;
  Open.Kind = EFileDialogKind::OpenFile;
  // A bar separates the paths, and the empty part between two bars is dropped, so this answer
  // gives three paths.
  FFileDialogs::QueueAnswer("/tmp/a.png|/tmp/b c.png||/tmp/d.jpg");
  FFileDialogs::QueueAnswer("/tmp/only.png");
  FFileDialogs::QueueCancel();
  FFileDialogs::QueueAnswer("|");
  // The stale entry shows that the result replaces what the caller's list held.
  std::vector<FString> Paths{"stale"};
  ASSERT_TRUE(FFileDialogs::ShowMultiple(Open, Paths));
  EXPECT_EQ(Paths, (std::vector<FString>{"/tmp/a.png", "/tmp/b c.png", "/tmp/d.jpg"}));
  ASSERT_TRUE(FFileDialogs::ShowMultiple(Open, Paths));
  EXPECT_EQ(Paths, (std::vector<FString>{"/tmp/only.png"}));
  EXPECT_FALSE(FFileDialogs::ShowMultiple(Open, Paths));
  EXPECT_TRUE(Paths.empty());
  EXPECT_FALSE(FFileDialogs::ShowMultiple(Open, Paths));  // separators only: nothing chosen
  ASSERT_EQ(FFileDialogs::GetShownRequests().size(), 4u);
  // The test has not set this flag itself, so ShowMultiple must have put it on the recorded
  // request.
  EXPECT_TRUE(FFileDialogs::GetShownRequests()[0].bAllowMultiple);

  Open.bAllowMultiple = true;
  const std::vector<FString> Args = FFileDialogs::MakeZenityArguments(Open);
  EXPECT_NE(std::find(Args.begin(), Args.end(), "--multiple"), Args.end());
  // A newline is asked for because zenity's default separator, the bar, is legal in file names.
  EXPECT_NE(std::find(Args.begin(), Args.end(), "--separator=\n"), Args.end());
}
