#include "Dunivo2/finishes/Dunivo2CameraWidget.h"
#include "Dunivo2/shell/Dunivo2MainLevelWidget.h"
#include "Dunivo2/shell/Dunivo2MainLevelWidgetNames.h"
#include "Dunivo2/shell/Dunivo2PanelBuilders.h"
#include "Dunivo2/shell/Dunivo2PanelFit.h"
#include "Dunivo2/shell/Dunivo2PanelLookup.h"
#include "Dunivo2/tiles/Dunivo2GachWorkspaceWidget.h"
#include "Dunivo2ShellWorldFixture.h"
#include "engine/ui/Widgets.h"
#include "engine/world/framework/Pawn.h"

// A designer-made toolbar that names its workspace button the old way.
class UDunivo2TestLegacyToolbar : public UDunivo2MainLevelWidget {
  D2_CLASS(UDunivo2TestLegacyToolbar, UDunivo2MainLevelWidget)
 protected:
  void NativeOnInitialized() override {
    auto* Row = WidgetTree->ConstructWidget<UHorizontalBox>();
    WidgetTree->RootWidget = Row;
    // The object name is what binds this button to the toolbar's workspace slot. The row has no
    // home button, so HomeButton stays null.
    Dunivo2Ui::AddSizedButtonToRow(WidgetTree.Get(), Row, "btn_Kichthuoc", "Gach", 64, 48, false);
    Dunivo2Ui::AddSizedButtonToRow(WidgetTree.Get(), Row, "chk_View", "View", 72, 48, false);
  }
};

// A floating panel with a text input and content taller than the viewport.
class UDunivo2TestInputPanel : public UUserWidget {
  D2_CLASS(UDunivo2TestInputPanel, UUserWidget)
 public:
  UEditableTextBox* Input = nullptr;

 protected:
  void NativeOnInitialized() override {
    auto* Root = WidgetTree->ConstructWidget<UCanvasPanel>();
    WidgetTree->RootWidget = Root;
    auto* Content = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), "ContentBorder");
    UCanvasPanelSlot* Slot = Root->AddChildToCanvas(Content);
    Slot->SetAutoSize(true);
    Slot->SetPosition(FVector2D(200, 200));
    auto* Column = WidgetTree->ConstructWidget<UVerticalBox>();
    Content->SetContent(Column);
    Input = Dunivo2Ui::AddLabeledTextInputToColumn(WidgetTree.Get(), Column, "txt", "Rộng", "30");
    auto* Tall = WidgetTree->ConstructWidget<USpacer>();
    // Far taller than the viewport, so that the scroll box has something to scroll.
    Tall->SetSize(FVector2D(300, 4000));
    Column->AddChild(Tall);
    // Called last, once the content is in place. The wheel test finds the result as
    // "Dunivo2FitBox", a size box around a scroll box.
    Dunivo2Ui::FitPanelToViewportHeight(this, 0);
  }
};

