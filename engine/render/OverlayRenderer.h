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
  // The GL_R8 texture of a glyph-atlas page, uploaded again when the page's Version changed.
  uint32 AtlasPageTexture(int32 Page);

  struct FAtlasTexture {
    uint32 Texture = 0;
    uint64 Version = 0;
    int32 Width = 0, Height = 0;
  };
  std::vector<FAtlasTexture> AtlasTextures;

  FMaterialShaderCache& Materials;
  std::unique_ptr<FShaderProgram> Program;
  std::vector<FVertex> Vertices;
  uint32 VertexArray = 0;
  uint32 VertexBuffer = 0;
  size_t BufferBytes = 0;
  float ViewportWidth = 1, ViewportHeight = 1;
};
