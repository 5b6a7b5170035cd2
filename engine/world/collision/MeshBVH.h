#pragma once
// Bounding-volume hierarchy over a static mesh's triangles, in mesh space.
// Built once per mesh geometry and shared by every component showing the mesh.
#include <memory>
#include <vector>

#include "engine/core/CoreTypes.h"
#include "engine/world/collision/CollisionGeometry.h"

class UStaticMesh;

class FMeshBVH {
 public:
  explicit FMeshBVH(const UStaticMesh& Mesh);

  // Nearest hit along the ray (mesh space) before MaxT.
  bool Raycast(const FCollisionRay& Ray, double MaxT, double& OutT, FVector& OutNormal, int32& OutTriangle) const;
  // Calls Visit for every triangle whose box overlaps Box (mesh space); Visit returns false to stop.
  template <class F>
  void ForEachTriangleInBox(const FBox& Box, F&& Visit) const;
  void GetTriangle(int32 Index, FVector& A, FVector& B, FVector& C) const {
    const uint32* I = &Indices[size_t(Index) * 3];
    A = Positions[I[0]];
    B = Positions[I[1]];
    C = Positions[I[2]];
  }
  int32 GetNumTriangles() const { return int32(Indices.size() / 3); }
  const FBox& GetBounds() const { return RootBounds; }

  bool IsBuiltFrom(const UStaticMesh& Mesh) const;
  // The shared tree of a mesh (rebuilt when its geometry changed).
  static std::shared_ptr<const FMeshBVH> Get(const UStaticMesh& Mesh);

 private:
  struct FNode {
    FVector Min, Max;
    int32 Left = -1;   // inner: first child (second is Left + 1); leaf: -1
    int32 First = 0;   // leaf: first entry in Order
    int32 Count = 0;   // leaf: number of triangles
  };
  int32 Build(int32 First, int32 Count, int32 Depth);

  std::vector<FVector> Positions;
  std::vector<uint32> Indices;
  std::vector<int32> Order;  // triangle indices, leaves reference ranges
  std::vector<FVector> Centroids;
  std::vector<FBox> TriBoxes;
  std::vector<FNode> Nodes;
  FBox RootBounds;

  friend struct FMeshBVHCacheKey;
  const void* SourceData = nullptr;
  size_t SourceIndexCount = 0;
};

template <class F>
void FMeshBVH::ForEachTriangleInBox(const FBox& Box, F&& Visit) const {
  if (Nodes.empty()) return;
  int32 Stack[64];
  int32 Top = 0;
  Stack[Top++] = 0;
  while (Top > 0) {
    const FNode& N = Nodes[Stack[--Top]];
    if (N.Max.X < Box.Min.X || N.Min.X > Box.Max.X || N.Max.Y < Box.Min.Y || N.Min.Y > Box.Max.Y ||
        N.Max.Z < Box.Min.Z || N.Min.Z > Box.Max.Z) {
      continue;
    }
    if (N.Left < 0) {
      for (int32 I = 0; I < N.Count; ++I) {
        if (!Visit(Order[N.First + I])) return;
      }
    } else if (Top < 62) {
      Stack[Top++] = N.Left;
      Stack[Top++] = N.Left + 1;
    }
  }
}
