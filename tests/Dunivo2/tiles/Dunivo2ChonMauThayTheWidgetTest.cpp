#include "Dunivo2/shell/Dunivo2PanelLookup.h"
#include "Dunivo2/tiles/Dunivo2ChonMauThayTheWidget.h"
#include "Dunivo2/tiles/Dunivo2ChonMauThayTheWidgetNames.h"
#include "Dunivo2/tiles/Dunivo2GachWorkspaceWidget.h"
#include "Dunivo2TileWorldFixture.h"
#include "engine/ui/Widgets.h"
#include "tests/support/UserDriver.h"
#include "engine/io/paths/Paths.h"
#include "engine/os/FileDialogs.h"
#include "engine/render/Texture.h"

namespace N = Dunivo2ChonMauThayTheNames;

namespace {
// A packaged tile image, wherever the tests run from.
FString TileImagePath() { return FPaths::Combine(FPaths::ProjectContentDir(), "Game/Dunivo2/Tiles/3060_Ceramic.png"); }

class ChonMauPanelTest : public FDunivo2TileWorldTest {
 protected:
  void TearDown() override {
    // The scripted answers are static state outside the fixture, so an unused one would otherwise
    // answer a file pick in the next test.
    FFileDialogs::ClearScriptedAnswers();
    FDunivo2TileWorldTest::TearDown();
  }
  // A stand-alone panel on the controller, shown and refreshed.
  UDunivo2ChonMauThayTheWidget* OpenPanel() {
    auto* Panel = CreateWidget<UDunivo2ChonMauThayTheWidget>(Controller(), UDunivo2ChonMauThayTheWidget::StaticClass());
    Panel->BindController(Controller());
    Panel->AddToViewport(60);
    // The controller has to know the panel: HandleDesignClick receives just a screen point, yet it
    // follows this panel's filter, tab and toggle.
    Controller()->ChonMauThayTheWidget = Panel;
    // State that a test put on the controller before OpenPanel is shown from here on, without a
    // second refresh.
    Panel->RefreshFromController();
    return Panel;
  }
  static UTexture2D* Image() { return UTexture2D::CreateTransient(4, 4); }
  // A missing block yields a visible marker, so the comparison fails with a readable message
  // instead of dereferencing null.
  static FString Text(const TObjectPtr<UTextBlock>& Block) { return Block ? Block->GetText() : FString("<none>"); }
  // A null widget counts as disabled. EXPECT_FALSE therefore holds for an absent button as well as
  // for a greyed one.
  static bool Enabled(const UWidget* Widget) { return Widget && Widget->GetIsEnabled(); }
  void SelectOneTile() {
    AActor* Wall = SpawnTileWallOnTuong1();
    // Puts instance 0 of the wall's instanced mesh straight into the selection, without a click.
    // The caller has to refresh the panel afterwards.
    Controller()->SelectedTileInstances.push_back({Wall->FindComponentByClass<UInstancedStaticMeshComponent>(), 0});
  }
};

TEST_F(ChonMauPanelTest, FreshPanelShowsTheSingleTabAndEnablesAsImagesAndTilesArrive) {
  UDunivo2ChonMauThayTheWidget* P = OpenPanel();
  EXPECT_EQ(Cast<UTextBlock>(P->WidgetTree->FindWidget("TitleText"))->GetText(), "BẢNG CHỌN MẪU");
  EXPECT_EQ(Dunivo2Ui::MissingChildren(P->WidgetTree.Get(), N::CodeBuilt), std::vector<std::string>{});
  EXPECT_TRUE(P->SingleFacePanel->IsVisible());
  EXPECT_FALSE(P->MultiFacePanel->IsVisible());
  EXPECT_FALSE(P->SetBasedPanel->IsVisible());
  EXPECT_TRUE(Enabled(P->PickImageButton.Get()));
  EXPECT_FALSE(Enabled(P->EditImageButton.Get()));
  EXPECT_FALSE(Enabled(P->Ghep2x2ToggleButton.Get()));
  EXPECT_FALSE(Enabled(P->ApplyButton.Get()));
  EXPECT_FALSE(Enabled(P->PickMultiImagesButton.Get()));
  EXPECT_EQ(Text(P->StatusText), "Chọn ảnh, rồi click gạch để chọn viên/hàng/cột.");

  Controller()->ChonMauPreviewTexture = Image();
  P->RefreshFromController();
  EXPECT_TRUE(Enabled(P->EditImageButton.Get()));
  EXPECT_TRUE(Enabled(P->Ghep2x2ToggleButton.Get()));
  EXPECT_FALSE(Enabled(P->ApplyButton.Get()));
  EXPECT_EQ(Text(P->StatusText), "Đã có ảnh. Click gạch để chọn viên/hàng/cột.");
  EXPECT_EQ(P->PreviewImage->GetBrush().GetResourceObject(), Controller()->ChonMauPreviewTexture.Get());

  SelectOneTile();
  P->RefreshFromController();
  EXPECT_TRUE(Enabled(P->ApplyButton.Get()));
  EXPECT_EQ(Text(P->StatusText), "Đã chọn 1 viên. Sẵn sàng áp dụng.");

  // Joined 2x2: the apply scope decides, not the selected tiles.
  P->HandleGhep2x2ToggleClicked();
  EXPECT_TRUE(P->bGhep2x2);
  EXPECT_FALSE(Enabled(P->ApplyButton.Get()));
  EXPECT_EQ(Text(P->StatusText), "Ghép 2×2: click tường/sàn để chọn vùng, rồi Áp dụng.");
  Controller()->ApplyScopeSurfaceNames.insert("Tuong_1");
  P->RefreshFromController();
  EXPECT_TRUE(Enabled(P->ApplyButton.Get()));
  EXPECT_EQ(Text(P->StatusText), "Ghép 2×2: 1 vùng. Bấm Áp dụng để xoay 1 ảnh thành khối 2×2.");
}

TEST_F(ChonMauPanelTest, TileRowColumnButtonsOfADesignerTreeFollowTheToggle) {
  auto* P = CreateWidget<UDunivo2ChonMauThayTheWidget>(Controller(), UDunivo2ChonMauThayTheWidget::StaticClass());
  P->BuildDefaultUi();
  auto* Row = Cast<UHorizontalBox>(P->WidgetTree->FindWidget("TopButtonRow"));
  ASSERT_NE(Row, nullptr);
  for (const char* Name : {N::SingleSelectButton, N::RowSelectButton, N::ColumnSelectButton}) {
    Row->AddChildToHorizontalBox(P->WidgetTree->ConstructWidget<UButton>(UButton::StaticClass(), Name));
  }
  P->BindController(Controller());
  P->AddToViewport(60);
  Controller()->ChonMauPreviewTexture = Image();
  P->RefreshFromController();
  ASSERT_NE(P->RowSelectButton.Get(), nullptr);
  EXPECT_TRUE(Enabled(P->RowSelectButton.Get()));
  P->RowSelectButton->OnClicked.Broadcast();
  EXPECT_EQ(Controller()->ChonMauSelectionMode, EDunivo2ChonMauSelectionMode::Row);
  P->HandleGhep2x2ToggleClicked();
  for (UButton* B : {P->SingleSelectButton.Get(), P->RowSelectButton.Get(), P->ColumnSelectButton.Get()}) {
    EXPECT_FALSE(Enabled(B));
  }
}

TEST_F(ChonMauPanelTest, RowCountInputCommitsAtLeastOneRowAndClearingRefills) {
  ADunivo2PlayerController* C = Controller();
  // The last value of each entry is its row count, 3 and 2, which the input box and the status
  // text show below.
  C->ChonMauSetPreviewTextures = {{Image(), nullptr, nullptr, 3}, {Image(), nullptr, nullptr, 2}};
  UDunivo2ChonMauThayTheWidget* P = OpenPanel();
  P->SetBasedTabButton->OnClicked.Broadcast();
  EXPECT_TRUE(P->SetBasedPanel->IsVisible());
  EXPECT_EQ(P->SetRowCountInput->GetText(), "3");
  EXPECT_EQ(Text(P->SetStatusText), "Bộ 1/2 — 2 bo (3 hang, 2 hang)");
  EXPECT_TRUE(Enabled(P->SetNextButton.Get()));

  // Parsing is lenient with a floor of one row: "0" and "-4" are raised to 1, "abc" has no number
  // and also ends at 1, " 5x " gives 5 despite the space and the tail, and "+2" keeps its 2.
  const struct {
    const char* Typed;
    int32 Rows;
  } Cases[] = {{"0", 1}, {"abc", 1}, {" 5x ", 5}, {"-4", 1}, {"+2", 2}};
  for (const auto& Case : Cases) {
    P->HandleSetRowCountInputCommitted(Case.Typed, ETextCommit::OnEnter);
    EXPECT_EQ(C->ChonMauSetPreviewTextures[0].RowCount, Case.Rows) << Case.Typed;
  }
  P->SetRowCountInput->SetText("");
  // Clearing is not taken as a commit. The stored 2 from the last case stays, and the emptied box
  // is filled from it again.
  P->HandleSetRowCountInputCommitted("", ETextCommit::OnCleared);
  EXPECT_EQ(C->ChonMauSetPreviewTextures[0].RowCount, 2);
  EXPECT_EQ(P->SetRowCountInput->GetText(), "2");
  // The refill writes to the box from code, and the syncing flag has to be down again once that is
  // done.
  EXPECT_FALSE(P->bSyncingControls);
}

TEST_F(ChonMauPanelTest, PickedImageShowsAtOnceAndEnablesItsEditButtons) {
  UDunivo2ChonMauThayTheWidget* P = OpenPanel();
  FFileDialogs::QueueAnswer(TileImagePath());
  P->PickImageButton->OnClicked.Broadcast();
  ASSERT_NE(Controller()->ChonMauPreviewTexture.Get(), nullptr);
  EXPECT_EQ(P->PreviewImage->GetBrush().GetResourceObject(), Controller()->ChonMauPreviewTexture.Get());
  EXPECT_TRUE(Enabled(P->EditImageButton.Get()));
  EXPECT_EQ(Text(P->StatusText), "Đã có ảnh. Click gạch để chọn viên/hàng/cột.");
}

// The slider holds half the amount: 1.00 sits at 0.5, and 0.75 stores 0.75 x 2 = 1.5. The label
// shows the stored amount with two decimals.
TEST_F(ChonMauPanelTest, StrengthSliderStoresTwiceItsValue) {
  UDunivo2ChonMauThayTheWidget* P = OpenPanel();
  EXPECT_FLOAT_EQ(P->DoNoiSlider->GetValue(), 0.5f);
  EXPECT_EQ(Text(P->DoNoiValueText), "1.00");
  P->DoNoiSlider->OnValueChanged.Broadcast(0.75f);
  EXPECT_FLOAT_EQ(Controller()->ChonMauNormalAmount, 1.5f);
  EXPECT_EQ(Text(P->DoNoiValueText), "1.50");
}

// "Độ nổi" dragged by a person: only surfaces showing a normal map of their own take the
// strength (an image without one stays flat), and the design is dirty only when one changed.
TEST_F(ChonMauPanelTest, StrengthReachesOnlySurfacesWithTheirOwnReliefAndMarksTheDesign) {
  ADunivo2PlayerController* C = Controller();
  for (const char* Wall : {"Tuong_1", "Tuong_2"}) {
    ASSERT_GT(ApplyGachChieuToActor(Actor(Wall), {30, 60}, 1, 0, 0.5f, 0, nullptr), 0);
  }
  FString Status;
  C->ChonMauPreviewTexture = Image();
  C->ChonMauPreviewNormalTexture = Image();
  C->ApplyScopeSurfaceNames = {"Tuong_1"};
  ASSERT_TRUE(C->ApplySingleTileImage(0, false, Status)) << Status;
  C->ChonMauPreviewNormalTexture = nullptr;
  C->ApplyScopeSurfaceNames = {"Tuong_2"};
  ASSERT_TRUE(C->ApplySingleTileImage(0, false, Status)) << Status;
  const auto Amount = [](const char* Wall) {
    return FindGachChieuMaterial(Actor(Wall))->K2_GetScalarParameterValue("NormalAmount");
  };
  ASSERT_FLOAT_EQ(Amount("Tuong_2"), 0.f);

  UDunivo2ChonMauThayTheWidget* P = OpenPanel();
  FUserDriver User;
  // A click on the "Độ nổi" slider at a fraction of its track.
  const auto Drag = [&](float Value) {
    const FGeometry& G = P->DoNoiSlider->GetCachedGeometry();
    const double Track = G.GetAbsoluteSize().X - USlider::HandleLength;
    User.Click(G.GetAbsolutePosition() +
               FVector2D(USlider::HandleLength * 0.5 + Value * Track, G.GetAbsoluteSize().Y * 0.5));
  };
  ASSERT_EQ(FUserDriver::Find(N::DoNoiSlider), P->DoNoiSlider.Get());
  C->bDesignDirty = false;
  Drag(0.75f);  // only Tuong_2 in the scope: nothing shows relief
  EXPECT_NEAR(C->ChonMauNormalAmount, 1.5f, 0.05f);
  EXPECT_FLOAT_EQ(Amount("Tuong_2"), 0.f);
  EXPECT_FALSE(C->bDesignDirty);

  C->ApplyScopeSurfaceNames = {"Tuong_1", "Tuong_2"};
  Drag(0.25f);
  EXPECT_NEAR(Amount("Tuong_1"), 0.5f, 0.05f);
  EXPECT_FLOAT_EQ(Amount("Tuong_1"), C->ChonMauNormalAmount);
  EXPECT_FLOAT_EQ(Amount("Tuong_2"), 0.f);
  EXPECT_TRUE(C->bDesignDirty);
}

TEST_F(ChonMauPanelTest, MultiFaceStepsWrapAndMapsFollowTheCurrentTab) {
  ADunivo2PlayerController* C = Controller();
  C->ChonMauMultiPreviewTextures = {Image(), Image(), Image()};
  UDunivo2ChonMauThayTheWidget* P = OpenPanel();
  P->HandleMultiFaceTabClicked();
  EXPECT_EQ(Text(P->MultiFaceStatusText), "Ảnh 1/3 — 3 anh da chon");
  P->MultiFacePrevButton->OnClicked.Broadcast();
  EXPECT_EQ(C->GetSelectedMultiImageIndex(), 2);
  EXPECT_EQ(Text(P->MultiFaceStatusText), "Ảnh 3/3 — 3 anh da chon");
  EXPECT_EQ(P->MultiFacePrimaryPreview->GetBrush().GetResourceObject(), C->ChonMauMultiPreviewTextures[2].Get());
  EXPECT_FALSE(Enabled(P->XoaKhuonChayButton.Get()));

  // The relief goes to the selected multi-face image only.
  FFileDialogs::QueueAnswer(TileImagePath());
  P->KhuonChayButton->OnClicked.Broadcast();
  ASSERT_NE(C->GetChonMauNormalTexture(1), nullptr);
  EXPECT_EQ(C->ChonMauPreviewNormalTexture.Get(), nullptr);
  EXPECT_TRUE(Enabled(P->XoaKhuonChayButton.Get()));
  EXPECT_EQ(P->KhuonChayPreviewImage->ColorAndOpacity, FLinearColor(1, 1, 1, 1));
  EXPECT_EQ(Text(P->StatusText), "Đã chọn khuôn chày — bấm Áp dụng để thấy hiệu ứng");
  P->XoaKhuonChayButton->OnClicked.Broadcast();
  EXPECT_EQ(C->GetChonMauNormalTexture(1), nullptr);
  EXPECT_EQ(P->KhuonChayPreviewImage->ColorAndOpacity, FLinearColor(0.15f, 0.15f, 0.15f, 1));
  EXPECT_EQ(Text(P->StatusText), "Đã xóa khuôn chày của ảnh này");

  // A cancelled R-map pick changes nothing and says nothing.
  FFileDialogs::QueueCancel();
  const FString Before = Text(P->StatusText);
  P->RMapButton->OnClicked.Broadcast();
  EXPECT_EQ(Text(P->StatusText), Before);
  P->XoaRMapButton->OnClicked.Broadcast();
  EXPECT_EQ(Text(P->StatusText), "Đã bỏ R-map — quay về độ nhám tự sinh từ ảnh màu");
}

TEST_F(ChonMauPanelTest, RefusalsShowTheirMessagesInTheErrorColour) {
  UDunivo2ChonMauThayTheWidget* P = OpenPanel();
  // A fresh panel has no image, no multi-face images and no sets, so each edit handler has a
  // reason to refuse. Member pointers let one loop check both text and colour.
  const struct {
    void (UDunivo2ChonMauThayTheWidget::*Handler)();
    const char* Message;
  } Cases[] = {
      {&UDunivo2ChonMauThayTheWidget::HandleEditImageClicked, "Hãy chọn ảnh trước"},
      {&UDunivo2ChonMauThayTheWidget::HandleEditMultiFaceClicked, "Hãy thêm ảnh trước"},
      {&UDunivo2ChonMauThayTheWidget::HandleEditSetClicked, "Hãy thêm bộ ảnh trước"},
      {&UDunivo2ChonMauThayTheWidget::HandleStubActionClicked, "Tính năng chưa bật — sẽ triển khai ở phase sau"},
  };
  for (const auto& Case : Cases) {
    (P->*Case.Handler)();
    EXPECT_EQ(Text(P->StatusText), Case.Message);
    EXPECT_EQ(P->StatusText->ColorAndOpacity.GetSpecifiedColor(), Dunivo2Ui::FailureTextColor);
  }
  // Unlike the R-map pick, a cancelled main image pick does report a failure.
  FFileDialogs::QueueCancel();
  P->HandlePickImageClicked();
  EXPECT_EQ(Text(P->StatusText), "Không chọn được ảnh");

  // The apply reports the operation's own text; without an owner the panel says so.
  P->HandleApplyClicked();
  EXPECT_FALSE(Text(P->StatusText).empty());
  EXPECT_EQ(P->StatusText->ColorAndOpacity.GetSpecifiedColor(), Dunivo2Ui::FailureTextColor);
  // From here on the panel has no controller, so checks that need one have to come before this
  // line.
  P->OwnerController.Reset();
  for (auto Handler : {&UDunivo2ChonMauThayTheWidget::HandlePickImageClicked,
                       &UDunivo2ChonMauThayTheWidget::HandleEditImageClicked,
                       &UDunivo2ChonMauThayTheWidget::HandleApplyClicked}) {
    // Wipes the previous message, so that the same text left by the handler before cannot satisfy
    // the check.
    P->SetStatus("", false);
    (P->*Handler)();
    EXPECT_EQ(Text(P->StatusText), "Không tìm thấy PlayerController");
  }
  // Closing must still work with the owner gone.
  P->HandleCloseClicked();
  EXPECT_FALSE(P->IsInViewport());
}

TEST_F(ChonMauPanelTest, HostedModeHidesTheFrameAndCloseDoesNothing) {
  UDunivo2ChonMauThayTheWidget* P = OpenPanel();
  // The host brings its own frame and primary action, so the panel hides its title bar, close
  // button and these apply buttons.
  P->SetHostedMode(true);
  for (UWidget* W : std::initializer_list<UWidget*>{P->TitleDragBarBorder.Get(), P->CloseButton.Get(),
                                                    P->ApplyButton.Get(), P->ApplyWallOnlyButton.Get()}) {
    EXPECT_FALSE(W->IsVisible());
  }
  // Scope 2 means floors. The matching button takes the active tint, so the choice can be seen.
  P->SetApplySurfaceScope(2);
  EXPECT_EQ(P->SurfaceFilter, EDunivo2ChonMauSurfaceFilter::Floor);
  EXPECT_EQ(P->ApplyFloorOnlyButton->GetStyle().Normal.TintColor, Dunivo2Ui::ActiveToggleTints.Normal);
  // The host decides when the panel goes away, so a hosted panel ignores its own close handler.
  P->HandleCloseClicked();
  EXPECT_TRUE(P->IsInViewport());
  P->SetHostedMode(false);
  EXPECT_TRUE(P->TitleDragBarBorder->IsVisible());
}
}  // namespace

