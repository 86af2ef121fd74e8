/*
 * Draws the interface as batches of textured or plain quads. Each frame Draw has the writer turn
 * the world into a list of commands, and DrawCommands walks that list, with Quad collecting
 * vertices on the CPU. A change of texture, mode, matrix or clip flushes first, so waiting
 * vertices are drawn with the state they were collected under. Start must succeed before Draw, and
 * a GL context must be current from Start to Stop. Image textures are cached by the address of
 * their Texture and dropped when that object dies or the scene is unloaded.
 */
#include "platform/desktop/gl_ui_renderer.h"

#include "platform/render/render_stats.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/content_dir.h"
#include "platform/desktop/gl_shaders.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/ui/input_field.h"
#include "platform/ui/nine_slice.h"
#include "platform/world.h"

namespace kavo {

namespace {

// These values are sent as uMode and must agree with the branches in kQuadFragment.
constexpr int kModeColor = 0, kModeTexture = 1, kModeText = 2;
// Sideways shift per unit of height: a point 10 units above the shear base moves 2 units to the
// right.
constexpr float kItalicShear = 0.2f;

// Rectangles that do not meet give a size of zero, not a negative one: spans 0..10 and 20..30 give
// x 20 and width 0.
Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The path as given wins over the same path inside the content folder. The error_code overloads
// report a failed lookup as false instead of throwing.
std::optional<std::string> ResolveFile(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_regular_file(path, ec))
    return path;
  std::string inAssets = ContentDir::Resolve(path);
  if (std::filesystem::is_regular_file(inAssets, ec))
    return inAssets;
  return std::nullopt;
}

}  // namespace

GlUiRenderer::GlUiRenderer() = default;

GlUiRenderer::~GlUiRenderer() {
  Stop();
}

// Fails only when the shader program cannot be had. Without fonts it still succeeds, and images
// and plain rectangles are drawn without any text.
bool GlUiRenderer::Start(SDL_Window* window) {
  (void)window;
  if (!program_.Share("interface", shaders::kQuadVertex, shaders::kQuadFragment))
    return false;
  uViewProjection_ = program_.Uniform("uViewProjection");
  uMode_ = program_.Uniform("uMode");
  uTexture_ = program_.Uniform("uTexture");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  // The buffer must be bound before the attribute pointers are set, because the vertex array
  // records the buffer bound at that moment. Locations 0 to 2 follow the inputs of kQuadVertex.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);

  // Glyphs are rendered on demand at the size they show, from the first font that has them.
  bool fonts = regular_.Load(InterfaceFonts::Regular());
  if (fonts && !bold_.Load(InterfaceFonts::Bold()))
    Log::Warning("The bold font is missing; bold text is drawn in the regular one");
  if (!fonts)
    Log::Error("No interface font: texts are not drawn");
  else
    InputField::SetMeasure(
        [this](std::string_view t, float size) { return regular_.MeasureLine(t, size); });
  // What the interface lays its text out with: these fonts' widths and metrics.
  metrics_ = {};
  if (fonts) {
    metrics_.measure = [this](std::string_view t, float size, bool bold) {
      return Font(bold).MeasureLine(t, size);
    };
    metrics_.regular = BaseSettings(false);
    metrics_.bold = BaseSettings(true);
  }

  return true;
}

// Takes back the measuring functions first, since they point into this object. Handles are zeroed
// and the map emptied, so the destructor's call after an explicit Stop deletes nothing twice.
void GlUiRenderer::Stop() {
  InputField::SetMeasure(nullptr);
  metrics_ = {};
  for (auto& [key, e] : textures_)
    if (e.id)
      glDeleteTextures(1, &e.id);
  textures_.clear();
  if (vbo_)
    glDeleteBuffers(1, &vbo_);
  if (vao_)
    glDeleteVertexArrays(1, &vao_);
  vbo_ = vao_ = 0;
}

// --- batching ---

