/*
 * Builds a binary tree from the top down over a set of boxes, then folds it into nodes of up to
 * four children for ray walks. Build never moves the boxes themselves: it permutes Order, so that
 * each tree node covers one contiguous range of it and a leaf only stores where its range starts
 * and how long it is. An explicit task list replaces recursion while splitting, and Collapse
 * recurses over the finished binary tree afterwards. Pairs, Wide and Order describe the same tree
 * and are cleared together, so indices taken before a Build mean nothing after it.
 */
#include "engine/world/collision/FlatBVH.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/world/collision/CollisionGeometry.h"

namespace {
constexpr int32 NumBins = 12;

float RoundDown(double V) {
  float F = float(V);
  if (double(F) > V) F = std::nextafter(F, -std::numeric_limits<float>::infinity());
  return F;
}
float RoundUp(double V) {
  float F = float(V);
  if (double(F) < V) F = std::nextafter(F, std::numeric_limits<float>::infinity());
  return F;
}

// Half the surface is enough because costs are only compared with each other. An invalid box
// counts as zero, so empty bins add nothing.
double HalfArea(const FBox& B) {
  if (!B.IsValid) return 0.0;
  const FVector S = B.GetSize();
  return S.X * S.Y + S.Y * S.Z + S.Z * S.X;
}
}  // namespace

FBVHRay::FBVHRay(const FCollisionRay& Ray) {
  for (int A = 0; A < 3; ++A) {
    Origin[A] = Ray.Start[A];
    // An infinite inverse marks an axis without movement. Storing 0 in its place keeps the
    // infinity out of later products, where infinity times zero would give NaN.
    bFlat[A] = std::isinf(Ray.InvDelta[A]);
    InvDelta[A] = bFlat[A] ? 0.0 : Ray.InvDelta[A];
  }
}

FFlatBVH::FNode FFlatBVH::MakeBox(const FBox& B) {
  FNode N{};
  for (int A = 0; A < 3; ++A) {
    N.Min[A] = RoundDown(B.Min[A]);
    N.Max[A] = RoundUp(B.Max[A]);
  }
  return N;
}

void FFlatBVH::Clear() {
  Pairs.clear();
  Wide.clear();
  Order.clear();
}

// These are the outward-rounded floats of the root, so the result can be slightly larger than the
// exact union of the boxes. An empty tree gives a default FBox.
FBox FFlatBVH::GetRootBounds() const {
  if (Pairs.empty()) return FBox();
  const FNode& R = Node(0);
  return FBox(FVector(R.Min[0], R.Min[1], R.Min[2]), FVector(R.Max[0], R.Max[1], R.Max[2]));
}

