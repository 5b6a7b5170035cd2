// The status push, the named-widget readers and the desktop openers of the render library.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Dunivo2/render/Dunivo2RenderBlueprintLibrary.h"
#include "engine/ui/Widgets.h"

// A designer-style panel: children named as a designer asset may name them.
class UDunivo2RenderHelperTestPanel : public UUserWidget {
  D2_CLASS(UDunivo2RenderHelperTestPanel, UUserWidget)
 public:
  // Set when the widget is initialised and dereferenced by Add, so a panel has to come from
  // CreateWidget before children are added.
  UVerticalBox* Box = nullptr;
  template <class T>
  T* Add(const FName& Name) {
    auto* W = WidgetTree->ConstructWidget<T>(T::StaticClass(), Name);
    Box->AddChild(W);
    return W;
  }

 protected:
  // Builds the root box before CreateWidget returns, so the tests can add children at once.
  void NativeOnInitialized() override {
    Box = WidgetTree->ConstructWidget<UVerticalBox>();
    WidgetTree->RootWidget = Box;
  }
};

namespace {
using Lib = UDunivo2RenderBlueprintLibrary;

UDunivo2RenderHelperTestPanel* NewPanel() {
  // The cast chooses the overload that takes a UObject owner; a bare nullptr would leave the type
  // open. These panels need neither world nor controller.
  return CreateWidget<UDunivo2RenderHelperTestPanel>(static_cast<UObject*>(nullptr));
}

TEST(Dunivo2RenderStatusOnWidget, WritesTheFirstTextBlockAndTheProgressBar) {
  UDunivo2RenderHelperTestPanel* Panel = NewPanel();
  ASSERT_NE(Panel, nullptr);
  Panel->Add<UEditableTextBox>("Status");  // not a text block: skipped
  auto* First = Panel->Add<UTextBlock>("TXT_STATUS");
  auto* Later = Panel->Add<UTextBlock>("Txt_Trangthai");
  auto* Bar = Panel->Add<UProgressBar>("prg_render");
  auto* Button = Panel->Add<UButton>("Btn_RenderImage");

  // 1.7 is held to a full bar, and an empty text while running gives the default line. The other
  // matching text block stays untouched.
  Dunivo2Render::ShowRenderStatusOnWidget(Panel, true, 1.7f, "");
  EXPECT_EQ(First->GetText(), "Dang render anh...");
  EXPECT_TRUE(Later->GetText().empty());
  EXPECT_FLOAT_EQ(Bar->GetPercent(), 1.f);
  EXPECT_FALSE(Button->GetIsEnabled());
  // A text that is not empty replaces the default, and -0.5 is held to 0.
  Dunivo2Render::ShowRenderStatusOnWidget(Panel, true, -0.5f, "Mat 2/6");
  EXPECT_EQ(First->GetText(), "Mat 2/6");
  EXPECT_FLOAT_EQ(Bar->GetPercent(), 0.f);
  // Once the render has ended the bar is full whatever the progress argument says, here 0.2, and
  // the button is enabled again.
  Dunivo2Render::ShowRenderStatusOnWidget(Panel, false, 0.2f, "");
  EXPECT_EQ(First->GetText(), "Render xong");
  EXPECT_FLOAT_EQ(Bar->GetPercent(), 1.f);
  EXPECT_TRUE(Button->GetIsEnabled());
  // A null panel is accepted; the check is that the call returns.
  Dunivo2Render::ShowRenderStatusOnWidget(nullptr, false, 0.f, "");
}

TEST(Dunivo2RenderWidgetReaders, ReadTextsNumbersAndTicks) {
  UDunivo2RenderHelperTestPanel* Panel = NewPanel();
  Panel->Add<UEditableTextBox>("Txt_Width")->SetText("1 920 px");
  Panel->Add<UTextBlock>("Label")->SetText("-5");
  Panel->Add<UTextBlock>("Empty");
  Panel->Add<UCheckBox>("Chk_Fog")->SetIsChecked(true);
  Panel->Add<UTextBlock>("NotABox")->SetText("1");

  // Names match without regard to case.
  EXPECT_EQ(Dunivo2Render::ReadNamedWidgetText(Panel, "txt_width"), "1 920 px");
  EXPECT_EQ(Dunivo2Render::ReadNamedWidgetText(Panel, "Missing"), "");
  EXPECT_EQ(Dunivo2Render::ReadNamedWidgetText(nullptr, "Label"), "");
  struct FIntCase {
    const char* Name;
    int32 Expected;
  } IntCases[] = {{"Txt_Width", 1920}, {"Label", 5}, {"Empty", 7}, {"Missing", 7}};
  for (const FIntCase& C : IntCases) EXPECT_EQ(Lib::ReadRenderIntFromWidget(Panel, C.Name, 7), C.Expected) << C.Name;
  // Thirty nines are far beyond int32, and the reader stops at the largest value instead of
  // wrapping.
  Panel->Add<UTextBlock>("Huge")->SetText(FString(30, '9'));
  EXPECT_EQ(Lib::ReadRenderIntFromWidget(Panel, "Huge", 7), INT32_MAX) << "no overflow";

  EXPECT_EQ(Lib::ReadRenderTextFromWidget(Panel, "Label", "d"), "-5");
  EXPECT_EQ(Lib::ReadRenderTextFromWidget(Panel, "Empty", "d"), "d");
  EXPECT_TRUE(Lib::ReadRenderBoolFromWidget(Panel, "chk_fog", false));
  // A text block is no check box, so its "1" is ignored and the fallback is returned.
  EXPECT_TRUE(Lib::ReadRenderBoolFromWidget(Panel, "NotABox", true));
  EXPECT_FALSE(Lib::ReadRenderBoolFromWidget(Panel, "", false));
  EXPECT_FALSE(Lib::ReadRenderBoolFromWidget(nullptr, "Chk_Fog", false));
}

TEST(Dunivo2RenderWidgetReaders, DimensionsAndFileNameTakeTheFirstCandidateWithText) {
  UDunivo2RenderHelperTestPanel* Panel = NewPanel();
  Panel->Add<UEditableTextBox>("Txt_Chieudaianh");  // empty: the next candidate is looked at
  Panel->Add<UEditableTextBox>("Txt_Chieurong")->SetText("rong");
  Panel->Add<UEditableTextBox>("Txt_Width")->SetText("800");
  Panel->Add<UTextBlock>("Txt_Chieucao")->SetText("600px");
  int32 W = 0, H = 0;
  // An empty candidate is passed over, but "rong" counts as text. It holds no digits, so the width
  // becomes the fallback 1920 and the 800 in Txt_Width is not used.
  EXPECT_TRUE(Lib::ReadRenderDimensionsFromWidget(Panel, W, H, 1920, 1080));
  EXPECT_EQ(W, 1920) << "the candidate with letters only decides";
  EXPECT_EQ(H, 600);
  // Without a panel the result is false, yet both outputs are still written with the fallbacks.
  EXPECT_FALSE(Lib::ReadRenderDimensionsFromWidget(nullptr, W, H, 10, 20));
  EXPECT_EQ(W, 10);
  EXPECT_EQ(H, 20);

  // No candidate exists yet, so the default comes back. The empty Txt_TenAnh added next is passed
  // over in favour of Txt_FileName.
  EXPECT_EQ(Lib::ReadRenderFileNameFromWidget(Panel, "Mac_dinh"), "Mac_dinh");
  Panel->Add<UTextBlock>("Txt_TenAnh");
  Panel->Add<UEditableTextBox>("Txt_FileName")->SetText("Phong_khach");
  EXPECT_EQ(Lib::ReadRenderFileNameFromWidget(Panel, "Mac_dinh"), "Phong_khach");
  EXPECT_EQ(Lib::ReadRenderFileNameFromWidget(nullptr, "Mac_dinh"), "Mac_dinh");
}

// A fake desktop opener on PATH that records each argument on its own line.
struct FDunivo2FakeOpenerTest : ::testing::Test {
  // The process id in the name keeps test processes that run at the same time out of each other's
  // folder.
  std::filesystem::path Dir = std::filesystem::temp_directory_path() / ("d2_opener_" + std::to_string(::getpid()));
  std::filesystem::path Log = Dir / "calls.txt";
  // Copied into a string, since setenv may invalidate the pointer getenv returns. An unset PATH is
  // kept as empty text.
  FString OldPath = std::getenv("PATH") ? std::getenv("PATH") : "";

