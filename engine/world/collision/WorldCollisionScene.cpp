/*
 * Keeps the list of registered components and finds which of their bodies a ray or a box may
 * touch. Each query first rebuilds the tree if the scene is dirty, then walks it, then tests the
 * components that moved since that build one at a time. Slots runs parallel to the tree's order,
 * so an entry index from a leaf leads straight to a component and body. A component in LooseSet is
 * skipped in the tree pass, because its boxes there are out of date.
 */
#include "engine/world/collision/WorldCollisionScene.h"

#include <algorithm>

#include "engine/world/PrimitiveComponent.h"

namespace {
// One body a leaf: the leaf's box is the body's box, so bodies need no test of their own.
constexpr int32 LeafSize = 1;
// The 33rd component to move after a build marks the scene dirty, which bounds the linear pass of
// each query.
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

// Slots may still hold the pointer after this. Setting bDirty makes the next query rebuild before
// it reads them.
void FWorldCollisionScene::RemoveComponent(UPrimitiveComponent* Component) {
  auto It = std::find(Components.begin(), Components.end(), Component);
  if (It == Components.end()) return;
  Components.erase(It);
  InTree.erase(Component);
  if (LooseSet.erase(Component)) std::erase(Loose, Component);
  bDirty = true;
}

void FWorldCollisionScene::ComponentMoved(UPrimitiveComponent* Component) {
  // While the scene is dirty nothing needs tracking, since the rebuild reads current bounds. The
  // LooseSet check keeps a component that moves repeatedly from being listed twice.
  if (bDirty || !InTree.count(Component) || LooseSet.count(Component)) return;
  LooseSet.insert(Component);
  Loose.push_back(Component);
  if (Loose.size() > MaxLooseBeforeRebuild) bDirty = true;
}

int32 FWorldCollisionScene::GetNumBodies() {
  RebuildIfNeeded();
  return int32(Slots.size());
}

void FWorldCollisionScene::RebuildIfNeeded() {
  if (!bDirty) return;
  bDirty = false;
  Slots.clear();
  Tree.Clear();
  InTree.clear();
  Loose.clear();
  LooseSet.clear();
  std::vector<FEntry> Entries;
  std::vector<FBox> Boxes;
  for (UPrimitiveComponent* C : Components) {
    // A component without valid bodies is recorded too, so that a later move still puts it in
    // Loose and its bodies get tested.
    InTree.insert(C);
    const int32 NumBodies = C->GetNumCollisionBodies();
    for (int32 B = 0; B < NumBodies; ++B) {
      const FBox Box = C->GetCollisionBodyBounds(B);
      // Skipping a body leaves a gap in the numbering: B stays the component's own body index,
      // which visitors receive.
      if (!Box.IsValid) continue;
      Entries.push_back({C, B, Box});
      Boxes.push_back(Box);
    }
  }
  Tree.Build(Boxes, LeafSize);
  Slots.reserve(Entries.size());
  // With the order 2, 0, 1 the first slot is Entries[2]. Queries can then use the tree's entry
  // index without another lookup.
  for (int32 Index : Tree.GetOrder()) {
    const FEntry& E = Entries[Index];
    Slots.push_back({E.Component, E.Body});
  }
}

void FWorldCollisionScene::RaycastBodies(const FCollisionRay& Ray, double MaxT, const FBodyVisitor& Visit) {
  RebuildIfNeeded();
  double Limit = MaxT;
  const FBVHRay BoxRay(Ray);
  const bool bAnyLoose = !LooseSet.empty();
  Tree.Raycast(BoxRay, Limit, [&](int32 Index) {
    const FSlot& S = Slots[Index];
    if (bAnyLoose && LooseSet.count(S.Component)) return;
    // Limit is the variable the walk itself reads. If the visitor returns 0.4, a pending node
    // entered at 0.5 is dropped.
    Limit = Visit(S.Component, S.Body, Limit);
  });
  // Copy: a visitor must not change the scene, but stay safe if it does.
  const std::vector<UPrimitiveComponent*> LooseNow = Loose;
  // The loose pass starts with the limit left by the tree pass, so moved bodies beyond the nearest
  // hit are rejected by their box.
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
  Tree.ForEachInBox(Query, [&](int32 Index) {
    const FSlot& S = Slots[Index];
    if (!LooseSet.count(S.Component)) Visit(S.Component, S.Body);
    // Returning true keeps the walk going, as this query has no early stop.
    return true;
  });
  const std::vector<UPrimitiveComponent*> LooseNow = Loose;
  for (UPrimitiveComponent* C : LooseNow) {
    for (int32 B = 0; B < C->GetNumCollisionBodies(); ++B) {
      const FBox Box = C->GetCollisionBodyBounds(B);
      // Bounds are fetched at query time, so a moved body is tested where it is now. Boxes that
      // only touch count as overlapping.
      if (Box.IsValid && BoxesOverlap(Box.Min, Box.Max, Query)) Visit(C, B);
    }
  }
}
