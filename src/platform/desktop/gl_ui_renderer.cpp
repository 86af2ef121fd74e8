#include "platform/desktop/gl_ui_renderer.h"

#include "platform/render/render_stats.h"

#include <SDL.h>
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
#include "platform/game_object.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/services/simulated_ad_service.h"
#include "platform/time.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/label_fit.h"
#include "platform/ui/nine_slice.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/styled_text.h"
#include "platform/ui/text.h"
#include "platform/ui/text_input.h"
#include "platform/ui/ui_system.h"
#include "platform/world.h"

namespace kavo {

namespace {

constexpr int kModeColor = 0, kModeTexture = 1, kModeText = 2;
constexpr float kItalicShear = 0.2f;

// Looks of the parts the interface draws by itself (slider track, input field text, ads).
constexpr glm::vec4 kTrackColor{0.0f, 0.0f, 0.0f, 0.28f};
constexpr glm::vec4 kFillColor{0.22f, 0.58f, 0.95f, 1.0f};
constexpr glm::vec4 kHandleColor{1.0f, 1.0f, 1.0f, 1.0f};

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The selectable (button, slider or input field) at or above an element, as the UI system
// sends presses to it.
GameObject* SelectableAbove(RectTransform* hit) {
  for (GameObject* o = hit ? &hit->gameObject() : nullptr; o; o = o->Parent()) {
    if (o->GetComponent<Button>() || o->GetComponent<Slider>() || o->GetComponent<InputField>())
      return o;
    if (auto c = o->GetComponent<Canvas>(); c && c->IsRootCanvas())
      break;
  }
  return nullptr;
}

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

glm::vec4 GlUiRenderer::Tint(SelectableState state) {
  switch (state) {
    case SelectableState::Highlighted:
      return {0.92f, 0.92f, 0.92f, 1.0f};
    case SelectableState::Pressed:
      return {0.72f, 0.72f, 0.72f, 1.0f};
    case SelectableState::Disabled:
      return {0.78f, 0.78f, 0.78f, 0.5f};
    case SelectableState::Normal:
      break;
  }
  return glm::vec4(1.0f);
}

GlUiRenderer::GlUiRenderer() = default;

GlUiRenderer::~GlUiRenderer() {
  Stop();
}

bool GlUiRenderer::Start(SDL_Window* window) {
  window_ = window;
  if (!program_.Share("interface", shaders::kQuadVertex, shaders::kQuadFragment))
    return false;
  uViewProjection_ = program_.Uniform("uViewProjection");
  uMode_ = program_.Uniform("uMode");
  uTexture_ = program_.Uniform("uTexture");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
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

  // A round spot with a soft edge.
  constexpr int kSize = 64;
  std::vector<unsigned char> spot(kSize * kSize * 4);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
      float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
      float d = std::sqrt(dx * dx + dy * dy);
      float a = std::clamp((1.0f - d) * kSize * 0.5f, 0.0f, 1.0f);
      unsigned char* p = &spot[static_cast<std::size_t>((y * kSize + x) * 4)];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<unsigned char>(std::lround(a * 255.0f));
    }
  circle_ = Upload(kSize, kSize, spot.data(), true);
  return true;
}

void GlUiRenderer::Stop() {
  InputField::SetMeasure(nullptr);
  if (textInputOn_) {
    SDL_StopTextInput();
    textInputOn_ = false;
  }
  for (auto& [key, e] : textures_)
    if (e.id)
      glDeleteTextures(1, &e.id);
  textures_.clear();
  if (circle_)
    glDeleteTextures(1, &circle_);
  circle_ = 0;
  if (vbo_)
    glDeleteBuffers(1, &vbo_);
  if (vao_)
    glDeleteVertexArrays(1, &vao_);
  vbo_ = vao_ = 0;
}

// --- events ---

bool GlUiRenderer::OnEvent(const void* sdlEvent) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
  switch (e.type) {
    case SDL_TEXTINPUT:
      TextInput::Type(e.text.text);
      return true;
    case SDL_KEYDOWN:
      if (!textInputOn_)
        return false;
      if (e.key.keysym.sym == SDLK_BACKSPACE) {
        TextInput::Backspace();
        return true;
      }
      if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) {
        TextInput::Submit();
        return true;
      }
      {
        const bool shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
        const bool ctrl = (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
        switch (e.key.keysym.sym) {
          case SDLK_LEFT:
            TextInput::Key(TextInput::Kind::Left, shift);
            return true;
          case SDLK_RIGHT:
            TextInput::Key(TextInput::Kind::Right, shift);
            return true;
          case SDLK_HOME:
            TextInput::Key(TextInput::Kind::Home, shift);
            return true;
          case SDLK_END:
            TextInput::Key(TextInput::Kind::End, shift);
            return true;
          case SDLK_DELETE:
            TextInput::Key(TextInput::Kind::Delete);
            return true;
          case SDLK_a:
            if (!ctrl)
              return false;
            TextInput::Key(TextInput::Kind::SelectAll);
            return true;
          case SDLK_v:
            if (!ctrl)
              return false;
            if (SDL_HasClipboardText()) {
              if (char* clip = SDL_GetClipboardText()) {
                TextInput::Paste(clip);
                SDL_free(clip);
              }
            }
            return true;
          default:
            return false;
        }
      }
    case SDL_MOUSEWHEEL:
      // A full-screen ad takes the wheel; otherwise the UI system scrolls what is under the
      // pointer.
      return cardShown_;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP: {
      // A full-screen ad takes every press; its close button closes it.
      if (!cardShown_)
        return false;
      glm::vec2 p;
      if (e.type == SDL_FINGERDOWN || e.type == SDL_FINGERUP)
        p = {e.tfinger.x * static_cast<float>(width_),
             (1.0f - e.tfinger.y) * static_cast<float>(height_)};
      else
        p = {static_cast<float>(e.button.x) * pixelScale_,
             static_cast<float>(height_) - static_cast<float>(e.button.y) * pixelScale_};
      if ((e.type == SDL_MOUSEBUTTONUP || e.type == SDL_FINGERUP) && closeButton_.Contains(p))
        if (auto* ads = dynamic_cast<SimulatedAdService*>(AdService::Current()))
          ads->CloseCard();
      return true;
    }
    default:
      return false;
  }
}

