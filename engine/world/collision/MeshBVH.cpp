#include "engine/world/collision/MeshBVH.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "engine/render/Material.h"
#include "engine/render/StaticMesh.h"

namespace {
constexpr int32 LeafSize = 4;
constexpr int32 MaxDepth = 40;
}  // namespace

FMeshBVH::FMeshBVH(const UStaticMesh& Mesh) {
  const auto& Vertices = Mesh.GetVertices();
  Positions.reserve(Vertices.size());
  for (const FStaticMeshVertex& V : Vertices) Positions.emplace_back(V.Position[0], V.Position[1], V.Position[2]);
  Indices = Mesh.GetIndices();
  Indices.resize(Indices.size() / 3 * 3);
  SourceData = Vertices.data();
  SourceIndexCount = Mesh.GetIndices().size();
  const int32 NumTris = GetNumTriangles();
  Order.resize(NumTris);
  Centroids.resize(NumTris);
  TriBoxes.resize(NumTris);
  for (int32 T = 0; T < NumTris; ++T) {
    FVector A, B, C;
    GetTriangle(T, A, B, C);
    Order[T] = T;
    Centroids[T] = (A + B + C) / 3.0;
    FBox Box(A, A);
    Box += B;
    Box += C;
    TriBoxes[T] = Box;
  }
  if (NumTris > 0) {
    Nodes.reserve(size_t(NumTris) * 2 / LeafSize + 2);
    Build(0, NumTris, 0);
    RootBounds = FBox(Nodes[0].Min, Nodes[0].Max);
  }
  Centroids.clear();
  Centroids.shrink_to_fit();
}

int32 FMeshBVH::Build(int32 First, int32 Count, int32 Depth) {
  // Fills the node at the end of the list; children are allocated as a pair (Left, Left + 1).
  struct FTask {
    int32 Node, First, Count, Depth;
  };
  std::vector<FTask> Tasks;
  const int32 Root = int32(Nodes.size());
  Nodes.emplace_back();
  Tasks.push_back({Root, First, Count, Depth});
  while (!Tasks.empty()) {
    const FTask Task = Tasks.back();
    Tasks.pop_back();
    FBox Box, CentroidBox;
    for (int32 I = Task.First; I < Task.First + Task.Count; ++I) {
      Box += TriBoxes[Order[I]];
      CentroidBox += Centroids[Order[I]];
    }
    Nodes[Task.Node].Min = Box.Min;
    Nodes[Task.Node].Max = Box.Max;
    if (Task.Count <= LeafSize || Task.Depth >= MaxDepth) {
      Nodes[Task.Node].First = Task.First;
      Nodes[Task.Node].Count = Task.Count;
      continue;
    }
    const FVector Size = CentroidBox.GetSize();
    const int Axis = Size.X >= Size.Y && Size.X >= Size.Z ? 0 : (Size.Y >= Size.Z ? 1 : 2);
    const int32 Mid = Task.First + Task.Count / 2;
    std::nth_element(Order.begin() + Task.First, Order.begin() + Mid, Order.begin() + Task.First + Task.Count,
                     [&](int32 L, int32 R) { return Centroids[L][Axis] < Centroids[R][Axis]; });
    const int32 Left = int32(Nodes.size());
    Nodes.emplace_back();
    Nodes.emplace_back();
    Nodes[Task.Node].Left = Left;
    Tasks.push_back({Left, Task.First, Mid - Task.First, Task.Depth + 1});
    Tasks.push_back({Left + 1, Mid, Task.First + Task.Count - Mid, Task.Depth + 1});
  }
  return Root;
}

bool FMeshBVH::Raycast(const FCollisionRay& Ray, double MaxT, double& OutT, FVector& OutNormal, int32& OutTriangle) const {
  if (Nodes.empty()) return false;
  double Best = MaxT;
  bool bHit = false;
  int32 Stack[64];
  int32 Top = 0;
  Stack[Top++] = 0;
  while (Top > 0) {
    const FNode& N = Nodes[Stack[--Top]];
    double Enter;
    if (!CollisionGeometry::RayBox(Ray, N.Min, N.Max, Best, Enter)) continue;
    if (N.Left < 0) {
      for (int32 I = 0; I < N.Count; ++I) {
        const int32 Tri = Order[N.First + I];
        FVector A, B, C, Normal;
        GetTriangle(Tri, A, B, C);
        double T;
        if (CollisionGeometry::RayTriangle(Ray.Start, Ray.Delta, A, B, C, Best, T, Normal)) {
          Best = T;
          OutNormal = Normal;
          OutTriangle = Tri;
          bHit = true;
        }
      }
      continue;
    }
    if (Top >= 62) continue;
    // Visit the nearer child first.
    const FNode& C0 = Nodes[N.Left];
    const FNode& C1 = Nodes[N.Left + 1];
    double T0 = 0, T1 = 0;
    const bool bHit0 = CollisionGeometry::RayBox(Ray, C0.Min, C0.Max, Best, T0);
    const bool bHit1 = CollisionGeometry::RayBox(Ray, C1.Min, C1.Max, Best, T1);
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
  if (bHit) OutT = Best;
  return bHit;
}

bool FMeshBVH::IsBuiltFrom(const UStaticMesh& Mesh) const {
  return SourceData == Mesh.GetVertices().data() && SourceIndexCount == Mesh.GetIndices().size();
}

std::shared_ptr<const FMeshBVH> FMeshBVH::Get(const UStaticMesh& Mesh) {
  static std::unordered_map<uint64, std::shared_ptr<const FMeshBVH>> Cache;
  auto& Slot = Cache[Mesh.GetUniqueID()];
  if (!Slot || !Slot->IsBuiltFrom(Mesh)) {
    Slot = std::make_shared<FMeshBVH>(Mesh);
  }
  return Slot;
}
