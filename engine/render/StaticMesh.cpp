/*
 * Holds triangle geometry on the CPU and uploads it to GL when it is first needed. SetGeometry
 * validates and stores the data and raises GeometryVersion; GetVertexArray compares that with
 * UploadedVersion and refills the buffers when they differ. SetGeometry makes no GL calls, so
 * meshes can be built without a context, but GetVertexArray needs a current one, as does
 * destroying a mesh that has been uploaded. CreatePlane and CreateCube build their quads with
 * AddQuad and go through the same SetGeometry path.
 */
#include "engine/render/StaticMesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/render/GL.h"
#include "engine/render/Material.h"

UStaticMesh::~UStaticMesh() {
  if (VertexArray) glDeleteVertexArrays(1, &VertexArray);
  if (VertexBuffer) glDeleteBuffers(1, &VertexBuffer);
  if (IndexBuffer) glDeleteBuffers(1, &IndexBuffer);
}

// All checks run before any member changes, so a rejected call leaves the previous geometry,
// bounds and version intact. Empty input is accepted and gives an empty mesh.
bool UStaticMesh::SetGeometry(std::vector<FStaticMeshVertex> InVertices, std::vector<uint32> InIndices,
                              std::vector<FStaticMeshSection> InSections, FString* OutError) {
  auto Fail = [&](const FString& Message) {
    if (OutError) *OutError = Message;
    return false;
  };
  if (InIndices.size() % 3 != 0) return Fail("index count is not a multiple of 3");
  for (uint32 Index : InIndices) {
    if (Index >= InVertices.size()) return Fail(Printf("index %u outside %zu vertices", Index, InVertices.size()));
  }
  // Without sections, one section with material slot 0 covers everything: 36 indices become 12
  // triangles.
  if (InSections.empty() && !InIndices.empty()) {
    InSections.push_back({0, 0, uint32(InIndices.size() / 3)});
  }
  for (const FStaticMeshSection& S : InSections) {
    // Widened to 64 bits so that a large FirstIndex or NumTriangles cannot wrap around and pass.
    // FirstIndex 6 with 10 triangles ends at 36, which just fits 36 indices.
    if (S.MaterialIndex < 0 || uint64(S.FirstIndex) + uint64(S.NumTriangles) * 3 > InIndices.size()) {
      return Fail("a section lies outside the index buffer");
    }
  }
  Vertices = std::move(InVertices);
  Indices = std::move(InIndices);
  Sections = std::move(InSections);
  Bounds = FMeshBounds();
  for (size_t I = 0; I < Vertices.size(); ++I) {
    for (int Axis = 0; Axis < 3; ++Axis) {
      const float P = Vertices[I].Position[Axis];
      // The first vertex seeds both limits; starting from a fixed value could stretch the box to a
      // point outside the mesh. With no vertices the default bounds remain.
      Bounds.Min[Axis] = I == 0 ? P : std::min(Bounds.Min[Axis], P);
      Bounds.Max[Axis] = I == 0 ? P : std::max(Bounds.Max[Axis], P);
    }
  }
  int32 MaxSlot = -1;
  for (const FStaticMeshSection& S : Sections) MaxSlot = std::max(MaxSlot, S.MaterialIndex);
  // Slots are added but not removed, so materials already assigned survive a geometry change. With
  // 2 slots and a highest index of 3 the array grows to 4.
  if (int32(StaticMaterials.size()) <= MaxSlot) StaticMaterials.resize(size_t(MaxSlot + 1));
  ++GeometryVersion;
  return true;
}

UMaterialInterface* UStaticMesh::GetMaterial(int32 MaterialIndex) const {
  if (MaterialIndex < 0 || MaterialIndex >= int32(StaticMaterials.size())) return nullptr;
  return StaticMaterials[size_t(MaterialIndex)].MaterialInterface.Get();
}

// Call this at draw time rather than keeping copies of the data on the GPU side: it returns at
// once when the upload is current, and otherwise refills the same GL objects, so the handle stays
// the same across geometry changes.
uint32 UStaticMesh::GetVertexArray() {
  if (VertexArray && UploadedVersion == GeometryVersion) return VertexArray;
  if (!VertexArray) {
    glCreateVertexArrays(1, &VertexArray);
    glCreateBuffers(1, &VertexBuffer);
    glCreateBuffers(1, &IndexBuffer);
  }
  // The named calls address the buffers directly and leave the caller's current vertex array and
  // buffer bindings alone.
  glNamedBufferData(VertexBuffer, GLsizeiptr(Vertices.size() * sizeof(FStaticMeshVertex)), Vertices.data(),
                    GL_STATIC_DRAW);
  glNamedBufferData(IndexBuffer, GLsizeiptr(Indices.size() * sizeof(uint32)), Indices.data(), GL_STATIC_DRAW);
  glVertexArrayVertexBuffer(VertexArray, 0, VertexBuffer, 0, sizeof(FStaticMeshVertex));
  glVertexArrayElementBuffer(VertexArray, IndexBuffer);
  struct FAttrib {
    GLuint Location;
    GLint Size;
    size_t Offset;
  };
  // Vertex shaders that draw this mesh have to use these locations. All four attributes are
  // interleaved in one buffer at binding 0, with offsets taken from the struct, so reordering its
  // fields is fine but changing a field's type or component count means editing this table.
  const FAttrib Attribs[] = {{0, 3, offsetof(FStaticMeshVertex, Position)},
                             {1, 3, offsetof(FStaticMeshVertex, Normal)},
                             {2, 4, offsetof(FStaticMeshVertex, Tangent)},
                             {3, 2, offsetof(FStaticMeshVertex, UV)}};
  for (const FAttrib& A : Attribs) {
    glEnableVertexArrayAttrib(VertexArray, A.Location);
    glVertexArrayAttribFormat(VertexArray, A.Location, A.Size, GL_FLOAT, GL_FALSE, GLuint(A.Offset));
    glVertexArrayAttribBinding(VertexArray, A.Location, 0);
  }
  UploadedVersion = GeometryVersion;
  return VertexArray;
}

