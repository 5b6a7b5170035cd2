// The image editor panel: its tree, live preview, applied adjustments, crops,
// rotation, reset, and what confirm and cancel hand back to the controller.
#include "Dunivo2/shell/Dunivo2PanelLookup.h"
#include "Dunivo2/tiles/Dunivo2ChonMauImageEditWidget.h"
#include "Dunivo2/tiles/Dunivo2ChonMauImageEditWidgetNames.h"
#include "Dunivo2/tiles/Dunivo2TextureFromFile.h"
#include "Dunivo2ImageEditTestSupport.h"
#include "Dunivo2TileWorldFixture.h"
#include "engine/io/file/FileHelper.h"
#include "engine/io/image/ImageCodecs.h"
#include "engine/render/RenderContext.h"
#include "tests/support/UserDriver.h"
#include "tests/support/ViewportShot.h"

namespace {
using namespace Dunivo2TileImageTest;
using ETarget = EDunivo2ChonMauImageEditTarget;

class ImageEditorTest : public FDunivo2TileWorldTest {
 protected:
  // The editor opened on the single image.
  UDunivo2ChonMauImageEditWidget* OpenOn(const FImage& Image) {
    // The editor takes its source from the controller, so the texture has to be there before it
    // opens.
    Controller()->ChonMauPreviewTexture = MakeTexture(Image);
    // EXPECT because ASSERT cannot be used in a function that returns a value. Callers check the
    // returned pointer themselves.
    EXPECT_TRUE(Controller()->OpenChonMauImageEditor(ETarget::SingleFace));
    // One frame lays the panel out, which clicks and drags need for their positions.
    Frame();
    return Controller()->ChonMauImageEditWidget.Get();
  }
  static FString StatusOf(const UDunivo2ChonMauImageEditWidget* Editor) { return Editor->EditStatusText->GetText(); }
  // A null widget counts as not shown, and of the visibility values only Collapsed counts as
  // hidden.
  static bool IsShownWidget(const UWidget* Widget) {
    return Widget && Widget->GetVisibility() != ESlateVisibility::Collapsed;
  }
};

TEST_F(ImageEditorTest, OpensOnACopyWithItsTreeLightTabAndHint) {
  UDunivo2ChonMauImageEditWidget* Editor = OpenOn(MakeImage(8, 4));
  ASSERT_NE(Editor, nullptr);
  EXPECT_TRUE(Editor->IsInViewport());
  EXPECT_EQ(Editor->GetViewportZOrder(), 70);
  EXPECT_EQ(Editor->OwnerController.Get(), Controller());
  auto* Title = Editor->WidgetTree->FindWidget<UTextBlock>("TitleText");
  ASSERT_NE(Title, nullptr);
  EXPECT_EQ(Title->GetText(), "SỬA ẢNH");
  EXPECT_EQ(StatusOf(Editor), "Keo slider Can bang sang, xoay 90 do hoac cat anh truoc khi Xong.");
  EXPECT_EQ(Editor->EditStatusText->ColorAndOpacity.GetSpecifiedColor(),
            UDunivo2ChonMauImageEditWidget::StatusNormalColor);
  EXPECT_TRUE(IsShownWidget(Editor->TabLightBox.Get()));
  EXPECT_FALSE(IsShownWidget(Editor->TabColorBox.Get()));
  EXPECT_FALSE(IsShownWidget(Editor->TabCropBox.Get()));
  Click(Editor->TabCropButton.Get());
  EXPECT_TRUE(IsShownWidget(Editor->TabCropBox.Get()));
  EXPECT_FALSE(IsShownWidget(Editor->TabLightBox.Get()));
  // Every named control was built and found.
  for (const UWidget* W : std::initializer_list<const UWidget*>{
           Editor->CropLeftInput.Get(), Editor->CropBottomInput.Get(), Editor->EvenLightInput.Get(),
           Editor->SaturationValue.Get(), Editor->AutoWhiteBalanceButton.Get(), Editor->CropTileRatioButton.Get(),
           Editor->ConfirmButton.Get(), Editor->CancelButton.Get(), Editor->TitleDragBar.Get()}) {
    EXPECT_NE(W, nullptr);
  }
  EXPECT_EQ(Dunivo2Ui::MissingChildren(Editor->WidgetTree.Get(), Dunivo2ChonMauImageEditNames::CodeBuilt),
            std::vector<std::string>{});

  UTexture2D* Original = Controller()->ChonMauPreviewTexture.Get();
  EXPECT_EQ(Editor->OriginalTexture.Get(), Original);
  ASSERT_NE(Editor->WorkingTexture.Get(), nullptr);
  EXPECT_NE(Editor->WorkingTexture.Get(), Original);
  EXPECT_EQ(Editor->WorkingTexture->GetNumMips(), 1);
  EXPECT_TRUE(Editor->WorkingTexture->SRGB);
  EXPECT_EQ(Pixels(Editor->WorkingTexture.Get()).BGRA, MakeImage(8, 4).BGRA);
  EXPECT_EQ(Editor->EditPreviewImage->GetBrush().GetResourceObject(), Editor->WorkingTexture.Get());
}

TEST_F(ImageEditorTest, TypedNumbersReadOnTheDarkInputs) {
  UDunivo2ChonMauImageEditWidget* Editor = OpenOn(MakeImage(8, 4));
  ASSERT_NE(Editor, nullptr);
  // WCAG contrast of two linear colours.
  auto Luminance = [](const FLinearColor& C) { return 0.2126 * C.R + 0.7152 * C.G + 0.0722 * C.B; };
  auto Contrast = [&](const FLinearColor& A, const FLinearColor& B) {
    const double La = Luminance(A) + 0.05, Lb = Luminance(B) + 0.05;
    return std::max(La, Lb) / std::min(La, Lb);
  };
  int32 Inputs = 0;
  Editor->WidgetTree->ForEachWidget([&](UWidget* W) {
    const auto* Input = Cast<UEditableTextBox>(W);
    if (!Input) return;
    ++Inputs;
    EXPECT_GE(Contrast(Input->ForegroundColor, Input->BackgroundColor), 4.5) << Input->GetName();
  });
  EXPECT_EQ(Inputs, 5);  // even light and the four crop margins
  // Light boxes keep the typed-text colour.
  EXPECT_EQ(Dunivo2Ui::TypedTextColorOn(NewObject<UEditableTextBox>()->BackgroundColor), Dunivo2Ui::TypedTextColor);
  EXPECT_EQ(Dunivo2Ui::TypedTextColorOn(FLinearColor(0.08f, 0.08f, 0.1f, 1.f)), Dunivo2Ui::ButtonLabelColor);
}

TEST_F(ImageEditorTest, FitsTheViewportAndDragsByItsTitleBar) {
  UDunivo2ChonMauImageEditWidget* Editor = OpenOn(MakeImage(4, 4));
  ASSERT_NE(Editor, nullptr);
  EXPECT_NE(Editor->GetWidgetFromName("Dunivo2FitBox"), nullptr);
  // The drag moves the border's canvas slot, so that position is what the test compares.
  auto* Slot = Cast<UCanvasPanelSlot>(Editor->MenuBorder->Slot);
  ASSERT_NE(Slot, nullptr);
  const FVector2D Before = Slot->GetPosition();
  FSlateApplication& Slate = FSlateApplication::Get();
  // Presses on the title text and not on bare bar, so the press has to get through the text to the
  // bar.
  const FVector2D From = CentreOf(Editor->GetWidgetFromName("TitleText"));
  Slate.ProcessMouseMove(From);
  Slate.ProcessMouseButtonDown(EKeys::LeftMouseButton.GetFName(), From);
  Slate.ProcessMouseMove(From + FVector2D(40, 25));
  Slate.ProcessMouseButtonUp(EKeys::LeftMouseButton.GetFName(), From + FVector2D(40, 25));
  // The panel must follow the pointer exactly, 40 across and 25 down, without jumping to it on the
  // press.
  EXPECT_EQ(Slot->GetPosition(), Before + FVector2D(40, 25));
  // The release has to end the drag, or later mouse moves would go on moving the panel.
  EXPECT_FALSE(Editor->TitleBarDrag.bTitleBarDragging);
}

// Moving a slider renders to a separate live texture and leaves the working one alone. Releasing
// the mouse renders again and swaps in a new working texture.
TEST_F(ImageEditorTest, SliderMovesPreviewAndTheReleaseApplies) {
  UDunivo2ChonMauImageEditWidget* Editor = OpenOn(Uniform(4, 4, 200, 127, 60));
  ASSERT_NE(Editor, nullptr);
  UTexture2D* Before = Editor->WorkingTexture.Get();
  Editor->ContrastSlider->OnValueChanged.Broadcast(50.f);
  // The slider runs in hundredths around neutral, so 50 gives 1 + 0.5 = 1.5 while the label shows
  // the offset, 0.5.
  EXPECT_FLOAT_EQ(Editor->AdjustParams.Contrast, 1.5f);
  EXPECT_EQ(Editor->ContrastValue->GetText(), "0.5");
  EXPECT_EQ(Editor->WorkingTexture.Get(), Before);
  ASSERT_NE(Editor->LivePreviewTexture.Get(), nullptr);
  EXPECT_EQ(Editor->EditPreviewImage->GetBrush().GetResourceObject(), Editor->LivePreviewTexture.Get());
  const FImage Preview = Pixels(Editor->LivePreviewTexture.Get());
  EXPECT_EQ(Preview.BGRA[0], 236);  // (200 - 127.5) * 1.5 + 127.5 = 236.25
  // Close to the pivot hardly anything moves: (127 - 127.5) * 1.5 + 127.5 = 126.75, which rounds
  // to 127.
  EXPECT_EQ(Preview.BGRA[1], 127);
  EXPECT_EQ(Pixels(Before).BGRA[0], 200);

  Editor->ContrastSlider->OnMouseCaptureEnd.Broadcast();
  EXPECT_EQ(StatusOf(Editor), "Da ap dung chinh sua.");
  // A new texture, not new pixels in the old one. The test must stop here if the release applied
  // nothing.
  ASSERT_NE(Editor->WorkingTexture.Get(), Before);
  EXPECT_GT(Editor->WorkingTexture->GetNumMips(), 1);  // the applied image has its mip chain
  EXPECT_EQ(Pixels(Editor->WorkingTexture.Get()).BGRA[0], 236);

  // Applying again renders from the image taken when the adjustments began: no compounding.
  Editor->ContrastSlider->OnMouseCaptureEnd.Broadcast();
  // Contrast applied on top of itself would give (236 - 127.5) * 1.5 + 127.5 = 290.25, held to
  // 255.
  EXPECT_EQ(Pixels(Editor->WorkingTexture.Get()).BGRA[0], 236);

  // The other sliders map their values the same way.
  Editor->TemperatureSlider->OnValueChanged.Broadcast(-250.f);
  Editor->TintSlider->OnValueChanged.Broadcast(30.f);
  Editor->SaturationSlider->OnValueChanged.Broadcast(-100.f);
  EXPECT_FLOAT_EQ(Editor->AdjustParams.Temperature, -1.f);
  EXPECT_FLOAT_EQ(Editor->AdjustParams.Tint, 0.3f);
  // Saturation is a factor around 1 like contrast, so -100 gives 0, which is grey, while its label
  // shows the offset -1.
  EXPECT_FLOAT_EQ(Editor->AdjustParams.Saturation, 0.f);
  EXPECT_EQ(Editor->TemperatureValue->GetText(), "-1");
  EXPECT_EQ(Editor->SaturationValue->GetText(), "-1");
}

TEST_F(ImageEditorTest, EvenLightInputIsHeldToRangeAndApplied) {
  UDunivo2ChonMauImageEditWidget* Editor = OpenOn(MakeImage(16, 16, 40));
  ASSERT_NE(Editor, nullptr);
  // 150 is held to 100, and the held value must reach the slider, the parameter and the text box
  // alike.
  Editor->EvenLightInput->OnTextCommitted.Broadcast("150", ETextCommit::OnEnter);
  EXPECT_EQ(StatusOf(Editor), "Da can bang sang 100%.");
  EXPECT_FLOAT_EQ(Editor->EvenLightSlider->GetValue(), 100.f);
  EXPECT_FLOAT_EQ(Editor->AdjustParams.EvenLightStrength, 1.f);
  EXPECT_EQ(Editor->EvenLightInput->GetText(), "100");

  // A comma works as the decimal sign, and leaving the field commits just as Enter does.
  Editor->EvenLightInput->OnTextCommitted.Broadcast("12,6", ETextCommit::OnUserMovedFocus);
  EXPECT_EQ(StatusOf(Editor), "Da can bang sang 13%.");
  EXPECT_EQ(Editor->EvenLightInput->GetText(), "13");
  // A text that is no number keeps the current strength.
  Editor->EvenLightInput->OnTextCommitted.Broadcast("abc", ETextCommit::OnEnter);
  // The strength keeps 0.126 although the box shows 13. Reading it back from the rounded text
  // would give 0.13.
  EXPECT_NEAR(Editor->AdjustParams.EvenLightStrength, 0.126f, 1e-6);
  EXPECT_EQ(Editor->EvenLightInput->GetText(), "13");
}

TEST_F(ImageEditorTest, AutoWhiteBalanceTogglesWithItsTexts) {
  UDunivo2ChonMauImageEditWidget* Editor = OpenOn(Uniform(4, 4, 60, 120, 180));
  ASSERT_NE(Editor, nullptr);
  // The button sits on the colour tab, which is collapsed when the editor opens.
  Click(Editor->TabColorButton.Get());
  Click(Editor->AutoWhiteBalanceButton.Get());
  EXPECT_TRUE(Editor->AdjustParams.bAutoWhiteBalance);
  EXPECT_EQ(StatusOf(Editor), "Da bat tu dong can bang trang.");
  const FImage Balanced = Pixels(Editor->WorkingTexture.Get());
  // The mean is (60 + 120 + 180) / 3 = 120, so the first channel doubles and the third drops by a
  // third.
  EXPECT_EQ(Balanced.BGRA[0], 120);  // gray world: every channel to the mean
  EXPECT_EQ(Balanced.BGRA[2], 120);
  Click(Editor->AutoWhiteBalanceButton.Get());
  EXPECT_EQ(StatusOf(Editor), "Da tat tu dong can bang trang.");
  // Switching off returns exactly 60 because the image is rendered afresh from the unbalanced one,
  // not computed back from the balanced result.
  EXPECT_EQ(Pixels(Editor->WorkingTexture.Get()).BGRA[0], 60);
}

TEST_F(ImageEditorTest, CropsAndRotationReportAndStartAdjustmentsAfresh) {
  UDunivo2ChonMauImageEditWidget* Editor = OpenOn(MakeImage(10, 4));
  ASSERT_NE(Editor, nullptr);
  struct FCase {
    // std::function because the lambdas capture the editor, which a plain function pointer cannot
    // hold.
    std::function<void()> Press;
    FString Status;
    int32 Width, Height;
  };
  // The cases build on each other. 10x4 is cropped to 8x4, turned to 4x8, and then loses 25% of 4
  // columns, which is 1, and 49% of 8 rows, 3.92 rounded to 4, leaving 3x4.
  const FCase Cases[] = {
      {[&] { Click(Editor->CropTileRatioButton.Get()); }, "Da cat ty le gach 2:1 (giua anh).", 8, 4},
      {[&] { Click(Editor->RotateButton.Get()); }, "Da xoay 90 do.", 4, 8},
      {[&] {
         Editor->CropLeftInput->SetText("25");
         Editor->CropTopInput->SetText("60");  // held to 49
         Click(Editor->ApplyCropButton.Get());
       },
       "Da cat theo le %.", 3, 4},
  };
  // The crop and rotate buttons can be clicked only while their tab is showing.
  Click(Editor->TabCropButton.Get());
  for (const FCase& C : Cases) {
    Editor->HandleSaturationSliderChanged(40.f);  // pending, never applied
    C.Press();
    EXPECT_EQ(StatusOf(Editor), C.Status);
    EXPECT_EQ(Editor->WorkingTexture->GetSizeX(), C.Width) << C.Status;
    EXPECT_EQ(Editor->WorkingTexture->GetSizeY(), C.Height) << C.Status;
    // The pending saturation must be dropped, and its slider back at neutral, so that it does not
    // apply later to an image of another size.
    EXPECT_FALSE(Editor->HasPendingAdjustments()) << C.Status;
    EXPECT_FLOAT_EQ(Editor->SaturationSlider->GetValue(), 0.f);
  }
  // Margins that leave nothing fail and keep the image.
  UTexture2D* Kept = Editor->WorkingTexture.Get();
  // The left margin of the last case is cleared so that the height alone makes this crop fail.
  Editor->CropLeftInput->SetText("0");
  Editor->CropTopInput->SetText("49");
  Editor->CropBottomInput->SetText("49");  // 2 of the 4 rows from each side
  Click(Editor->ApplyCropButton.Get());
  EXPECT_EQ(StatusOf(Editor), "Cat khong hop le (kiem tra % 0-49)");
  EXPECT_EQ(Editor->EditStatusText->ColorAndOpacity.GetSpecifiedColor(), Dunivo2Ui::FailureTextColor);
  // The same texture object, so the failed crop neither replaced nor rebuilt the image.
  EXPECT_EQ(Editor->WorkingTexture.Get(), Kept);

  // Reset brings back the image handed in and clears the margins.
  Click(Editor->ResetButton.Get());
  EXPECT_EQ(StatusOf(Editor), "Da phuc hoi anh goc.");
  // Back to 10x4 after two crops and a rotation: reset starts from the original texture and does
  // not undo step by step.
  EXPECT_EQ(Pixels(Editor->WorkingTexture.Get()).BGRA, MakeImage(10, 4).BGRA);
  for (const UEditableTextBox* Input : {Editor->CropLeftInput.Get(), Editor->CropRightInput.Get(),
                                        Editor->CropTopInput.Get(), Editor->CropBottomInput.Get()}) {
    EXPECT_EQ(Input->GetText(), "0");
  }
  // Takes the original away to reach the failure branch, which must report and not dereference
  // null.
  Editor->OriginalTexture = nullptr;
  Click(Editor->ResetButton.Get());
  EXPECT_EQ(StatusOf(Editor), "Khong phuc hoi duoc anh goc");
}

TEST_F(ImageEditorTest, ConfirmDeliversAppliedEditsAndCloses) {
  UDunivo2ChonMauImageEditWidget* Editor = OpenOn(MakeImage(6, 2, 30));
  ASSERT_NE(Editor, nullptr);
  // Even light applied, then a rotation: the rotated image keeps the even light.
  Editor->EvenLightInput->OnTextCommitted.Broadcast("80", ETextCommit::OnEnter);
  // Read before the rotation, because that step replaces the working texture.
  FImage Lit = Pixels(Editor->WorkingTexture.Get());
  Click(Editor->TabCropButton.Get());
  Click(Editor->RotateButton.Get());
  FImage Expected;
  // The expected image comes from the same rotation routine, so this checks which image the panel
  // feeds it and when, not the pixel arithmetic.
  ASSERT_TRUE(Dunivo2ImageAdjust::RotateImage90(Lit, Expected));
  // The even light is now part of the image and no longer pending; if it were, confirm would apply
  // it a second time.
  EXPECT_FALSE(Editor->HasPendingAdjustments());
  // A pending, unapplied contrast is applied on confirm.
  Editor->HandleContrastSliderChanged(100.f);
  ASSERT_TRUE(Editor->HasPendingAdjustments());
  Click(Editor->ConfirmButton.Get());
  FDunivo2ImageAdjustParams Params;
  Params.Contrast = 2.f;
  FImage ExpectedContrast;
  // Contrast 2 is the only setting passed, because the even light is already in the pixels.
  ASSERT_TRUE(Dunivo2ImageAdjust::RenderAdjustedImage(Expected, {}, Params, {}, ExpectedContrast));
  UTexture2D* Delivered = Controller()->ChonMauPreviewTexture.Get();
  ASSERT_NE(Delivered, nullptr);
  // 6x2 has become 2x6, so the rotation reached the controller together with the contrast.
  EXPECT_EQ(Delivered->GetSizeX(), 2);
  EXPECT_EQ(Delivered->GetSizeY(), 6);
  EXPECT_EQ(Pixels(Delivered).BGRA, ExpectedContrast.BGRA);
  // Confirming also has to give the controller a roughness texture to go with the new image.
  EXPECT_NE(Controller()->ChonMauPreviewRoughnessTexture.Get(), nullptr);
  EXPECT_FALSE(Editor->IsInViewport());
  // The controller lets go of the closed panel, so opening the editor again starts from a clean
  // state.
  EXPECT_EQ(Controller()->ChonMauImageEditWidget.Get(), nullptr);
}

// Confirm with nothing changed hands back the image as it was handed in (its mips and its
// project key with it); the earlier behaviour, a single-level copy, lost them.
TEST_F(ImageEditorTest, NeutralConfirmHandsBackTheImageAsHandedInAndCancelNothing) {
  UTexture2D* Handed = Dunivo2ImageAdjust::CreateWorkingTexture(MakeImage(8, 4));
  ASSERT_GT(Handed->GetNumMips(), 1);
  UTexture2D* Rough = MakeTexture(MakeImage(8, 4, 90));
  Controller()->ChonMauPreviewTexture = Handed;
  Controller()->ChonMauPreviewRoughnessTexture = Rough;
  // Opened on the single image, the crop tab's buttons clicked in order, then "Xong".
  FUserDriver User;
  const auto EditThenConfirm = [&](std::initializer_list<const char*> Buttons) {
    ASSERT_TRUE(Controller()->OpenChonMauImageEditor(ETarget::SingleFace));
    User.Click("Cắt-Xoay");
    for (const char* Button : Buttons) User.Click(Button);
    User.Click("Xong");
  };
  EditThenConfirm({});
  EXPECT_EQ(Controller()->ChonMauPreviewTexture.Get(), Handed);
  EXPECT_EQ(Controller()->ChonMauPreviewRoughnessTexture.Get(), Rough);
  EXPECT_EQ(Controller()->ChonMauImageEditWidget.Get(), nullptr);
  // A rotation taken back by the reset changes nothing either.
  EditThenConfirm({"Xoay 90°", "Phục hồi"});
  EXPECT_EQ(Controller()->ChonMauPreviewTexture.Get(), Handed);
  EXPECT_EQ(Controller()->ChonMauPreviewRoughnessTexture.Get(), Rough);
  // A change hands back a new image with its whole mip chain.
  EditThenConfirm({"Xoay 90°"});
  UTexture2D* Turned = Controller()->ChonMauPreviewTexture.Get();
  ASSERT_NE(Turned, Handed);
  EXPECT_EQ(Turned->GetNumMips(), 4);  // 4 x 8 down to 1 x 1

  UTexture2D* Before = Controller()->ChonMauPreviewTexture.Get();
  ASSERT_TRUE(Controller()->OpenChonMauImageEditor(ETarget::SingleFace));
  UDunivo2ChonMauImageEditWidget* Again = Controller()->ChonMauImageEditWidget.Get();
  ASSERT_NE(Again, nullptr);
  Again->HandleContrastSliderChanged(60.f);
  Again->HandleAdjustSliderCaptureEnd();
  Click(Again->CancelButton.Get());
  EXPECT_EQ(Controller()->ChonMauPreviewTexture.Get(), Before);
  EXPECT_FALSE(Again->IsInViewport());

  // Without a controller the panel only takes itself away.
  auto* Orphan = CreateWidget<UDunivo2ChonMauImageEditWidget>(Controller(), UDunivo2ChonMauImageEditWidget::StaticClass());
  Orphan->BeginEditing(nullptr, ETarget::SingleFace, 0, MakeTexture(MakeImage(2, 2)));
  Orphan->AddToViewport(70);
  Orphan->HandleConfirmClicked();
  EXPECT_FALSE(Orphan->IsInViewport());
  EXPECT_EQ(Controller()->ChonMauPreviewTexture.Get(), Before);
}

// The user's own roughness and normal maps take the rotation and the 2:1 crop with the image,
// and are kept as project images; before, the roughness map was replaced by a derived one and
// the normal map stayed as it was.
TEST_F(ImageEditorTest, UserMapsTurnAndCropWithTheImage) {
  ADunivo2PlayerController* C = Controller();
  const FImage RoughImage = MakeImage(8, 4, 70);
  const FImage NormalImage = MakeImage(16, 8, 5);
  UTexture2D* Rough = nullptr;
  UTexture2D* Normal = nullptr;
  ASSERT_TRUE(LoadTextureFromImageFile(C, WritePng("rough.png", RoughImage), Rough, false));
  ASSERT_TRUE(LoadTextureFromImageFile(C, WritePng("relief.png", NormalImage), Normal, false));
  C->ChonMauPreviewTexture = MakeTexture(MakeImage(8, 4));
  C->ChonMauPreviewRoughnessTexture = Rough;
  C->ChonMauPreviewNormalTexture = Normal;
  // A set whose roughness map was derived from its image: made again from the new image.
  UTexture2D* SetImage = MakeTexture(MakeImage(8, 4, 40));
  C->ChonMauSetPreviewTextures = {{SetImage, Dunivo2ImageAdjust::GenerateRoughnessMapFromTexture(SetImage), nullptr, 2}};

  FUserDriver User;
  ASSERT_TRUE(C->OpenChonMauImageEditor(ETarget::SingleFace));
  User.Click("Cắt-Xoay");
  User.Click("Xoay 90°");      // 4 x 8
  User.Click("Cắt 2:1 gạch");  // 4 x 2: rows 3 and 4
  User.Click("Xong");
  EXPECT_EQ(C->ChonMauPreviewTexture->GetSizeX(), 4);
  EXPECT_EQ(C->ChonMauPreviewTexture->GetSizeY(), 2);

  const auto Expected = [](const FImage& Map, bool bNormal, int32 Rows) {
    FImage Turned, Cut;
    EXPECT_TRUE(Dunivo2ImageAdjust::RotateImage90(Map, Turned));
    if (bNormal) {
      for (size_t I = 0; I < Turned.BGRA.size(); I += 4) {
        const uint8 Red = Turned.BGRA[I + 2];
        Turned.BGRA[I + 2] = uint8(255 - Turned.BGRA[I + 1]);
        Turned.BGRA[I + 1] = Red;
      }
    }
    const int32 Off = (Turned.Height - Rows) / 2;
    EXPECT_TRUE(Dunivo2ImageAdjust::CropImageByPercent(Turned, 0, 0, 100.f * Off / Turned.Height,
                                                       100.f * Off / Turned.Height, Cut));
    return Cut;
  };
  UTexture2D* NewRough = C->ChonMauPreviewRoughnessTexture.Get();
  UTexture2D* NewNormal = C->ChonMauPreviewNormalTexture.Get();
  ASSERT_NE(NewRough, Rough);
  ASSERT_NE(NewNormal, Normal);
  EXPECT_EQ(Pixels(NewRough).BGRA, Expected(RoughImage, false, 2).BGRA);
  const FImage TurnedNormal = Pixels(NewNormal);
  EXPECT_EQ(TurnedNormal.Width, 8);
  EXPECT_EQ(TurnedNormal.Height, 4);
  EXPECT_EQ(TurnedNormal.BGRA, Expected(NormalImage, true, 4).BGRA);
  EXPECT_FALSE(NewRough->SRGB);
  EXPECT_EQ(NewNormal->LODGroup, TEXTUREGROUP_WorldNormalMap);
  EXPECT_TRUE(Dunivo2TextureKeys::HasKeptImage(C->TextureCaches, NewRough));
  EXPECT_TRUE(Dunivo2TextureKeys::HasKeptImage(C->TextureCaches, NewNormal));

  C->ChonMauSelectedSetIndex = 0;
  ASSERT_TRUE(C->OpenChonMauImageEditor(ETarget::SetBased));
  User.Click("Cắt-Xoay");
  User.Click("Xoay 90°");
  User.Click("Xong");
  const FDunivo2TileTextureSetEntry& Set = C->ChonMauSetPreviewTextures[0];
  ASSERT_NE(Set.Texture.Get(), SetImage);
  FImage Derived;
  ASSERT_TRUE(Dunivo2ImageAdjust::ComputeRoughnessMap(Pixels(Set.Texture.Get()), Derived));
  EXPECT_EQ(Pixels(Set.RoughnessTexture.Get()).BGRA, Derived.BGRA);
  EXPECT_EQ(Set.NormalTexture.Get(), nullptr);
  EXPECT_EQ(Set.RowCount, 2);
}
}  // namespace

