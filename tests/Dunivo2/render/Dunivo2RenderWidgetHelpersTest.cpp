// The status push, the named-widget readers and the desktop openers of the render library.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "Dunivo2/render/Dunivo2RenderBlueprintLibrary.h"
#include "engine/os/DesktopOpener.h"
#include "engine/os/Process.h"
#include "engine/ui/Widgets.h"
#include "tests/support/FakeDesktop.h"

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

// Fake desktop programs on PATH that record each call.
struct FDunivo2FakeOpenerTest : ::testing::Test {
  FFakeDesktop Desktop{"d2_opener"};
  std::filesystem::path Dir = Desktop.Dir;
  static std::string Opened(const std::string& Argument) { return "xdg-open [" + Argument + "]\n"; }
};

TEST_F(FDunivo2FakeOpenerTest, OpenFolderHandsTheFolderAsOneArgument) {
  const auto Folder = Dir / "Thu muc; rm -rf $(x) `y` 'z' \"w\" 100%";
  std::filesystem::create_directories(Folder);
  Lib::OpenFolderInExplorer(Folder.string());
  EXPECT_EQ(Desktop.TakeCalls(1), Opened(Folder.string()));
  Lib::OpenFolderInExplorer((Folder / "gone" / "").string() + "sub");
  EXPECT_EQ(Desktop.TakeCalls(1), Opened((Folder / "gone").string())) << "a missing folder: its parent path";
  Lib::OpenFolderInExplorer("");
  EXPECT_EQ(Desktop.TakeCalls(0), "");
}

TEST_F(FDunivo2FakeOpenerTest, AFileIsShownSelectedByTheFileManagerElseItsFolderOpens) {
  const auto Folder = Dir / "Thu muc 'a' (b)";
  std::filesystem::create_directories(Folder);
  const auto Video = Folder / "video 50%.mp4";
  std::ofstream(Video) << "x";
  const std::string Uri = "file://" + Dir.string() + "/Thu%20muc%20%27a%27%20%28b%29/video%2050%25.mp4";
  EXPECT_EQ(FDesktopOpener::FileUri(Video.string()), Uri);
  const std::string ShowItems =
      "gdbus [call] [--session] [--timeout] [10] [--dest] [org.freedesktop.FileManager1] [--object-path] "
      "[/org/freedesktop/FileManager1] [--method] [org.freedesktop.FileManager1.ShowItems] [['" + Uri + "']] ['']\n";

  Desktop.AddProgram("gdbus");
  Lib::OpenFolderInExplorer(Video.string());
  EXPECT_EQ(Desktop.TakeCalls(1), ShowItems);
  // No file manager on the bus: the folder opens instead.
  Desktop.AddProgram("gdbus", "echo 'Error: GDBus.Error:org.freedesktop.DBus.Error.ServiceUnknown' >&2; exit 1");
  Lib::OpenFolderInExplorer(Video.string());
  EXPECT_EQ(Desktop.TakeCalls(2), ShowItems + Opened(Folder.string()));
  Desktop.Remove("gdbus");
  Lib::OpenFolderInExplorer(Video.string());
  EXPECT_EQ(Desktop.TakeCalls(1), Opened(Folder.string()));
}

TEST_F(FDunivo2FakeOpenerTest, OpenersStartDetachedAndAreNeverWaitedOnOrKilled) {
  // The opener notes its session, then outlives the call by far.
  const auto Done = Dir / "done";
  Desktop.WriteScript("xdg-open", "ps -o sid= -p $$ > '" + (Dir / "sid").string() + "'\nsleep 2\ntouch '" +
                                      Done.string() + "'");
  const auto Start = std::chrono::steady_clock::now();
  Lib::OpenUploadSite("youtube");
  EXPECT_LT(std::chrono::steady_clock::now() - Start, std::chrono::milliseconds(1500));
  EXPECT_FALSE(std::filesystem::exists(Done));
  const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!std::filesystem::exists(Done) && std::chrono::steady_clock::now() < Deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(std::filesystem::exists(Done)) << "the opener was stopped";
  std::ifstream In(Dir / "sid");
  pid_t Session = 0;
  In >> Session;
  EXPECT_NE(Session, 0);
  EXPECT_NE(Session, getsid(0)) << "the opener shares our session";
  EXPECT_FALSE(FPlatformProcess::LaunchDetached((Dir / "missing").string(), {}));
}

TEST_F(FDunivo2FakeOpenerTest, UploadSiteKeys) {
  struct FCase {
    const char* Key;
    bool bOpens;
    std::string Address;
  } Cases[] = {
      {"YouTube", true, Dunivo2Render::YouTubeUploadUrl},
      {"tiktok", true, Dunivo2Render::TikTokUploadUrl},
      {"HTTPS://Example.org/A", true, "HTTPS://Example.org/A"},
      {"http://user@host:8080/x?y#z", true, "http://user@host:8080/x?y#z"},
      {"http://[::1]/", true, "http://[::1]/"},
      {"httpx://example.org", false, ""},
      {"http:/etc/passwd", false, ""},
      {"https:///etc/passwd", false, ""},
      {"http://:80/x", false, ""},
      {"https://user@/x", false, ""},
      {"http://a b", false, ""},
      {"http://x\n--new-window", false, ""},
      {"https", false, ""},
      {"facebook", false, ""},
      {"", false, ""},
  };
  for (const FCase& C : Cases) {
    Lib::OpenUploadSite(C.Key);
    if (C.bOpens) {
      EXPECT_EQ(Desktop.TakeCalls(1), Opened(C.Address)) << C.Key;
      continue;
    }
    Lib::OpenUploadSite("tiktok");  // a call that opens marks the end of this case
    EXPECT_EQ(Desktop.TakeCalls(1), Opened(Dunivo2Render::TikTokUploadUrl)) << C.Key;
  }
}
}  // namespace
