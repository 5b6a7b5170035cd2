// The main road, by clicks only: a room from the start menu, a wall, tiles, a glaze,
// save, back home, the saved room again — and the same design on screen.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "Dunivo2/finishes/Dunivo2BeMatWidget.h"
#include "Dunivo2/tiles/Dunivo2GachChieu.h"
#include "Dunivo2/tiles/Dunivo2GachWorkspaceWidget.h"
#include "engine/render/Material.h"
#include "Dunivo2/tiles/Dunivo2SurfaceSelectionTrace.h"
#include "Dunivo2/tiles/Dunivo2SurfaceTags.h"
#include "engine/io/paths/Paths.h"
#include "engine/os/FileDialogs.h"
#include "engine/ui/Widgets.h"
#include "tests/Dunivo2/shell/Dunivo2ShellWorldFixture.h"
#include "tests/support/HeadlessShots.h"
#include "tests/support/MaterialValuesInForce.h"
#include "tests/support/UserDriver.h"

namespace {
constexpr int32 Width = 1600, Height = 900;

// Mean absolute difference per channel (0..255) inside a rectangle of two frames.
double MeanDifference(const FImage& A, const FImage& B, int32 X0, int32 Y0, int32 X1, int32 Y1) {
  double Sum = 0;
  int64 Count = 0;
  for (int32 Y = std::max(Y0, 0); Y < std::min(Y1, A.Height); ++Y) {
    for (int32 X = std::max(X0, 0); X < std::min(X1, A.Width); ++X) {
      const size_t I = (size_t(Y) * A.Width + X) * 4;
      for (int32 C = 0; C < 3; ++C) Sum += std::abs(int32(A.BGRA[I + C]) - int32(B.BGRA[I + C]));
      Count += 3;
    }
  }
  return Count ? Sum / double(Count) : 0;
}

class Dunivo2MainRoad : public FDunivo2ShellWorldTest {
 protected:
  void SetUp() override {
    FFileDialogs::ClearScriptedAnswers();
    const char* Dir = std::getenv("DUNIVO2_TEST_SHOTS");
    ShotDir = Dir ? FString(Dir) : SavedDir().string();
  }
  void TearDown() override {
    FFileDialogs::ClearScriptedAnswers();
    Shots.Stop();
    FDunivo2ShellWorldTest::TearDown();
  }
  FImage Shot(const char* Name) {
    FImage Image;
    EXPECT_TRUE(Shots.Shot(ShotDir + "/main-road-" + Name + ".png", &Image)) << Name;
    return Image;
  }
  // Where the view shows a wall (not behind furniture), left of the workspace and below the toolbar:
  // where a person would click. Found by tracing, as the click itself will.
  FVector2D FindWallOnScreen() const {
    for (int32 Y = 300; Y < 800; Y += 25) {
      for (int32 X = 100; X < 1000; X += 25) {
        std::vector<FHitResult> Hits;
        if (!Dunivo2Selection::TraceFromScreen(*Controller(), FVector2D(X, Y), Dunivo2Selection::SurfaceTraceLength,
                                               "MainRoadTrace", Hits) || Hits.empty()) {
          continue;
        }
        const AActor* First = Hits.front().GetActor();
        if (ActorHasSurfaceTag(First, "Tuong") && !IsGeneratedTileWallActor(First)) return FVector2D(X, Y);
      }
    }
    ADD_FAILURE() << "no wall in sight";
    return FVector2D(Width / 3, Height / 2);
  }
  // The design as the wall's tile material holds it: the value in force of every parameter
  // (given or the material's own), so a map bound on one side only shows.
  static std::map<FString, FString> DesignOf(const FString& Name) {
    UMaterialInstanceDynamic* M = FindGachChieuMaterial(FindWorldActorByName(World(), Name));
    if (!M) return {};
    std::map<FString, FString> Out = MaterialValuesInForce(*M);
    Out["parent"] = M->Parent ? M->Parent->GetName() : "-";
    return Out;
  }
  void CloseNotice() {
    UWidget* Close = FUserDriver::Find("Đóng");
    ASSERT_NE(Close, nullptr) << "no notice shown";
    User.Click(Close);
  }