namespace {
TEST_F(ChonMauPanelTest, JoinedSingleImageClicksToggleWholeSurfacesThroughThePanelsFilter) {
  ADunivo2PlayerController* C = Controller();
  UDunivo2ChonMauThayTheWidget* P = OpenPanel();
  C->ChonMauPreviewTexture = Image();
  // One aimed point serves all three clicks below; just the panel's settings change between them.
  const FVector2D Wall = Aim(WallPoint("Tuong_1"));
  P->SetApplySurfaceScope(2);  // floors only: the wall is not taken
  P->HandleGhep2x2ToggleClicked();
  // The click counts as handled even though the floor filter keeps the wall out of the scope.
  EXPECT_TRUE(C->HandleDesignClick(Wall));
  EXPECT_TRUE(C->ApplyScopeSurfaceNames.empty());
  // Scope 1 means walls, so the same point now adds the surface.
  P->SetApplySurfaceScope(1);
  EXPECT_TRUE(C->HandleDesignClick(Wall));
  EXPECT_EQ(C->ApplyScopeSurfaceNames.count("Tuong_1"), 1u);
  // Off the single tab (or without the toggle) a click picks tiles instead.
  P->HandleMultiFaceTabClicked();
  // A whole-surface click would have toggled Tuong_1 off again. The count staying at 1 shows that
  // the click went to tile picking.
  EXPECT_TRUE(C->HandleDesignClick(Wall));
  EXPECT_EQ(C->ApplyScopeSurfaceNames.count("Tuong_1"), 1u);
}
}  // namespace

