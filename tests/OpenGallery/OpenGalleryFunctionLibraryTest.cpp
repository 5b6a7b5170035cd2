#include "OpenGallery/OpenGalleryFunctionLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

#include "engine/io/file/FileHelper.h"
#include "engine/io/image/ImageCodecs.h"
#include "engine/os/FileDialogs.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"

namespace {
class UGalleryPickRecorder : public UObject {
  D2_CLASS(UGalleryPickRecorder, UObject)
 public:
  std::vector<std::pair<UButton*, UTexture2D*>> SinglePicks;
  std::vector<UButton*> MultiPicks;
  std::vector<UTexture2D*> Consumed;
  // When false, the multi callback leaves its textures pending, so a test can see what the next
  // pick does with them.
  bool bConsumeInCallback = true;

  void HandleImagePicked(UButton* TargetButton, UTexture2D* PickedTexture) {
    SinglePicks.emplace_back(TargetButton, PickedTexture);
  }
  // Starts another pick for NextButton from inside the callback, once.
  UButton* NextButton = nullptr;
  void HandleImagePickedThenPickAgain(UButton* TargetButton, UTexture2D* PickedTexture) {
    SinglePicks.emplace_back(TargetButton, PickedTexture);
    if (UButton* Next = std::exchange(NextButton, nullptr)) {
      FOnGalleryImagePicked Again;
      Again.BindDynamic(this, &UGalleryPickRecorder::HandleImagePicked);
      UOpenGalleryFunctionLibrary::OpenGalleryAsync(Next, Again);
    }
  }
  void HandleMultiImagesPicked(UButton* TargetButton) {
    MultiPicks.push_back(TargetButton);
    if (bConsumeInCallback) Consumed = UOpenGalleryFunctionLibrary::ConsumePendingMultiGalleryTextures();
  }
};

class OpenGalleryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FFileDialogs::ClearScriptedAnswers();
    // Called for its side effect: the result is dropped so that textures left pending by an
    // earlier test cannot show up in this one.
    UOpenGalleryFunctionLibrary::ConsumePendingMultiGalleryTextures();
    // The process id keeps test programs running at the same time out of each other's folder;
    // tests within one process reuse the path, which TearDown removes.
    Folder = std::filesystem::temp_directory_path() / ("opengallery_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(Folder);
    Recorder = NewObject<UGalleryPickRecorder>();
    Button = NewObject<UButton>();
  }
  void TearDown() override {
    FFileDialogs::ClearScriptedAnswers();
    std::filesystem::remove_all(Folder);
  }
  // A Width x 1 PNG; returns its path.
  FString WritePng(const char* Name, int32 Width) {
    FImage Image;
    Image.Width = Width;
    Image.Height = 1;
    // Four bytes a pixel, all 200. The tests tell images apart by width alone, so the colour does
    // not matter.
    Image.BGRA.assign(size_t(Width) * 4, 200);
    std::vector<uint8> Bytes;
    EXPECT_TRUE(FImageCodecs::EncodePNG(Image, Bytes));
    const FString Path = (Folder / Name).string();
    EXPECT_TRUE(FFileHelper::SaveArrayToFile(Bytes, Path));
    return Path;
  }
  FOnGalleryImagePicked SingleCallback() {
    FOnGalleryImagePicked Callback;
    Callback.BindDynamic(Recorder, &UGalleryPickRecorder::HandleImagePicked);
    return Callback;
  }
  FOnGalleryMultiImagesPicked MultiCallback() {
    FOnGalleryMultiImagesPicked Callback;
    Callback.BindDynamic(Recorder, &UGalleryPickRecorder::HandleMultiImagesPicked);
    return Callback;
  }

  std::filesystem::path Folder;
  UGalleryPickRecorder* Recorder = nullptr;
  UButton* Button = nullptr;
};

TEST_F(OpenGalleryTest, SinglePickDeliversTheLoadedImageWithTheButton) {
  FFileDialogs::QueueAnswer(WritePng("a.png", 3));
  UOpenGalleryFunctionLibrary::OpenGalleryAsync(Button, SingleCallback());
  ASSERT_EQ(Recorder->SinglePicks.size(), 1u);
  EXPECT_EQ(Recorder->SinglePicks[0].first, Button);
  ASSERT_NE(Recorder->SinglePicks[0].second, nullptr);
  EXPECT_EQ(Recorder->SinglePicks[0].second->GetSizeX(), 3);
  ASSERT_EQ(FFileDialogs::GetShownRequests().size(), 1u);
  EXPECT_EQ(FFileDialogs::GetShownRequests()[0].Kind, EFileDialogKind::OpenFile);
}