// --- batching ---

void GlUiRenderer::SetState(GLuint texture, int mode) {
  if (mode == kModeColor)
    texture = 0;
  if (texture == batchTexture_ && mode == batchMode_)
    return;
  Flush();
  batchTexture_ = texture;
  batchMode_ = mode;
}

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

void GlUiRenderer::SetMatrix(const glm::mat4& viewProjection) {
  Flush();
  viewProjection_ = viewProjection;
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  viewportSize_ = {static_cast<float>(viewport[2]), static_cast<float>(viewport[3])};
  glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
}

void GlUiRenderer::PushScissor(const Rect& screen) {
  Flush();
  scissors_.push_back(scissors_.empty() ? screen : Intersect(scissors_.back(), screen));
  ApplyScissor();
}

void GlUiRenderer::PopScissor() {
  Flush();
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
  const GLint x = static_cast<GLint>(std::floor(r.x)), y = static_cast<GLint>(std::floor(r.y));
  glScissor(x, y, std::max(0, static_cast<GLint>(std::ceil(r.x + r.width)) - x),
            std::max(0, static_cast<GLint>(std::ceil(r.y + r.height)) - y));
}

void GlUiRenderer::Quad(const glm::mat4& model, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin,
                        glm::vec2 uvMax, glm::vec4 color, float shear, float shearBase) {
  if (color.a <= 0.0f || !(max.x > min.x) || !(max.y > min.y))
    return;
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
  width_ = drawableWidth;
  height_ = drawableHeight;
  if (window_) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    pixelScale_ = ww > 0 ? static_cast<float>(drawableWidth) / static_cast<float>(ww) : 1.0f;
  }
  drawCalls_ = quads_ = 0;
  regular_.Trim();
  bold_.Trim();

  // The platform's text entry runs while a field has focus.
  if (TextInput::Wanted() != textInputOn_) {
    textInputOn_ = TextInput::Wanted();
    if (textInputOn_)
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
  }

  program_.Use();
  glUniform1i(uTexture_, 0);
  glBindVertexArray(vao_);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  batchTexture_ = 0;
  batchMode_ = kModeColor;
  scissors_.clear();
  ApplyScissor();

  UpdatePointerTargets(world);
  if (auto ui = world.GetSystem<UiSystem>()) {
    ui->LayoutAll();
    for (Canvas* canvas : ui->Canvases()) {
      // Canvases seen through a camera come first and may stand in the scene, drawn into its
      // picture against its depth; overlays go on top of the finished scene in the window.
      if (canvas && canvas->renderMode == RenderMode::ScreenSpaceOverlay)
        FinishWindowScene();
      DrawCanvas(*canvas, drawableWidth, drawableHeight);
    }
  }

  // Desktop extras on top of everything, in screen pixels.
  FinishWindowScene();
  glViewport(0, 0, drawableWidth, drawableHeight);
  glDisable(GL_DEPTH_TEST);
  SetMatrix(glm::ortho(0.0f, static_cast<float>(drawableWidth), 0.0f,
                       static_cast<float>(drawableHeight), -1.0f, 1.0f));
  DrawAds(world, drawableWidth, drawableHeight);
  Flush();

  scissors_.clear();
  ApplyScissor();
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  lastDrawCalls_ = drawCalls_;
  lastQuads_ = quads_;
  RenderStats stats = RenderStats::Last();
  stats.interface.drawCalls = drawCalls_;
  stats.interface.triangles = 2 * static_cast<std::int64_t>(quads_);
  RenderStats::Publish(stats);
  CollectTextures();
}

