#pragma once
// A compact bounding-volume hierarchy over boxes, shared by the mesh trees and the
// world's body tree. Nodes hold float boxes rounded outwards (32 bytes a node); the
// slab test runs in double on them, so it never misses what the exact box would hit.
// Built with binned surface-area splits. Box queries walk the binary tree; ray walks use
// it collapsed to four children a node, nearest child first, dropping children that start
// beyond the current nearest hit.
#include <algorithm>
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

  // The binary tree collapsed to four children a node for ray walks: half the steps, each
  // reading two neighbouring cache lines. Unused children have Child -1 and come last.
  struct alignas(64) FWideNode {
    float Min[3][4];
    float Max[3][4];
    int32 Child[4];  // wide node index, or first entry in Order for leaves
    int32 Count[4];  // entries of a leaf child; 0 for a wide node
  };
  int32 Collapse(int32 BinaryNode);

  std::vector<FNodePair> Pairs;
  std::vector<FWideNode> Wide;
  std::vector<int32> Order;
};

template <class F>
void FFlatBVH::Raycast(const FBVHRay& Ray, double& Limit, F&& Visit) const {
  if (Wide.empty()) return;
  // Pending children: wide node (Count 0) or leaf range, with the fraction where the ray enters it.
  struct FPending {
    int32 Index, Count;
    double Enter;
  };
  FPending Stack[4 * MaxDepth + 8];
  int32 Top = 0;
  int32 Current = 0;
  for (;;) {
    const FWideNode& W = Wide[Current];
    FPending Hits[4];
    int32 NumHits = 0;
    for (int32 C = 0; C < 4; ++C) {
      if (W.Child[C] < 0) break;
      double T0 = 0.0, T1 = Limit;
      bool bHit = true;
      for (int A = 0; A < 3 && bHit; ++A) {
        if (Ray.bFlat[A]) {
          bHit = Ray.Origin[A] >= double(W.Min[A][C]) && Ray.Origin[A] <= double(W.Max[A][C]);
          continue;
        }
        const double Near = (double(W.Min[A][C]) - Ray.Origin[A]) * Ray.InvDelta[A];
        const double Far = (double(W.Max[A][C]) - Ray.Origin[A]) * Ray.InvDelta[A];
        T0 = std::max(T0, std::min(Near, Far));
        T1 = std::min(T1, std::max(Near, Far));
      }
      if (!bHit || T0 > T1) continue;
      // Insert keeping Hits sorted far to near, so the nearest is pushed last.
      int32 I = NumHits++;
      for (; I > 0 && Hits[I - 1].Enter < T0; --I) Hits[I] = Hits[I - 1];
      Hits[I] = {W.Child[C], W.Count[C], T0};
      if (W.Count[C] == 0) __builtin_prefetch(&Wide[W.Child[C]]);
    }
    for (int32 I = 0; I < NumHits; ++I) Stack[Top++] = Hits[I];
    // Next pending child that still starts before the nearest hit; leaves are visited on the way.
    for (;;) {
      if (Top == 0) return;
      const FPending P = Stack[--Top];
      if (P.Enter > Limit) continue;
      if (P.Count == 0) {
        Current = P.Index;
        break;
      }
      for (int32 I = P.Index, End = P.Index + P.Count; I < End; ++I) Visit(I);
    }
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
