#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include "platform/desktop/gl_api.h"

#include "platform/desktop/desktop_backend.h"
#include "platform/desktop/font_atlas.h"
#include "platform/desktop/gl_program.h"
#include "platform/rect.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/draw_list_writer.h"
#include "platform/ui/font_metrics.h"
#include "platform/ui/text_layout.h"

namespace kavo {

struct Sprite;
struct Texture;

// Draws the interface: the draw list the interface writes each frame (DrawListWriter: every
// canvas of the UI system, in its order) through one batched quad program, with the glyphs of
// its text runs rendered at the size they show and its pictures uploaded on first use. It knows
// no widget: a new one writes its looks into the list.
class GlUiRenderer : public DesktopPass {
 public:
  GlUiRenderer();
  ~GlUiRenderer() override;

  bool Start(SDL_Window* window) override;
  void Draw(World& world, int drawableWidth, int drawableHeight) override;
  // Gives back every picture's texture of the outgoing scene; the next scene uploads what it
  // shows.
  void OnSceneUnloaded() override;
  void Stop() override;

  // Quads drawn in the last frame and the draw calls they took.
  int LastQuadCount() const { return lastQuads_; }
  int LastDrawCalls() const { return lastDrawCalls_; }

 private:
  struct Vertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
  };
  struct TextureEntry {
    GLuint id = 0;
    std::weak_ptr<Texture> texture;
    int width = 0, height = 0;
  };

  // --- batching ---
  void SetState(GLuint texture, int mode);
  void Flush();
  void SetMatrix(const glm::mat4& viewProjection);
  void PushScissor(const Rect& screen);
  void PopScissor();
  void ApplyScissor();
  void Quad(const glm::mat4& model, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
            glm::vec4 color, float shear = 0.0f, float shearBase = 0.0f);

  // --- the draw list ---
  void DrawCommands(const DrawList& list);
  void DrawImage(const DrawCommand& image);
  void DrawTextRun(const DrawCommand& run);

  // --- resources ---
  const FontAtlas& Font(bool bold) const;
  // Screen pixels per unit of an element's own space, through the current matrix.
  float PixelsPerUnit(const glm::mat4& model) const;
  TextLayout::Settings BaseSettings(bool bold) const;
  GLuint TextureOf(const Sprite& sprite, glm::vec2& uvMin, glm::vec2& uvMax);
  // `maxLevel`: the last mipmap level made and sampled (negative: all of them).
  GLuint Upload(int width, int height, const unsigned char* rgba, bool mipmaps, int maxLevel = -1);
  void CollectTextures();

  GlProgram program_;
  GLint uViewProjection_ = -1, uMode_ = -1, uTexture_ = -1;
  GLuint vao_ = 0, vbo_ = 0;
  FontAtlas regular_, bold_;
  std::unordered_map<const Texture*, TextureEntry> textures_;
  std::unordered_map<std::string, bool> failedFiles_;

  DrawListWriter writer_;
  FontMetrics metrics_;
  DrawList list_;
  std::vector<GlyphQuad> glyphs_;

  std::vector<Vertex> vertices_;
  glm::mat4 viewProjection_{1.0f};
  glm::vec2 viewportSize_{1.0f};
  GLuint batchTexture_ = 0;
  int batchMode_ = 0;
  std::vector<Rect> scissors_;
  int drawCalls_ = 0, quads_ = 0;
  int lastDrawCalls_ = 0, lastQuads_ = 0;
};

}  // namespace kavo