  FUserDriver User;
  FHeadlessShots Shots;
  FString ShotDir;
};

TEST_F(Dunivo2MainRoad, TilesAndGlazeLaidByClicksAreSavedAndComeBack) {
  StartOn("/Game/LevelMap/LV_Menu");
  FString Error;
  if (!Shots.Start(Width, Height, Error)) GTEST_SKIP() << "No headless renderer: " << Error;
  Frames(2);

  User.Click("Phòng khách");
  Frames(3);
  ASSERT_EQ(World()->GetMapName(), "LV_PhongKhach");
  ADunivo2PlayerController* C = Controller();
  ASSERT_NE(C, nullptr);

  // The display quality the project will carry, chosen first (a room starts on the engine's
  // own settings until a tier is applied; a reopened project applies its tier).
  User.Click("Setting");
  User.Click("CaoButton");
  User.Click("Đóng");
  User.Click("Thiet ke");
  ASSERT_EQ(C->InteractionMode, EDunivo2InteractionMode::Design);
  const FVector2D Wall = FindWallOnScreen();
  const FImage Bare = Shot("bare");

  // With no tool open a click selects nothing; the workspace takes the wall.
  User.Click("Gach");
  UDunivo2GachWorkspaceWidget* Workspace = C->GachWorkspaceWidget.Get();
  ASSERT_TRUE(Workspace && Workspace->IsInViewport());
  User.Click(Wall);
  ASSERT_EQ(C->SelectedRegionActors.size(), 1u);
  const FString WallName = C->SelectedRegionActors.front()->GetName();
  User.Click("Kich thuoc");
  User.Click("So le ngang");
  User.Click("SINH GACH");
  EXPECT_EQ(Workspace->StatusText->GetText(), "Da op gach chieu cho 1 actor Tuong");
  const FImage Tiled = Shot("tiled");
  // Around the clicked point the wall now shows tiles (grout lines), not the bare wall.
  const int32 X = int32(Wall.X), Y = int32(Wall.Y);
  EXPECT_GT(MeanDifference(Bare, Tiled, X - 60, Y - 60, X + 60, Y + 60), 2.0);

  User.Click("Men");  // the clicked wall is still in the glaze's scope
  User.Click("Men Matt");
  User.Click("AP MEN");
  EXPECT_EQ(Workspace->StatusText->GetText(), "Da ap men.");
  ASSERT_EQ(C->SurfaceBeMatAssignments.count(WallName), 1u) << Workspace->HostedBeMat->ApplyStatusText->GetText();

  const FString Project = FPaths::Combine(SavedDir().string(), "Nha Mau");
  FFileDialogs::QueueAnswer(Project);
  User.Click("Luu");
  ASSERT_TRUE(std::filesystem::exists(Project + ".dunivo2"));
  CloseNotice();
  User.Click("X");  // the workspace closes; the selection outline goes with it
  Frames(2);
  const FImage Saved = Shot("saved");
  const std::map<FString, FString> SavedDesign = DesignOf(WallName);
  ASSERT_FALSE(SavedDesign.empty());

  User.Click("Home");
  Frames(3);
  ASSERT_EQ(World()->GetMapName(), "LV_Menu");
  User.Click("Phong da luu");
  User.Click("Nha Mau");
  Frames(5);
  ASSERT_EQ(World()->GetMapName(), "LV_PhongKhach");
  CloseNotice();
  Frames(2);
  const FImage Reopened = Shot("reopened");
  const std::map<FString, FString> ReopenedDesign = DesignOf(WallName);
  // The reopened wall holds exactly what the saved one did: no relief or roughness map it never had.
  ExpectSameValues(SavedDesign, ReopenedDesign, "reopened");
  // The wall shows its tiles again, as they were saved, and the rest of the room looks as it did.
  EXPECT_GT(MeanDifference(Bare, Reopened, X - 60, Y - 60, X + 60, Y + 60), 2.0);
  EXPECT_LT(MeanDifference(Saved, Reopened, X - 60, Y - 60, X + 60, Y + 60), 0.5);
  EXPECT_LT(MeanDifference(Saved, Reopened, 400, 120, Width, Height), 1.5);
}
}  // namespace
