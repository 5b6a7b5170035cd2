#pragma once
// Static meshes: one vertex and index buffer, sections that map triangle ranges to
// material slots, and bounds. Positions in centimetres.
#include <vector>

#include "engine/core/object/Object.h"

class UMaterialInterface;

struct FStaticMeshVertex {
  float Position[3] = {0, 0, 0};
  float Normal[3] = {0, 0, 1};
  float Tangent[4] = {1, 0, 0, 1};  // w: bitangent sign
  float UV[2] = {0, 0};
};

struct FStaticMeshSection {
  int32 MaterialIndex = 0;
  uint32 FirstIndex = 0;
  uint32 NumTriangles = 0;
};

struct FStaticMaterial {
  FName MaterialSlotName;
  TObjectPtr<UMaterialInterface> MaterialInterface;
};

struct FMeshBounds {
  float Min[3] = {0, 0, 0};
  float Max[3] = {0, 0, 0};
};

class UStaticMesh : public UObject {
  D2_CLASS(UStaticMesh, UObject)
 public:
  ~UStaticMesh() override;

  // Replaces the geometry; sections must lie inside the indices. Bounds are recomputed.
  // False (and nothing changes) when an index or section is out of range.
  bool SetGeometry(std::vector<FStaticMeshVertex> InVertices, std::vector<uint32> InIndices,
                   std::vector<FStaticMeshSection> InSections, FString* OutError = nullptr);

  const std::vector<FStaticMeshVertex>& GetVertices() const { return Vertices; }
  const std::vector<uint32>& GetIndices() const { return Indices; }
  const std::vector<FStaticMeshSection>& GetSections() const { return Sections; }
  const FMeshBounds& GetBounds() const { return Bounds; }
  int32 GetNumTriangles() const { return int32(Indices.size() / 3); }
  // Grows with every SetGeometry.
  uint32 GetGeometryVersion() const { return GeometryVersion; }

  std::vector<FStaticMaterial> StaticMaterials;
  int32 GetNumMaterials() const { return int32(StaticMaterials.size()); }
  UMaterialInterface* GetMaterial(int32 MaterialIndex) const;

  // GL vertex array with the mesh's buffers bound (needs a current context).
  uint32 GetVertexArray();

  // Built-in shapes, centred on the origin: a square in the XY plane facing +Z, and a cube.
  static UStaticMesh* CreatePlane(float Size, UObject* Outer = nullptr, const FName& Name = NAME_None);
  static UStaticMesh* CreateCube(float Size, UObject* Outer = nullptr, const FName& Name = NAME_None);

 private:
  std::vector<FStaticMeshVertex> Vertices;
  std::vector<uint32> Indices;
  std::vector<FStaticMeshSection> Sections;
  FMeshBounds Bounds;
  uint32 GeometryVersion = 1;
  uint32 UploadedVersion = 0;
  uint32 VertexArray = 0;
  uint32 VertexBuffer = 0;
  uint32 IndexBuffer = 0;
};
