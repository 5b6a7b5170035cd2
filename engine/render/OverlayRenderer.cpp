/*
 * Turns a draw list into GL draws over an existing target. Draw walks the commands in list order,
 * so later ones blend over earlier ones; a drawing command picks its program and texture, queues
 * quads with AddQuad and issues them with Flush, which empties the shared vertex list again. Clip
 * commands change a stack that lives for one Draw call and sets the scissor box. Glyph pages are
 * copied from the font cache into GL textures when a glyph run first needs them.
 */
#include "engine/render/OverlayRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/GL.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialShaders.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SceneShaderCode.h"
#include "engine/render/Texture.h"
#include "engine/render/text/FontCache.h"

namespace {
// Disjoint rectangles give a zero size, not a negative one: X ranges 0..10 and 20..30 give X0 = 20
// and X1 = 10, so W becomes 0. Intersecting that result again keeps it empty.
FDrawRect Intersect(const FDrawRect& A, const FDrawRect& B) {
  const float X0 = std::max(A.X, B.X), Y0 = std::max(A.Y, B.Y);
  const float X1 = std::min(A.X + A.W, B.X + B.W), Y1 = std::min(A.Y + A.H, B.Y + B.H);
  return {X0, Y0, std::max(X1 - X0, 0.0f), std::max(Y1 - Y0, 0.0f)};
}
}  // namespace

// If the overlay program fails to compile, the error is logged and Program stays null, which makes
// Draw return at once.
FOverlayRenderer::FOverlayRenderer(FMaterialShaderCache& InMaterials) : Materials(InMaterials) {
  FString Error;
  Program = FShaderProgram::Create("Overlay pass", SceneShaderCode::OverlayVertex, SceneShaderCode::OverlayFragment, Error);
  if (!Program) D2_LOG(LogRender, Error, "%s", Error.c_str());
  glCreateVertexArrays(1, &VertexArray);
  glCreateBuffers(1, &VertexBuffer);
  glVertexArrayVertexBuffer(VertexArray, 0, VertexBuffer, 0, sizeof(FVertex));
  // The attributes mirror FVertex: position at byte 0, UV at 8, colour at 16, with a stride of 32.
  // A change to FVertex needs the same change here.
  const GLint Sizes[3] = {2, 2, 4};
  const GLuint Offsets[3] = {0, 2 * sizeof(float), 4 * sizeof(float)};
  for (GLuint I = 0; I < 3; ++I) {
    glEnableVertexArrayAttrib(VertexArray, I);
    glVertexArrayAttribFormat(VertexArray, I, Sizes[I], GL_FLOAT, GL_FALSE, Offsets[I]);
    glVertexArrayAttribBinding(VertexArray, I, 0);
  }
}

FOverlayRenderer::~FOverlayRenderer() {
  glDeleteBuffers(1, &VertexBuffer);
  glDeleteVertexArrays(1, &VertexArray);
  for (const FAtlasTexture& T : AtlasTextures) {
    if (T.Texture) glDeleteTextures(1, &T.Texture);
  }
}

// Queues six unindexed vertices, two triangles sharing the V0-V2 diagonal. The winding is free
// because Draw turns culling off.
void FOverlayRenderer::AddQuad(const FDrawRect& R, const FDrawRect& UV, const FDrawColor& C) {
  const FVertex V0{R.X, R.Y, UV.X, UV.Y, C.R, C.G, C.B, C.A};
  const FVertex V1{R.X + R.W, R.Y, UV.X + UV.W, UV.Y, C.R, C.G, C.B, C.A};
  const FVertex V2{R.X + R.W, R.Y + R.H, UV.X + UV.W, UV.Y + UV.H, C.R, C.G, C.B, C.A};
  const FVertex V3{R.X, R.Y + R.H, UV.X, UV.Y + UV.H, C.R, C.G, C.B, C.A};
  Vertices.insert(Vertices.end(), {V0, V1, V2, V0, V2, V3});
}

// DrawProgram must already be in use, since glUniform2f writes to the current program.
void FOverlayRenderer::Flush(FShaderProgram& DrawProgram) {
  if (Vertices.empty()) return;
  const size_t Bytes = Vertices.size() * sizeof(FVertex);
  if (Bytes > BufferBytes) {
    // At least doubling keeps reallocations rare. A quad takes 6 * 32 = 192 bytes: after a
    // 384-byte buffer, three quads (576 bytes) allocate 768.
    BufferBytes = std::max(Bytes, BufferBytes * 2);
    glNamedBufferData(VertexBuffer, GLsizeiptr(BufferBytes), nullptr, GL_STREAM_DRAW);
  }
  glNamedBufferSubData(VertexBuffer, 0, GLsizeiptr(Bytes), Vertices.data());
  glUniform2f(DrawProgram.Location("ViewportSize"), ViewportWidth, ViewportHeight);
  glBindVertexArray(VertexArray);
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(Vertices.size()));
  Vertices.clear();
}