void GlUiRenderer::UpdatePointerTargets(World& world) {
  auto ui = world.GetSystem<UiSystem>();
  GameObject* over =
      ui && !cardShown_ ? SelectableAbove(ui->HitTest(Input::PointerPosition())) : nullptr;
  hovered_ = over;
  if (Input::PointerPressed())
    pressed_ = over;
  if (!Input::PointerHeld() && !Input::PointerPressed())
    pressed_ = nullptr;
}

GlUiRenderer::SelectableState GlUiRenderer::StateOf(const GameObject& o) const {
  bool interactable = true;
  if (auto b = o.GetComponent<Button>())
    interactable = b->IsInteractable();
  else if (auto s = o.GetComponent<Slider>())
    interactable = s->IsInteractable();
  else if (auto f = o.GetComponent<InputField>())
    interactable = f->IsInteractable();
  else
    return SelectableState::Normal;
  if (!interactable)
    return SelectableState::Disabled;
  if (pressed_.Get() == &o && hovered_.Get() == &o)
    return SelectableState::Pressed;
  if (hovered_.Get() == &o && !Input::PointerHeld())
    return SelectableState::Highlighted;
  return SelectableState::Normal;
}

void GlUiRenderer::DrawCanvas(Canvas& canvas, int width, int height) {
  std::optional<CameraView> view = canvas.View();
  bool depthTested = false;
  if (canvas.renderMode == RenderMode::WorldSpace && !view)
    if (Camera* main = Camera::Main())
      view = main->UiView();
  if (canvas.renderMode == RenderMode::ScreenSpaceOverlay || !view) {
    if (canvas.renderMode == RenderMode::WorldSpace)
      return;  // nothing to see it through
    // Overlays (and camera canvases without a camera) live in screen pixels.
    glViewport(0, 0, width, height);
    SetMatrix(glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height),
                         -100000.0f, 100000.0f));
  } else {
    const Rect& vp = view->viewport;
    glViewport(static_cast<GLint>(vp.x), static_cast<GLint>(vp.y), static_cast<GLsizei>(vp.width),
               static_cast<GLsizei>(vp.height));
    SetMatrix(view->viewProjection);
    // World-space canvases stand in the scene: what lies in front of them hides them.
    depthTested = canvas.renderMode == RenderMode::WorldSpace;
  }
  if (depthTested) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
  }
  DrawObject(canvas.gameObject(), glm::vec4(1.0f));
  Flush();
  if (depthTested)
    glDisable(GL_DEPTH_TEST);
}

