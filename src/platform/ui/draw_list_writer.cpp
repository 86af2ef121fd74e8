/*
 * Walks the interface tree once per call and writes what it shows into a DrawList, parents before
 * children so that children paint over them. Write first settles which selectable is hovered or
 * pressed, then has the UI system lay everything out, then descends from each canvas with a tint
 * and a shift that children inherit. The list, fonts and screen size are held in members during
 * that walk, and the writing methods depend on them, so they work only inside Write. Hover and
 * press targets carry over from one call to the next.
 */
#include "platform/ui/draw_list_writer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/game_object.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/time.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/label_fit.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/styled_text.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_fade.h"
#include "platform/ui/ui_system.h"
#include "platform/world.h"

namespace kavo {

namespace {

// Looks of the parts the interface draws by itself (slider track, input field selection).
constexpr glm::vec4 kTrackColor{0.0f, 0.0f, 0.0f, 0.28f};
constexpr glm::vec4 kFillColor{0.22f, 0.58f, 0.95f, 1.0f};
constexpr glm::vec4 kHandleColor{1.0f, 1.0f, 1.0f, 1.0f};

// The selectable (button, slider or input field) at or above an element, as the UI system
// sends presses to it.
GameObject* SelectableAbove(RectTransform* hit) {
  // Climbing from the hit element lets a press on a caption count for the button that holds it.
  // The root canvas object is itself checked before the climb ends, and a null hit gives null.
  for (GameObject* o = hit ? &hit->gameObject() : nullptr; o; o = o->Parent()) {
    if (o->GetComponent<Button>() || o->GetComponent<Slider>() || o->GetComponent<InputField>())
      return o;
    if (auto c = o->GetComponent<Canvas>(); c && c->IsRootCanvas())
      break;
  }
  return nullptr;
}

// Steps past one code point as the input field counts them (a lead byte and the continuation
// bytes after it), so that a caret position lands where the field has it.
void NextCodePoint(std::string_view text, std::size_t& at) {
  // Continuation bytes have the form 10xxxxxx, which the mask tests. "é" is two bytes and is
  // passed in one step; at the end of the text the position stays put.
  if (at >= text.size())
    return;
  ++at;
  while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0u) == 0x80u)
    ++at;
}

}  // namespace

