#pragma once
// Draws an FDrawList (boxes, images, glyph runs, material brushes, clips) over a target.
#include <memory>
#include <vector>

#include "engine/core/CoreTypes.h"
#include "engine/render/DrawList.h"

class FRenderTarget;
class FMaterialShaderCache;
class FShaderProgram;

class FOverlayRenderer {
 public:
  explicit FOverlayRenderer(FMaterialShaderCache& InMaterials);
  ~FOverlayRenderer();
  void Draw(const FDrawList& List, FRenderTarget& Target);

 private:
  struct FVertex {
    float X, Y, U, V, R, G, B, A;
  };
  void AddQuad(const FDrawRect& Rect, const FDrawRect& UV, const FDrawColor& Color);
  void Flush(FShaderProgram& Program);

  FMaterialShaderCache& Materials;
  std::unique_ptr<FShaderProgram> Program;
  std::vector<FVertex> Vertices;
  uint32 VertexArray = 0;
  uint32 VertexBuffer = 0;
  size_t BufferBytes = 0;
  float ViewportWidth = 1, ViewportHeight = 1;
};
