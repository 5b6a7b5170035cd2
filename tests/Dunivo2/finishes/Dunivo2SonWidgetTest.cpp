// The paint panel: its tree and texts, live painting by click and by edit, paint and
// grout targets, colour and image sources, the repeat slider, presets, apply, restore, close.
#include "Dunivo2/finishes/Dunivo2BeMatFinish.h"
#include "Dunivo2/finishes/Dunivo2ColorPickerWidget.h"
#include "Dunivo2/finishes/Dunivo2PaintMaterial.h"
#include "Dunivo2/finishes/Dunivo2SonWidget.h"
#include "Dunivo2/finishes/Dunivo2SonWidgetNames.h"
#include "Dunivo2/shell/Dunivo2PanelLookup.h"
#include "Dunivo2FinishPanelsFixture.h"

namespace {
using EPreset = EDunivo2BeMatFinishPreset;
using ESource = EDunivo2PaintColorSource;

// Opens the paint panel through the controller, as the program does, and reads the result back
// from the surfaces' material slots rather than from the panel.
struct FSonPanelTest : FDunivo2FinishPanelsTest {
  // Filter 0 covers walls and floors, and 1 covers walls alone. The panel belongs to the
  // controller, so the pointer must not be used after closing.
  UDunivo2SonWidget* Open(uint8 Filter = 0) {
    PC()->OpenSonWidget(Filter);
    return PC()->SonWidget.Get();
  }
  static FString Status(const UDunivo2SonWidget* Panel) { return Panel->ApplyStatusText->GetText(); }
  // The paint instance on an ordinary surface's first slot, or null.
  UMaterialInstanceDynamic* Paint(const FString& Name) const {
    // An instance counts as paint only if its parent is the paint master. A plain material or an
    // instance of another master, such as a tile one, gives null.
    auto* Instance = Cast<UMaterialInstanceDynamic>(Slot(Name));
    return Instance && Instance->Parent && Instance->Parent->GetPathName() == SonRuntimeMaterialPath ? Instance
                                                                                                    : nullptr;
  }
  FLinearColor PaintColour(const FString& Name) const {
    UMaterialInstanceDynamic* M = Paint(Name);
    // No test colour has negative channels, so an unpainted surface fails the comparison instead
    // of dereferencing null.
    return M ? M->K2_GetVectorParameterValue("TileBaseColor") : FLinearColor(-1, -1, -1, -1);
  }
};

TEST_F(FSonPanelTest, OpensInDesignModeWithEveryControlAndText) {
  PC()->SetViewMode();
  UDunivo2SonWidget* Panel = Open();
  ASSERT_NE(Panel, nullptr);
  EXPECT_EQ(PC()->InteractionMode, EDunivo2InteractionMode::Design);
  EXPECT_TRUE(PC()->IsSonWidgetOpen());
  EXPECT_EQ(Panel->GetViewportZOrder(), 65);
  EXPECT_TRUE(Undo()->IsBatchOpen());
  const std::vector<FString> Texts = P::TextsOf(Panel);
  for (const char* Expected :
       {"SƠN TƯỜNG / SÀN", "Đóng",
        "Click tường/sàn để áp dụng màu ngay. Màu RGB và ảnh mẫu được trộn với nhau (ảnh × màu).", "Màu sơn",
        "Sơn tường/sàn", "Ron gạch", "Dùng màu", "Dùng ảnh", "Ảnh mẫu", "Chọn ảnh", "Xóa ảnh", "Lặp mỗi (cm)",
        "Loại sơn", "Tùy chỉnh", "Sơn bóng", "Sơn matt", "Sơn lụa", "Normal hiệu ứng", "Độ nhám", "Độ bóng",
        "Phản chiếu", "Kim loại", "Tường+Sàn", "Tường", "Sàn", "Áp dụng", "Khôi phục"}) {
    EXPECT_TRUE(Contains(Texts, Expected)) << Expected;
  }
  ASSERT_NE(Panel->MauPicker.Get(), nullptr);
  // Every name of the panel's table is in its code-built tree; a misspelt one is reported.
  EXPECT_EQ(Dunivo2Ui::MissingChildren(Panel->WidgetTree.Get(), Dunivo2SonNames::CodeBuilt),
            std::vector<std::string>{});
  const char* const Misspelt[] = {Dunivo2SonNames::ApplyButton, "btn_ApDugn"};
  EXPECT_EQ(Dunivo2Ui::MissingChildren(Panel->WidgetTree.Get(), Misspelt), std::vector<std::string>{"btn_ApDugn"});
  EXPECT_EQ(Status(Panel), "Chế độ Thiết kế — click tường/sàn để áp dụng màu ngay.");
  // The controller's recipe: warm white on the MenBong finish, colour source.
  EXPECT_EQ(Panel->EditRecipe.ColorInput.SolidColor, FLinearColor(0.95f, 0.93f, 0.9f, 1.f));
  EXPECT_TRUE(P::IsActive(Panel->MenBongButton.Get()));
  EXPECT_TRUE(P::IsActive(Panel->TargetPaintButton.Get()));
  EXPECT_TRUE(P::IsActive(Panel->UseColorButton.Get()));
  EXPECT_TRUE(IsShown(Panel->SolidColorPanel.Get()));
  EXPECT_FALSE(IsShown(Panel->ImageColorPanel.Get()));
  EXPECT_FALSE(IsShown(Panel->CustomSettingsPanel.Get()));
  EXPECT_FALSE(Panel->ApplyButton->GetIsEnabled());
  EXPECT_FALSE(Panel->ResetButton->GetIsEnabled());
  EXPECT_FALSE(Panel->ClearPaintImageButton->GetIsEnabled());
  EXPECT_EQ(P::TextOf(Panel->TextureRepeatValueText.Get()), "100 cm");
}

TEST_F(FSonPanelTest, AClickedWallIsPaintedAtOnceWithTheColourChosenBefore) {
  UDunivo2SonWidget* Panel = Open();
  ASSERT_NE(Panel, nullptr);
  const FLinearColor Red(0.7f, 0.1f, 0.1f, 1.f);
  Panel->MauPicker->OnColorChanged.Broadcast(Red);  // empty scope: nothing painted yet
  EXPECT_EQ(Paint("Tuong_1"), nullptr);
  // Cleared so that the flag found set below must come from the click.
  PC()->bDesignDirty = false;
  ASSERT_TRUE(ClickSurface("Tuong_1"));
  EXPECT_EQ(PaintColour("Tuong_1"), Red);
  EXPECT_TRUE(PC()->bDesignDirty);
  EXPECT_EQ(Status(Panel), "Đã chọn 1 vùng Tường — đã thêm vùng. Đã sơn 1 bề mặt");
  EXPECT_TRUE(Panel->ApplyButton->GetIsEnabled());
  EXPECT_TRUE(Panel->ResetButton->GetIsEnabled());

  // Every later edit repaints the scope.
  const FLinearColor Blue(0.1f, 0.2f, 0.8f, 1.f);
  Panel->MauPicker->OnColorChanged.Broadcast(Blue);
  EXPECT_EQ(PaintColour("Tuong_1"), Blue);
  // The status line joins the scope summary and the paint result, so the expected text takes the
  // summary from the controller instead of repeating its wording.
  EXPECT_EQ(Status(Panel), PC()->GetApplyScopeSummaryText() + " Đã sơn 1 bề mặt");
  // A second click takes the wall out again.
  ASSERT_TRUE(ClickSurface("Tuong_1"));
  EXPECT_TRUE(PC()->ApplyScopeSurfaceNames.empty());
  EXPECT_EQ(Status(Panel), "Chưa chọn vùng Tường/Sàn nào, vui lòng chọn vùng muốn áp dụng — đã bỏ vùng.");
}

TEST_F(FSonPanelTest, SurfaceScopeChangesWaitForTheNextEdit) {
  UDunivo2SonWidget* Panel = Open();
  ASSERT_NE(Panel, nullptr);
  Scope({"Tuong_1", "San_1"});
  // Choosing a preset is an edit and paints the whole scope at once, here both the wall and the
  // floor.
  Panel->HandleMenMattClicked();
  ASSERT_NE(Paint("San_1"), nullptr);
  // The pointer is kept to show later that the floor's material was left alone, not replaced by an
  // equal one.
  UMaterialInterface* FloorPaint = Slot("San_1");
  Scope({"Tuong_2", "San_1"});
  P::Click(Panel->ApplyWallOnlyButton.Get());
  EXPECT_EQ(PC()->PaintSurfaceFilter, 1);
  EXPECT_TRUE(P::IsActive(Panel->ApplyWallOnlyButton.Get()));
  EXPECT_EQ(Paint("Tuong_2"), nullptr);  // no re-apply yet
  // This edit is the first to use the new filter: Tuong_2 gets its paint now, and San_1 keeps its
  // old material although it is still in the scope.
  Panel->HandleMenSugarClicked();
  EXPECT_NE(Paint("Tuong_2"), nullptr);
  EXPECT_EQ(Slot("San_1"), FloorPaint);  // floors are out of the filter now
  // A click uses the panel's filter: the floor cannot be added.
  PC()->ApplyScopeSurfaceNames.clear();
  // The height is the top of the floor's bounding box, so the aim lands on its surface.
  const FVector Floor(260, 150, Actor("San_1")->GetComponentsBoundingBox(true).Max.Z);
  // The click counts as handled although the filter rejects the floor; the empty scope is what
  // shows the rejection.
  EXPECT_TRUE(PC()->HandleDesignClick(Aim(Floor)));
  EXPECT_TRUE(PC()->ApplyScopeSurfaceNames.empty());
}

TEST_F(FSonPanelTest, GroutTargetHidesPaintOnlyControlsAndColoursOnlyTiledSurfaces) {
  // Laying tiles gives San_1 grout to colour, while Tuong_1 stays untiled for the opposite case.
  Lay("San_1");
  UDunivo2SonWidget* Panel = Open();
  ASSERT_NE(Panel, nullptr);
  UTexture2D* Image = UTexture2D::CreateTransient(4, 4);
  // The image source is chosen first to show that the grout target brings the colour panel back
  // whatever the source is.
  Panel->UsePaintImage(Image);
  EXPECT_FALSE(IsShown(Panel->SolidColorPanel.Get()));
  P::Click(Panel->TargetRonButton.Get());
  EXPECT_EQ(PC()->PaintTarget, 1);
  EXPECT_EQ(Status(Panel), "Tô màu RON: chỉ tác dụng trên tường/sàn đã ốp gạch.");
  EXPECT_TRUE(P::IsActive(Panel->TargetRonButton.Get()));
  EXPECT_FALSE(IsShown(Panel->ColorSourceRow.Get()));
  EXPECT_FALSE(IsShown(Panel->NormalEffectRow.Get()));
  EXPECT_FALSE(IsShown(Panel->SpecMetalPanel.Get()));
  EXPECT_TRUE(IsShown(Panel->SolidColorPanel.Get()));  // even with the image source
  EXPECT_FALSE(IsShown(Panel->ImageColorPanel.Get()));

  Scope({"Tuong_1"});
  const FLinearColor Grey(0.3f, 0.3f, 0.3f, 1.f);
  Panel->HandlePickerColorChanged(Grey);
  EXPECT_EQ(Status(Panel), PC()->GetApplyScopeSummaryText() + " Màu ron: chưa có tường/sàn ốp gạch trong phạm vi");
  // A surface without tiles is skipped entirely: the grout colour doesn't fall back to painting
  // the wall.
  EXPECT_EQ(Paint("Tuong_1"), nullptr);
  Scope({"San_1"});
  Panel->HandlePickerColorChanged(Grey);
  EXPECT_EQ(Vector("San_1", "GroutColor"), Grey);
  EXPECT_EQ(Status(Panel), PC()->GetApplyScopeSummaryText() + " Đã đổi màu ron cho 1 bề mặt");

  P::Click(Panel->TargetPaintButton.Get());
  EXPECT_EQ(PC()->PaintTarget, 0);
  EXPECT_EQ(Status(Panel), "Tô màu SƠN: tường thường sơn cả tường; tường có gạch chỉ đổi vùng không ốp.");
  // The image source was kept while grout was the target, so its panel returns with the paint
  // target.
  EXPECT_TRUE(IsShown(Panel->ImageColorPanel.Get()));
}

TEST_F(FSonPanelTest, ImageSourceNeedsAnImageAndClearingGoesBackToColour) {
  UDunivo2SonWidget* Panel = Open();
  ASSERT_NE(Panel, nullptr);
  Scope({"Tuong_1"});
  P::Click(Panel->UseImageButton.Get());
  EXPECT_EQ(Status(Panel), "Dùng ảnh: bấm \"Chọn ảnh\" để chọn ảnh mẫu trước.");
  EXPECT_EQ(Paint("Tuong_1"), nullptr);  // a hint only
  EXPECT_TRUE(IsShown(Panel->ImageColorPanel.Get()));

  // Queued answers take the place of the file dialog, and each click on the pick button uses up
  // the next one. The cancel must leave the recipe without an image.
  FFileDialogs::QueueCancel();
  P::Click(Panel->PickPaintImageButton.Get());
  EXPECT_EQ(Panel->EditRecipe.ColorInput.ImageTexture.Get(), nullptr);
  FFileDialogs::QueueAnswer(WritePng("tuong.png"));
  P::Click(Panel->PickPaintImageButton.Get());
  UTexture2D* Image = Panel->EditRecipe.ColorInput.ImageTexture.Get();
  ASSERT_NE(Image, nullptr);
  // A colour image is read as sRGB; the normal map in the presets test must not be, since its
  // texels are directions and not colours.
  EXPECT_TRUE(Image->SRGB);
  // The panel, the controller's image member and its active recipe must all hold the same texture.
  EXPECT_EQ(PC()->SonPaintImageTexture.Get(), Image);
  EXPECT_EQ(PC()->ActivePaintRecipe.ColorInput.ImageTexture.Get(), Image);
  EXPECT_TRUE(Panel->ClearPaintImageButton->GetIsEnabled());
  EXPECT_TRUE(Panel->TextureRepeatSlider->GetIsEnabled());
  UMaterialInstanceDynamic* Wall = Paint("Tuong_1");
  ASSERT_NE(Wall, nullptr);
  EXPECT_EQ(Wall->K2_GetTextureParameterValue("TileBaseColorTexture"), Image);
  EXPECT_NE(Status(Panel).find("Đã sơn 1 bề mặt"), FString::npos);

  P::Click(Panel->UseColorButton.Get());
  EXPECT_EQ(Status(Panel), PC()->GetApplyScopeSummaryText() + " Đã sơn 1 bề mặt");
  // With an image present, choosing the image source repaints the scope instead of showing the
  // hint from before.
  Panel->HandleUseImageClicked();
  EXPECT_EQ(Status(Panel), PC()->GetApplyScopeSummaryText() + " Đã sơn 1 bề mặt");

  P::Click(Panel->ClearPaintImageButton.Get());
  EXPECT_EQ(PC()->SonPaintImageTexture.Get(), nullptr);
  EXPECT_EQ(Panel->EditRecipe.ColorInput.Source, ESource::SolidColor);
  EXPECT_FALSE(Panel->ClearPaintImageButton->GetIsEnabled());
  EXPECT_FALSE(Panel->TextureRepeatSlider->GetIsEnabled());
  EXPECT_EQ(Panel->PaintImagePreview->ColorAndOpacity, FLinearColor(0.15f, 0.15f, 0.15f, 1.f));
  // Image and colour are multiplied, so colour-only paint uses a white texture: white times the
  // colour leaves the colour as it is.
  UTexture* Base = Paint("Tuong_1")->K2_GetTextureParameterValue("TileBaseColorTexture");
  ASSERT_NE(Base, nullptr);
  EXPECT_EQ(Base->GetPathName(), WhiteSquareTexturePath);
}

TEST_F(FSonPanelTest, RepeatSliderMapsOntoFifteenToThreeHundredCentimetres) {
  // The mapping is linear, 15 + 285 × slider, and clamped at both ends. A slider value of 2 still
  // gives 300 cm, a length of 1 cm gives 0, and 100 cm gives 85 / 285, about 0.3.
  EXPECT_FLOAT_EQ(UDunivo2SonWidget::RepeatLengthFromSlider(0.f), 15.f);
  EXPECT_FLOAT_EQ(UDunivo2SonWidget::RepeatLengthFromSlider(1.f), 300.f);
  EXPECT_FLOAT_EQ(UDunivo2SonWidget::RepeatLengthFromSlider(2.f), 300.f);
  EXPECT_FLOAT_EQ(UDunivo2SonWidget::SliderFromRepeatLength(100.f), 85.f / 285.f);
  EXPECT_FLOAT_EQ(UDunivo2SonWidget::SliderFromRepeatLength(1.f), 0.f);
  UDunivo2SonWidget* Panel = Open();
  ASSERT_NE(Panel, nullptr);
  Panel->UsePaintImage(UTexture2D::CreateTransient(4, 4));
  // The order matters: the last value, 1, leaves 300 cm in the recipe for the checks that follow.
  for (const auto& [Value, Text] : {std::pair{0.f, "15 cm"}, {1.f, "300 cm"}}) {
    Panel->HandleTextureRepeatChanged(Value);
    EXPECT_EQ(P::TextOf(Panel->TextureRepeatValueText.Get()), Text);
  }
  EXPECT_FLOAT_EQ(Panel->EditRecipe.PaintTextureRepeatCm, 300.f);
  // Writes from code are not edits.
  Panel->bSyncingControls = true;
  // Taken as an edit, 0 would set 15 cm, so the 300 cm that remain show that the flag blocks the
  // handler.
  Panel->HandleTextureRepeatChanged(0.f);
  Panel->bSyncingControls = false;
  EXPECT_FLOAT_EQ(Panel->EditRecipe.PaintTextureRepeatCm, 300.f);
}

TEST_F(FSonPanelTest, PresetsAndFreeValues) {
  UDunivo2SonWidget* Panel = Open();
  ASSERT_NE(Panel, nullptr);
  Panel->HandleCustomTabClicked();
  EXPECT_TRUE(IsShown(Panel->CustomSettingsPanel.Get()));
  EXPECT_FALSE(P::IsActive(Panel->MenBongButton.Get()));  // presets are active only on their tab
  FFileDialogs::QueueAnswer(WritePng("normal.png"));
  Panel->HandlePickNormalClicked();
  EXPECT_EQ(Status(Panel), "Đã chọn normal hiệu ứng");  // with a scope the paint result replaces it
  ASSERT_NE(Panel->EditRecipe.FinishSettings.NormalTexture.Get(), nullptr);
  EXPECT_FALSE(Panel->EditRecipe.FinishSettings.NormalTexture->SRGB);
  EXPECT_EQ(Panel->NormalPreviewImage->GetBrush().GetResourceObject(),
            Panel->EditRecipe.FinishSettings.NormalTexture.Get());
  Scope({"Tuong_1"});
  Panel->HandleCustomTabClicked();
  EXPECT_NE(Paint("Tuong_1")->K2_GetTextureParameterValue("TileNormalTexture"), nullptr);
  Panel->HandleMetallicChanged(0.4f);
  EXPECT_EQ(Panel->SelectedPreset, EPreset::None);
  EXPECT_FLOAT_EQ(Paint("Tuong_1")->K2_GetScalarParameterValue("TileMetallic"), 0.4f);
  // Refreshing the sliders from code neither resets the preset nor paints.
  UMaterialInterface* Before = Slot("Tuong_1");
  Panel->RefreshControls();
  EXPECT_EQ(Slot("Tuong_1"), Before);
  EXPECT_EQ(Panel->SelectedPreset, EPreset::None);

  // Back on the preset tab with no preset: MenBong, whose finish drops the picked normal map.
  Panel->HandleDefaultTabClicked();
  EXPECT_EQ(Panel->SelectedPreset, EPreset::MenBong);
  EXPECT_EQ(Panel->EditRecipe.FinishSettings.NormalTexture.Get(), nullptr);
  const std::tuple<EPreset, float, float> Table[] = {{EPreset::MenBong, 0.18f, 0.5f},
                                                     {EPreset::MenMatt, 0.75f, 0.4f},
                                                     {EPreset::MenSugar, 0.35f, 0.5f},
                                                     {EPreset::BongKieng, 0.08f, 0.6f}};
  for (const auto& [Preset, Roughness, Specular] : Table) {
    Panel->SelectPreset(Preset);
    const FDunivo2BeMatSettings& F = Panel->EditRecipe.FinishSettings;
    EXPECT_FLOAT_EQ(F.TileRoughness, Roughness);
    EXPECT_FLOAT_EQ(F.TileSpecular, Specular);
    EXPECT_FLOAT_EQ(F.TileGlossiness, 0.f);
    EXPECT_FLOAT_EQ(F.TileMetallic, 0.f);
    EXPECT_EQ(F.TileBody, EDunivo2TileBodyType::Ceramic);
    EXPECT_EQ(Panel->EditRecipe.ActiveTab, EDunivo2BeMatPanelTab::DefaultFinish);
  }
  // The preset tab paints with the preset's resolved normal map.
  Panel->HandleMenMattClicked();
  ASSERT_NE(LoadCeramicNormalTexture(), nullptr);
  EXPECT_EQ(Paint("Tuong_1")->K2_GetTextureParameterValue("TileNormalTexture"), LoadCeramicNormalTexture());
  EXPECT_TRUE(P::IsActive(Panel->MenMattButton.Get()));
}

TEST_F(FSonPanelTest, ApplyConfirmsAndClearsTheScopeAndRestoreBringsTheOldMaterialBack) {
  // Kept before painting, since restoring has to bring back this very material.
  UMaterialInterface* Original = Slot("Tuong_1");
  UDunivo2SonWidget* Panel = Open();
  ASSERT_NE(Panel, nullptr);
  // The click can't get through the disabled button, so the handler is also called directly to
  // reach its own check for an empty scope.
  P::Click(Panel->ApplyButton.Get());  // disabled: nothing happens
  Panel->HandleApplyClicked();
  EXPECT_EQ(Status(Panel), "Click tường/sàn để chọn vùng trước.");

  Scope({"Tuong_1"});
  // No edit was made since the scope was set, so it is the apply itself that paints the wall
  // before it clears the scope.
  Panel->HandleApplyClicked();
  EXPECT_EQ(Status(Panel), "Đã sơn 1 bề mặt — đã xác nhận, bỏ chọn vùng.");
  EXPECT_TRUE(PC()->ApplyScopeSurfaceNames.empty());
  EXPECT_NE(Paint("Tuong_1"), nullptr);
  EXPECT_FALSE(Panel->ApplyButton->GetIsEnabled());

  // Applying emptied the scope, so the wall is chosen again. The refresh then lets the panel see
  // that the scope holds paint to restore.
  Scope({"Tuong_1"});
  Panel->RefreshFromController();
  EXPECT_TRUE(Panel->ResetButton->GetIsEnabled());
  P::Click(Panel->ResetButton.Get());
  EXPECT_EQ(Status(Panel), "Đã khôi phục 1 bề mặt về texture gốc");
  EXPECT_EQ(Slot("Tuong_1"), Original);
  EXPECT_FALSE(Panel->ResetButton->GetIsEnabled());
  // Tuong_2 was never painted in this test, so restoring finds nothing and says so.
  Scope({"Tuong_2"});
  Panel->HandleResetClicked();
  EXPECT_EQ(Status(Panel), "Không có sơn để khôi phục trong vùng này");
}

TEST_F(FSonPanelTest, CloseCommitsOneUndoStepAndTheNextOpenMakesANewPanel) {
  // Lets a few frames pass before the undo entries are counted.
  Frames(2);
  const size_t Before = Undo()->GetEntries().size();
  UDunivo2SonWidget* Panel = Open();
  ASSERT_NE(Panel, nullptr);
  Scope({"Tuong_1"});
  Panel->HandlePickerColorChanged(FLinearColor(0.2f, 0.6f, 0.2f, 1.f));
  // Even after 40 frames the edit must not show up as an entry, because the batch is still open.
  Frames(40);
  EXPECT_EQ(Undo()->GetEntries().size(), Before);
  P::Click(Panel->CloseButton.Get());
  EXPECT_FALSE(PC()->IsSonWidgetOpen());
  EXPECT_EQ(PC()->SonWidget.Get(), nullptr);
  EXPECT_TRUE(PC()->ApplyScopeSurfaceNames.empty());
  EXPECT_FALSE(Undo()->IsBatchOpen());
  // Closing turns the whole session into exactly one entry, however many edits it held.
  ASSERT_EQ(Undo()->GetEntries().size(), Before + 1);
  EXPECT_EQ(Undo()->GetEntries().back().Label, "Sơn bề mặt");

  // Closed: clicks no longer paint, and a new opening starts from the last recipe.
  EXPECT_FALSE(PC()->HandleDesignClick(Aim(WallPoint("Tuong_2"))));
  // The recipe outlives the closed panel, while the surface filter comes from the new call, here
  // 2.
  UDunivo2SonWidget* Again = Open(2);
  ASSERT_NE(Again, nullptr);
  EXPECT_TRUE(Again->IsInViewport());
  EXPECT_EQ(Again->SurfaceFilter, 2);
  EXPECT_EQ(Again->EditRecipe.ColorInput.SolidColor, FLinearColor(0.2f, 0.6f, 0.2f, 1.f));
}
}  // namespace

namespace {
TEST_F(FSonPanelTest, TitleBarDragMovesThePanelInsideTheViewport) {
  UDunivo2SonWidget* Panel = Open();
  ASSERT_NE(Panel, nullptr);
  auto* Slot = Cast<UCanvasPanelSlot>(Panel->MenuBorder->Slot);
  ASSERT_NE(Slot, nullptr);
  EXPECT_EQ(Slot->GetPosition(), FVector2D(28, 72));
  P::DragTitle(Panel->TitleDragBarBorder.Get(), FVector2D(100, 40));
  // Well inside the viewport the panel follows the mouse exactly: 28 + 100 and 72 + 40.
  EXPECT_EQ(Slot->GetPosition(), FVector2D(128, 112));
  P::DragTitle(Panel->TitleDragBarBorder.Get(), FVector2D(0, -500));
  // From 112, a drag of -500 would end at -388, so the clamp leaves the top at 0.
  EXPECT_EQ(Slot->GetPosition().Y, 0.0);
}
}  // namespace
