#pragma once
// The empty test room in design mode, with helpers that aim the view at a point,
// click it through the controller, and build generated tile walls.
#include "Dunivo2/shell/Dunivo2ShellWorldFixture.h"
#include "Dunivo2/tiles/Dunivo2GachChieu.h"
#include "Dunivo2/tiles/Dunivo2SurfaceTags.h"
#include "engine/render/StaticMesh.h"
#include "engine/world/StaticMeshComponent.h"

class FDunivo2TileWorldTest : public FDunivo2ShellWorldTest {
 protected:
  void SetUp() override {
    StartOn("/Game/LevelMap/LV_TestBox");
    ASSERT_NE(Controller(), nullptr);
    Controller()->SetDesignMode();
  }
  void TearDown() override {
    FDunivo2ShellWorldTest::TearDown();
  }

  static AActor* Actor(const FString& Name) { return FindWorldActorByName(World(), Name); }

  // Turns the view to Target and gives its screen position.
  static FVector2D Aim(const FVector& Target) {
    ADunivo2PlayerController* C = Controller();
    const FVector Eye = C->GetPawn()->GetActorLocation();
    C->SetControlRotation((Target - Eye).Rotation());
    Frame();
    FVector2D Screen;
    EXPECT_TRUE(C->ProjectWorldLocationToScreen(Target, Screen));
    return Screen;
  }
  // The middle of the room-side face of a wall (its box centre moved towards the room centre).
  static FVector WallPoint(const FString& Name) {
    const FBox Box = Actor(Name)->GetComponentsBoundingBox(true);
    FVector P = Box.GetCenter();
    const FVector Room(200, 150, P.Z);
    const FVector Size = Box.GetSize();
    if (Size.X < Size.Y) P.X += (Room.X > P.X ? 1 : -1) * Size.X * 0.5;
    else P.Y += (Room.Y > P.Y ? 1 : -1) * Size.Y * 0.5;
    return P;
  }
  static FVector FloorPoint() { return FVector(260, 150, Actor("San_1")->GetComponentsBoundingBox(true).Max.Z); }

  // A generated tile wall of Rows x Columns tiles 20 cm wide (local X) and high (local Y),
  // placed from Origin; tagged "Tuong" too (it must still never count as a surface itself).
  static AActor* SpawnTileWall(const FString& SourceName, int32 Rows, int32 Columns, const FVector& Origin,
                               const FRotator& Facing, const FName& Name = NAME_None) {
    FActorSpawnParameters Params;
    Params.Name = Name.empty() ? FName("TileWall_" + SourceName) : Name;
    AActor* Wall = World()->SpawnActor<AActor>(Params);
    Wall->Tags = {"TileWallToolGenerated", FName("TileWallSource_" + SourceName), "Tuong"};
    auto* Tiles = NewObject<UInstancedStaticMeshComponent>(Wall, "Tiles");
    Tiles->SetStaticMesh(UStaticMesh::CreateCube(1.0f));
    Wall->SetRootComponent(Tiles);
    Tiles->RegisterComponent();
    const FQuat Q(Facing);
    for (int32 R = 0; R < Rows; ++R) {
      for (int32 C = 0; C < Columns; ++C) {
        const FVector At = Origin + Q.GetAxisX() * (C * 21.0 + 10) + Q.GetAxisY() * (R * 21.0 + 10);
        Tiles->AddInstance(FTransform(Facing, At, FVector(20, 20, 1)), /*bWorldSpace=*/true);
      }
    }
    return Wall;
  }
  // Tiles on the room face of Tuong_1 (y = 0): local X along world X, local Y up.
  static constexpr double TileWallY = 2.0;
  static AActor* SpawnTileWallOnTuong1(int32 Rows = 3, int32 Columns = 4) {
    return SpawnTileWall("Tuong_1", Rows, Columns, FVector(150, TileWallY, 60), FRotator(0, 0, 90));
  }
  // The room-side face of a tile of that wall.
  static FVector TilePoint(const AActor* TileWall, int32 Row, int32 Column, int32 Columns = 4) {
    FTransform T;
    TileWall->FindComponentByClass<UInstancedStaticMeshComponent>()->GetInstanceTransform(Row * Columns + Column, T, true);
    return T.GetLocation() + FVector(0, 0.5, 0);
  }
};