void FFlatBVH::Build(const std::vector<FBox>& Boxes, int32 MaxLeafSize) {
  Clear();
  const int32 Num = int32(Boxes.size());
  if (Num == 0) return;
  Order.resize(Num);
  std::vector<FVector> Centres(Num);
  for (int32 I = 0; I < Num; ++I) {
    Order[I] = I;
    Centres[I] = Boxes[I].GetCenter();
  }
  Pairs.reserve(size_t(Num));
  // The root takes the first half of pair 0 and the second half stays unused, so the first
  // children get indices 2 and 3.
  Pairs.emplace_back();
  struct FTask {
    int32 Node, First, Count, Depth;
  };
  std::vector<FTask> Tasks{{0, 0, Num, 0}};
  while (!Tasks.empty()) {
    const FTask T = Tasks.back();
    Tasks.pop_back();
    FBox Bounds, CentreBounds;
    for (int32 I = T.First; I < T.First + T.Count; ++I) {
      Bounds += Boxes[Order[I]];
      CentreBounds += Centres[Order[I]];
    }
    Node(T.Node) = MakeBox(Bounds);
    auto MakeLeaf = [&] {
      Node(T.Node).LeftOrFirst = T.First;
      Node(T.Node).Count = T.Count;
    };
    // The depth limit wins over MaxLeafSize: a leaf at MaxDepth may hold more entries. The fixed
    // stacks of the tree walks are sized from MaxDepth and rely on this.
    if (T.Count <= MaxLeafSize || T.Depth >= MaxDepth) {
      MakeLeaf();
      continue;
    }
    // Binned surface-area split over the widest centre axis.
    const FVector Size = CentreBounds.GetSize();
    const int Axis = Size.X >= Size.Y && Size.X >= Size.Z ? 0 : (Size.Y >= Size.Z ? 1 : 2);
    const double Lo = CentreBounds.Min[Axis], Extent = Size[Axis];
    // The fallback is a cut in the middle, used as it stands when all centres coincide. Five
    // entries from 0 give Mid 2, so two go left and three right.
    int32 Mid = T.First + T.Count / 2;
    if (Extent > 0) {
      FBox BinBoxes[NumBins];
      int32 BinCounts[NumBins] = {};
      auto BinOf = [&](int32 Index) {
        // The centre at the far end maps to exactly NumBins and must be clamped. With Lo 0 and
        // Extent 24, a centre at 7 gives 3.5 and bin 3, while one at 24 gives 12 and is put in bin
        // 11.
        return std::min(NumBins - 1, int32((Centres[Index][Axis] - Lo) / Extent * NumBins));
      };
      for (int32 I = T.First; I < T.First + T.Count; ++I) {
        const int32 B = BinOf(Order[I]);
        BinBoxes[B] += Boxes[Order[I]];
        ++BinCounts[B];
      }
      // RightCost[B] is the cost of bins B to the last. Filling it from the right first lets the
      // left sweep below price each split with one addition.
      double RightCost[NumBins] = {};
      FBox Acc;
      int32 AccCount = 0;
      for (int32 B = NumBins - 1; B > 0; --B) {
        Acc += BinBoxes[B];
        AccCount += BinCounts[B];
        RightCost[B] = HalfArea(Acc) * AccCount;
      }
      double BestCost = std::numeric_limits<double>::max();
      int32 BestSplit = -1;
      Acc = FBox();
      AccCount = 0;
      for (int32 B = 0; B < NumBins - 1; ++B) {
        Acc += BinBoxes[B];
        AccCount += BinCounts[B];
        // A split with an empty side is skipped. It would make a child with Count 0, which reads
        // as an inner node.
        if (AccCount == 0 || AccCount == T.Count) continue;
        const double Cost = HalfArea(Acc) * AccCount + RightCost[B + 1];
        if (Cost < BestCost) BestCost = Cost, BestSplit = B;
      }
      if (BestSplit >= 0) {
        // The same BinOf decides the side here as in the counting above, so the left part gets
        // exactly the entries that were priced and Mid falls strictly inside the range.
        const auto Split = std::partition(Order.begin() + T.First, Order.begin() + T.First + T.Count,
                                          [&](int32 Index) { return BinOf(Index) <= BestSplit; });
        Mid = int32(Split - Order.begin());
      } else {
        // No split beat the starting cost, so the median centre divides the range. Only the order
        // around Mid matters, so a full sort is not needed.
        std::nth_element(Order.begin() + T.First, Order.begin() + Mid, Order.begin() + T.First + T.Count,
                         [&](int32 L, int32 R) { return Centres[L][Axis] < Centres[R][Axis]; });
      }
    }
    // The index has to be read before the new pair is added. It is even, which puts Left and Left
    // + 1 in the same pair.
    const int32 Left = int32(Pairs.size()) * 2;
    Pairs.emplace_back();
    Node(T.Node).LeftOrFirst = Left;
    Node(T.Node).Count = 0;
    Tasks.push_back({Left, T.First, Mid - T.First, T.Depth + 1});
    Tasks.push_back({Left + 1, Mid, T.First + T.Count - Mid, T.Depth + 1});
  }
  // The root as the only child of the first wide node, so a tree that is one leaf works too.
  Wide.reserve(Pairs.size() / 2 + 2);
  if (Node(0).Count > 0) {
    FWideNode& W = Wide.emplace_back();
    for (int A = 0; A < 3; ++A) W.Min[A][0] = Node(0).Min[A], W.Max[A][0] = Node(0).Max[A];
    W.Child[0] = Node(0).LeftOrFirst;
    W.Count[0] = Node(0).Count;
    for (int32 C = 1; C < 4; ++C) W.Child[C] = -1;
  } else {
    // Wide is still empty here, so the root gets wide index 0, where Raycast starts.
    Collapse(0);
  }
}

// BinaryNode must be an inner node, since its LeftOrFirst is read as a child index. Returns the
// index of the new wide node.
int32 FFlatBVH::Collapse(int32 BinaryNode) {
  // Up to four binary descendants: open the largest inner one until four or only leaves remain.
  int32 Kids[4] = {Node(BinaryNode).LeftOrFirst, Node(BinaryNode).LeftOrFirst + 1, -1, -1};
  int32 NumKids = 2;
  while (NumKids < 4) {
    int32 Open = -1;
    double OpenArea = -1.0;
    for (int32 K = 0; K < NumKids; ++K) {
      const FNode& N = Node(Kids[K]);
      if (N.Count > 0) continue;
      const double Dx = double(N.Max[0]) - N.Min[0], Dy = double(N.Max[1]) - N.Min[1], Dz = double(N.Max[2]) - N.Min[2];
      const double Area = Dx * Dy + Dy * Dz + Dz * Dx;
      // Starting from -1 lets an inner node with zero area be opened too.
      if (Area > OpenArea) OpenArea = Area, Open = K;
    }
    if (Open < 0) break;
    const int32 Left = Node(Kids[Open]).LeftOrFirst;
    // The left child replaces its parent and the right one is appended, so used slots stay packed
    // at the front. Inner children with areas 10 and 6 become three after opening the first, and
    // the next round compares again.
    Kids[Open] = Left;
    Kids[NumKids++] = Left + 1;
  }
  const int32 Index = int32(Wide.size());
  Wide.emplace_back();
  for (int32 K = 0; K < 4; ++K) {
    if (K >= NumKids) {
      Wide[Index].Child[K] = -1;
      Wide[Index].Count[K] = 0;
      continue;
    }
    const FNode& N = Node(Kids[K]);
    for (int A = 0; A < 3; ++A) Wide[Index].Min[A][K] = N.Min[A], Wide[Index].Max[A][K] = N.Max[A];
    Wide[Index].Count[K] = N.Count;
    // The recursion can grow Wide and move its storage, so the node is addressed by Index each
    // time and no reference to it is held.
    Wide[Index].Child[K] = N.Count > 0 ? N.LeftOrFirst : Collapse(Kids[K]);
  }
  return Index;
}