namespace {
class Dunivo2ToolbarRouting : public FDunivo2ShellWorldTest {
 protected:
  // Starts in a room and not on the menu, because the toolbar belongs to the room levels.
  void SetUp() override { StartOn("/Game/LevelMap/LV_PhongKhach"); }
  static UDunivo2MainLevelWidget* Toolbar() { return Controller()->MainLevelWidget.Get(); }
  // What game code reads each frame. An event that a widget has used must not show up here.
  static const FInputState& Polled() { return FInputSystem::Get().GetState(); }
};

TEST_F(Dunivo2ToolbarRouting, DefaultToolbarHasEveryButtonInOrder) {
  UDunivo2MainLevelWidget* T = Toolbar();
  ASSERT_NE(T, nullptr);
  EXPECT_EQ(Dunivo2Ui::MissingChildren(T->WidgetTree.Get(), Dunivo2MainLevelNames::CodeBuilt),
            std::vector<std::string>{});
  auto* Row = T->WidgetTree->FindWidget<UHorizontalBox>(Dunivo2MainLevelNames::MainMenuRow);
  ASSERT_NE(Row, nullptr);
  const char* Labels[] = {"Home", "Anh sang", "Gach", "Mau son", "Render", "Video", "Luu",
                          "Luu moi", "Mo file", "Lich su", "Setting", "Camera", "Thiet ke", "View"};
  ASSERT_EQ(Row->GetChildrenCount(), 14);
  for (int32 I = 0; I < 14; ++I) {
    auto* Button = Cast<UButton>(Cast<USizeBox>(Row->GetChildAt(I))->GetContent());
    EXPECT_EQ(Cast<UTextBlock>(Button->GetContent())->GetText(), Labels[I]);
  }
  EXPECT_EQ(T->HomeButton->GetName(), "btn_home");
  EXPECT_EQ(T->GachWorkspaceButton->GetName(), "btn_Gach");
  EXPECT_EQ(T->ViewModeButton->GetName(), "chk_View");
}

TEST_F(Dunivo2ToolbarRouting, LegacyWorkspaceButtonNameStillOpensTheWorkspace) {
  ADunivo2PlayerController* C = Controller();
  auto* T = CreateWidget<UDunivo2TestLegacyToolbar>(C);
  // Set by hand because the test, not the controller, creates this toolbar; clicks are routed
  // through it.
  T->OwnerController = C;
  T->AddToViewport(45);
  ASSERT_NE(T->GachWorkspaceButton.Get(), nullptr);
  EXPECT_EQ(T->GachWorkspaceButton->GetName(), "btn_Kichthuoc");
  EXPECT_EQ(T->HomeButton.Get(), nullptr);
  Click(T->GachWorkspaceButton.Get());
  EXPECT_EQ(C->InteractionMode, EDunivo2InteractionMode::Design);
  EXPECT_TRUE(C->GachWorkspaceWidget.IsValid());
  // Above this toolbar at 45 and below the camera panel at 60.
  EXPECT_EQ(C->GachWorkspaceWidget->GetViewportZOrder(), 55);
}

TEST_F(Dunivo2ToolbarRouting, ModeActionsRestyleTheModeButtons) {
  ADunivo2PlayerController* C = Controller();
  Click(Toolbar()->DesignModeButton.Get());
  // Goes past the button on purpose: the tints have to follow the controller's mode however it was
  // changed.
  C->SetViewMode();  // what the "ViewMode" action runs
  EXPECT_EQ(Toolbar()->ViewModeButton->GetStyle().Normal.TintColor, Dunivo2Ui::ActiveToggleTints.Normal);
  EXPECT_EQ(Toolbar()->DesignModeButton->GetStyle().Normal.TintColor, Dunivo2Ui::InactiveToggleTints.Normal);
}

TEST_F(Dunivo2ToolbarRouting, PanelsOpenOnceAndReturnAtTheirZOrder) {
  ADunivo2PlayerController* C = Controller();
  Click(Toolbar()->CameraButton.Get());
  UUserWidget* Camera = C->CameraWidget.Get();
  ASSERT_NE(Camera, nullptr);
  EXPECT_EQ(Camera->GetViewportZOrder(), 60);
  C->CloseCameraWidget();
  EXPECT_FALSE(C->CameraWidget.IsValid());
  Click(Toolbar()->CameraButton.Get());
  // The panel is already open, so the second click must not add another one.
  Click(Toolbar()->CameraButton.Get());
  EXPECT_EQ(FSlateApplication::Get().GetViewportWidgets().size(), 2u);  // toolbar and one camera panel
  // The toolbar is already up, so showing it again leaves the count at two.
  C->ShowMainLevelMenu();
  EXPECT_EQ(FSlateApplication::Get().GetViewportWidgets().size(), 2u);
}

TEST_F(Dunivo2ToolbarRouting, AToolbarWhoseControllerWentDoesNothing) {
  // With no owner there is no controller to act on, so both clicks must be ignored.
  auto* T = CreateWidget<UDunivo2MainLevelWidget>(static_cast<UObject*>(nullptr));
  T->AddToViewport(41);
  Click(T->DesignModeButton.Get());
  Click(T->HomeButton.Get());
  // Gives a wrongly started level change time to show.
  Frames(2);
  EXPECT_EQ(World()->GetMapName(), "LV_PhongKhach");
  EXPECT_EQ(Controller()->InteractionMode, EDunivo2InteractionMode::View);
}

TEST_F(Dunivo2ToolbarRouting, AToolbarClickInDesignModeNeverReachesTheWorld) {
  ADunivo2PlayerController* C = Controller();
  C->SetDesignMode();
  Frame();
  ClickThroughInput(CentreOf(Toolbar()->CameraButton.Get()));
  // Checks the press and the held state, and below also the release: a release without its press
  // would be a stray event for the world.
  EXPECT_FALSE(Polled().WasJustPressed(EKeys::LeftMouseButton));
  EXPECT_FALSE(Polled().IsKeyDown(EKeys::LeftMouseButton));
  ReleaseThroughInput();
  EXPECT_FALSE(Polled().WasJustReleased(EKeys::LeftMouseButton));
  EXPECT_TRUE(C->CameraWidget.IsValid());  // the button got the click

  // The counterpart of the checks above: the same input path does reach the world when no widget
  // is under the cursor, so their false results mean something.
  ClickThroughInput(FVector2D(900, 700));  // the room, away from every widget
  EXPECT_TRUE(Polled().WasJustPressed(EKeys::LeftMouseButton));
  ReleaseThroughInput();
}

TEST_F(Dunivo2ToolbarRouting, AWheelOverAScrollBoxDoesNotZoom) {
  ADunivo2PlayerController* C = Controller();
  auto* Panel = CreateWidget<UDunivo2TestInputPanel>(C);
  Panel->AddToViewport(60);
  Frame();
  auto* Scroll = Cast<UScrollBox>(Panel->WidgetTree->FindWidget<USizeBox>("Dunivo2FitBox")->GetContent());
  APawn* Pawn = C->GetPawn();
  const FVector Before = Pawn ? Pawn->GetActorLocation() : FVector();

  FInputSystem::Get().MoveMouse(CentreOf(Scroll));
  FInputSystem::Get().Wheel(-1.f);
  Frame();
  EXPECT_GT(Scroll->GetScrollOffset(), 0.f);
  EXPECT_EQ(Polled().GetWheelDelta(), 0.f);
  FInputSystem::Get().MoveMouse(CentreOf(Toolbar()->WidgetTree->FindWidget(Dunivo2MainLevelNames::MainMenuScroll)));
  FInputSystem::Get().Wheel(1.f);
  Frame();
  EXPECT_EQ(Polled().GetWheelDelta(), 0.f);
  Frames(2);
  if (Pawn) {
    EXPECT_EQ(Pawn->GetActorLocation(), Before);
  }
}

TEST_F(Dunivo2ToolbarRouting, CtrlZInAFocusedTextBoxDoesNotUndo) {
  ADunivo2PlayerController* C = Controller();
  auto* Panel = CreateWidget<UDunivo2TestInputPanel>(C);
  Panel->AddToViewport(60);
  Frame();
  // Focus is taken with a real click, so the keys below go the way a user's typing does.
  ClickThroughInput(CentreOf(Panel->Input));
  ReleaseThroughInput();
  ASSERT_TRUE(Panel->Input->HasKeyboardFocus());

  // Control goes down first, so that Z arrives as part of the shortcut.
  FInputSystem::Get().PressKey(EKeys::LeftControl);
  FInputSystem::Get().PressKey(EKeys::Z);
  Frame();
  bool bZReachedThePlayer = false;
  // Looks through the frame's press events as well as the just-pressed flag, since Z could reach
  // the player by either.
  for (const FInputState::FPress& Press : Polled().GetFrameKeyEvents()) bZReachedThePlayer |= Press.Key == EKeys::Z;
  EXPECT_FALSE(bZReachedThePlayer);
  EXPECT_FALSE(Polled().WasJustPressed(EKeys::Z));
  // The input system outlives the test, so held keys are released here and do not carry over into
  // the next one.
  FInputSystem::Get().ReleaseKey(EKeys::Z);
  FInputSystem::Get().ReleaseKey(EKeys::LeftControl);
  Frame();
  EXPECT_TRUE(Panel->Input->HasKeyboardFocus());
}
}  // namespace
