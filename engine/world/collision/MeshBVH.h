#pragma once
// Bounding-volume hierarchy over a static mesh's triangles, in mesh space.
// Built once per mesh geometry and shared by every component showing the mesh.
#include <memory>
#include <vector>

#include "engine/core/CoreTypes.h"
#include "engine/world/collision/CollisionGeometry.h"
#include "engine/world/collision/FlatBVH.h"

class UStaticMesh;

class FMeshBVH {
 public:
  explicit FMeshBVH(const UStaticMesh& Mesh);

  // Nearest hit along the segment Start .. Start + Delta (mesh space) before the fraction MaxT.
  bool Raycast(const FVector& Start, const FVector& Delta, double MaxT, double& OutT, FVector& OutNormal, int32& OutTriangle) const;
  // Calls Visit for every triangle whose box overlaps Box (mesh space); Visit returns false to stop.
  template <class F>
  void ForEachTriangleInBox(const FBox& Box, F&& Visit) const {
    const std::vector<int32>& Order = Tree.GetOrder();
    Tree.ForEachInBox(Box, [&](int32 Slot) { return Visit(Order[Slot]); });
  }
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
  std::vector<FVector> Positions;
  std::vector<uint32> Indices;
  FFlatBVH Tree;
  // Triangles in tree order as corner A and edges B - A, C - A, so leaves read contiguously.
  std::vector<FVector> SlotTriangles;
  FBox RootBounds;

  const void* SourceData = nullptr;
  size_t SourceIndexCount = 0;
};