void GlUiRenderer::DrawObject(GameObject& object, const glm::vec4& inheritedTint) {
  if (!object.ActiveInHierarchy())
    return;
  auto rt = object.GetComponent<RectTransform>();
  if (!rt) {
    // Plain objects carry no interface, but their children may.
    for (int i = 0; i < object.ChildCount(); ++i)
      if (GameObject* child = object.Child(i))
        DrawObject(*child, inheritedTint);
    return;
  }
  const glm::mat4 model = object.transform().LocalToWorldMatrix();
  const Rect rect = rt->rect();
  glm::vec4 tint = inheritedTint;
  const SelectableState state = StateOf(object);
  // A disabled widget fades with everything it holds, its caption less than its face so that
  // it stays readable; the other states tint the widget's own graphics.
  glm::vec4 own = tint * Tint(state);
  if (state == SelectableState::Disabled)
    tint *= glm::vec4(1.0f, 1.0f, 1.0f, 0.9f);

  for (const auto& c : object.Components()) {
    if (c->IsDestroyed() || !c->Enabled())
      continue;
    if (auto* image = dynamic_cast<const Image*>(c.get())) {
      DrawImage(*image, model, rect, own);
    } else if (auto* text = dynamic_cast<const Text*>(c.get())) {
      const TextLayout::Settings s =
          LabelFit::SettingsOf(*text, BaseSettings(IsBold(text->fontStyle)));
      DrawText(text->text, model, rect, s, own, 0.0f, {});
    } else if (auto* styled = dynamic_cast<const StyledText*>(c.get())) {
      auto measure = [&](std::string_view t, float size, bool bold) {
        return Font(bold).MeasureLine(t, size);
      };
      const TextLayout::Settings s =
          LabelFit::SettingsOf(*styled, rect, BaseSettings(IsBold(styled->fontStyle)), measure);
      DrawText(styled->text, model, rect, s, own, styled->outlineWidth, styled->outlineColor);
    }
  }
  if (auto slider = object.GetComponent<Slider>(); slider && slider->Enabled())
    DrawSlider(*slider, model, rect, own);
  if (auto field = object.GetComponent<InputField>(); field && field->Enabled())
    DrawInputField(*field, model, rect, own);

  // A scroll view shows its children only inside its viewport.
  bool clipped = false;
  if (auto sv = object.GetComponent<ScrollView>(); sv && sv->Enabled())
    if (RectTransform* viewport = sv->Viewport()) {
      PushScissor(viewport->ScreenRect());
      clipped = true;
    }
  for (int i = 0; i < object.ChildCount(); ++i)
    if (GameObject* child = object.Child(i))
      DrawObject(*child, tint);
  if (clipped)
    PopScissor();
}

void GlUiRenderer::DrawImage(const Image& image, const glm::mat4& model, const Rect& rect,
                             glm::vec4 tint) {
  const glm::vec4 color = image.color * tint;
  glm::vec2 min{rect.x, rect.y}, max{rect.x + rect.width, rect.y + rect.height};
  if (!image.sprite) {
    SetState(0, kModeColor);
    Quad(model, min, max, {0, 0}, {1, 1}, color);
    return;
  }
  glm::vec2 uvMin{0.0f}, uvMax{1.0f};
  GLuint texture = TextureOf(*image.sprite, uvMin, uvMax);
  if (image.preserveAspect && image.sprite->rect.width > 0 && image.sprite->rect.height > 0) {
    const float aspect = image.sprite->rect.width / image.sprite->rect.height;
    glm::vec2 size = max - min;
    glm::vec2 fit = size.x / size.y > aspect ? glm::vec2(size.y * aspect, size.y)
                                             : glm::vec2(size.x, size.x / aspect);
    min += (size - fit) * 0.5f;
    max = min + fit;
  }
  // A picture that could not be loaded shows as its colour, so the layout stays visible.
  SetState(texture, texture ? kModeTexture : kModeColor);
  if (texture && image.sprite->IsSliced() && !image.preserveAspect) {
    const NineSlice nine = NineSlice::For(*image.sprite, rect, uvMin, uvMax);
    for (int row = 0; row < 3; ++row)
      for (int column = 0; column < 3; ++column)
        Quad(model, {nine.x[column], nine.y[row]}, {nine.x[column + 1], nine.y[row + 1]},
             {nine.u[column], nine.v[row]}, {nine.u[column + 1], nine.v[row + 1]}, color);
    return;
  }
  Quad(model, min, max, uvMin, uvMax, color);
}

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

const FontAtlas& GlUiRenderer::Font(bool bold) const {
  return bold && bold_.Loaded() ? bold_ : regular_;
}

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