// These are factors multiplied into a widget's colours: the greys darken without changing hue,
// Disabled also halves the opacity, and white leaves Normal as it is.
glm::vec4 DrawListWriter::Tint(SelectableState state) {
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

// Built on the first call and kept until the program ends, so the returned reference stays valid
// and all sliders share one picture.
const std::shared_ptr<const Sprite>& DrawListWriter::RoundSpot() {
  static const std::shared_ptr<const Sprite> spot = [] {
    constexpr int kSize = 64;
    std::vector<std::uint8_t> pixels(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        // Pixel centres are mapped to -1..1: x = 0 gives -0.984 and x = 63 gives 0.984, which
        // keeps the circle symmetric.
        const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
        const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
        const float d = std::sqrt(dx * dx + dy * dy);
        // The radius is 32 pixels, so this is the distance to the rim in pixels, cut to 0..1. The
        // edge therefore fades over one pixel: half a pixel inside gives 0.5, and the corners,
        // where d exceeds 1, give 0.
        const float a = std::clamp((1.0f - d) * kSize * 0.5f, 0.0f, 1.0f);
        std::uint8_t* p = &pixels[static_cast<std::size_t>((y * kSize + x) * 4)];
        // The colour is white even where the pixel is transparent, so the tint alone decides the
        // colour and filtering at the rim brings in no dark fringe.
        p[0] = p[1] = p[2] = 255;
        p[3] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
      }
    return std::shared_ptr<const Sprite>(
        Sprite::FromPixels("RoundSpot", {kSize, kSize}, std::move(pixels)));
  }();
  return spot;
}

void DrawListWriter::Write(World& world, int width, int height, const FontMetrics& fonts,
                           DrawList& out) {
  // Without a UI system the list stays empty instead of keeping the last frame's commands.
  out.Clear();
  out_ = &out;
  fonts_ = &fonts;
  width_ = width;
  height_ = height;
  UpdatePointerTargets(world);
  if (auto ui = world.GetSystem<UiSystem>()) {
    // Layout has to come before the walk, which reads finished rectangles and matrices.
    ui->LayoutAll();
    for (Canvas* canvas : ui->Canvases())
      if (canvas)
        WriteCanvas(*canvas);
  }
  // Both belong to the caller, so no pointer to them is kept past this call.
  out_ = nullptr;
  fonts_ = nullptr;
}

void DrawListWriter::UpdatePointerTargets(World& world) {
  auto ui = world.GetSystem<UiSystem>();
  GameObject* over = ui ? SelectableAbove(ui->HitTest(Input::PointerPosition())) : nullptr;
  hovered_ = over;
  // The target is fixed when the press begins and does not follow the pointer afterwards. A press
  // on nothing selectable stores null.
  if (Input::PointerPressed())
    pressed_ = over;
  // Testing PointerPressed as well keeps the target for one frame when the pointer went down and
  // up within it.
  if (!Input::PointerHeld() && !Input::PointerPressed())
    pressed_ = nullptr;
}

// The first of button, slider and input field found on the object decides. Being disabled wins
// over hover and press, and objects with none of these are Normal.
DrawListWriter::SelectableState DrawListWriter::StateOf(const GameObject& o) const {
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
  // Both must match, so dragging off a held button drops its pressed look and dragging back
  // restores it.
  if (pressed_.Get() == &o && hovered_.Get() == &o)
    return SelectableState::Pressed;
  // No highlight while the pointer is held, so a drag that began elsewhere does not light up the
  // widgets it crosses.
  if (hovered_.Get() == &o && !Input::PointerHeld())
    return SelectableState::Highlighted;
  return SelectableState::Normal;
}

void DrawListWriter::WriteCanvas(Canvas& canvas) {
  // A world-space canvas without a usable camera of its own falls back to the main camera; with
  // neither, it is not drawn.
  std::optional<CameraView> view = canvas.View();
  if (canvas.renderMode == RenderMode::WorldSpace && !view)
    if (Camera* main = Camera::Main())
      view = main->UiView();
  const bool overlay = canvas.renderMode == RenderMode::ScreenSpaceOverlay;
  if (overlay || !view) {
    if (canvas.renderMode == RenderMode::WorldSpace)
      return;  // nothing to see it through
    // Overlays (and camera canvases without a camera) live in screen pixels.
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    // One unit is one pixel with the origin at the lower left. The deep z range keeps tilted or
    // offset elements from being cut by the near and far planes.
    out_->BeginCanvas({0.0f, 0.0f, w, h}, glm::ortho(0.0f, w, 0.0f, h, -100000.0f, 100000.0f),
                      overlay, false);
  } else {
    // World-space canvases stand in the scene: what lies in front of them hides them.
    out_->BeginCanvas(view->viewport, view->viewProjection, false,
                      canvas.renderMode == RenderMode::WorldSpace);
  }
  WriteObject(canvas.gameObject(), glm::vec4(1.0f), glm::mat4(1.0f));
}

// Within one object the order is its graphics in component order, then the built-in slider or
// field parts, then the children. An inactive object ends the walk for its whole subtree.
void DrawListWriter::WriteObject(GameObject& object, const glm::vec4& inheritedTint,
                                 const glm::mat4& inheritedShift) {
  if (!object.ActiveInHierarchy())
    return;
  auto rt = object.GetComponent<RectTransform>();
  if (!rt) {
    // Plain objects carry no interface, but their children may.
    for (int i = 0; i < object.ChildCount(); ++i)
      if (GameObject* child = object.Child(i))
        WriteObject(*child, inheritedTint, inheritedShift);
    return;
  }
  const glm::mat4 placed = object.transform().LocalToWorldMatrix();
  glm::vec4 tint = inheritedTint;
  glm::mat4 shift = inheritedShift;
  if (auto fade = object.GetComponent<UiFade>(); fade && fade->Enabled() && fade->Playing()) {
    // Fades multiply down the tree: a panel at 0.5 inside another at 0.5 shows at 0.25.
    tint.a *= fade->Opacity();
    // The offset is in the panel's own units; seen from the canvas it is turned and scaled
    // with the panel.
    const glm::vec4 by = placed * glm::vec4(fade->Offset(), 0.0f, 0.0f);
    // The w of 0 leaves the panel's position out of the offset, so only rotation and scale act on
    // it. Shifts of nested panels add up.
    shift = glm::translate(shift, glm::vec3(by));
  }
  // The shift is applied after placement, so an animated panel moves on screen while its transform
  // stays untouched.
  const glm::mat4 model = shift * placed;
  const Rect rect = rt->rect();
  const SelectableState state = StateOf(object);
  // A disabled widget fades with everything it holds, its caption less than its face so that
  // it stays readable; the other states tint the widget's own graphics.
  const glm::vec4 looks = tint * Tint(state);
  // The looks above were computed before this line, so the widget's own face gets opacity 0.5
  // while its children get 0.9.
  if (state == SelectableState::Disabled)
    tint *= glm::vec4(1.0f, 1.0f, 1.0f, 0.9f);

  const FontMetrics& fonts = *fonts_;
  for (const auto& c : object.Components()) {
    if (c->IsDestroyed() || !c->Enabled())
      continue;
    if (auto* image = dynamic_cast<const Image*>(c.get())) {
      WriteImage(*image, model, rect, looks);
    } else if (auto* text = dynamic_cast<const Text*>(c.get())) {
      const TextLayout::Settings s =
          LabelFit::SettingsOf(*text, fonts.Base(IsBold(text->fontStyle)));
      WriteText(text->text, model, rect, s, looks, 0.0f, {});
    } else if (auto* styled = dynamic_cast<const StyledText*>(c.get())) {
      const TextLayout::Settings s =
          LabelFit::SettingsOf(*styled, rect, fonts.Base(IsBold(styled->fontStyle)), fonts.measure);
      WriteText(styled->text, model, rect, s, looks, styled->outlineWidth, styled->outlineColor);
    }
  }
  if (auto slider = object.GetComponent<Slider>(); slider && slider->Enabled())
    WriteSlider(*slider, model, rect, looks);
  if (auto field = object.GetComponent<InputField>(); field && field->Enabled())
    WriteInputField(*field, model, rect, looks);

  // A scroll view shows its children only inside its viewport.
  bool clipped = false;
  if (auto sv = object.GetComponent<ScrollView>(); sv && sv->Enabled())
    if (RectTransform* viewport = sv->Viewport()) {
      // Pushed after the object's own graphics, so a scroll view's background is not clipped. The
      // flag makes sure the pop below happens just when there was a push.
      out_->PushClip(viewport->ScreenRect());
      clipped = true;
    }
  for (int i = 0; i < object.ChildCount(); ++i)
    if (GameObject* child = object.Child(i))
      WriteObject(*child, tint, shift);
  if (clipped)
    out_->PopClip();
}

void DrawListWriter::WriteImage(const Image& image, const glm::mat4& model, const Rect& rect,
                                glm::vec4 tint) {
  const glm::vec4 color = image.color * tint;
  glm::vec2 min{rect.x, rect.y}, max{rect.x + rect.width, rect.y + rect.height};
  if (!image.sprite) {
    out_->AddRect(model, min, max, color);
    return;
  }
  // An empty sprite rectangle would mean dividing by zero here, so such a sprite is stretched over
  // the whole rectangle.
  if (image.preserveAspect && image.sprite->rect.width > 0 && image.sprite->rect.height > 0) {
    const float aspect = image.sprite->rect.width / image.sprite->rect.height;
    glm::vec2 size = max - min;
    // The tighter side sets the size: a square sprite in a 200 by 100 rectangle becomes 100 by
    // 100, then moves right by 50 to sit centred.
    glm::vec2 fit = size.x / size.y > aspect ? glm::vec2(size.y * aspect, size.y)
                                             : glm::vec2(size.x, size.x / aspect);
    min += (size - fit) * 0.5f;
    max = min + fit;
  }
  out_->AddImage(model, min, max, image.sprite, image.sprite->IsSliced() && !image.preserveAspect,
                 color);
}

void DrawListWriter::WriteText(std::string_view text, const glm::mat4& model, const Rect& rect,
                               const TextLayout::Settings& settings, glm::vec4 tint,
                               float outlineWidth, glm::vec4 outlineColor) {
  if (text.empty() || !fonts_->Loaded())
    return;
  const TextLayout::Result layout = TextLayout::Layout(text, rect, settings, fonts_->measure);
  // The override replaces the colour of each run, so differently coloured letters still get an
  // outline of one colour. The tint applies either way.
  auto writeRuns = [&](glm::vec2 offset, const glm::vec4* colorOverride) {
    for (const TextLayout::Run& run : layout.runs) {
      const glm::vec4 color = (colorOverride ? *colorOverride : run.color) * tint;
      out_->AddText(model, run.text, run.origin + offset, run.size, color, run.bold, run.italic,
                    settings.characterSpacing);
    }
  };
  // Widths above 1 count as 1, so at font size 100 the copies move by at most 12 units. The finite
  // test keeps an infinite or NaN width from reaching the positions.
  if (outlineWidth > 0.0f && std::isfinite(outlineWidth) && outlineColor.a > 0.0f) {
    // The outline: the text repeated around itself in the outline colour.
    const float d = std::min(outlineWidth, 1.0f) * layout.fontSize * 0.12f;
    glm::vec4 oc = outlineColor;
    // The outline fades along with the text's own opacity; otherwise it would stay solid behind
    // half-transparent letters.
    oc.a *= settings.color.a;
    // Eight copies at steps of 45 degrees surround the letters.
    for (int i = 0; i < 8; ++i) {
      const float a = static_cast<float>(i) * 0.785398f;
      writeRuns({std::cos(a) * d, std::sin(a) * d}, &oc);
    }
  }
  // The face comes last so that it covers the middle of the outline copies.
  writeRuns({0.0f, 0.0f}, nullptr);
}

void DrawListWriter::WriteSlider(const Slider& slider, const glm::mat4& model, const Rect& rect,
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
  // The track is inset by half a handle at each end, so the handle stays within the rectangle. At
  // 200 by 20 it runs from 10 to 190, and a value of 0.25 puts the handle's centre at 55.
  const float x0 = rect.x + handle * 0.5f, x1 = rect.x + rect.width - handle * 0.5f;
  const float hx = x0 + (x1 - x0) * t;
  out_->AddRect(model, {x0, cy - trackH * 0.5f}, {x1, cy + trackH * 0.5f}, kTrackColor * tint);
  out_->AddRect(model, {x0, cy - trackH * 0.5f}, {hx, cy + trackH * 0.5f}, kFillColor * tint);
  // A translucent dark spot of full height goes under the handle, which is drawn at 90 percent of
  // it, leaving a thin rim around it.
  out_->AddImage(model, {hx - handle * 0.5f, cy - handle * 0.5f},
                 {hx + handle * 0.5f, cy + handle * 0.5f}, RoundSpot(), false,
                 glm::vec4(0, 0, 0, 0.25f) * tint);
  out_->AddImage(model, {hx - handle * 0.45f, cy - handle * 0.45f},
                 {hx + handle * 0.45f, cy + handle * 0.45f}, RoundSpot(), false,
                 kHandleColor * tint);
}

void DrawListWriter::WriteInputField(const InputField& field, const glm::mat4& model,
                                     const Rect& rect, glm::vec4 tint) {
  const FontMetrics& fonts = *fonts_;
  if (!fonts.Loaded())
    return;
  const float size = field.FontSizeFor(rect.height);
  const float pad = size * InputField::kPaddingShare;
  // The width stops at zero when the padding takes more than the box has.
  const Rect inner{rect.x + pad, rect.y, std::max(0.0f, rect.width - 2.0f * pad), rect.height};
  const std::string& text = field.Text();
  const bool empty = text.empty();
  // A text longer than the box keeps the caret in view.
  const float width = fonts.Measure(text, size);
  // Gives the x offset of a caret position by measuring the text before it. Positions count code
  // points, and one past the end measures the whole text.
  auto prefix = [&](int position) {
    std::size_t at = 0;
    for (int i = 0; i < position && at < text.size(); ++i)
      NextCodePoint(text, at);
    return fonts.Measure(std::string_view(text).substr(0, at), size);
  };
  const float caretX = prefix(field.CaretPosition());
  float shift = field.TextShift();
  // The old shift is kept while the caret is in view and otherwise moved just far enough. With a
  // box 100 wide, text 300 wide and the caret at 180, the shift must lie in 80..180, so 50 becomes
  // 80. Text that fits is not shifted.
  if (width <= inner.width)
    shift = 0.0f;
  else
    shift = std::clamp(shift, std::max(0.0f, caretX - inner.width), std::min(caretX, width));
  // Stored on the field so that the next frame starts from it and the text does not jump as the
  // caret moves.
  field.SetTextShift(shift);
  TextLayout::Settings s = fonts.Base(false);
  s.fontSize = size;
  s.color = empty ? field.placeholderColor : field.textColor;
  // Overlong text is set from the left because the shift is measured from its left end.
  s.alignment = width > inner.width ? TextAnchor::MiddleLeft : field.alignment;
  s.wrap = false;
  // Where the text starts inside the box, for the caret and the selection.
  float start = inner.x - shift;
  // Relies on the anchors being numbered in rows of three: left, centre, right. Text 40 wide in a
  // box of 100 then starts at 0, 30 or 60, which has to agree with where the text layout puts it.
  const int column = static_cast<int>(s.alignment) % 3;
  if (!empty && width <= inner.width)
    start = inner.x + (inner.width - width) * 0.5f * static_cast<float>(column);
  // Only the text uses this matrix. The caret and selection already have the shift in their start
  // position and would move twice with it.
  const glm::mat4 shifted = glm::translate(model, glm::vec3(-shift, 0.0f, 0.0f));
  const Rect box = field.gameObject().GetComponent<RectTransform>()->ScreenRect();
  out_->PushClip(box);
  const float half = (fonts.regular.ascent + fonts.regular.descent) * size * 0.5f;
  const float cy = rect.y + rect.height * 0.5f;
  if (field.IsFocused() && field.HasSelection()) {
    // The anchor may lie on either side of the caret, so the two are put in order. The highlight
    // is drawn before the text and stays behind the letters.
    const float a = prefix(std::min(field.CaretPosition(), field.SelectionAnchor()));
    const float b = prefix(std::max(field.CaretPosition(), field.SelectionAnchor()));
    out_->AddRect(model, {start + a, cy - half}, {start + b, cy + half},
                  glm::vec4(kFillColor.r, kFillColor.g, kFillColor.b, 0.35f) * tint);
  }
  // The placeholder disappears on focus, even while the field is still empty.
  if (!empty)
    WriteText(text, shifted, inner, s, tint, 0.0f, {});
  else if (!field.placeholder.empty() && !field.IsFocused())
    WriteText(field.placeholder, model, inner, s, tint, 0.0f, {});
  // The caret shows for the first 0.55 of each second. Real time keeps it blinking when game time
  // is paused, and the double keeps the fraction exact after long runs.
  if (field.IsFocused() && std::fmod(Time::RealTimeSinceStartExact(), 1.0) < 0.55) {
    const float x = (empty ? inner.x : start + caretX) + size * 0.02f;
    out_->AddRect(model, {x, cy - half}, {x + std::max(size * 0.08f, 1.0f), cy + half},
                  field.textColor * tint);
  }
  out_->PopClip();
}

}  // namespace kavo
