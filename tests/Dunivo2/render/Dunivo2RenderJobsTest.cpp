// The render jobs: one per game instance, the same across level travel, and ended with the
// game instance together with every callback they still hold in the engine.
#include <gtest/gtest.h>

#include "Dunivo2/render/Dunivo2RenderJobs.h"
#include "Dunivo2/shell/Dunivo2ShellWorldFixture.h"
#include "engine/movie/MoviePipelineQueue.h"
#include "engine/world/GameplayStatics.h"

namespace {
class UDunivo2JobsTestExecutor : public UMoviePipelineExecutorBase {
  D2_CLASS(UDunivo2JobsTestExecutor, UMoviePipelineExecutorBase)
 public:
  void Finish(bool bSuccess) { FinishedEvent.Broadcast(this, bSuccess); }
};

using FDunivo2RenderJobsTest = FDunivo2ShellWorldTest;

TEST_F(FDunivo2RenderJobsTest, TheJobStateLivesAcrossLevelTravelAndEndsWithTheGameInstance) {
  StartOn("/Game/LevelMap/LV_TestBox");
  ADunivo2PlayerController* First = Controller();
  ASSERT_NE(First, nullptr);
  UDunivo2RenderJobs* Jobs = Dunivo2Render::FindRenderJobs(First);
  ASSERT_NE(Jobs, nullptr);
  EXPECT_EQ(Dunivo2Render::FindRenderJobs(World()), Jobs);
  EXPECT_EQ(Dunivo2Render::FindRenderJobs(nullptr), Jobs) << "a console command reaches the running engine's";

  // A job that waits for the level reload, as the surface-mask pass does: its record and legend,
  // a hook on the next world and handlers on the executor.
  FDunivo2RenderState& S = Jobs->Render;
  S.SurfaceMaskJob = std::make_unique<FDunivo2SurfaceMaskJob>();
  S.SurfaceMaskJob->Name = "Phong";
  S.MaterialIdLegend.push_back({"Son: #FFFFFF", FLinearColor::White});
  Jobs->Video.VideoLastOutputPath = "/x/Clip.mp4";
  int32 BeginPlays = 0, Finishes = 0;
  S.PostLoadMapHook.Bind([&BeginPlays](UWorld*) { ++BeginPlays; });
  auto* Executor = NewObject<UDunivo2JobsTestExecutor>(GetTransientPackage(), NAME_None, RF_Transient);
  Executor->AddToRoot();
  auto CountFinish = [&Finishes](UMoviePipelineExecutorBase*, bool) { ++Finishes; };
  S.SurfaceMaskExecutor.Bind(*Executor, CountFinish);
  Jobs->Video.FramesExecutor.Bind(*Executor, CountFinish);

  UGameplayStatics::OpenLevel(First, "/Game/LevelMap/LV_TestBox");
  Frames(2);
  ADunivo2PlayerController* Second = Controller();
  ASSERT_NE(Second, nullptr);
  EXPECT_NE(Second, First);
  EXPECT_EQ(Dunivo2Render::FindRenderJobs(Second), Jobs) << "the next room has the same jobs";
  ASSERT_NE(S.SurfaceMaskJob, nullptr);
  EXPECT_EQ(S.SurfaceMaskJob->Name, "Phong");
  ASSERT_EQ(S.MaterialIdLegend.size(), 1u);
  EXPECT_EQ(S.MaterialIdLegend[0].Label, "Son: #FFFFFF");
  EXPECT_EQ(Jobs->Video.VideoLastOutputPath, "/x/Clip.mp4");
  EXPECT_EQ(BeginPlays, 1) << "the hook saw the loaded world";
  Executor->Finish(true);
  EXPECT_EQ(Finishes, 2);

  const TWeakObjectPtr<UDunivo2RenderJobs> Ended(Jobs);
  UEngine::Shutdown();
  EXPECT_FALSE(Ended.IsValid());
  EXPECT_EQ(Dunivo2Render::FindRenderJobs(nullptr), nullptr);
  // What the jobs still held went with them: the next game's first world and the executor reach nothing.
  StartOn("/Game/LevelMap/LV_TestBox");
  EXPECT_EQ(BeginPlays, 1);
  Executor->Finish(false);
  EXPECT_EQ(Finishes, 2);
  UDunivo2RenderJobs* Fresh = Dunivo2Render::FindRenderJobs(World());
  ASSERT_NE(Fresh, nullptr);
  EXPECT_EQ(Fresh->Render.SurfaceMaskJob, nullptr);
  EXPECT_TRUE(Fresh->Render.MaterialIdLegend.empty());
  EXPECT_TRUE(Fresh->Video.VideoLastOutputPath.empty());
  Executor->RemoveFromRoot();
}
}  // namespace
