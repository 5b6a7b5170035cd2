/*
 * Pushes the fixture's pawn around the box room and checks that swept movement never lets it
 * through a wall or the floor. Two tests call the movement component directly through MovePawnBy,
 * while the last one goes through movement input and engine frames.
 */
#include "WorldTestSupport.h"
#include "engine/world/components/ShapeComponents.h"

namespace {
// The application's MovePawnBy: one swept move, then one slide along the hit.
void MovePawnBy(APawn* Pawn, const FVector& Offset) {
  UPawnMovementComponent* Movement = Pawn->GetMovementComponent();
  USceneComponent* Updated = Movement->UpdatedComponent();
  FHitResult Hit;
  Movement->SafeMoveUpdatedComponent(Offset, Updated->GetComponentQuat(), true, Hit);
  // Hit.Time is the fraction already travelled, so 1 - Hit.Time is what remains for the slide.
  if (Hit.IsValidBlockingHit()) Movement->SlideAlongSurface(Offset, 1.f - Hit.Time, Hit.Normal, Hit);
}

// The pawn's centre must stay a radius away from each face: with 16 that is X 16 to 384, Y 16 to
// 284 and Z 16 to 254, give or take 0.01.
bool InsideRoom(const FVector& P, double Radius) {
  return P.X >= Radius - 0.01 && P.X <= 400 - Radius + 0.01 && P.Y >= Radius - 0.01 && P.Y <= 300 - Radius + 0.01 &&
         P.Z >= Radius - 0.01 && P.Z <= 270 - Radius + 0.01;
}
}  // namespace

TEST_F(FWorldTest, PawnSweepsStopAtWallsAndSlideAlongThem) {
  Start("LV_TestBox");
  APawn* Pawn = PC()->GetPawn();
  ASSERT_NE(Pawn, nullptr);
  // Straight into the +X wall (inner face x = 400): stops a radius short.
  MovePawnBy(Pawn, FVector(1000, 0, 0));
  EXPECT_NEAR(Pawn->GetActorLocation().X, 400 - 16, 0.2);
  EXPECT_NEAR(Pawn->GetActorLocation().Y, 150, 1e-6);
  // Diagonally into it: blocked along X, slides along Y.
  MovePawnBy(Pawn, FVector(100, 100, 0));
  EXPECT_NEAR(Pawn->GetActorLocation().X, 400 - 16, 0.2);
  EXPECT_GT(Pawn->GetActorLocation().Y, 200);
  EXPECT_LE(Pawn->GetActorLocation().Y, 300 - 16 + 0.01);
}

TEST_F(FWorldTest, PawnNeverLeavesTheRoomWhateverTheMoves) {
  Start("LV_TestBox");
  APawn* Pawn = PC()->GetPawn();
  FRandomStream Random(1234);
  for (int32 I = 0; I < 3000; ++I) {
    // Every tenth move may be far longer than the room, which would expose a sweep that tunnels
    // through a wall.
    const double Length = Random.FRandRange(0.0, I % 10 == 0 ? 5000.0 : 60.0);
    MovePawnBy(Pawn, Random.GetUnitVector() * Length);
    ASSERT_TRUE(InsideRoom(Pawn->GetActorLocation(), 16)) << I << " " << Pawn->GetActorLocation().ToString();
  }
}

TEST_F(FWorldTest, FlyingMovementFromInputStopsAtTheFloor) {
  Start("LV_TestBox");
  APawn* Pawn = PC()->GetPawn();
  for (int32 I = 0; I < 240; ++I) {
    Pawn->AddMovementInput(FVector(0, 0, -1), 1.f);
    Frames(1);
  }
  EXPECT_NEAR(Pawn->GetActorLocation().Z, 16, 0.2);
  EXPECT_TRUE(InsideRoom(Pawn->GetActorLocation(), 16));
}