void GlUiRenderer::DrawText(std::string_view text, const glm::mat4& model, const Rect& rect,
                            TextLayout::Settings settings, glm::vec4 tint, float outlineWidth,
                            glm::vec4 outlineColor) {
  if (text.empty() || !regular_.Loaded())
    return;
  auto measure = [&](std::string_view t, float size, bool bold) {
    return Font(bold).MeasureLine(t, size);
  };
  const TextLayout::Result layout = TextLayout::Layout(text, rect, settings, measure);
  // Glyphs are rendered for the size the text has on screen.
  const float scale = PixelsPerUnit(model);
  regular_.SetScreenScale(scale);
  bold_.SetScreenScale(scale);
  std::vector<GlyphQuad> glyphs;
  auto drawRuns = [&](glm::vec2 offset, const glm::vec4* colorOverride) {
    for (const TextLayout::Run& run : layout.runs) {
      const FontAtlas& font = Font(run.bold);
      glyphs.clear();
      if (settings.characterSpacing == 0.0f) {
        font.LayoutLine(run.text, run.size, run.origin + offset, glyphs);
      } else {
        // Letter by letter, each one advanced by the extra spacing.
        float x = run.origin.x + offset.x;
        const float extra = settings.characterSpacing * run.size / 100.0f;
        for (std::size_t pos = 0; pos < run.text.size();) {
          std::size_t start = pos;
          FontAtlas::NextCodePoint(run.text, pos);
          std::string_view letter(run.text.data() + start, pos - start);
          font.LayoutLine(letter, run.size, {x, run.origin.y + offset.y}, glyphs);
          x += font.MeasureLine(letter, run.size) + extra;
        }
      }
      const glm::vec4 color = (colorOverride ? *colorOverride : run.color) * tint;
      const float shear = run.italic ? kItalicShear : 0.0f;
      for (const GlyphQuad& g : glyphs) {
        SetState(g.texture, kModeText);
        Quad(model, g.min, g.max, g.uvMin, g.uvMax, color, shear, run.origin.y + offset.y);
      }
    }
  };
  if (outlineWidth > 0.0f && std::isfinite(outlineWidth) && outlineColor.a > 0.0f) {
    // The outline: the text repeated around itself in the outline colour.
    const float d = std::min(outlineWidth, 1.0f) * layout.fontSize * 0.12f;
    glm::vec4 oc = outlineColor;
    oc.a *= settings.color.a;
    for (int i = 0; i < 8; ++i) {
      const float a = static_cast<float>(i) * 0.785398f;
      drawRuns({std::cos(a) * d, std::sin(a) * d}, &oc);
    }
  }
  drawRuns({0.0f, 0.0f}, nullptr);
}

void GlUiRenderer::DrawSlider(const Slider& slider, const glm::mat4& model, const Rect& rect,
                              glm::vec4 tint) {
  // A slider built with its own pictures (track, fill, handle as children) draws through them.
  const GameObject& o = slider.gameObject();
  for (int i = 0; i < o.ChildCount(); ++i)
    if (const GameObject* child = o.Child(i);
        child && !child->GetComponentsInChildren<Graphic>(false).empty())
      return;
  const float t = slider.NormalizedValue();
  const float h = rect.height;
  const float trackH = std::max(h * 0.3f, 1.0f);
  const float cy = rect.y + h * 0.5f;
  const float handle = h;
  const float x0 = rect.x + handle * 0.5f, x1 = rect.x + rect.width - handle * 0.5f;
  const float hx = x0 + (x1 - x0) * t;
  SetState(0, kModeColor);
  Quad(model, {x0, cy - trackH * 0.5f}, {x1, cy + trackH * 0.5f}, {0, 0}, {1, 1},
       kTrackColor * tint);
  Quad(model, {x0, cy - trackH * 0.5f}, {hx, cy + trackH * 0.5f}, {0, 0}, {1, 1},
       kFillColor * tint);
  SetState(circle_, kModeTexture);
  Quad(model, {hx - handle * 0.5f, cy - handle * 0.5f}, {hx + handle * 0.5f, cy + handle * 0.5f},
       {0, 0}, {1, 1}, glm::vec4(0, 0, 0, 0.25f) * tint);
  Quad(model, {hx - handle * 0.45f, cy - handle * 0.45f},
       {hx + handle * 0.45f, cy + handle * 0.45f}, {0, 0}, {1, 1}, kHandleColor * tint);
}