  void SetUp() override {
    std::filesystem::remove_all(Dir);
    std::filesystem::create_directories(Dir / "bin");
    const auto Script = Dir / "bin" / "xdg-open";
    // The brackets show where each argument begins and ends, so a path split at a space would give
    // several lines. The temporary stream closes at the end of the statement, before the script is
    // made executable and run.
    std::ofstream(Script) << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\" >> '" << Log.string()
                          << "'; done\n";
    ::chmod(Script.c_str(), 0755);
    // Replaces PATH instead of extending it, so a real opener on the machine is not found.
    setenv("PATH", (Dir / "bin").c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", OldPath.c_str(), 1);
    std::filesystem::remove_all(Dir);
  }
  // Deletes the log after reading, so each check sees only the calls since the last one; no log
  // reads as empty text. There is no waiting here, so the opener call has to return after the
  // script has finished.
  FString TakeCalls() {
    std::ifstream In(Log);
    FString Text((std::istreambuf_iterator<char>(In)), {});
    std::filesystem::remove(Log);
    return Text;
  }
};

TEST_F(FDunivo2FakeOpenerTest, OpenFolderHandsTheFolderAsOneArgument) {
  // The space and the semicolon would break the path apart if it went through a shell unquoted.
  const auto Folder = Dir / "Thu muc; rm -rf";
  std::filesystem::create_directories(Folder);
  std::ofstream(Folder / "video.mp4") << "x";
  Lib::OpenFolderInExplorer(Folder.string());
  EXPECT_EQ(TakeCalls(), "[" + Folder.string() + "]\n");
  Lib::OpenFolderInExplorer((Folder / "video.mp4").string());
  EXPECT_EQ(TakeCalls(), "[" + Folder.string() + "]\n") << "a file shows its folder";
  // The empty component adds a trailing slash, which makes the path gone/sub. Neither part exists,
  // and the parent is handed over without being looked for further up.
  Lib::OpenFolderInExplorer((Folder / "gone" / "").string() + "sub");
  EXPECT_EQ(TakeCalls(), "[" + (Folder / "gone").string() + "]\n") << "a missing folder: its parent path";
  Lib::OpenFolderInExplorer("");
  EXPECT_EQ(TakeCalls(), "");
}

TEST_F(FDunivo2FakeOpenerTest, UploadSiteKeys) {
  struct FCase {
    const char* Key;
    FString Expected;
  } Cases[] = {
      {"YouTube", FString("[") + Dunivo2Render::YouTubeUploadUrl + "]\n"},
      {"tiktok", FString("[") + Dunivo2Render::TikTokUploadUrl + "]\n"},
      {"HTTPS://Example.org/A", "[HTTPS://Example.org/A]\n"},
      {"facebook", ""},
      {"", ""},
  };
  for (const FCase& C : Cases) {
    // An unknown or empty key opens nothing, while a full address is passed on with its capitals
    // unchanged.
    Lib::OpenUploadSite(C.Key);
    EXPECT_EQ(TakeCalls(), C.Expected) << C.Key;
  }
}
}  // namespace
