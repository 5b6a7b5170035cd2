// Keyed curves, transform tracks on bindings, and sequence copies that carry them.
#include <gtest/gtest.h>

#include "engine/movie/MovieScene.h"
#include "engine/movie/MovieScene3DTransformTrack.h"
#include "engine/world/Engine.h"
#include "engine/world/World.h"

namespace {
// Covers the order in which Evaluate looks for a value: keys first, then the default, and an empty
// optional when there is neither.
TEST(MovieSceneDoubleChannelTest, LinearKeysInterpolateAndHoldOutsideTheirRange) {
  FMovieSceneDoubleChannel Channel;
  EXPECT_FALSE(Channel.Evaluate(0).has_value()) << "no key, no default";
  Channel.SetDefault(1.0);
  EXPECT_EQ(Channel.Evaluate(7), 1.0);
  // Frame 10 goes in before frame 0, so the sorted times below show that a key is placed by its
  // frame and not by the order of the calls.
  Channel.AddLinearKey(10, 100.0);
  Channel.AddLinearKey(0, 0.0);
  Channel.AddConstantKey(20, 50.0);
  Channel.AddLinearKey(20, 40.0);  // replaces the key at the same frame
  EXPECT_EQ(Channel.GetTimes(), (std::vector<int32>{0, 10, 20}));
  // Between keys the value is blended: frame 2.5 is a quarter of the way from 0 to 100, giving 25,
  // and frame 15 is halfway from 100 to 40, giving 70. Frames -5 and 99 take the nearest key's
  // value, so the default of 1.0 no longer shows once keys exist.
  const struct {
    double Frame, Expected;
  } Cases[] = {{-5, 0}, {0, 0}, {2.5, 25}, {10, 100}, {15, 70}, {20, 40}, {99, 40}};
  for (const auto& C : Cases) EXPECT_DOUBLE_EQ(*Channel.Evaluate(C.Frame), C.Expected) << C.Frame;

  FMovieSceneDoubleChannel Steps;
  // A constant key keeps its value right up to the next key. A linear blend at frame 3.9 would
  // give 8.85 instead of 3.
  Steps.AddConstantKey(0, 3.0);
  Steps.AddConstantKey(4, 9.0);
  EXPECT_DOUBLE_EQ(*Steps.Evaluate(3.9), 3.0);
}

struct FMovieSceneTrackTest : ::testing::Test {
  void SetUp() override { UEngine::Init("/Game/LevelMap/LV_TestBox"); }
  void TearDown() override {
    // Garbage is collected after the shutdown, so that objects the engine lets go can be reclaimed
    // before the next test starts.
    UEngine::Shutdown();
    CollectGarbage();
  }
  UWorld* World() const { return GEngine->GetCurrentWorld(); }