namespace {
// Covers the hosted path from end to end: the workspace creates the panel, forwards its wall
// filter, and its primary action applies the panel's image.
TEST_F(ChonMauPanelTest, WorkspaceHostsThePanelAndItsPrimaryActionAppliesTheImage) {
  ADunivo2PlayerController* C = Controller();
  C->OpenGachWorkspaceWidget(EDunivo2GachWorkspaceTab::Mau);
  Frame();
  UDunivo2GachWorkspaceWidget* W = C->GachWorkspaceWidget.Get();
  ASSERT_NE(W, nullptr);
  UDunivo2ChonMauThayTheWidget* P = W->HostedChonMau.Get();
  ASSERT_NE(P, nullptr);
  EXPECT_TRUE(P->bHostedMode);
  EXPECT_FALSE(P->TitleDragBarBorder->IsVisible());
  EXPECT_TRUE(P->IsVisible());
  EXPECT_EQ(C->GetActiveTileImagePanel(), P);
  W->HandleVungWallClicked();
  EXPECT_EQ(P->SurfaceFilter, EDunivo2ChonMauSurfaceFilter::Wall);

  // Projected tiles on Tuong_1, then one image joined 2x2 over that surface.
  C->SelectedRegionActors = {Actor("Tuong_1")};
  FString LayStatus;
  // Tiles have to be laid before the image is applied, because the image replaces the one on
  // projected tiles already there.
  ASSERT_TRUE(C->LayGachChieuOnSelectedRegions(C->LastKichThuocSettings, LayStatus)) << LayStatus;
  C->ApplyScopeSurfaceNames = {"Tuong_1"};
  C->ChonMauPreviewTexture = Image();
  P->HandleGhep2x2ToggleClicked();
  // Refreshes through the controller instead of the panel, which shows that the hosted panel is
  // reached this way too.
  C->RefreshTileImagePanels();
  EXPECT_TRUE(Enabled(P->ApplyButton.Get()));
  W->HandlePrimaryActionClicked();
  EXPECT_EQ(Text(W->StatusText), "Da thay mau gach chieu cho 1 be mat (ghep 2x2)");
  // The applied image is recorded under the surface's name, beside the change to the material.
  EXPECT_EQ(C->AppliedGachChieuTexByActor.count("Tuong_1"), 1u);
}
}  // namespace