void GlUiRenderer::SetState(GLuint texture, int mode) {
  // Plain quads ignore the texture, so using 0 for them keeps them in one batch whatever the
  // caller passes.
  if (mode == kModeColor)
    texture = 0;
  if (texture == batchTexture_ && mode == batchMode_)
    return;
  // Waiting vertices belong to the old texture and mode and have to go out before the change.
  Flush();
  batchTexture_ = texture;
  batchMode_ = mode;
}

// Relies on the program and vertex array that Draw has bound. Refilling the buffer with
// glBufferData gives it new storage, so the driver need not wait for an earlier draw still reading
// the old data.
void GlUiRenderer::Flush() {
  if (vertices_.empty())
    return;
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
               vertices_.data(), GL_STREAM_DRAW);
  glUniform1i(uMode_, batchMode_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, batchTexture_);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  ++drawCalls_;
  vertices_.clear();
}

// Reads the viewport back from GL, so glViewport has to be set before this call. PixelsPerUnit
// uses the stored size and matrix to choose the glyph size.
void GlUiRenderer::SetMatrix(const glm::mat4& viewProjection) {
  Flush();
  viewProjection_ = viewProjection;
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  viewportSize_ = {static_cast<float>(viewport[2]), static_cast<float>(viewport[3])};
  glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
}

// A nested clip can only narrow the one around it; the stack holds the already intersected
// rectangles, so a pop just returns to the previous one.
void GlUiRenderer::PushScissor(const Rect& screen) {
  Flush();
  scissors_.push_back(scissors_.empty() ? screen : Intersect(scissors_.back(), screen));
  ApplyScissor();
}

void GlUiRenderer::PopScissor() {
  Flush();
  // A pop without a push leaves the stack empty and clipping off.
  if (!scissors_.empty())
    scissors_.pop_back();
  ApplyScissor();
}

void GlUiRenderer::ApplyScissor() {
  if (scissors_.empty()) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  const Rect& r = scissors_.back();
  glEnable(GL_SCISSOR_TEST);
  // Rounds outwards so that partly covered pixels stay visible: x 10.4 with width 5.2 ends at 15.6
  // and becomes pixels 10 to 16, a width of 6.
  const GLint x = static_cast<GLint>(std::floor(r.x)), y = static_cast<GLint>(std::floor(r.y));
  glScissor(x, y, std::max(0, static_cast<GLint>(std::ceil(r.x + r.width)) - x),
            std::max(0, static_cast<GLint>(std::ceil(r.y + r.height)) - y));
}

void GlUiRenderer::Quad(const glm::mat4& model, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin,
                        glm::vec2 uvMax, glm::vec4 color, float shear, float shearBase) {
  // Written as negated comparisons so that NaN sizes are dropped along with empty and inverted
  // ones.
  if (color.a <= 0.0f || !(max.x > min.x) || !(max.y > min.y))
    return;
  // Corners are transformed here on the CPU, so quads with different model matrices can share a
  // batch. The w of the result is dropped, which expects an affine model matrix.
  auto at = [&](float x, float y) {
    x += shear * (y - shearBase);
    return glm::vec3(model * glm::vec4(x, y, 0.0f, 1.0f));
  };
  const Vertex a{at(min.x, min.y), uvMin, color};
  const Vertex b{at(max.x, min.y), {uvMax.x, uvMin.y}, color};
  const Vertex c{at(max.x, max.y), uvMax, color};
  const Vertex d{at(min.x, max.y), {uvMin.x, uvMax.y}, color};
  vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
  ++quads_;
}

// --- frame ---

