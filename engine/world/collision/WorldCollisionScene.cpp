#include "engine/world/collision/WorldCollisionScene.h"

#include <algorithm>

#include "engine/world/PrimitiveComponent.h"

namespace {
constexpr int32 LeafSize = 2;
constexpr size_t MaxLooseBeforeRebuild = 32;

bool BoxesOverlap(const FVector& AMin, const FVector& AMax, const FBox& B) {
  return !(AMax.X < B.Min.X || AMin.X > B.Max.X || AMax.Y < B.Min.Y || AMin.Y > B.Max.Y || AMax.Z < B.Min.Z ||
           AMin.Z > B.Max.Z);
}
}  // namespace

void FWorldCollisionScene::AddComponent(UPrimitiveComponent* Component) {
  if (!Component || std::find(Components.begin(), Components.end(), Component) != Components.end()) return;
  Components.push_back(Component);
  bDirty = true;
}

void FWorldCollisionScene::RemoveComponent(UPrimitiveComponent* Component) {
  auto It = std::find(Components.begin(), Components.end(), Component);
  if (It == Components.end()) return;
  Components.erase(It);
  InTree.erase(Component);
  if (LooseSet.erase(Component)) std::erase(Loose, Component);
  bDirty = true;
}

void FWorldCollisionScene::ComponentMoved(UPrimitiveComponent* Component) {
  if (bDirty || !InTree.count(Component) || LooseSet.count(Component)) return;
  LooseSet.insert(Component);
  Loose.push_back(Component);
  if (Loose.size() > MaxLooseBeforeRebuild) bDirty = true;
}

int32 FWorldCollisionScene::GetNumBodies() {
  RebuildIfNeeded();
  return int32(Entries.size());
}

void FWorldCollisionScene::RebuildIfNeeded() {
  if (!bDirty) return;
  bDirty = false;
  Entries.clear();
  Nodes.clear();
  InTree.clear();
  Loose.clear();
  LooseSet.clear();
  for (UPrimitiveComponent* C : Components) {
    InTree.insert(C);
    const int32 NumBodies = C->GetNumCollisionBodies();
    for (int32 B = 0; B < NumBodies; ++B) {
      const FBox Box = C->GetCollisionBodyBounds(B);
      if (Box.IsValid) Entries.push_back({C, B, Box});
    }
  }
  if (Entries.empty()) return;
  struct FTask {
    int32 Node, First, Count;
  };
  std::vector<FTask> Tasks;
  Nodes.reserve(Entries.size() * 2 / LeafSize + 2);
  Nodes.emplace_back();
  Tasks.push_back({0, 0, int32(Entries.size())});
  while (!Tasks.empty()) {
    const FTask T = Tasks.back();
    Tasks.pop_back();
    FBox Box, Centres;
    for (int32 I = T.First; I < T.First + T.Count; ++I) {
      Box += Entries[I].Box;
      Centres += Entries[I].Box.GetCenter();
    }
    Nodes[T.Node].Min = Box.Min;
    Nodes[T.Node].Max = Box.Max;
    if (T.Count <= LeafSize) {
      Nodes[T.Node].First = T.First;
      Nodes[T.Node].Count = T.Count;
      continue;
    }
    const FVector Size = Centres.GetSize();
    const int Axis = Size.X >= Size.Y && Size.X >= Size.Z ? 0 : (Size.Y >= Size.Z ? 1 : 2);
    const int32 Mid = T.First + T.Count / 2;
    std::nth_element(Entries.begin() + T.First, Entries.begin() + Mid, Entries.begin() + T.First + T.Count,
                     [Axis](const FEntry& L, const FEntry& R) { return L.Box.Min[Axis] + L.Box.Max[Axis] < R.Box.Min[Axis] + R.Box.Max[Axis]; });
    const int32 Left = int32(Nodes.size());
    Nodes.emplace_back();
    Nodes.emplace_back();
    Nodes[T.Node].Left = Left;
    Tasks.push_back({Left, T.First, Mid - T.First});
    Tasks.push_back({Left + 1, Mid, T.First + T.Count - Mid});
  }
}