namespace {
// One face of 4 vertices: origin corner, two edge vectors (U then V), normal = U x V direction.
void AddQuad(std::vector<FStaticMeshVertex>& V, std::vector<uint32>& I, const float O[3], const float U[3],
             const float W[3], const float N[3]) {
  // Indices are relative to the vertices already present, so a second quad starts at 4 and adds 4,
  // 5, 6, 4, 6, 7.
  const uint32 Base = uint32(V.size());
  const float Corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (const auto& C : Corners) {
    FStaticMeshVertex Vert;
    for (int A = 0; A < 3; ++A) {
      Vert.Position[A] = O[A] + U[A] * C[0] + W[A] * C[1];
      Vert.Normal[A] = N[A];
    }
    // The lower limit avoids a division by zero when the edge has no length. The tangent follows
    // the U edge; its fourth component keeps the vertex type's default.
    const float Len = std::max(1e-6f, std::sqrt(U[0] * U[0] + U[1] * U[1] + U[2] * U[2]));
    Vert.Tangent[0] = U[0] / Len;
    Vert.Tangent[1] = U[1] / Len;
    Vert.Tangent[2] = U[2] / Len;
    Vert.UV[0] = C[0];
    // Texture V runs against the W edge: the origin corner gets 1 and the far end gets 0.
    Vert.UV[1] = 1.0f - C[1];
    V.push_back(Vert);
  }
  // Both triangles run counter-clockwise seen from the side the normal points to, provided U x W
  // points along N.
  for (uint32 K : {0u, 1u, 2u, 0u, 2u, 3u}) I.push_back(Base + K);
}
}  // namespace

UStaticMesh* UStaticMesh::CreatePlane(float Size, UObject* Outer, const FName& Name) {
  std::vector<FStaticMeshVertex> V;
  std::vector<uint32> I;
  // Centred on the origin in the XY plane: Size 100 spans -50 to 50 at Z 0, facing +Z.
  const float H = Size * 0.5f;
  const float O[3] = {-H, -H, 0}, U[3] = {Size, 0, 0}, W[3] = {0, Size, 0}, N[3] = {0, 0, 1};
  AddQuad(V, I, O, U, W, N);
  auto* Mesh = NewObject<UStaticMesh>(Outer, Name);
  Mesh->SetGeometry(std::move(V), std::move(I), {});
  return Mesh;
}

UStaticMesh* UStaticMesh::CreateCube(float Size, UObject* Outer, const FName& Name) {
  std::vector<FStaticMeshVertex> V;
  std::vector<uint32> I;
  const float H = Size * 0.5f, S = Size;
  struct FFace {
    float O[3], U[3], W[3], N[3];
  };
  // Each face has its own four corners, 24 vertices and 36 indices in all, because neighbouring
  // faces need different normals and tangents at a shared corner. When editing a row keep U x W
  // pointing along N, or the winding of that face will disagree with its normal.
  const FFace Faces[] = {
      {{-H, -H, H}, {S, 0, 0}, {0, S, 0}, {0, 0, 1}},    // top
      {{-H, H, -H}, {S, 0, 0}, {0, -S, 0}, {0, 0, -1}},  // bottom
      {{H, -H, -H}, {0, S, 0}, {0, 0, S}, {1, 0, 0}},    // +X
      {{-H, H, -H}, {0, -S, 0}, {0, 0, S}, {-1, 0, 0}},  // -X
      {{H, H, -H}, {-S, 0, 0}, {0, 0, S}, {0, 1, 0}},    // +Y
      {{-H, -H, -H}, {S, 0, 0}, {0, 0, S}, {0, -1, 0}},  // -Y
  };
  for (const FFace& F : Faces) AddQuad(V, I, F.O, F.U, F.W, F.N);
  auto* Mesh = NewObject<UStaticMesh>(Outer, Name);
  Mesh->SetGeometry(std::move(V), std::move(I), {});
  return Mesh;
}