void GlUiRenderer::Draw(World& world, int drawableWidth, int drawableHeight) {
  drawCalls_ = quads_ = 0;
  regular_.Trim();
  bold_.Trim();

  writer_.Write(world, drawableWidth, drawableHeight, metrics_, list_);

  program_.Use();
  glUniform1i(uTexture_, 0);
  glBindVertexArray(vao_);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  // Interface quads may be tested against the scene's depth but do not write it, so among
  // themselves the order of the list decides what lies on top.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: 0.5 drawn over 1 gives 0.5 +
  // 1 * 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  batchTexture_ = 0;
  batchMode_ = kModeColor;
  scissors_.clear();
  ApplyScissor();

  DrawCommands(list_);
  // Whatever stands in the scene has been drawn: what other passes draw lies on top of it.
  FinishWindowScene();

  // Clips left open by the list must not cut off what later passes draw.
  scissors_.clear();
  ApplyScissor();
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  lastDrawCalls_ = drawCalls_;
  lastQuads_ = quads_;
  // Starts from the last published figures and replaces only the interface part, so the numbers of
  // other passes survive.
  RenderStats stats = RenderStats::Last();
  stats.interface.drawCalls = drawCalls_;
  stats.interface.triangles = 2 * static_cast<std::int64_t>(quads_);
  RenderStats::Publish(stats);
  CollectTextures();
}

void GlUiRenderer::DrawCommands(const DrawList& list) {
  bool depthTested = false;
  // The flush comes before depth testing is switched off, because the canvas's last quads still
  // need it.
  auto endCanvas = [&] {
    Flush();
    if (depthTested)
      glDisable(GL_DEPTH_TEST);
    depthTested = false;
  };
  for (const DrawCommand& c : list.Commands()) {
    switch (c.kind) {
      case DrawCommand::Kind::Canvas: {
        endCanvas();
        // Canvases seen through a camera come first and may stand in the scene, drawn into its
        // picture against its depth; overlays go on top of the finished scene in the window.
        if (c.overlay)
          FinishWindowScene();
        // Comes before SetMatrix, which reads the viewport back. A list must open with a canvas,
        // or its quads would use the matrix of an earlier one.
        glViewport(static_cast<GLint>(c.viewport.x), static_cast<GLint>(c.viewport.y),
                   static_cast<GLsizei>(c.viewport.width), static_cast<GLsizei>(c.viewport.height));
        SetMatrix(c.viewProjection);
        depthTested = c.depthTested;
        if (depthTested) {
          glEnable(GL_DEPTH_TEST);
          glDepthFunc(GL_LEQUAL);
        }
        break;
      }
      case DrawCommand::Kind::Rect:
        SetState(0, kModeColor);
        Quad(c.model, c.min, c.max, {0, 0}, {1, 1}, c.color);
        break;
      case DrawCommand::Kind::Image:
        DrawImage(c);
        break;
      case DrawCommand::Kind::Text:
        DrawTextRun(c);
        break;
      case DrawCommand::Kind::PushClip:
        PushScissor(c.clip);
        break;
      case DrawCommand::Kind::PopClip:
        PopScissor();
        break;
    }
  }
  endCanvas();
}

void GlUiRenderer::DrawImage(const DrawCommand& c) {
  // The whole picture is used unless TextureOf narrows these to the sprite's rectangle.
  glm::vec2 uvMin{0.0f}, uvMax{1.0f};
  const GLuint texture = c.sprite ? TextureOf(*c.sprite, uvMin, uvMax) : 0;
  // A picture that could not be loaded shows as its colour, so the layout stays visible.
  SetState(texture, texture ? kModeTexture : kModeColor);
  if (texture && c.sliced) {
    const Rect rect{c.min.x, c.min.y, c.max.x - c.min.x, c.max.y - c.min.y};
    const NineSlice nine = NineSlice::For(*c.sprite, rect, uvMin, uvMax);
    // Four edges per axis bound nine cells; cells without width or height are dropped by Quad.
    for (int row = 0; row < 3; ++row)
      for (int column = 0; column < 3; ++column)
        Quad(c.model, {nine.x[column], nine.y[row]}, {nine.x[column + 1], nine.y[row + 1]},
             {nine.u[column], nine.v[row]}, {nine.u[column + 1], nine.v[row + 1]}, c.color);
    return;
  }
  Quad(c.model, c.min, c.max, uvMin, uvMax, c.color);
}