void GlUiRenderer::DrawInputField(const InputField& field, const glm::mat4& model, const Rect& rect,
                                  glm::vec4 tint) {
  if (!regular_.Loaded())
    return;
  const float size = field.FontSizeFor(rect.height);
  const float pad = size * InputField::kPaddingShare;
  const Rect inner{rect.x + pad, rect.y, std::max(0.0f, rect.width - 2.0f * pad), rect.height};
  const FontAtlas& font = Font(false);
  const std::string& text = field.Text();
  const bool empty = text.empty();
  // A text longer than the box keeps the caret in view.
  const float width = font.MeasureLine(text, size);
  auto prefix = [&](int position) {
    std::size_t at = 0;
    for (int i = 0; i < position && at < text.size(); ++i)
      FontAtlas::NextCodePoint(text, at);
    return font.MeasureLine(std::string_view(text).substr(0, at), size);
  };
  const float caretX = prefix(field.CaretPosition());
  float shift = field.TextShift();
  if (width <= inner.width)
    shift = 0.0f;
  else
    shift = std::clamp(shift, std::max(0.0f, caretX - inner.width), std::min(caretX, width));
  field.SetTextShift(shift);
  TextLayout::Settings s = BaseSettings(false);
  s.fontSize = size;
  s.color = empty ? field.placeholderColor : field.textColor;
  s.alignment = width > inner.width ? TextAnchor::MiddleLeft : field.alignment;
  s.wrap = false;
  // Where the text starts inside the box, for the caret and the selection.
  float start = inner.x - shift;
  const int column = static_cast<int>(s.alignment) % 3;
  if (!empty && width <= inner.width)
    start = inner.x + (inner.width - width) * 0.5f * static_cast<float>(column);
  const glm::mat4 shifted = glm::translate(model, glm::vec3(-shift, 0.0f, 0.0f));
  const Rect box = field.gameObject().GetComponent<RectTransform>()->ScreenRect();
  PushScissor(box);
  const float half = (font.Ascent(size) + font.Descent(size)) * 0.5f;
  const float cy = rect.y + rect.height * 0.5f;
  if (field.IsFocused() && field.HasSelection()) {
    const float a = prefix(std::min(field.CaretPosition(), field.SelectionAnchor()));
    const float b = prefix(std::max(field.CaretPosition(), field.SelectionAnchor()));
    SetState(0, kModeColor);
    Quad(model, {start + a, cy - half}, {start + b, cy + half}, {0, 0}, {1, 1},
         glm::vec4(kFillColor.r, kFillColor.g, kFillColor.b, 0.35f) * tint);
  }
  if (!empty)
    DrawText(text, shifted, inner, s, tint, 0.0f, {});
  else if (!field.placeholder.empty() && !field.IsFocused())
    DrawText(field.placeholder, model, inner, s, tint, 0.0f, {});
  if (field.IsFocused() && std::fmod(Time::RealTimeSinceStartExact(), 1.0) < 0.55) {
    const float x = (empty ? inner.x : start + caretX) + size * 0.02f;
    SetState(0, kModeColor);
    Quad(model, {x, cy - half}, {x + std::max(size * 0.08f, 1.0f), cy + half}, {0, 0}, {1, 1},
         field.textColor * tint);
  }
  PopScissor();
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
        stbi_set_flip_vertically_on_load(0);
      }
      if (pixels && w > 0 && h > 0) {
        e.id = Upload(w, h, pixels, true, maxLevel);
        e.width = w;
        e.height = h;
      } else if (!failedFiles_[tex->path]) {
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
    uvMin = {r.x / w, r.y / h};
    uvMax = {(r.x + r.width) / w, (r.y + r.height) / h};
  }
  return e.id;
}