namespace {
// By clicks in the tile workspace's image tab: the multi-face tab of the hosted panel, then
// the primary action, put the images on a generated tile wall of the scope.
TEST_F(ChonMauPanelTest, ApplyByClicksPutsMultiFaceImagesOnAGeneratedTileWall) {
  ADunivo2PlayerController* C = Controller();
  AActor* Wall = SpawnTileWallOnTuong1(3, 4);
  C->OpenGachWorkspaceWidget(EDunivo2GachWorkspaceTab::Mau);
  Frame();
  UDunivo2GachWorkspaceWidget* W = C->GachWorkspaceWidget.Get();
  ASSERT_NE(W, nullptr);
  UDunivo2ChonMauThayTheWidget* P = W->HostedChonMau.Get();
  ASSERT_NE(P, nullptr);
  FUserDriver User;
  UWidget* MultiTab = FUserDriver::Find(N::MultiFaceTabButton);
  ASSERT_NE(MultiTab, nullptr);
  ASSERT_TRUE(FUserDriver::IsHitAtCentre(MultiTab));
  User.Click(FUserDriver::CentreOf(MultiTab));
  ASSERT_EQ(P->CurrentTab, EDunivo2ChonMauTab::MultiFace);
  C->ChonMauMultiPreviewTextures = {Image(), Image()};
  C->ApplyScopeSurfaceNames = {"Tuong_1"};
  C->RefreshTileImagePanels();
  Frame();
  UWidget* Primary = FUserDriver::Find("AP MAU");
  ASSERT_NE(Primary, nullptr);
  ASSERT_TRUE(FUserDriver::IsHitAtCentre(Primary));
  User.Click(FUserDriver::CentreOf(Primary));
  EXPECT_EQ(Text(W->StatusText), P->bSequentialOrder ? "Da ap dung 2 mau len 1 nhom tuong/san (tuan tu)"
                                                     : "Da ap dung 2 mau len 1 nhom tuong/san (ngau nhien)");
  ASSERT_EQ(C->GeometryTileImagesBySurface.count("Tuong_1"), 1u);
  EXPECT_EQ(C->GeometryTileImagesBySurface.at("Tuong_1").size(), 12u);
  EXPECT_FALSE(Wall->FindComponentByClass<UInstancedStaticMeshComponent>()->IsVisible());
  EXPECT_TRUE(C->bDesignDirty);
}
}  // namespace