namespace {
// The editor on a drawn viewport, worked by a person's clicks and typing.
class ImageEditorOnScreenTest : public ImageEditorTest {
 protected:
  void SetUp() override {
    ImageEditorTest::SetUp();
    FString Error;
    if (!GetSharedHeadlessContext(&Error)) GTEST_SKIP() << "No headless OpenGL context: " << Error;
    ASSERT_TRUE(Viewport.Init(true, 1920, 1080, Error)) << Error;
  }
  void TearDown() override {
    Viewport.Shutdown();
    ImageEditorTest::TearDown();
  }
  // Pixels inside the box that stand out from its background as text does.
  int32 TextPixelsIn(const UWidget* Box, const FString& ShotName) {
    const FString File = TakeViewportShot(Viewport, ShotName, SavedDir());
    std::vector<uint8> Bytes;
    FImage Shot;
    if (!FFileHelper::LoadFileToArray(Bytes, File) || !FImageCodecs::DecodeToBGRA8(Bytes.data(), Bytes.size(), Shot)) {
      ADD_FAILURE() << "no screenshot " << File;
      return 0;
    }
    const FDrawRect R = Box->GetCachedGeometry().ToPixelRect();
    auto Grey = [&](int32 X, int32 Y) {
      const uint8* P = &Shot.BGRA[(size_t(Y) * Shot.Width + X) * 4];
      return (int32(P[0]) + P[1] + P[2]) / 3;
    };
    const int32 Background = Grey(int32(R.X) + 2, int32(R.Y) + 2);
    int32 Count = 0;
    for (int32 Y = int32(R.Y) + 3; Y < int32(R.Y + R.H) - 3; ++Y) {
      for (int32 X = int32(R.X) + 3; X < int32(R.X + R.W) - 3; ++X) Count += std::abs(Grey(X, Y) - Background) > 96;
    }
    return Count;
  }
  FAppViewport Viewport;
  FUserDriver User;
};

TEST_F(ImageEditorOnScreenTest, ValuesTypedIntoTheNumberBoxesCanBeRead) {
  UDunivo2ChonMauImageEditWidget* Editor = OpenOn(MakeImage(16, 16, 40));
  ASSERT_NE(Editor, nullptr);
  User.Click(Editor->EvenLightInput.Get());
  ASSERT_TRUE(Editor->EvenLightInput->HasKeyboardFocus());
  User.Type("42");
  EXPECT_EQ(Editor->EvenLightInput->GetText(), "42");
  EXPECT_GT(TextPixelsIn(Editor->EvenLightInput.Get(), "image-editor-even-light.png"), 20);
  User.Key("Return");
  EXPECT_EQ(StatusOf(Editor), "Da can bang sang 42%.");

  User.Click(Editor->TabCropButton.Get());
  User.Click(Editor->CropLeftInput.Get());
  User.Type("12");
  EXPECT_EQ(Editor->CropLeftInput->GetText(), "12");
  EXPECT_GT(TextPixelsIn(Editor->CropLeftInput.Get(), "image-editor-crop-left.png"), 20);
}
}  // namespace