void GlUiRenderer::OnSceneUnloaded() {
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
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

// --- ads and notifications ---

void GlUiRenderer::ScreenRect(const Rect& r, glm::vec4 color) {
  SetState(0, kModeColor);
  Quad(glm::mat4(1.0f), {r.x, r.y}, {r.x + r.width, r.y + r.height}, {0, 0}, {1, 1}, color);
}

void GlUiRenderer::ScreenText(std::string_view text, const Rect& r, float size, glm::vec4 color,
                              TextAnchor anchor, bool bold) {
  TextLayout::Settings s = BaseSettings(bold);
  s.fontSize = size;
  s.color = color;
  s.bold = bold;
  s.alignment = anchor;
  DrawText(text, glm::mat4(1.0f), r, s, glm::vec4(1.0f), 0.0f, {});
}

void GlUiRenderer::DrawAds(World& world, int width, int height) {
  (void)world;
  cardShown_ = false;
  bannerShown_ = false;
  auto* ads = dynamic_cast<SimulatedAdService*>(AdService::Current());
  if (!ads)
    return;
  bannerShown_ = ads->BannerVisible();
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float unit = std::min(w, h) / 540.0f;  // sizes drawn for a 540-pixel-wide window
  if (ads->BannerVisible()) {
    const float bh = std::round(56.0f * unit);
    ScreenRect({0, 0, w, bh}, {0.12f, 0.13f, 0.16f, 0.96f});
    ScreenRect({0, bh - std::max(1.0f, unit), w, std::max(1.0f, unit)}, {1, 1, 1, 0.15f});
    ScreenText(ads->GetCardTexts().advertisement, {12 * unit, 0, w - 24 * unit, bh}, 20 * unit,
               {1, 1, 1, 0.85f}, TextAnchor::MiddleCenter);
    ScreenText("Ad", {8 * unit, 0, w, bh}, 14 * unit, {1.0f, 0.8f, 0.2f, 1.0f},
               TextAnchor::MiddleLeft, true);
  }
  const auto& card = ads->CurrentCard();
  if (!card)
    return;
  cardShown_ = true;
  const bool rewarded = card->adType == AdService::kRewardedVideo;
  ScreenRect({0, 0, w, h}, {0.05f, 0.06f, 0.09f, 0.97f});
  const Rect panel{w * 0.08f, h * 0.3f, w * 0.84f, h * 0.4f};
  ScreenRect(panel, {0.2f, 0.24f, 0.34f, 1.0f});
  const AdService::CardTexts& texts = ads->GetCardTexts();
  ScreenText(rewarded ? texts.rewardedVideo : texts.advertisement,
             {panel.x, panel.y + panel.height * 0.55f, panel.width, panel.height * 0.3f}, 34 * unit,
             {1, 1, 1, 1}, TextAnchor::MiddleCenter, true);
  std::string line;
  const int seconds = static_cast<int>(std::ceil(std::max(0.0f, card->remaining)));
  if (seconds > 0) {
    line = rewarded ? texts.rewardIn : texts.closesIn;
    if (const std::size_t at = line.find("{0}"); at != std::string::npos)
      line.replace(at, 3, std::to_string(seconds));
  } else {
    line = rewarded ? texts.rewardEarned : texts.mayClose;
  }
  ScreenText(line, {panel.x, panel.y + panel.height * 0.2f, panel.width, panel.height * 0.3f},
             24 * unit, {1, 1, 1, 0.85f}, TextAnchor::MiddleCenter);
  // What the ad is for, in the player's words; the placement's own name is no text for them.
  if (!texts.offer.empty())
    ScreenText(texts.offer, {panel.x, panel.y, panel.width, panel.height * 0.2f}, 18 * unit,
               {1, 1, 1, 0.7f}, TextAnchor::MiddleCenter);
  // The close button in the upper-right corner.
  const float s = 64.0f * unit;
  closeButton_ = {w - s - 16 * unit, h - s - 16 * unit, s, s};
  SetState(circle_, kModeTexture);
  Quad(glm::mat4(1.0f), {closeButton_.x, closeButton_.y}, {closeButton_.x + s, closeButton_.y + s},
       {0, 0}, {1, 1}, {1, 1, 1, 0.9f});
  ScreenText("×", closeButton_, 44 * unit, {0.1f, 0.1f, 0.12f, 1.0f}, TextAnchor::MiddleCenter,
             true);
}

bool GlUiRenderer::WantsFrames(World& world) {
  (void)world;
  auto* ads = dynamic_cast<SimulatedAdService*>(AdService::Current());
  const bool banner = ads && ads->BannerVisible();
  const bool card = ads && ads->CurrentCard();
  return card || cardShown_ || banner != bannerShown_;
}

}  // namespace kavo
