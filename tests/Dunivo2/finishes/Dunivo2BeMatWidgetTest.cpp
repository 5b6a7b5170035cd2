// The glaze panel: its tree and texts, presets against free values, the apply
// target, application through the panel and through the tile workspace.
#include "Dunivo2/finishes/Dunivo2BeMatWidget.h"
#include "Dunivo2/finishes/Dunivo2BeMatWidgetNames.h"
#include "Dunivo2/shell/Dunivo2PanelLookup.h"
#include "Dunivo2/tiles/Dunivo2GachWorkspaceWidget.h"
#include "Dunivo2FinishPanelsFixture.h"
#include "engine/ui/Widgets.h"

namespace {
using EPreset = EDunivo2BeMatFinishPreset;

// These tests drive the panel in two ways: through real clicks on its buttons, and by calling its
// handlers directly where the route of the click does not matter.
struct FBeMatPanelTest : FDunivo2FinishPanelsTest {
  // A stand-alone panel, as the controller keeps it.
  UDunivo2BeMatWidget* OpenStandAlone() {
    auto* Panel = Cast<UDunivo2BeMatWidget>(CreateWidget<UUserWidget>(PC(), UDunivo2BeMatWidget::StaticClass()));
    // gtest's ASSERT macros return void and cannot be used in a function that returns a pointer.
    // The helper therefore returns null on failure and each test asserts on the result.
    EXPECT_NE(Panel, nullptr);
    if (!Panel) return nullptr;
    Panel->BindController(PC());
    Panel->AddToViewport(60);
    // The panel is handed to the controller by hand because it was not opened through
    // OpenBeMatWidget. Later tests rely on scope changes in the controller refreshing this panel.
    PC()->BeMatWidget = Panel;
    return Panel;
  }
  static FString Status(const UDunivo2BeMatWidget* Panel) { return Panel->ApplyStatusText->GetText(); }
};

TEST_F(FBeMatPanelTest, StandAloneTreeShowsEveryControlWithItsText) {
  UDunivo2BeMatWidget* Panel = OpenStandAlone();
  ASSERT_NE(Panel, nullptr);
  EXPECT_EQ(Dunivo2Ui::MissingChildren(Panel->WidgetTree.Get(), Dunivo2BeMatNames::CodeBuilt),
            std::vector<std::string>{});
  const std::vector<FString> Texts = P::TextsOf(Panel);
  for (const char* Expected :
       {"THUỘC TÍNH BỀ MẶT", "Đóng",
        "Men gạch đã ốp. Cả mặt: click tường/sàn hoặc gạch để chọn vùng. Đã chọn: Viên/Hàng/Cột rồi click gạch.",
        "Bề mặt mặc định", "Tùy chỉnh", "Tùy chọn xương gạch", "Ceramic", "Porcelain", "Loại men",
        "Bóng kiếng (Polished)", "Men Bóng", "Men Matt", "Men Sugar", "Độ nhám", "Độ bóng men", "Phản chiếu",
        "Độ kim loại", "Tường+Sàn", "Tường", "Sàn", "Áp dụng"}) {
    EXPECT_TRUE(Contains(Texts, Expected)) << Expected;
  }
  for (const UWidget* Member :
       std::initializer_list<const UWidget*>{Panel->ApplyStatusText.Get(), Panel->DefaultTabButton.Get(),
                                             Panel->CustomSettingsPanel.Get(), Panel->MenSugarButton.Get(),
                                             Panel->MetallicSlider.Get(), Panel->MetallicValueText.Get(),
                                             Panel->ApplyFloorOnlyButton.Get(), Panel->ApplyButton.Get(),
                                             Panel->CloseButton.Get(), Panel->TitleDragBar.Get(),
                                             Panel->TitleDragBarBorder.Get(), Panel->MenuBorder.Get()}) {
    EXPECT_NE(Member, nullptr);
  }
  // The controller's MenBong ceramic glaze, on the preset tab.
  EXPECT_EQ(Panel->SelectedPreset, EPreset::MenBong);
  EXPECT_TRUE(P::IsActive(Panel->MenBongButton.Get()));
  EXPECT_TRUE(P::IsActive(Panel->CeramicButton.Get()));
  EXPECT_TRUE(P::IsActive(Panel->ApplyBothSurfacesButton.Get()));
  EXPECT_TRUE(IsShown(Panel->DefaultFinishPanel.Get()));
  EXPECT_FALSE(IsShown(Panel->CustomSettingsPanel.Get()));
  EXPECT_EQ(P::TextOf(Panel->RoughnessValueText.Get()), "0.18");
  EXPECT_EQ(P::TextOf(Panel->GlossinessValueText.Get()), "0.00");
  EXPECT_EQ(Status(Panel), "Cả mặt: click gạch để thêm/bỏ vùng, hoặc chọn tường/sàn trong WB_KichThuoc.");
  EXPECT_FALSE(Panel->ApplyButton->GetIsEnabled());
}

// The steps build on each other: MenMatt supplies the 0.75 that must survive the custom edits, and
// the porcelain body chosen there decides which MenBong values come back.
TEST_F(FBeMatPanelTest, FreeValuesDropThePresetAndTheDefaultTabBringsMenBongBack) {
  UDunivo2BeMatWidget* Panel = OpenStandAlone();
  ASSERT_NE(Panel, nullptr);
  Panel->HandleMenMattClicked();
  EXPECT_FLOAT_EQ(Panel->EditSettings.TileRoughness, 0.75f);
  // Writing the controls from code keeps the preset.
  Panel->RefreshControls();
  EXPECT_EQ(Panel->SelectedPreset, EPreset::MenMatt);
  EXPECT_FLOAT_EQ(Panel->RoughnessSlider->GetValue(), 0.75f);

  P::Click(Panel->CustomTabButton.Get());
  EXPECT_TRUE(IsShown(Panel->CustomSettingsPanel.Get()));
  Panel->HandleGlossinessChanged(1.7f);  // held to 0..1
  // A value changed by hand no longer matches a preset, so both the panel's choice and the preset
  // stored in the settings must become None.
  EXPECT_EQ(Panel->SelectedPreset, EPreset::None);
  EXPECT_EQ(Panel->EditSettings.ActivePreset, EPreset::None);
  EXPECT_FLOAT_EQ(Panel->EditSettings.TileGlossiness, 1.f);
  EXPECT_EQ(P::TextOf(Panel->GlossinessValueText.Get()), "1.00");

  // A body change on the custom tab changes the body only.
  Panel->HandlePorcelainClicked();
  EXPECT_EQ(Panel->EditSettings.TileBody, EDunivo2TileBodyType::Porcelain);
  // 0.75 is the MenMatt value for ceramic. Had the body change reloaded that preset for porcelain,
  // the roughness would be 0.65.
  EXPECT_FLOAT_EQ(Panel->EditSettings.TileRoughness, 0.75f);
  EXPECT_FLOAT_EQ(Panel->EditSettings.TileGlossiness, 1.f);

  // With the preset at None there is nothing to return to, so the preset tab falls back to
  // MenBong, filled in for the current body.
  P::Click(Panel->DefaultTabButton.Get());
  EXPECT_EQ(Panel->SelectedPreset, EPreset::MenBong);
  EXPECT_FLOAT_EQ(Panel->EditSettings.TileRoughness, 0.14f);  // porcelain MenBong
  EXPECT_FLOAT_EQ(Panel->EditSettings.TileSpecular, 0.7f);
  EXPECT_FLOAT_EQ(Panel->EditSettings.TileGlossiness, 0.f);
  // On the preset tab a body change reloads the preset for the new body.
  Panel->HandleMenSugarClicked();
  // MenSugar goes from 0.28 on porcelain to 0.35 on ceramic, which shows that the values were
  // loaded again and not just the body switched.
  Panel->HandleCeramicClicked();
  EXPECT_FLOAT_EQ(Panel->EditSettings.TileRoughness, 0.35f);
  EXPECT_EQ(Panel->EditSettings.TileBody, EDunivo2TileBodyType::Ceramic);
}

// The panel starts with an empty scope, then applies a preset, then custom values, and last meets
// a scope without tiles. The second apply relies on the glaze parameters left by the first.
TEST_F(FBeMatPanelTest, ApplyNeedsATargetAndAppliesPresetOrSliderValues) {
  Lay("Tuong_1");
  UDunivo2BeMatWidget* Panel = OpenStandAlone();
  ASSERT_NE(Panel, nullptr);
  EXPECT_FALSE(Panel->ApplyButton->GetIsEnabled());
  PC()->ToggleApplyScopeName("Tuong_1");  // refreshes the panel
  EXPECT_TRUE(Panel->ApplyButton->GetIsEnabled());
  EXPECT_EQ(Status(Panel), PC()->GetApplyScopeSummaryText() + " — sẵn sàng áp dụng.");

  Panel->HandlePorcelainClicked();
  Panel->HandleMenSugarClicked();
  // Cleared just before the click, so that earlier steps cannot account for the flag being set.
  PC()->bDesignDirty = false;
  P::Click(Panel->ApplyButton.Get());
  EXPECT_EQ(Status(Panel), "Đã áp men lên 1 bề mặt gạch chiếu");
  EXPECT_TRUE(PC()->bDesignDirty);
  // A preset sets glossiness to 0, so the porcelain MenSugar roughness of 0.28 reaches the tile
  // without being reduced.
  EXPECT_FLOAT_EQ(Scalar("Tuong_1", "TileRoughness"), 0.28f);
  EXPECT_FLOAT_EQ(Scalar("Tuong_1", "MenNormalAmount"), 4.f);
  EXPECT_FLOAT_EQ(Scalar("Tuong_1", "MenClearCoat"), 0.18f);
  EXPECT_EQ(PC()->ActiveBeMatSettings.ActivePreset, EPreset::MenSugar);
  EXPECT_EQ(PC()->SurfaceBeMatAssignments.at("Tuong_1").ActiveTab, EDunivo2BeMatPanelTab::DefaultFinish);

  // From the custom tab the sliders' values go out with preset None; the glaze parameters stay.
  Panel->HandleCustomTabClicked();
  // The test calls no change handler here. The apply must pick up what the sliders show at that
  // moment and drop MenSugar, the preset of the apply before.
  Panel->RoughnessSlider->SetValue(0.5f);
  Panel->GlossinessSlider->SetValue(0.5f);
  Panel->HandleApplyClicked();
  EXPECT_FLOAT_EQ(Scalar("Tuong_1", "TileRoughness"), 0.35f);  // (1 - 0.6 x 0.5) x 0.5
  EXPECT_FLOAT_EQ(Scalar("Tuong_1", "MenClearCoat"), 0.18f);
  EXPECT_EQ(PC()->ActiveBeMatSettings.ActivePreset, EPreset::None);
  EXPECT_EQ(PC()->SurfaceBeMatAssignments.at("Tuong_1").ActiveTab, EDunivo2BeMatPanelTab::Custom);
  EXPECT_EQ(Panel->EditSettings.ActivePreset, EPreset::None);

  // A scope without projected tiles fails, and the failure is shown.
  PC()->ApplyScopeSurfaceNames = {"Tuong_2"};
  // Tuong_2 was not laid in this test, so the controller refuses the apply, and the panel must
  // replace its earlier success text with that message.
  Panel->HandleApplyClicked();
  EXPECT_EQ(Status(Panel), "Không có gạch đã ốp trong phạm vi");
}

// Toggling a scope name refreshes the panel from the controller, which still holds MenBong at that
// point. The refresh must not overwrite a choice that has not been applied yet.
TEST_F(FBeMatPanelTest, AGlazeChosenBeforeTheScopeSurvivesTheScopeRefresh) {
  Lay("Tuong_1");
  UDunivo2BeMatWidget* Panel = OpenStandAlone();
  ASSERT_NE(Panel, nullptr);
  Panel->HandleMenMattClicked();
  PC()->ToggleApplyScopeName("Tuong_1");
  EXPECT_EQ(Panel->SelectedPreset, EPreset::MenMatt);
  Panel->HandleApplyClicked();
  // The MenMatt ceramic value on the wall proves that the pending choice was applied, not just
  // still shown as selected.
  EXPECT_FLOAT_EQ(Scalar("Tuong_1", "TileRoughness"), 0.75f);
  // After the apply the panel follows the controller again.
  PC()->ActiveBeMatSettings = FDunivo2BeMatSettings::MenBongCeramic();
  // Once applied, the choice is no longer pending, so this refresh may replace it with the
  // controller's settings.
  Panel->RefreshFromController();
  EXPECT_EQ(Panel->SelectedPreset, EPreset::MenBong);
}

TEST_F(FBeMatPanelTest, SelectedTilesTargetNeedsTilesAndClearsTheScope) {
  Lay("Tuong_1");
  UDunivo2BeMatWidget* Panel = OpenStandAlone();
  ASSERT_NE(Panel, nullptr);
  // The scope is filled first, so that its being empty after the switch shows that changing the
  // target cleared it.
  PC()->ToggleApplyScopeName("Tuong_1");
  Panel->HandleApplySelectedTilesClicked();
  EXPECT_EQ(PC()->BeMatTargetMode, EDunivo2BeMatApplyScope::SelectedTiles);
  EXPECT_TRUE(PC()->ApplyScopeSurfaceNames.empty());
  EXPECT_FALSE(Panel->ApplyButton->GetIsEnabled());
  EXPECT_EQ(Status(Panel), "Đã chọn: chọn Viên/Hàng/Cột rồi click gạch.");
  Panel->HandleRowSelectClicked();
  EXPECT_EQ(PC()->ChonMauSelectionMode, EDunivo2ChonMauSelectionMode::Row);
  // The handler is called directly because the button is disabled. An apply that gets this far
  // anyway must still fail with the controller's own message.
  Panel->HandleApplyClicked();
  EXPECT_EQ(Status(Panel), "Chưa chọn viên gạch");

  Panel->HandleApplyEntireSurfaceClicked();
  EXPECT_EQ(PC()->BeMatTargetMode, EDunivo2BeMatApplyScope::EntireSurface);
  // This is the hint for an empty scope: switching back to whole surfaces does not bring Tuong_1
  // back.
  EXPECT_EQ(Status(Panel), "Cả mặt: click gạch để thêm/bỏ vùng, hoặc chọn tường/sàn trong WB_KichThuoc.");
}

TEST_F(FBeMatPanelTest, SurfaceScopeButtonsStyleAndReachTheController) {
  UDunivo2BeMatWidget* Panel = OpenStandAlone();
  ASSERT_NE(Panel, nullptr);
  // One click has to reach three places: the panel's own filter, the controller's filter and the
  // active style of the buttons.
  P::Click(Panel->ApplyWallOnlyButton.Get());
  EXPECT_EQ(Panel->SurfaceFilter, EDunivo2BeMatSurfaceFilter::Wall);
  EXPECT_EQ(PC()->BeMatSurfaceFilter, EDunivo2BeMatSurfaceFilter::Wall);
  EXPECT_TRUE(P::IsActive(Panel->ApplyWallOnlyButton.Get()));
  EXPECT_FALSE(P::IsActive(Panel->ApplyBothSurfacesButton.Get()));
  // A floor click with walls only adds nothing; a wall click adds the wall.
  const FVector Floor(260, 150, Actor("San_1")->GetComponentsBoundingBox(true).Max.Z);
  // The click counts as handled although the filter lets it add nothing, so the return value alone
  // does not show that the scope changed.
  EXPECT_TRUE(PC()->HandleDesignClick(Aim(Floor)));
  EXPECT_TRUE(PC()->ApplyScopeSurfaceNames.empty());
  EXPECT_TRUE(ClickSurface("Tuong_1"));
  EXPECT_EQ(PC()->ApplyScopeSurfaceNames.count("Tuong_1"), 1u);
  // The refresh the click caused keeps the filter.
  EXPECT_EQ(Panel->SurfaceFilter, EDunivo2BeMatSurfaceFilter::Wall);
}

TEST_F(FBeMatPanelTest, NormalMapPickGoesToTheCustomTab) {
  UDunivo2BeMatWidget* Panel = OpenStandAlone();
  ASSERT_NE(Panel, nullptr);
  // Cancelled, or a file that is no image: nothing changes.
  FFileDialogs::QueueCancel();
  // A dialog answer is queued before each pick, because the handler asks for a file at once and
  // the test has no real dialog to answer.
  Panel->HandlePickNormalClicked();
  EXPECT_EQ(Status(Panel), "Chưa chọn normal map");
  const FString NotAnImage = SavedDir + "/notes.png";
  // The temporary stream is destroyed at the end of the statement. That flushes and closes the
  // file, so its text is on disk before the panel tries to read it.
  std::ofstream(NotAnImage) << "not an image";
  FFileDialogs::QueueAnswer(NotAnImage);
  Panel->HandlePickNormalClicked();
  EXPECT_EQ(Status(Panel), "Chưa chọn normal map");
  EXPECT_EQ(Panel->EditSettings.NormalTexture.Get(), nullptr);
  EXPECT_EQ(Panel->SelectedPreset, EPreset::MenBong);

  FFileDialogs::QueueAnswer(WritePng("normal.png"));
  Panel->HandlePickNormalClicked();
  EXPECT_EQ(Status(Panel), "Đã chọn normal map");
  UTexture2D* Normal = Panel->EditSettings.NormalTexture.Get();
  ASSERT_NE(Normal, nullptr);
  EXPECT_FALSE(Normal->SRGB);  // a linear texture
  EXPECT_EQ(Panel->NormalPreviewImage.Get(), nullptr);  // the code-built tree has no preview
  // Picking a normal map counts as a free value: the preset is dropped and the panel moves to the
  // custom tab by itself.
  EXPECT_EQ(Panel->SelectedPreset, EPreset::None);
  EXPECT_EQ(Panel->PanelTab, EDunivo2BeMatPanelTab::Custom);
  EXPECT_TRUE(IsShown(Panel->CustomSettingsPanel.Get()));
  // MenBong clears the normal map, MenMatt would keep it.
  Panel->HandleMenBongClicked();
  // Choosing a preset from the custom tab runs the full preset again, so MenBong also removes the
  // texture that was just picked.
  EXPECT_EQ(Panel->EditSettings.NormalTexture.Get(), nullptr);
}

// The test follows one whole session: opening starts an undo batch, the workspace's filter and
// main button control the hosted panel, and closing turns the session into a single undo entry.
TEST_F(FBeMatPanelTest, TheWorkspaceHostsThePanelAndItsPrimaryActionAppliesTheGlaze) {
  Lay("San_1");
  UDunivo2UndoSubsystem* History = Undo();
  ASSERT_NE(History, nullptr);
  Frames(2);
  // Counted before the panel opens, so that the comparison at the end covers only what this
  // session adds.
  const size_t Before = History->GetEntries().size();
  PC()->OpenBeMatWidget();
  EXPECT_TRUE(History->IsBatchOpen());
  UDunivo2GachWorkspaceWidget* Workspace = PC()->GachWorkspaceWidget.Get();
  ASSERT_NE(Workspace, nullptr);
  UDunivo2BeMatWidget* Panel = Workspace->HostedBeMat.Get();
  ASSERT_NE(Panel, nullptr);
  EXPECT_EQ(PC()->GetActiveGlazePanel(), Panel);
  EXPECT_TRUE(Panel->bHostedMode);
  // In hosted mode the panel hides its title bar, its close and apply buttons and its surface
  // filter, because the workspace has its own controls for those jobs.
  for (const UWidget* Hidden : std::initializer_list<const UWidget*>{
           Panel->TitleDragBarBorder.Get(), Panel->CloseButton.Get(), Panel->ApplyButton.Get(),
           Panel->ApplyBothSurfacesButton.Get(), Panel->ApplyWallOnlyButton.Get(), Panel->ApplyFloorOnlyButton.Get()}) {
    EXPECT_FALSE(IsShown(Hidden));
  }
  EXPECT_TRUE(IsShown(Workspace->MenHostBox.Get()));

  // The workspace's floor filter reaches the panel.
  Workspace->HandleVungFloorClicked();
  // The workspace's choice is passed on by this refresh, after which the panel's filter must match
  // it.
  Workspace->RefreshHostedPanels();
  EXPECT_EQ(Panel->SurfaceFilter, EDunivo2BeMatSurfaceFilter::Floor);

  PC()->ToggleApplyScopeName("San_1");
  Panel->HandleMenBongKiengClicked();
  EXPECT_TRUE(IsShown(Workspace->PrimaryActionButton.Get()));
  Workspace->HandlePrimaryActionClicked();
  // Two status lines change: the workspace shows its own short text, while the panel shows the
  // controller's message with the surface count.
  EXPECT_EQ(Workspace->StatusText->GetText(), "Da ap men.");
  EXPECT_EQ(Status(Panel), "Đã áp men lên 1 bề mặt gạch chiếu");
  // 0.7 is BongKieng's clear coat on ceramic, the body the panel took from the controller's
  // starting settings. Porcelain would give 0.9.
  EXPECT_FLOAT_EQ(Scalar("San_1", "MenClearCoat"), 0.7f);

  PC()->CloseBeMatWidget();
  EXPECT_FALSE(History->IsBatchOpen());
  EXPECT_EQ(PC()->GachWorkspaceWidget.Get(), nullptr);
  // However many steps the session had, closing must add exactly one entry. It is asserted because
  // the next line reads the last entry.
  ASSERT_EQ(History->GetEntries().size(), Before + 1);
  EXPECT_EQ(History->GetEntries().back().Label, "Đổi bề mặt");
}
}  // namespace
