#include "Dunivo2/shell/Dunivo2MainLevelWidget.h"
#include "Dunivo2/shell/Dunivo2PanelLookup.h"
#include "Dunivo2/shell/Dunivo2XacNhanWidget.h"
#include "Dunivo2/shell/Dunivo2XacNhanWidgetNames.h"
#include "Dunivo2ShellWorldFixture.h"
#include "engine/ui/Widgets.h"

namespace {
constexpr const char* RoomLevel = "/Game/LevelMap/LV_PhongKhach";

class Dunivo2ConfirmDialog : public FDunivo2ShellWorldTest {
 protected:
  void SetUp() override { StartOn(RoomLevel); }
  // Reads the controller's current dialog at each call, so a test that needs the old dialog after
  // a replacement must keep its pointer beforehand.
  static UDunivo2XacNhanWidget* Dialog() { return Controller()->XacNhanWidget.Get(); }
  static FString TextOf(const TObjectPtr<UTextBlock>& Text) { return Text ? Text->GetText() : FString("<none>"); }
};

TEST_F(Dunivo2ConfirmDialog, AQuestionShowsCancelAndAgreeANoticeOnlyClose) {
  ADunivo2PlayerController* C = Controller();
  ASSERT_NE(C, nullptr);
  C->bShowMouseCursor = false;
  C->ShowConfirmDialog("VỀ MÀN HÌNH CHÍNH", "Bạn có chắc?", [] {});
  UDunivo2XacNhanWidget* Question = Dialog();
  ASSERT_NE(Question, nullptr);
  EXPECT_EQ(Question->GetViewportZOrder(), 200);
  EXPECT_EQ(Dunivo2Ui::MissingChildren(Question->WidgetTree.Get(), Dunivo2XacNhanNames::CodeBuilt),
            std::vector<std::string>{});
  EXPECT_TRUE(C->bShowMouseCursor);
  EXPECT_EQ(TextOf(Question->TitleText), "VỀ MÀN HÌNH CHÍNH");
  EXPECT_EQ(TextOf(Question->ConfirmLabelText), "Đồng ý");
  EXPECT_EQ(TextOf(Question->CancelLabelText), "Hủy");
  EXPECT_TRUE(Question->CancelButton->IsVisible());

  C->ShowNotice("Da luu: a.dunivo2");
  UDunivo2XacNhanWidget* Notice = Dialog();
  ASSERT_NE(Notice, Question);
  EXPECT_FALSE(Question->IsInViewport());
  EXPECT_EQ(TextOf(Notice->TitleText), "THÔNG BÁO");
  EXPECT_EQ(TextOf(Notice->MessageText), "Da luu: a.dunivo2");
  EXPECT_EQ(TextOf(Notice->ConfirmLabelText), "Đóng");
  EXPECT_FALSE(Notice->CancelButton->IsVisible());
  EXPECT_FALSE(Notice->CancelLabelText->IsVisible());
  Click(Notice->ConfirmButton.Get());
  EXPECT_FALSE(Notice->IsInViewport());
}

TEST_F(Dunivo2ConfirmDialog, ASecondQuestionDropsTheFirstCallback) {
  ADunivo2PlayerController* C = Controller();
  int32 First = 0, Second = 0;
  C->ShowConfirmDialog("MỘT", "1", [&] { ++First; });
  UDunivo2XacNhanWidget* FirstDialog = Dialog();
  C->ShowConfirmDialog("HAI", "2", [&] { ++Second; });
  EXPECT_FALSE(FirstDialog->IsInViewport());
  EXPECT_FALSE(static_cast<bool>(FirstDialog->OnConfirm));

  Click(Dialog()->ConfirmButton.Get());
  EXPECT_EQ(First, 0);
  EXPECT_EQ(Second, 1);
  // Calls the handler directly, since the replaced dialog is no longer on screen to be clicked.
  // Its callback was cleared, so First stays 0.
  FirstDialog->HandleConfirmClicked();  // a late answer of the replaced dialog
  EXPECT_EQ(First, 0);
}

TEST_F(Dunivo2ConfirmDialog, ACallbackMayOpenTheNextDialog) {
  ADunivo2PlayerController* C = Controller();
  int32 Inner = 0;
  // The outer callback replaces the current dialog while the outer click is still being handled.
  // Closing the outer one afterwards must not take down the new dialog or clear its callback.
  C->ShowConfirmDialog("MỘT", "1", [C, &Inner] { C->ShowConfirmDialog("HAI", "2", [&Inner] { ++Inner; }); });
  UDunivo2XacNhanWidget* Outer = Dialog();
  Click(Outer->ConfirmButton.Get());
  UDunivo2XacNhanWidget* Next = Dialog();
  ASSERT_NE(Next, nullptr);
  EXPECT_NE(Next, Outer);
  EXPECT_TRUE(Next->IsInViewport());
  EXPECT_FALSE(Outer->IsInViewport());
  EXPECT_EQ(TextOf(Next->TitleText), "HAI");
  Frame();
  Click(Dialog()->ConfirmButton.Get());
  EXPECT_EQ(Inner, 1);
}

TEST_F(Dunivo2ConfirmDialog, CancelRunsNothingAndCloses) {
  ADunivo2PlayerController* C = Controller();
  int32 Ran = 0;
  C->ShowConfirmDialog("MỘT", "1", [&] { ++Ran; });
  UDunivo2XacNhanWidget* D = Dialog();
  Click(D->CancelButton.Get());
  EXPECT_EQ(Ran, 0);
  EXPECT_FALSE(D->IsInViewport());
  EXPECT_FALSE(static_cast<bool>(D->OnConfirm));
}

TEST_F(Dunivo2ConfirmDialog, HomeLeavesAtOnceWithoutChangesAndAsksWithThem) {
  ADunivo2PlayerController* C = Controller();
  // The first half answers with cancel and must change nothing, neither the level nor the dirty
  // flag; the second half repeats the click and agrees.
  C->bDesignDirty = true;
  Click(C->MainLevelWidget->HomeButton.Get());
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(TextOf(Dialog()->TitleText), "VỀ MÀN HÌNH CHÍNH");
  EXPECT_EQ(TextOf(Dialog()->MessageText),
            "Bạn có chắc muốn rời khỏi thiết kế? Các thay đổi chưa lưu có thể bị mất.");
  Click(Dialog()->CancelButton.Get());
  Frames(2);
  EXPECT_EQ(World()->GetMapName(), "LV_PhongKhach");
  EXPECT_TRUE(Controller()->bDesignDirty);

  // The same flag still stands, so home asks again. From here the controller is fetched anew for
  // each step, because the travel leaves the room level that C came from.
  Click(Controller()->MainLevelWidget->HomeButton.Get());
  Click(Dialog()->ConfirmButton.Get());
  Frames(2);
  EXPECT_EQ(World()->GetMapName(), "LV_Menu");

  Controller()->RequestReturnToMenuLevel();  // on the start menu: nothing
  Frames(2);
  EXPECT_EQ(World()->GetMapName(), "LV_Menu");
  EXPECT_EQ(Controller()->XacNhanWidget.Get(), nullptr);
}

TEST_F(Dunivo2ConfirmDialog, HomeWithoutChangesTravelsAtOnce) {
  Controller()->bDesignDirty = false;
  Click(Controller()->MainLevelWidget->HomeButton.Get());
  // Checked before any frame runs, so a dialog that was opened and soon closed would still be
  // noticed.
  EXPECT_EQ(Controller()->XacNhanWidget.Get(), nullptr);
  Frames(2);
  EXPECT_EQ(World()->GetMapName(), "LV_Menu");
}

// Confirming the discard question does not count as saved: the flag stays until a save or open succeeds.
TEST_F(Dunivo2ConfirmDialog, ConfirmingTheDiscardQuestionKeepsTheDesignDirty) {
  ADunivo2PlayerController* C = Controller();
  C->bDesignDirty = true;
  int32 Continued = 0;
  C->ConfirmDiscardUnsavedChanges([&] { ++Continued; });
  EXPECT_EQ(Continued, 0);
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(TextOf(Dialog()->TitleText), "THAY ĐỔI CHƯA LƯU");
  EXPECT_EQ(TextOf(Dialog()->MessageText), "Bạn có thay đổi chưa lưu. Tiếp tục sẽ bỏ các thay đổi đó.");
  Click(Dialog()->ConfirmButton.Get());
  EXPECT_EQ(Continued, 1);
  EXPECT_TRUE(C->bDesignDirty);

  // An open that does not succeed leaves the changes marked as unsaved.
  C->RequestOpenProjectFile();
  // Opening asks the discard question first. Agreeing goes on to the open, which fails here and
  // puts a notice in the question's place.
  EXPECT_EQ(TextOf(Dialog()->TitleText), "THAY ĐỔI CHƯA LƯU");
  Click(Dialog()->ConfirmButton.Get());
  EXPECT_EQ(TextOf(Dialog()->TitleText), "THÔNG BÁO");
  EXPECT_TRUE(C->bDesignDirty);

  C->bDesignDirty = false;
  C->ConfirmDiscardUnsavedChanges([&] { ++Continued; });
  // With a clean design the callback runs inside the call, without a dialog: the count goes from 1
  // to 2 with no click.
  EXPECT_EQ(Continued, 2);
}

TEST_F(Dunivo2ConfirmDialog, SavingAsNewDoesNotAskToDiscard) {
  ADunivo2PlayerController* C = Controller();
  C->bDesignDirty = true;
  Click(C->MainLevelWidget->LuuMoiButton.Get());
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_NE(TextOf(Dialog()->TitleText), "THAY ĐỔI CHƯA LƯU");
  // A single button means a notice, so the dialog shown here asks nothing.
  EXPECT_TRUE(Dialog()->bSingleButton);
}

TEST_F(Dunivo2ConfirmDialog, AnAnswerAfterTheControllerWentDoesNothing) {
  ADunivo2PlayerController* C = Controller();
  C->bDesignDirty = true;
  int32 Continued = 0;
  C->ConfirmDiscardUnsavedChanges([&] { ++Continued; });
  UDunivo2XacNhanWidget* D = Dialog();
  // Holds a reference so that D can still be used after the controller is destroyed.
  TObjectPtr<UDunivo2XacNhanWidget> Keep(D);
  C->Destroy();
  Frame();
  D->HandleConfirmClicked();
  EXPECT_EQ(Continued, 0);
}
}  // namespace
