#pragma once
// A compact bounding-volume hierarchy over boxes, shared by the mesh trees and the
// world's body tree. Nodes hold float boxes rounded outwards (32 bytes a node); the
// slab test runs in double on them, so it never misses what the exact box would hit.
// Built with binned surface-area splits; ray walks go near child first and drop
// subtrees that start beyond the current nearest hit.
#include <vector>

#include "engine/core/CoreTypes.h"
#include "engine/core/math/Math.h"

struct FCollisionRay;

// A ray prepared for box tests: the origin and 1 / delta. On an axis the ray does not move
// along (Flat) it is inside a box's slab everywhere or nowhere.
struct FBVHRay {
  double Origin[3];
  double InvDelta[3];
  bool bFlat[3];
  explicit FBVHRay(const FCollisionRay& Ray);
};

class FFlatBVH {
 public:
  struct FNode {
    float Min[3];
    int32 LeftOrFirst;  // inner: first child (second follows); leaf: first entry in Order
    float Max[3];
    int32 Count;  // 0 for inner nodes
  };

  // Builds over Boxes; Order then lists box indices, leaves reference ranges of it.
  void Build(const std::vector<FBox>& Boxes, int32 MaxLeafSize);
  void Clear();
  bool IsEmpty() const { return Pairs.empty(); }
  const std::vector<int32>& GetOrder() const { return Order; }
  FBox GetRootBounds() const;

  // A node-shaped box around B (rounded outwards), for tests against single entries.
  static FNode MakeBox(const FBox& B);
  // Entry fraction of the ray into the node's box when it is below Limit.
  static bool RayHitsNode(const FBVHRay& Ray, const FNode& N, double Limit, double& OutEnter) {
    double T0 = 0.0, T1 = Limit;
    for (int A = 0; A < 3; ++A) {
      if (Ray.bFlat[A]) {
        if (Ray.Origin[A] < double(N.Min[A]) || Ray.Origin[A] > double(N.Max[A])) return false;
        continue;
      }
      const double Near = (double(N.Min[A]) - Ray.Origin[A]) * Ray.InvDelta[A];
      const double Far = (double(N.Max[A]) - Ray.Origin[A]) * Ray.InvDelta[A];
      const double Lo = Near < Far ? Near : Far;
      const double Hi = Near < Far ? Far : Near;
      T0 = Lo > T0 ? Lo : T0;
      T1 = Hi < T1 ? Hi : T1;
    }
    OutEnter = T0;
    return T0 <= T1;
  }
  static bool BoxOverlapsNode(const FBox& Box, const FNode& N) {
    return !(N.Max[0] < Box.Min.X || N.Min[0] > Box.Max.X || N.Max[1] < Box.Min.Y || N.Min[1] > Box.Max.Y ||
             N.Max[2] < Box.Min.Z || N.Min[2] > Box.Max.Z);
  }

  // Visits the entries of every leaf the ray reaches before Limit, nearest leaves first.
  // Visit(int32 EntryIndexInOrder) may lower Limit.
  template <class F>
  void Raycast(const FBVHRay& Ray, double& Limit, F&& Visit) const;
  // Visits the entries of every leaf whose box overlaps Box; Visit returns false to stop.
  template <class F>
  void ForEachInBox(const FBox& Box, F&& Visit) const;

  static constexpr int32 MaxDepth = 60;

 private:
  // Siblings share one cache line; the root is the first of pair 0.
  struct alignas(64) FNodePair {
    FNode Child[2];
  };
  const FNode& Node(int32 Index) const { return Pairs[Index >> 1].Child[Index & 1]; }
  FNode& Node(int32 Index) { return Pairs[Index >> 1].Child[Index & 1]; }

  std::vector<FNodePair> Pairs;
  std::vector<int32> Order;
};

template <class F>
void FFlatBVH::Raycast(const FBVHRay& Ray, double& Limit, F&& Visit) const {
  if (Pairs.empty()) return;
  double Enter;
  if (!RayHitsNode(Ray, Node(0), Limit, Enter)) return;
  int32 Stack[MaxDepth + 4];
  double StackEnter[MaxDepth + 4];
  int32 Top = 0;
  int32 Current = 0;
  for (;;) {
    const FNode& N = Node(Current);
    if (N.Count > 0) {
      for (int32 I = N.LeftOrFirst, End = N.LeftOrFirst + N.Count; I < End; ++I) Visit(I);
    } else {
      double T0, T1;
      const FNodePair& Children = Pairs[N.LeftOrFirst >> 1];
      // Fetch the grandchildren while these boxes are tested: the walk waits on memory more than on maths.
      if (Children.Child[0].Count == 0) __builtin_prefetch(&Pairs[Children.Child[0].LeftOrFirst >> 1]);
      if (Children.Child[1].Count == 0) __builtin_prefetch(&Pairs[Children.Child[1].LeftOrFirst >> 1]);
      const bool bHit0 = RayHitsNode(Ray, Children.Child[0], Limit, T0);
      const bool bHit1 = RayHitsNode(Ray, Children.Child[1], Limit, T1);
      if (bHit0 && bHit1) {
        const bool bFirstNear = T0 <= T1;
        Current = bFirstNear ? N.LeftOrFirst : N.LeftOrFirst + 1;
        Stack[Top] = bFirstNear ? N.LeftOrFirst + 1 : N.LeftOrFirst;
        StackEnter[Top++] = bFirstNear ? T1 : T0;
        continue;
      }
      if (bHit0 || bHit1) {
        Current = bHit0 ? N.LeftOrFirst : N.LeftOrFirst + 1;
        continue;
      }
    }
    // Next pending subtree that still starts before the nearest hit.
    for (;;) {
      if (Top == 0) return;
      --Top;
      if (StackEnter[Top] <= Limit) break;
    }
    Current = Stack[Top];
  }
}

template <class F>
void FFlatBVH::ForEachInBox(const FBox& Box, F&& Visit) const {
  if (Pairs.empty()) return;
  int32 Stack[MaxDepth + 4];
  int32 Top = 0;
  Stack[Top++] = 0;
  while (Top > 0) {
    const FNode& N = Node(Stack[--Top]);
    if (!BoxOverlapsNode(Box, N)) continue;
    if (N.Count > 0) {
      for (int32 I = N.LeftOrFirst, End = N.LeftOrFirst + N.Count; I < End; ++I) {
        if (!Visit(I)) return;
      }
    } else {
      Stack[Top++] = N.LeftOrFirst;
      Stack[Top++] = N.LeftOrFirst + 1;
    }
  }
}