  // A sequence whose possessable moves from (0,0,0) yaw 170 to (100,0,50) yaw 190 over frames 0..1.
  static ULevelSequence* MakeMovingSequence(FGuid& OutGuid) {
    auto* Sequence = NewObject<ULevelSequence>(GetTransientPackage(), NAME_None, RF_Transient);
    UMovieScene* Scene = Sequence->GetMovieScene();
    // This guid is the link between the parts: the track hangs on it here, and the tests later tie
    // it to an actor or look the track up by it.
    OutGuid = Scene->AddPossessable("Camera", ACineCameraActor::StaticClass());
    auto* Track = Scene->AddTrack<UMovieScene3DTransformTrack>(OutGuid);
    auto* Section = Cast<UMovieScene3DTransformSection>(Track->CreateNewSection());
    // The end frame is 2 so that the section covers both keyed frames, 0 and 1.
    Section->SetRange({0, 2});
    Track->AddSection(*Section);
    // Channels 0 to 2 drive location X, Y and Z, channel 5 drives yaw, and 6 to 8 drive scale.
    // Channels 1, 3 and 4 get neither key nor default, so they evaluate to nothing.
    std::vector<FMovieSceneDoubleChannel*> C = Section->GetDoubleChannels();
    for (int32 I = 6; I < 9; ++I) C[I]->SetDefault(1.0);
    C[0]->AddLinearKey(0, 0.0);
    C[0]->AddLinearKey(1, 100.0);
    C[2]->AddLinearKey(0, 0.0);
    C[2]->AddLinearKey(1, 50.0);
    // Yaw is keyed as plain degrees across the 180 wrap, so it keeps turning the same way instead
    // of swinging back through zero.
    C[5]->AddLinearKey(0, 170.0);
    C[5]->AddLinearKey(1, 190.0);
    return Sequence;
  }
};

TEST_F(FMovieSceneTrackTest, BindingTracksMoveTheOverrideActorElseTheBoundOne) {
  FGuid Guid;
  ULevelSequence* Sequence = MakeMovingSequence(Guid);
  UMovieScene* Scene = Sequence->GetMovieScene();
  EXPECT_EQ(Scene->AddTrack(ACineCameraActor::StaticClass(), Guid), nullptr) << "not a track class";
  EXPECT_EQ(Scene->AddTrack<UMovieScene3DTransformTrack>(FGuid()), nullptr) << "no binding";
  // The two refused calls above must leave no trace, so the one binding from the helper is still
  // the whole list.
  ASSERT_EQ(Scene->GetBindingsWithTracks(), std::vector<FGuid>{Guid});

  // Starting at 5 on each axis makes an untouched axis visible: X and Z become 100 and 50, while Y
  // has to stay 5.
  auto* Bound = World()->SpawnActor<ACineCameraActor>(FVector(5, 5, 5), FRotator());
  Sequence->BindPossessableObject(Guid, *Bound, World());
  MovieScene::EvaluateBindingTracks(*Sequence, *World(), 1);
  EXPECT_TRUE(Bound->GetActorLocation().Equals(FVector(100, 5, 50))) << "Y has no key and stays";
  // The key holds 190, which normalizes to 190 - 360 = -170.
  EXPECT_NEAR(FRotator::NormalizeAxis(Bound->GetActorRotation().Yaw), -170.0, 1e-6);
  EXPECT_TRUE(Bound->GetActorScale3D().Equals(FVector(1, 1, 1)));

  // A sequence actor's override wins over the sequence's own binding.
  auto* Player = World()->SpawnActor<ALevelSequenceActor>(FVector(), FRotator());
  auto* Override = World()->SpawnActor<ACineCameraActor>(FVector(), FRotator());
  Player->SetBinding({Guid}, {Override});
  MovieScene::EvaluateBindingTracks(*Sequence, *World(), 0);
  EXPECT_TRUE(Override->GetActorLocation().Equals(FVector(0, 0, 0)));
  // The override was spawned at the origin, where frame 0 also puts it, so the yaw of 170 is what
  // shows that the track reached it.
  EXPECT_NEAR(FRotator::NormalizeAxis(Override->GetActorRotation().Yaw), 170.0, 1e-6);
  EXPECT_TRUE(Bound->GetActorLocation().Equals(FVector(100, 5, 50))) << "left where frame 1 put it";
}

TEST_F(FMovieSceneTrackTest, ACopyOwnsItsTracksAndCameraTemplates) {
  FGuid Guid;
  ULevelSequence* Sequence = MakeMovingSequence(Guid);
  // The template is created inside the source movie scene, so a copied scene that merely kept the
  // pointer would share this actor.
  auto* Template = NewObject<ACineCameraActor>(Sequence->GetMovieScene(), "CineCameraActor_Template", RF_Transient);
  Template->GetCineCameraComponent()->FieldOfView = 40.f;
  Sequence->GetMovieScene()->AddSpawnable("CineCameraActor", ACineCameraActor::StaticClass(), Template);

  // Binding guids survive the duplication, which is why the same guid finds the track in the copy.
  ULevelSequence* Copy = Sequence->Duplicate(GetTransientPackage());
  const std::vector<UMovieSceneTrack*> Tracks = Copy->GetMovieScene()->FindTracks(Guid);
  ASSERT_EQ(Tracks.size(), 1u);
  EXPECT_NE(Tracks[0], Sequence->GetMovieScene()->FindTracks(Guid)[0]);
  auto* Section = Cast<UMovieScene3DTransformSection>(Tracks[0]->GetAllSections().at(0));
  ASSERT_NE(Section, nullptr);
  EXPECT_EQ(Section->GetRange().EndFrame, 2);
  EXPECT_DOUBLE_EQ(*Section->GetChannel(5).Evaluate(1), 190.0);
  // Adding at frame 1 replaces the copied 190 key. If the two sequences shared a channel, the
  // original would now read 0.
  Section->GetDoubleChannels()[5]->AddLinearKey(1, 0.0);
  auto* Original = Cast<UMovieScene3DTransformSection>(Sequence->GetMovieScene()->FindTracks(Guid)[0]->GetAllSections()[0]);
  EXPECT_DOUBLE_EQ(*Original->GetChannel(5).Evaluate(1), 190.0) << "editing the copy leaves the original";

  auto* CopiedTemplate = Cast<ACineCameraActor>(Copy->GetMovieScene()->GetSpawnable(0).ObjectTemplate.Get());
  ASSERT_NE(CopiedTemplate, nullptr);
  EXPECT_NE(CopiedTemplate, Template);
  EXPECT_FLOAT_EQ(CopiedTemplate->GetCineCameraComponent()->FieldOfView, 40.f);
  // Writing 75 through the copy checks one level deeper: the camera component must be separate
  // too, not just the actor that holds it.
  CopiedTemplate->GetCineCameraComponent()->FieldOfView = 75.f;
  EXPECT_FLOAT_EQ(Template->GetCineCameraComponent()->FieldOfView, 40.f);
}
}  // namespace