TEST_F(OpenGalleryTest, CancelledOrUnreadableSinglePickNeverCallsBack) {
  FFileDialogs::QueueCancel();
  UOpenGalleryFunctionLibrary::OpenGalleryAsync(Button, SingleCallback());
  FFileDialogs::QueueAnswer((Folder / "missing.png").string());
  UOpenGalleryFunctionLibrary::OpenGalleryAsync(Button, SingleCallback());
  // The file a.png is written, but the answer names a.png.nope, which does not exist.
  FFileDialogs::QueueAnswer(WritePng("a.png", 2) + ".nope");
  UOpenGalleryFunctionLibrary::OpenGalleryAsync(Button, SingleCallback());
  EXPECT_TRUE(Recorder->SinglePicks.empty());
  // No answers left: counts as cancelled and returns at once.
  UOpenGalleryFunctionLibrary::OpenGalleryAsync(nullptr, SingleCallback());
  EXPECT_TRUE(Recorder->SinglePicks.empty());
}

TEST_F(OpenGalleryTest, APickStartedFromACallbackKeepsItsOwnButtonAndCallback) {
  UButton* Other = NewObject<UButton>();
  Recorder->NextButton = Other;
  FFileDialogs::QueueAnswer(WritePng("a.png", 3));
  FFileDialogs::QueueAnswer(WritePng("b.png", 5));
  FOnGalleryImagePicked First;
  First.BindDynamic(Recorder, &UGalleryPickRecorder::HandleImagePickedThenPickAgain);
  UOpenGalleryFunctionLibrary::OpenGalleryAsync(Button, First);
  ASSERT_EQ(Recorder->SinglePicks.size(), 2u);
  EXPECT_EQ(Recorder->SinglePicks[0].first, Button);
  EXPECT_EQ(Recorder->SinglePicks[0].second->GetSizeX(), 3);
  EXPECT_EQ(Recorder->SinglePicks[1].first, Other);
  EXPECT_EQ(Recorder->SinglePicks[1].second->GetSizeX(), 5);
}

TEST_F(OpenGalleryTest, MultiPickCollectsFilesUntilCancelInOrderSkippingUnreadable) {
  // The widths identify the files: 1, a missing file, 2, then the cancel that ends the pick. The
  // expected result is therefore the two widths 1 and 2.
  FFileDialogs::QueueAnswer(WritePng("a.png", 1));
  FFileDialogs::QueueAnswer((Folder / "missing.png").string());
  FFileDialogs::QueueAnswer(WritePng("b.png", 2));
  FFileDialogs::QueueCancel();
  // Queued behind the cancel, so a pick that read on past it would deliver a third image, 9 wide.
  FFileDialogs::QueueAnswer(WritePng("after_cancel.png", 9));
  UOpenGalleryFunctionLibrary::OpenGalleryMultiAsync(Button, MultiCallback());

  ASSERT_EQ(Recorder->MultiPicks.size(), 1u);
  EXPECT_EQ(Recorder->MultiPicks[0], Button);
  // Filled from inside the callback, which shows the textures are already pending when it is
  // called.
  ASSERT_EQ(Recorder->Consumed.size(), 2u);
  EXPECT_EQ(Recorder->Consumed[0]->GetSizeX(), 1);
  EXPECT_EQ(Recorder->Consumed[1]->GetSizeX(), 2);
  // Consumed once: a second consume is empty.
  EXPECT_TRUE(UOpenGalleryFunctionLibrary::ConsumePendingMultiGalleryTextures().empty());
}

TEST_F(OpenGalleryTest, PendingTexturesAreEmptiedByEveryNewMultiPick) {
  EXPECT_TRUE(UOpenGalleryFunctionLibrary::ConsumePendingMultiGalleryTextures().empty());

  // Leaves a.png and b.png pending, so that the cancelled pick below has something to empty.
  Recorder->bConsumeInCallback = false;
  FFileDialogs::QueueAnswer(WritePng("a.png", 1));
  FFileDialogs::QueueAnswer(WritePng("b.png", 2));
  FFileDialogs::QueueCancel();
  UOpenGalleryFunctionLibrary::OpenGalleryMultiAsync(Button, MultiCallback());
  ASSERT_EQ(Recorder->MultiPicks.size(), 1u);

  // A cancelled multi pick still empties what the last one left, and calls nothing.
  FFileDialogs::QueueCancel();
  UOpenGalleryFunctionLibrary::OpenGalleryMultiAsync(Button, MultiCallback());
  EXPECT_EQ(Recorder->MultiPicks.size(), 1u);
  EXPECT_TRUE(UOpenGalleryFunctionLibrary::ConsumePendingMultiGalleryTextures().empty());

  FFileDialogs::QueueAnswer(WritePng("c.png", 3));
  FFileDialogs::QueueAnswer(WritePng("d.png", 4));
  FFileDialogs::QueueCancel();
  UOpenGalleryFunctionLibrary::OpenGalleryMultiAsync(Button, MultiCallback());
  // Taken outside the callback this time; the widths 3 and 4 show that only this pick's files are
  // there.
  std::vector<UTexture2D*> All = UOpenGalleryFunctionLibrary::ConsumePendingMultiGalleryTextures();
  ASSERT_EQ(All.size(), 2u);
  EXPECT_EQ(All[0]->GetSizeX(), 3);
  EXPECT_EQ(All[1]->GetSizeX(), 4);
}
}  // namespace
