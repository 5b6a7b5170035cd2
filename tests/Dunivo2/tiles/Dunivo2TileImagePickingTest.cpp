// Image files picked through the application's dialog (scripted answers) into the
// tile-image lists, the gallery callbacks, and the image editor hand-off.
#include <cstdlib>

#include "Dunivo2/tiles/Dunivo2ChonMauImageEditWidget.h"
#include "Dunivo2/tiles/Dunivo2ImageFileDialog.h"
#include "Dunivo2ImageEditTestSupport.h"
#include "Dunivo2TileWorldFixture.h"
#include "OpenGallery/OpenGalleryFunctionLibrary.h"
#include "engine/io/paths/Paths.h"
#include "engine/os/FileDialogs.h"

namespace {
using namespace Dunivo2TileImageTest;
using ETarget = EDunivo2ChonMauImageEditTarget;
using EPick = EDunivo2ChonMauGalleryPickTarget;

// Each test starts with three 4x2 PNG files told apart by their one bright channel: a.png is red,
// b.png green and c.png blue. The queued dialog answers are static state shared by the whole
// process, so they are emptied both before and after a test; a leftover answer would otherwise go
// to the next pick.
class TileImagePickingTest : public FDunivo2TileWorldTest {
 protected:
  void SetUp() override {
    // Both sources of answers are emptied before the base fixture starts, so nothing that runs
    // during start-up or in a test can take an answer it did not queue.
    unsetenv("DUNIVO2_DIALOG_ANSWERS");
    FFileDialogs::ClearScriptedAnswers();
    FDunivo2TileWorldTest::SetUp();
    // The colour arguments run blue, green, red, so 0, 0, 250 is red. Tests refer to the files by
    // index, which makes this order part of their expectations.
    Files = {WritePng("a.png", Uniform(4, 2, 0, 0, 250)), WritePng("b.png", Uniform(4, 2, 0, 250, 0)),
             WritePng("c.png", Uniform(4, 2, 250, 0, 0))};
  }
  void TearDown() override {
    FFileDialogs::ClearScriptedAnswers();
    FDunivo2TileWorldTest::TearDown();
  }
  // Joins the paths with a bar into one queued answer, so {a, b} becomes "a|b" and stands for a
  // single dialog with two files selected. Queuing the paths separately would answer two dialogs
  // instead.
  static void AnswerMany(const std::vector<FString>& Paths) {
    FString Answer;
    for (const FString& Path : Paths) Answer += (Answer.empty() ? "" : "|") + Path;
    FFileDialogs::QueueAnswer(Answer);
  }
  // Red of the first pixel: tells the test images apart.
  static uint8 RedOf(const UTexture2D* Texture) { return Pixels(Texture).BGRA[2]; }
  std::vector<FString> Files;
};

// New images are appended, and the last one added becomes the selected one: three files give index
// 2, and one more file gives index 3. The set list follows the same rule.
TEST_F(TileImagePickingTest, ManyFilesBecomeMultiFaceImagesOrSetsInTheDialogsOrder) {
  ADunivo2PlayerController* C = Controller();
  AnswerMany(Files);
  ASSERT_TRUE(C->PickMultiFaceTileImages(nullptr));
  ASSERT_EQ(C->ChonMauMultiPreviewTextures.size(), 3u);
  // Pixels are stored as blue, green, red, alpha. Reading bytes 2, 1 and 0 of the three images
  // therefore proves the order a, b, c.
  EXPECT_EQ(RedOf(C->ChonMauMultiPreviewTextures[0].Get()), 250);
  EXPECT_EQ(Pixels(C->ChonMauMultiPreviewTextures[1].Get()).BGRA[1], 250);
  EXPECT_EQ(Pixels(C->ChonMauMultiPreviewTextures[2].Get()).BGRA[0], 250);
  EXPECT_EQ(C->ChonMauSelectedMultiIndex, 2);
  // A roughness map is made for each picked image, while the list of normal maps stays empty
  // because a pick supplies no relief.
  ASSERT_EQ(C->ChonMauMultiRoughnessTextures.size(), 3u);
  EXPECT_NE(C->ChonMauMultiRoughnessTextures[2].Get(), nullptr);
  EXPECT_TRUE(C->ChonMauMultiPreviewNormalTextures.empty());
  EXPECT_TRUE(C->ChonMauMultiPreviewTextures[0]->SRGB);
  EXPECT_NE(C->TextureCaches.FindKey(C->ChonMauMultiPreviewTextures[0].Get()), nullptr);  // a project image
  // The target must return to None once the pick ends, since the gallery callback uses it to
  // choose the list it fills.
  EXPECT_EQ(C->ChonMauGalleryPickTarget, EPick::None);
  const FFileDialogRequest& Shown = FFileDialogs::GetShownRequests().back();
  EXPECT_TRUE(Shown.bAllowMultiple);
  EXPECT_TRUE(Shown.bFileMustExist);
  EXPECT_TRUE(Shown.Title.empty());
  ASSERT_EQ(Shown.Filters.size(), 2u);
  EXPECT_EQ(Shown.Filters[0].Description, "Image Files");
  EXPECT_EQ(Shown.Filters[1].Description, "All Files");
  // An absolute folder keeps the dialog independent of the process's working directory.
  EXPECT_FALSE(FPaths::IsRelative(Shown.InitialFolder));

  // Sets with a row count of 0 typed: one set of 1 row per image.
  AnswerMany(Files);
  ASSERT_TRUE(C->PickTileImageSets(nullptr, 0));
  ASSERT_EQ(C->ChonMauSetPreviewTextures.size(), 3u);
  for (const FDunivo2TileTextureSetEntry& Set : C->ChonMauSetPreviewTextures) {
    EXPECT_EQ(Set.RowCount, 1);
    EXPECT_NE(Set.RoughnessTexture.Get(), nullptr);
    EXPECT_EQ(Set.NormalTexture.Get(), nullptr);
  }
  EXPECT_EQ(C->ChonMauSelectedSetIndex, 2);
  AnswerMany({Files[1]});
  // The typed row count of 3 goes to the set added by this pick, which lands at index 3 behind the
  // earlier three.
  ASSERT_TRUE(C->PickTileImageSets(nullptr, 3));
  EXPECT_EQ(C->ChonMauSetPreviewTextures.back().RowCount, 3);
  EXPECT_EQ(C->ChonMauSelectedSetIndex, 3);

  // One file in the multi-select dialog adds one image.
  AnswerMany({Files[0]});
  ASSERT_TRUE(C->PickMultiFaceTileImages(nullptr));
  EXPECT_EQ(C->ChonMauMultiPreviewTextures.size(), 4u);
  EXPECT_EQ(C->ChonMauSelectedMultiIndex, 3);
}

TEST_F(TileImagePickingTest, UnreadableFilesAreSkippedAndACancelPicksNothing) {
  ADunivo2PlayerController* C = Controller();
  const FString NotAnImage = WriteText("notes.png", "not an image");
  // One readable file between two bad ones is enough for success. The bad ones leave no empty
  // slots, so c.png, recognised by its blue byte, ends up at index 0.
  AnswerMany({NotAnImage, Files[2], "/nonexistent/dir/x.png"});
  ASSERT_TRUE(C->PickMultiFaceTileImages(nullptr));
  ASSERT_EQ(C->ChonMauMultiPreviewTextures.size(), 1u);
  EXPECT_EQ(Pixels(C->ChonMauMultiPreviewTextures[0].Get()).BGRA[0], 250);

  AnswerMany({NotAnImage});
  // With no readable file at all the pick fails, yet it still has to reset the target as a
  // successful one does.
  EXPECT_FALSE(C->PickTileImageSets(nullptr, 2));
  EXPECT_TRUE(C->ChonMauSetPreviewTextures.empty());
  EXPECT_EQ(C->ChonMauGalleryPickTarget, EPick::None);
  FFileDialogs::QueueCancel();
  EXPECT_FALSE(C->PickMultiFaceTileImages(nullptr));
  FFileDialogs::QueueCancel();
  EXPECT_FALSE(C->PickSingleTileImage(nullptr));
  FFileDialogs::QueueAnswer(NotAnImage);
  EXPECT_FALSE(C->PickSingleTileImage(nullptr));
  EXPECT_EQ(C->ChonMauPreviewTexture.Get(), nullptr);
  // The image from the first pick is still the only one: neither a cancel nor an unreadable file
  // clears what was chosen before.
  EXPECT_EQ(C->ChonMauMultiPreviewTextures.size(), 1u);
}

TEST_F(TileImagePickingTest, SingleImageIsColourAndReliefPicksAreLinearNormalMaps) {
  ADunivo2PlayerController* C = Controller();
  // A bare texture object without pixels will do here, because only its identity is compared after
  // the pick.
  UTexture2D* Relief = NewObject<UTexture2D>();
  C->ChonMauPreviewNormalTexture = Relief;
  FFileDialogs::QueueAnswer(Files[0]);
  ASSERT_TRUE(C->PickSingleTileImage(nullptr));
  ASSERT_NE(C->ChonMauPreviewTexture.Get(), nullptr);
  EXPECT_TRUE(C->ChonMauPreviewTexture->SRGB);
  EXPECT_FALSE(FFileDialogs::GetShownRequests().back().bAllowMultiple);
  ASSERT_NE(C->ChonMauPreviewRoughnessTexture.Get(), nullptr);
  // Roughness holds values rather than colour, so it must be linear while the picked image itself
  // is sRGB.
  EXPECT_FALSE(C->ChonMauPreviewRoughnessTexture->SRGB);
  EXPECT_EQ(C->ChonMauPreviewNormalTexture.Get(), Relief);  // the normal map stays

  UTexture2D* Picked = nullptr;
  FFileDialogs::QueueAnswer(Files[1]);
  // The colour flag also decides the texture group: linear picks are filed as world normal maps,
  // sRGB picks as ordinary world textures.
  ASSERT_TRUE(PickImageFileAsTexture(C, Picked, /*bSRGB=*/false));
  ASSERT_NE(Picked, nullptr);
  EXPECT_FALSE(Picked->SRGB);
  EXPECT_EQ(Picked->LODGroup, TEXTUREGROUP_WorldNormalMap);
  FFileDialogs::QueueAnswer(Files[1]);
  ASSERT_TRUE(PickImageFileAsTexture(C, Picked, /*bSRGB=*/true));
  EXPECT_TRUE(Picked->SRGB);
  EXPECT_EQ(Picked->LODGroup, TEXTUREGROUP_World);
  FFileDialogs::QueueCancel();
  // Picked still holds the texture of the previous call, so this shows that a cancel sets the
  // output to null and a caller cannot mistake the old texture for a new choice.
  EXPECT_FALSE(PickImageFileAsTexture(C, Picked, true));
  EXPECT_EQ(Picked, nullptr);
}

TEST_F(TileImagePickingTest, GalleryCallbacksFillTheListOfTheRunningPick) {
  ADunivo2PlayerController* C = Controller();
  UTexture2D* Photo = MakeTexture(Uniform(2, 2, 1, 2, 3));
  // With no pick running, a single gallery image becomes the preview image and gets a roughness
  // map. The null that follows is ignored instead of clearing the preview.
  C->HandleChonMauGalleryImagePicked(nullptr, Photo);
  EXPECT_EQ(C->ChonMauPreviewTexture.Get(), Photo);
  EXPECT_NE(C->ChonMauPreviewRoughnessTexture.Get(), nullptr);
  C->HandleChonMauGalleryImagePicked(nullptr, nullptr);
  EXPECT_EQ(C->ChonMauPreviewTexture.Get(), Photo);

  // A multi pick through the plug-in, its callback bound by name: two files, then a cancel.
  C->ChonMauGalleryPickTarget = EPick::SetBased;
  C->ChonMauGalleryPickRowCount = 3;
  // The plug-in asks for one file at a time until it gets a cancel, so each file is its own answer
  // here, unlike the joined answer of the multi-select dialog.
  FFileDialogs::QueueAnswer(Files[0]);
  FFileDialogs::QueueAnswer(Files[1]);
  FFileDialogs::QueueCancel();
  FOnGalleryMultiImagesPicked Callback;
  // The method is looked up by its name at run time, so renaming it would still compile; this
  // assertion is what catches the mismatch.
  ASSERT_TRUE(Callback.BindUFunction(C, "HandleChonMauGalleryMultiImagesPicked"));
  UOpenGalleryFunctionLibrary::OpenGalleryMultiAsync(nullptr, Callback);
  // The results can be checked at once because the callback has already run when the call returns.
  // The images went to the set list with the row count of 3 stored above, and the target was
  // reset.
  EXPECT_EQ(C->ChonMauGalleryPickTarget, EPick::None);
  ASSERT_EQ(C->ChonMauSetPreviewTextures.size(), 2u);
  EXPECT_EQ(C->ChonMauSetPreviewTextures[1].RowCount, 3);
  EXPECT_EQ(C->ChonMauSelectedSetIndex, 1);

  // Nothing pending: the lists stay; outside a pick the images go to the multi-face list.
  C->HandleChonMauGalleryMultiImagesPicked(nullptr);
  EXPECT_EQ(C->ChonMauSetPreviewTextures.size(), 2u);
  FFileDialogs::QueueAnswer(Files[2]);
  FFileDialogs::QueueCancel();
  UOpenGalleryFunctionLibrary::OpenGalleryMultiAsync(nullptr, Callback);
  // The earlier pick left the target at None, so the same callback now puts c.png in the
  // multi-face list.
  EXPECT_EQ(C->ChonMauMultiPreviewTextures.size(), 1u);
}

TEST_F(TileImagePickingTest, EditingOneMultiFaceImageReplacesOnlyItAndItsRoughness) {
  ADunivo2PlayerController* C = Controller();
  AnswerMany(Files);
  ASSERT_TRUE(C->PickMultiFaceTileImages(nullptr));
  UTexture2D* Relief = NewObject<UTexture2D>();
  C->ChonMauMultiPreviewNormalTextures = {nullptr, Relief, nullptr};
  // Both lists are copied, because confirming an edit overwrites a slot in the controller's own
  // lists and the old pointers are needed for comparison.
  const std::vector<TObjectPtr<UTexture2D>> Images = C->ChonMauMultiPreviewTextures;
  const std::vector<TObjectPtr<UTexture2D>> Roughness = C->ChonMauMultiRoughnessTextures;
  C->ChonMauSelectedMultiIndex = 1;
  ASSERT_TRUE(C->OpenChonMauImageEditor(ETarget::MultiFace));
  UDunivo2ChonMauImageEditWidget* Editor = C->ChonMauImageEditWidget.Get();
  ASSERT_NE(Editor, nullptr);
  // The text counts from one, so index 1 is shown as image 2.
  EXPECT_EQ(Editor->EditStatusText->GetText(),
            "Sua anh 2 trong danh sach Da face. Keo Can bang sang, xoay hoac cat roi Xong.");
  // A quarter turn makes the 4x2 image 2x4, which is why a width of 2 is expected below. The lists
  // are compared after the confirm, which hands the edited image back to the controller.
  Editor->HandleRotateClicked();
  Editor->HandleConfirmClicked();
  ASSERT_EQ(C->ChonMauMultiPreviewTextures.size(), 3u);
  EXPECT_EQ(C->ChonMauMultiPreviewTextures[0], Images[0]);
  EXPECT_EQ(C->ChonMauMultiPreviewTextures[2], Images[2]);
  EXPECT_NE(C->ChonMauMultiPreviewTextures[1], Images[1]);
  EXPECT_EQ(C->ChonMauMultiPreviewTextures[1]->GetSizeX(), 2);  // turned
  EXPECT_EQ(C->ChonMauMultiRoughnessTextures[0], Roughness[0]);
  // The roughness map belongs to the old pixels and is made anew, whereas the relief map chosen
  // for this slot is kept.
  EXPECT_NE(C->ChonMauMultiRoughnessTextures[1], Roughness[1]);
  EXPECT_EQ(C->ChonMauMultiPreviewNormalTextures[1].Get(), Relief);

  // The editor is made once and re-targeted: a set, by its index.
  C->ChonMauSetPreviewTextures = {{Images[0], nullptr, Relief, 4}, {Images[2], nullptr, nullptr, 2}};
  C->ChonMauSelectedSetIndex = 1;
  ASSERT_TRUE(C->OpenChonMauImageEditorSetBased());
  UDunivo2ChonMauImageEditWidget* Again = C->ChonMauImageEditWidget.Get();
  EXPECT_EQ(Again->EditStatusText->GetText(), "Sua bo 2. Keo Can bang sang, xoay hoac cat roi Xong.");
  ASSERT_TRUE(C->OpenChonMauImageEditorSetBased());
  EXPECT_EQ(C->ChonMauImageEditWidget.Get(), Again);
  Again->HandleCropTileRatioClicked();
  Again->HandleConfirmClicked();
  EXPECT_EQ(C->ChonMauSetPreviewTextures[1].Texture->GetSizeX(), 4);
  // The set had no roughness map before the edit, so the commit must have made one; its row count
  // of 2 is left alone.
  EXPECT_NE(C->ChonMauSetPreviewTextures[1].RoughnessTexture.Get(), nullptr);
  EXPECT_EQ(C->ChonMauSetPreviewTextures[1].RowCount, 2);
  EXPECT_EQ(C->ChonMauSetPreviewTextures[0].Texture, Images[0]);
  EXPECT_EQ(C->ChonMauSetPreviewTextures[0].NormalTexture.Get(), Relief);
}

TEST_F(TileImagePickingTest, TheEditorOpensOnlyOnAnImageAndCommitsOnlyInRange) {
  ADunivo2PlayerController* C = Controller();
  // With empty lists each way of opening the editor is refused before a widget is created.
  EXPECT_FALSE(C->OpenChonMauImageEditor(ETarget::MultiFace));
  EXPECT_FALSE(C->OpenChonMauImageEditorSetBased());
  EXPECT_FALSE(C->OpenChonMauImageEditorSingleFace());
  EXPECT_EQ(C->ChonMauImageEditWidget.Get(), nullptr);

  UTexture2D* Image = MakeTexture(MakeImage(2, 2));
  C->ChonMauMultiPreviewTextures = {Image};
  C->ChonMauSelectedMultiIndex = 5;
  EXPECT_FALSE(C->OpenChonMauImageEditorMultiFace());
  UTexture2D* Edited = MakeTexture(MakeImage(2, 2, 9));
  // Three commits that must be ignored: index 1 is one past the only image, index 0 is out of
  // range in an empty set list, and the last one carries no image.
  C->CommitEditedTileImage(Edited, ETarget::MultiFace, 1);
  C->CommitEditedTileImage(Edited, ETarget::SetBased, 0);
  C->CommitEditedTileImage(nullptr, ETarget::SingleFace, 0);
  EXPECT_EQ(C->ChonMauMultiPreviewTextures[0].Get(), Image);
  EXPECT_TRUE(C->ChonMauMultiRoughnessTextures.empty());
  EXPECT_EQ(C->ChonMauPreviewTexture.Get(), nullptr);
  // A roughness list out of step is brought to the image count.
  C->ChonMauMultiRoughnessTextures = {nullptr, nullptr, nullptr};
  // Three roughness slots for one image are cut to one, and that slot is then filled from the
  // edited image.
  C->CommitEditedTileImage(Edited, ETarget::MultiFace, 0);
  EXPECT_EQ(C->ChonMauMultiPreviewTextures[0].Get(), Edited);
  ASSERT_EQ(C->ChonMauMultiRoughnessTextures.size(), 1u);
  EXPECT_NE(C->ChonMauMultiRoughnessTextures[0].Get(), nullptr);
  // So is it before new images are appended, so each map stays by its image.
  C->ChonMauMultiRoughnessTextures.clear();
  // The null is skipped. The roughness list is first padded to the one existing image, so the new
  // map lands in slot 1 beside its image and not in slot 0.
  C->AddChonMauMultiImages({nullptr, Image});
  ASSERT_EQ(C->ChonMauMultiRoughnessTextures.size(), 2u);
  EXPECT_EQ(C->ChonMauMultiRoughnessTextures[0].Get(), nullptr);
  EXPECT_NE(C->ChonMauMultiRoughnessTextures[1].Get(), nullptr);
}
}  // namespace
