/*
 * Copies a mesh's positions and indices, builds a box tree over its triangles and answers ray
 * queries against them. Triangles are stored a second time in tree order, so a slot number from
 * the tree addresses them directly, and Order turns the winning slot back into the mesh's triangle
 * index. Get keeps one such tree per mesh id and replaces it when the mesh's data no longer
 * matches what it was built from.
 */
#include "engine/world/collision/MeshBVH.h"

#include <unordered_map>

#include "engine/render/Material.h"
#include "engine/render/StaticMesh.h"

namespace {
constexpr int32 LeafSize = 4;
constexpr int32 MaxTrianglesTestedWhole = 16;
}  // namespace

FMeshBVH::FMeshBVH(const UStaticMesh& Mesh) {
  const auto& Vertices = Mesh.GetVertices();
  Positions.reserve(Vertices.size());
  for (const FStaticMeshVertex& V : Vertices) Positions.emplace_back(V.Position[0], V.Position[1], V.Position[2]);
  Indices = Mesh.GetIndices();
  // Drops an incomplete last triangle: 10 indices become 9.
  Indices.resize(Indices.size() / 3 * 3);
  SourceData = Vertices.data();
  // Takes the count before trimming, because IsBuiltFrom compares it with the mesh's own count.
  // The trimmed one would differ for 10 indices and force a rebuild on every Get.
  SourceIndexCount = Mesh.GetIndices().size();
  const int32 NumTris = GetNumTriangles();
  std::vector<FBox> TriBoxes(NumTris);
  for (int32 T = 0; T < NumTris; ++T) {
    FVector A, B, C;
    GetTriangle(T, A, B, C);
    FBox Box(A, A);
    Box += B;
    Box += C;
    TriBoxes[T] = Box;
  }
  Tree.Build(TriBoxes, LeafSize);
  SlotTriangles.resize(size_t(NumTris) * 3);
  const std::vector<int32>& Order = Tree.GetOrder();
  for (int32 Slot = 0; Slot < NumTris; ++Slot) {
    FVector A, B, C;
    GetTriangle(Order[Slot], A, B, C);
    SlotTriangles[Slot * 3] = A;
    SlotTriangles[Slot * 3 + 1] = B - A;
    SlotTriangles[Slot * 3 + 2] = C - A;
  }
  if (NumTris > 0) RootBounds = Tree.GetRootBounds();
}

// The three outputs are written only when a triangle was hit.
bool FMeshBVH::Raycast(const FVector& Start, const FVector& Delta, double MaxT, double& OutT, FVector& OutNormal,
                       int32& OutTriangle) const {
  double Best = MaxT;
  int32 BestSlot = -1;
  // Each hit lowers Best, which bounds the next triangle test. The tree walk takes the same
  // variable as its limit, so a hit also prunes boxes that start farther away.
  auto TestSlot = [&](int32 Slot) {
    const FVector* P = &SlotTriangles[size_t(Slot) * 3];
    double T;
    if (CollisionGeometry::RayTriangleEdges(Start, Delta, P[0], P[1], P[2], Best, T)) {
      Best = T;
      BestSlot = Slot;
    }
  };
  // Small meshes (a tile's box) cost less tested whole than walked.
  if (GetNumTriangles() <= MaxTrianglesTestedWhole) {
    for (int32 Slot = 0; Slot < GetNumTriangles(); ++Slot) TestSlot(Slot);
  } else {
    Tree.Raycast(FBVHRay(FCollisionRay::FromDelta(Start, Delta)), Best, TestSlot);
  }
  if (BestSlot < 0) return false;
  const FVector* P = &SlotTriangles[size_t(BestSlot) * 3];
  OutT = Best;
  OutNormal = CollisionGeometry::TriangleNormalFacing(P[1], P[2], Delta);
  OutTriangle = Tree.GetOrder()[BestSlot];
  return true;
}

// Compares the address of the vertex storage and the index count, without reading the contents.
bool FMeshBVH::IsBuiltFrom(const UStaticMesh& Mesh) const {
  return SourceData == Mesh.GetVertices().data() && SourceIndexCount == Mesh.GetIndices().size();
}

std::shared_ptr<const FMeshBVH> FMeshBVH::Get(const UStaticMesh& Mesh) {
  static std::unordered_map<uint64, std::shared_ptr<const FMeshBVH>> Cache;
  // A new id creates a null entry, so the null check has to come first. Replacing an entry leaves
  // earlier holders with their old tree, which lives until they release it.
  auto& Slot = Cache[Mesh.GetUniqueID()];
  if (!Slot || !Slot->IsBuiltFrom(Mesh)) {
    Slot = std::make_shared<FMeshBVH>(Mesh);
  }
  return Slot;
}