void GlUiRenderer::DrawTextRun(const DrawCommand& c) {
  if (c.text.empty() || !regular_.Loaded())
    return;
  // Glyphs are rendered for the size the text has on screen.
  const float scale = PixelsPerUnit(c.model);
  // Set before the layout and on both fonts, because Font may hand out either one.
  regular_.SetScreenScale(scale);
  bold_.SetScreenScale(scale);
  const FontAtlas& font = Font(c.bold);
  glyphs_.clear();
  if (c.characterSpacing == 0.0f) {
    font.LayoutLine(c.text, c.fontSize, c.min, glyphs_);
  } else {
    // Letter by letter, each one advanced by the extra spacing.
    float x = c.min.x;
    // Spacing is in hundredths of the font size: 5 at size 40 adds 2 units after each letter.
    const float extra = c.characterSpacing * c.fontSize / 100.0f;
    // NextCodePoint moves pos past one code point, so a letter of several UTF-8 bytes stays in one
    // piece and the loop advances.
    for (std::size_t pos = 0; pos < c.text.size();) {
      std::size_t start = pos;
      FontAtlas::NextCodePoint(c.text, pos);
      std::string_view letter(c.text.data() + start, pos - start);
      font.LayoutLine(letter, c.fontSize, {x, c.min.y}, glyphs_);
      x += font.MeasureLine(letter, c.fontSize) + extra;
    }
  }
  const float shear = c.italic ? kItalicShear : 0.0f;
  for (const GlyphQuad& g : glyphs_) {
    // Glyphs may lie on different textures; the batch breaks only where the texture changes from
    // one glyph to the next.
    SetState(g.texture, kModeText);
    Quad(c.model, g.min, g.max, g.uvMin, g.uvMax, c.color, shear, c.min.y);
  }
}

// Projects the model's origin and one unit along each axis to pixels and takes the longer of the
// two distances, so text squeezed along one axis is still rendered finely enough for the other. If
// 1280 units span a 1280 pixel viewport, a unit covers 2 / 1280 in clip space and the result is 1.
// Points at or behind the camera, and zero or non-finite results, fall back to 1.
float GlUiRenderer::PixelsPerUnit(const glm::mat4& model) const {
  auto toPixels = [&](const glm::vec4& local, glm::vec2& out) {
    const glm::vec4 clip = viewProjection_ * (model * local);
    if (!(clip.w > 1e-6f))
      return false;
    out = glm::vec2(clip.x, clip.y) / clip.w * 0.5f * viewportSize_;
    return true;
  };
  glm::vec2 o, x, y;
  if (!toPixels({0, 0, 0, 1}, o) || !toPixels({1, 0, 0, 1}, x) || !toPixels({0, 1, 0, 1}, y))
    return 1.0f;
  const float k = std::max(glm::length(x - o), glm::length(y - o));
  return std::isfinite(k) && k > 0.0f ? k : 1.0f;
}

// May return a regular font that is not loaded; callers check Loaded before relying on its
// metrics.
const FontAtlas& GlUiRenderer::Font(bool bold) const {
  return bold && bold_.Loaded() ? bold_ : regular_;
}

// Metrics are taken at font size 1. Without a loaded font the defaults of Settings remain.
TextLayout::Settings GlUiRenderer::BaseSettings(bool bold) const {
  TextLayout::Settings s;
  const FontAtlas& f = Font(bold);
  if (f.Loaded()) {
    s.ascent = f.Ascent(1.0f);
    s.descent = f.Descent(1.0f);
    s.lineHeight = f.LineHeight(1.0f);
  }
  return s;
}

// --- textures ---

GLuint GlUiRenderer::Upload(int width, int height, const unsigned char* rgba, bool mipmaps,
                            int maxLevel) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  if (mipmaps) {
    // The limit must be set before the mipmaps are generated, as it bounds the levels that are
    // built. A negative value leaves the full chain.
    if (maxLevel >= 0)
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, maxLevel);
    glGenerateMipmap(GL_TEXTURE_2D);
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return id;
}