uint32 FOverlayRenderer::AtlasPageTexture(int32 Page) {
  // Held until return, because Pages and Source refer to the font cache's own data during the
  // upload.
  const auto Lock = FFontCache::Get().LockAtlas();
  const std::vector<FGlyphAtlasPage>& Pages = FFontCache::Get().GetAtlasPages();
  if (Page < 0 || size_t(Page) >= Pages.size()) return 0;
  const FGlyphAtlasPage& Source = Pages[size_t(Page)];
  // A page with fewer coverage bytes than Width * Height is refused, as the upload would read past
  // its end.
  if (Source.Width <= 0 || Source.Height <= 0 ||
      Source.Coverage.size() < size_t(Source.Width) * size_t(Source.Height)) {
    return 0;
  }
  if (AtlasTextures.size() <= size_t(Page)) AtlasTextures.resize(size_t(Page) + 1);
  FAtlasTexture& T = AtlasTextures[size_t(Page)];
  if (T.Texture && T.Version == Source.Version) return T.Texture;
  // glTextureStorage2D fixes the size for good, so a resized page needs a new texture; a new
  // Version alone reuses the storage.
  if (!T.Texture || T.Width != Source.Width || T.Height != Source.Height) {
    if (T.Texture) glDeleteTextures(1, &T.Texture);
    glCreateTextures(GL_TEXTURE_2D, 1, &T.Texture);
    glTextureStorage2D(T.Texture, 1, GL_R8, Source.Width, Source.Height);
    glTextureParameteri(T.Texture, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTextureParameteri(T.Texture, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTextureParameteri(T.Texture, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTextureParameteri(T.Texture, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    T.Width = Source.Width;
    T.Height = Source.Height;
  }
  // Rows top first, as the glyph UVs (v = 0 at the top) expect.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTextureSubImage2D(T.Texture, 0, 0, 0, Source.Width, Source.Height, GL_RED, GL_UNSIGNED_BYTE,
                      Source.Coverage.data());
  // Back to GL's default. Alignment 1 was needed because coverage rows are tightly packed: with 4,
  // a width of 510 would be read as rows of 512 bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  T.Version = Source.Version;
  return T.Texture;
}

void FOverlayRenderer::Draw(const FDrawList& List, FRenderTarget& Target) {
  if (!Program || List.Commands.empty()) return;
  ViewportWidth = float(Target.GetWidth());
  ViewportHeight = float(Target.GetHeight());
  glBindFramebuffer(GL_FRAMEBUFFER, Target.GetFramebuffer());
  glViewport(0, 0, Target.GetWidth(), Target.GetHeight());
  glEnable(GL_FRAMEBUFFER_SRGB);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Colour uses straight alpha, while alpha adds up as coverage: 0.5 over 0.5 gives 0.5 + 0.5 *
  // 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_SCISSOR_TEST);
  // The bottom entry is the whole viewport and is never popped, so Clips.back() always exists.
  std::vector<FDrawRect> Clips{{0, 0, ViewportWidth, ViewportHeight}};
  auto ApplyClip = [&] {
    const FDrawRect& C = Clips.back();
    // Edges round outwards, so a clip from 10.4 to 20.2 keeps pixels 10 up to 21 and partly
    // covered ones survive.
    const GLint X0 = GLint(std::floor(C.X)), X1 = GLint(std::ceil(C.X + C.W));
    const GLint Y0 = GLint(std::floor(C.Y)), Y1 = GLint(std::ceil(C.Y + C.H));
    glScissor(X0, Y0, std::max(X1 - X0, 0), std::max(Y1 - Y0, 0));  // rows top first
  };
  ApplyClip();
  const FDrawRect FullUV{0, 0, 1, 1};
  for (const FDrawCommand& Cmd : List.Commands) {
    switch (Cmd.Kind) {
      case EDrawCommandKind::PushClip:
        Clips.push_back(Intersect(Clips.back(), Cmd.Rect));
        ApplyClip();
        break;
      case EDrawCommandKind::PopClip:
        if (Clips.size() > 1) Clips.pop_back();
        ApplyClip();
        break;
      case EDrawCommandKind::Box:
      case EDrawCommandKind::Image:
      case EDrawCommandKind::GlyphRun: {
        uint32 Texture = 0;
        // A texture set on a glyph run takes precedence over its atlas page.
        if (Cmd.Kind != EDrawCommandKind::Box && Cmd.Texture) {
          Texture = const_cast<UTexture2D*>(Cmd.Texture)->GetGLTexture();
        } else if (Cmd.Kind == EDrawCommandKind::GlyphRun && Cmd.AtlasPage >= 0) {
          Texture = AtlasPageTexture(Cmd.AtlasPage);
        }
        const int32 Mode = Cmd.Kind == EDrawCommandKind::Box ? 0 : (Cmd.Kind == EDrawCommandKind::Image ? 1 : 2);
        if (Mode != 0 && !Texture) {
          if (Mode == 2) break;  // glyphs without an atlas draw nothing
          Texture = Materials.GetWhiteTexture();
        }
        Program->Use();
        glUniform1i(Program->Location("Mode"), Mode);
        glBindTextureUnit(0, Texture);
        if (Mode == 2) {
          const size_t N = std::min(Cmd.GlyphRects.size(), Cmd.GlyphUVs.size());
          for (size_t I = 0; I < N; ++I) AddQuad(Cmd.GlyphRects[I], Cmd.GlyphUVs[I], Cmd.Color);
        } else {
          AddQuad(Cmd.Rect, Mode == 1 ? Cmd.UV : FullUV, Cmd.Color);
        }
        Flush(*Program);
        break;
      }
      case EDrawCommandKind::Material: {
        const UMaterial* Base = Cmd.Material ? Cmd.Material->GetMaterial() : nullptr;
        FShaderProgram* MaterialProgram = Base ? Materials.GetProgram(Base, EMaterialPass::Ui) : nullptr;
        // Leaves the switch, not the loop: a brush without a program is skipped before anything is
        // queued.
        if (!MaterialProgram) break;
        MaterialProgram->Use();
        // The program comes from the base material and the values from the instance, so instances
        // of one base differ only in what is bound here.
        Materials.BindParameters(*MaterialProgram, *Cmd.Material, 4);
        AddQuad(Cmd.Rect, Cmd.UV, Cmd.Color);
        Flush(*MaterialProgram);
        break;
      }
    }
  }
  // Left on, the scissor box would also cut later passes and clears.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
}
