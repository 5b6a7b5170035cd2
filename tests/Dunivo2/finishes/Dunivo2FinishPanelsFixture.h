#pragma once
// The test room in design mode with a fresh widget layer, for the glaze and paint
// panels: view aiming for design clicks, the panel helpers and the undo history.
#include "Dunivo2ScenePanelsTestSupport.h"
#include "Dunivo2SurfaceFinishFixture.h"
#include <fstream>

#include "Dunivo2/shell/Dunivo2UndoSubsystem.h"
#include "engine/io/image/ImageCodecs.h"
#include "engine/os/FileDialogs.h"

struct FDunivo2FinishPanelsTest : FDunivo2SurfaceFinishTest {
  using P = FDunivo2ScenePanelsTest;

  void SetUp() override {
    FDunivo2FinishesTest::SetUp();
    FSlateApplication::Get().Reset();
    Start("/Game/LevelMap/LV_TestBox");
    PC()->SetDesignMode();
  }
  void TearDown() override {
    FFileDialogs::ClearScriptedAnswers();
    FSlateApplication::Get().Reset();
    FDunivo2SurfaceFinishTest::TearDown();
  }

  UDunivo2UndoSubsystem* Undo() const { return GEngine->GetGameInstance()->GetSubsystem<UDunivo2UndoSubsystem>(); }

  // Turns the view to Target and gives its screen position.
  FVector2D Aim(const FVector& Target) {
    const FVector Eye = PC()->GetPawn()->GetActorLocation();
    PC()->SetControlRotation((Target - Eye).Rotation());
    Frames();
    FVector2D Screen;
    EXPECT_TRUE(PC()->ProjectWorldLocationToScreen(Target, Screen));
    return Screen;
  }
  // The middle of a wall's room-side face.
  FVector WallPoint(const FString& Name) const {
    const FBox Box = Actor(Name)->GetComponentsBoundingBox(true);
    FVector At = Box.GetCenter();
    const FVector Size = Box.GetSize();
    if (Size.X < Size.Y) At.X += (200 > At.X ? 1 : -1) * Size.X * 0.5;
    else At.Y += (150 > At.Y ? 1 : -1) * Size.Y * 0.5;
    return At;
  }
  bool ClickSurface(const FString& Name) { return PC()->HandleDesignClick(Aim(WallPoint(Name))); }

  // A small grey PNG in the test's saved-data folder; its path.
  FString WritePng(const FString& Name) const {
    FImage Image;
    Image.Width = Image.Height = 4;
    Image.BGRA.assign(4 * 4 * 4, 128);
    std::vector<uint8> Bytes;
    EXPECT_TRUE(FImageCodecs::EncodePNG(Image, Bytes));
    const FString Path = SavedDir + "/" + Name;
    std::ofstream(Path, std::ios::binary).write(reinterpret_cast<const char*>(Bytes.data()), std::streamsize(Bytes.size()));
    return Path;
  }

  static bool Contains(const std::vector<FString>& Texts, const FString& Text) {
    return std::find(Texts.begin(), Texts.end(), Text) != Texts.end();
  }
  static bool IsShown(const UWidget* Widget) {
    return Widget && Widget->GetVisibility() != ESlateVisibility::Collapsed;
  }
};