// Returns 0 when there is nothing to show, and the caller then draws plain colour. A failed load
// is cached with id 0 as well, so the file is not read again every frame. An expired entry means
// the address now belongs to another Texture, and its old copy is deleted first.
GLuint GlUiRenderer::TextureOf(const Sprite& sprite, glm::vec2& uvMin, glm::vec2& uvMax) {
  const std::shared_ptr<Texture>& tex = sprite.texture;
  if (!tex)
    return 0;
  auto it = textures_.find(tex.get());
  if (it == textures_.end() || it->second.texture.expired()) {
    if (it != textures_.end() && it->second.id)
      glDeleteTextures(1, &it->second.id);
    TextureEntry e;
    e.texture = tex;
    // A picture drawn in nine parts keeps to the reduced copies its borders allow.
    const int maxLevel = sprite.IsSliced() ? Sprite::kSlicedMipLevels : -1;
    if (!tex->path.empty()) {
      auto file = ResolveFile(tex->path);
      int w = 0, h = 0, n = 0;
      unsigned char* pixels = nullptr;
      if (file) {
        // Files list their top row first; the interface wants the bottom row first.
        stbi_set_flip_vertically_on_load(1);
        // Read through the engine's file reader, which refuses anything but a regular file.
        std::vector<std::uint8_t> bytes;
        if (Files::ReadAllBytes(*file, bytes) && !bytes.empty() &&
            bytes.size() <= static_cast<std::size_t>(std::numeric_limits<int>::max()))
          pixels =
              stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
        // The flip flag is global to stb_image, so it is put back for other loads that expect the
        // top row first.
        stbi_set_flip_vertically_on_load(0);
      }
      if (pixels && w > 0 && h > 0) {
        e.id = Upload(w, h, pixels, true, maxLevel);
        e.width = w;
        e.height = h;
      } else if (!failedFiles_[tex->path]) {
        // Kept apart from the entries and not cleared with them, so a bad file is reported once
        // even if later scenes try it again.
        failedFiles_[tex->path] = true;
        Log::Warning("The picture " + tex->path + " could not be loaded" +
                     (pixels ? "" : std::string(": ") + stbi_failure_reason()));
      }
      if (pixels)
        stbi_image_free(pixels);
    } else if (tex->width > 0 && tex->height > 0 &&
               tex->rgba.size() == static_cast<std::size_t>(tex->width) *
                                       static_cast<std::size_t>(tex->height) * 4u) {
      e.id = Upload(tex->width, tex->height, tex->rgba.data(), true, maxLevel);
      e.width = tex->width;
      e.height = tex->height;
    }
    it = textures_.insert_or_assign(tex.get(), e).first;
  }
  const TextureEntry& e = it->second;
  if (!e.id)
    return 0;
  // The sprite's rectangle is in the pixels the content declares for the texture.
  const float w = tex->width > 0 ? static_cast<float>(tex->width) : static_cast<float>(e.width);
  const float h = tex->height > 0 ? static_cast<float>(tex->height) : static_cast<float>(e.height);
  const Rect& r = sprite.rect;
  if (w > 0 && h > 0 && r.width > 0 && r.height > 0) {
    // Dividing by the declared size keeps the rectangle right when the file has another
    // resolution: x 32 and width 64 of a declared 128 give u 0.25 to 0.75, even from a file 256
    // pixels wide.
    uvMin = {r.x / w, r.y / h};
    uvMax = {(r.x + r.width) / w, (r.y + r.height) / h};
  }
  return e.id;
}

void GlUiRenderer::OnSceneUnloaded() {
  // Everything goes, including textures whose owners are still alive; TextureOf loads those again
  // when they are next drawn.
  for (auto& [key, e] : textures_)
    if (e.id)
      glDeleteTextures(1, &e.id);
  textures_.clear();
  // The glyphs stay: rendering the menu's again would cost its first frame more than their
  // pages hold (a quarter megabyte each).
}

void GlUiRenderer::CollectTextures() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.texture.expired()) {
      if (it->second.id)
        glDeleteTextures(1, &it->second.id);
      // Erasing returns the next entry, so the iterator is advanced by hand only when the entry
      // stays.
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace kavo