void FWorldCollisionScene::RaycastBodies(const FCollisionRay& Ray, double MaxT, const FBodyVisitor& Visit) {
  RebuildIfNeeded();
  double Limit = MaxT;
  if (!Nodes.empty()) {
    int32 Stack[128];
    int32 Top = 0;
    Stack[Top++] = 0;
    while (Top > 0) {
      const FNode& N = Nodes[Stack[--Top]];
      double Enter;
      if (!CollisionGeometry::RayBox(Ray, N.Min, N.Max, Limit, Enter)) continue;
      if (N.Left < 0) {
        for (int32 I = N.First; I < N.First + N.Count; ++I) {
          const FEntry& E = Entries[I];
          if (!LooseSet.empty() && LooseSet.count(E.Component)) continue;
          if (!CollisionGeometry::RayBox(Ray, E.Box.Min, E.Box.Max, Limit, Enter)) continue;
          Limit = Visit(E.Component, E.Body, Limit);
        }
        continue;
      }
      if (Top >= 126) continue;
      const FNode& C0 = Nodes[N.Left];
      const FNode& C1 = Nodes[N.Left + 1];
      double T0 = 0, T1 = 0;
      const bool bHit0 = CollisionGeometry::RayBox(Ray, C0.Min, C0.Max, Limit, T0);
      const bool bHit1 = CollisionGeometry::RayBox(Ray, C1.Min, C1.Max, Limit, T1);
      if (bHit0 && bHit1) {
        if (T0 <= T1) {
          Stack[Top++] = N.Left + 1;
          Stack[Top++] = N.Left;
        } else {
          Stack[Top++] = N.Left;
          Stack[Top++] = N.Left + 1;
        }
      } else if (bHit0) {
        Stack[Top++] = N.Left;
      } else if (bHit1) {
        Stack[Top++] = N.Left + 1;
      }
    }
  }
  // Copy: a visitor must not change the scene, but stay safe if it does.
  const std::vector<UPrimitiveComponent*> LooseNow = Loose;
  for (UPrimitiveComponent* C : LooseNow) {
    const int32 NumBodies = C->GetNumCollisionBodies();
    for (int32 B = 0; B < NumBodies; ++B) {
      const FBox Box = C->GetCollisionBodyBounds(B);
      double Enter;
      if (Box.IsValid && CollisionGeometry::RayBox(Ray, Box.Min, Box.Max, Limit, Enter)) Limit = Visit(C, B, Limit);
    }
  }
}

void FWorldCollisionScene::OverlapBodies(const FBox& Query, const std::function<void(UPrimitiveComponent*, int32)>& Visit) {
  RebuildIfNeeded();
  if (!Nodes.empty()) {
    std::vector<int32> Stack{0};
    while (!Stack.empty()) {
      const FNode& N = Nodes[Stack.back()];
      Stack.pop_back();
      if (!BoxesOverlap(N.Min, N.Max, Query)) continue;
      if (N.Left < 0) {
        for (int32 I = N.First; I < N.First + N.Count; ++I) {
          const FEntry& E = Entries[I];
          if (LooseSet.count(E.Component)) continue;
          if (BoxesOverlap(E.Box.Min, E.Box.Max, Query)) Visit(E.Component, E.Body);
        }
      } else {
        Stack.push_back(N.Left);
        Stack.push_back(N.Left + 1);
      }
    }
  }
  const std::vector<UPrimitiveComponent*> LooseNow = Loose;
  for (UPrimitiveComponent* C : LooseNow) {
    for (int32 B = 0; B < C->GetNumCollisionBodies(); ++B) {
      const FBox Box = C->GetCollisionBodyBounds(B);
      if (Box.IsValid && BoxesOverlap(Box.Min, Box.Max, Query)) Visit(C, B);
    }
  }
}
