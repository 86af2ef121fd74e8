/*
 * Builds the parts of the user interface, each a new GameObject with a RectTransform and the
 * components that give it its look. A placement can come from Rect, which lays the fields of a
 * JSON layout over a default, or from At and Fill; Element turns it into an object, and the widget
 * methods add to that. Widget methods that take a WidgetScope attach a ThemedGraphic with a light
 * and a dark colour, while the others set fixed colours. Orient comes after a widget is built,
 * since it reads the placement from it.
 */
#include "content/widget_kit.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include "content/content_loader.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "shell/lang_text.h"
#include "shell/orientation_layout.h"
#include "shell/rounded_shape.h"
#include "shell/themed_graphic.h"

namespace kavo {
namespace {

// Leaves out untouched and returns false when the key is absent or malformed; only the malformed
// case is logged, as a layout may omit fields.
bool ReadVec2(const nlohmann::json& j, const char* key, glm::vec2& out, const std::string& where) {
  auto it = j.find(key);
  if (it == j.end())
    return false;
  if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
    Log::Error("[Content] " + where + ": '" + key + "' must be a list of 2 numbers");
    return false;
  }
  out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
  return true;
}

void Theme(GameObject& object, glm::vec4 light, glm::vec4 dark) {
  auto themed = object.AddComponent<ThemedGraphic>();
  themed->lightColor = light;
  themed->darkColor = dark;
  themed->Apply();
}

constexpr float kButtonRadius = 40.0f;

void Round(GameObject& object, float radius, bool raised) {
  auto shape = object.AddComponent<RoundedShape>();
  shape->radius = radius;
  shape->raised = raised;
}

}  // namespace

// Returns the portrait placement when there is no "landscape" object or it lacks the key; fields
// the entry leaves out also keep their portrait values.
RectPlacement WidgetKit::LandscapeRect(const nlohmann::json& layout, const std::string& key,
                                       const RectPlacement& portrait) {
  auto it = layout.find("landscape");
  if (it == layout.end() || !it->is_object())
    return portrait;
  return Rect(*it, key, portrait);
}

// Registers nothing without an orientation layout or a landscape entry for the key.
void WidgetKit::Orient(const WidgetScope& ctx, Component& widget, const nlohmann::json& layout,
                       const std::string& key, const std::string& where) {
  OrientationLayout* orientation = ctx.orientation.Get();
  auto it = layout.find("landscape");
  if (!orientation || it == layout.end() || !it->is_object() || !it->contains(key))
    return;
  auto rect = widget.gameObject().GetComponent<RectTransform>();
  if (!rect)
    return;
  // The portrait placement is read back from the widget, so call this before anything moves it.
  // With a portrait size of 300 by 80 and a landscape entry that gives only a position, landscape
  // still uses 300 by 80.
  const RectPlacement portrait{rect->AnchorMin(), rect->AnchorMax(), rect->Pivot(),
                               rect->AnchoredPosition(), rect->SizeDelta()};
  orientation->Add(rect, portrait, Rect(*it, key, portrait, where));
}

std::shared_ptr<const Sprite> WidgetKit::Asset(const std::string& path, glm::ivec2 size) {
  // A picture the menu's content names stays inside the assets folder.
  const std::string full =
      path.empty() ? std::string() : ContentLoader::ContentFile("menu", "picture", path);
  std::error_code ec;
  if (full.empty() || !std::filesystem::is_regular_file(full, ec)) {
    Log::Error("[Content] the picture " + path + " is missing");
    return nullptr;
  }
  // One sprite per picture while something shows it: the window reads and keeps it once.
  static std::map<std::pair<std::string, std::pair<int, int>>, std::weak_ptr<const Sprite>> shown;
  // The size is part of the key, so one picture at two sizes gives two sprites. The weak pointers
  // keep no sprite alive: once the last user lets go, lock() returns null and the picture is
  // loaded again.
  auto& slot = shown[{path, {size.x, size.y}}];
  if (auto kept = slot.lock())
    return kept;
  std::shared_ptr<const Sprite> sprite = Sprite::FromFile(path, full, size);
  slot = sprite;
  return sprite;
}

std::shared_ptr<const Sprite> WidgetKit::Rounded(glm::vec2 size, float radius) {
  return RoundedShape::Make(size, radius, false);
}

// Works on its own copy of the fallback and overwrites just the fields the layout gives. A missing
// key is silent; an entry that is not an object is logged and the fallback returned whole.
RectPlacement WidgetKit::Rect(const nlohmann::json& layout, const std::string& key,
                              RectPlacement fallback, const std::string& where) {
  auto it = layout.find(key);
  if (it == layout.end())
    return fallback;
  if (!it->is_object()) {
    Log::Error("[Content] " + where + ": '" + key + "' must be an object");
    return fallback;
  }
  // "anchor" is shorthand for both corners and is read first, so that anchorMin or anchorMax can
  // still change one of them: anchor (0.5, 0) with anchorMax (1, 0) ends as (0.5, 0) to (1, 0).
  glm::vec2 anchor;
  if (ReadVec2(*it, "anchor", anchor, key))
    fallback.anchorMin = fallback.anchorMax = anchor;
  ReadVec2(*it, "anchorMin", fallback.anchorMin, key);
  ReadVec2(*it, "anchorMax", fallback.anchorMax, key);
  ReadVec2(*it, "pivot", fallback.pivot, key);
  ReadVec2(*it, "position", fallback.position, key);
  ReadVec2(*it, "size", fallback.size, key);
  return fallback;
}

// Both anchors share one point, so size is the element's own size, and position places its centre
// relative to that point.
RectPlacement WidgetKit::At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  return {anchor, anchor, {0.5f, 0.5f}, position, size};
}

// Anchors at opposite corners make size an addition to the parent's size, so zero covers the
// parent exactly.
RectPlacement WidgetKit::Fill() {
  return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
}

Handle<RectTransform> WidgetKit::Element(const std::string& name, GameObject* parent,
                                         const RectPlacement& rect) {
  auto object = GameObject::Create(name, parent);
  auto rt = object->AddComponent<RectTransform>();
  rt->Set(rect.anchorMin, rect.anchorMax, rect.pivot, rect.position, rect.size);
  return rt;
}

// Adds no LangText, so the caller writes the text itself. The label ignores raycasts so that a
// button beneath it still gets the tap.
Handle<Text> WidgetKit::ValueLabel(const WidgetScope& ctx, GameObject* parent,
                                   const std::string& name, const RectPlacement& rect,
                                   float fontSize) {
  GameObject& object = Element(name, parent, rect)->gameObject();
  auto label = object.AddComponent<Text>();
  label->fontSize = fontSize;
  label->alignment = TextAnchor::MiddleCenter;
  label->raycastTarget = false;
  Theme(object, ctx.Theme().light.text, ctx.Theme().dark.text);
  return label;
}

Handle<Text> WidgetKit::Label(const WidgetScope& ctx, GameObject* parent, const std::string& name,
                              const std::vector<std::string>& variants, const RectPlacement& rect,
                              float fontSize) {
  auto label = ValueLabel(ctx, parent, name, rect, fontSize);
  auto lang = label->gameObject().AddComponent<LangText>();
  lang->VariantsOfWords = variants;
  lang->Refresh();
  return label;
}

// White with a dark outline and no ThemedGraphic, so the look is the same in both themes. Long
// text is not wrapped to the width of the rect.
Handle<StyledText> WidgetKit::CellLabel(GameObject* parent, const std::string& name,
                                        const RectPlacement& rect, float fontSize) {
  auto rt = Element(name, parent, rect);
  auto label = rt->gameObject().AddComponent<StyledText>();
  label->fontSize = fontSize;
  label->alignment = TextAnchor::MiddleCenter;
  label->raycastTarget = false;
  label->wordWrapping = false;
  label->color = glm::vec4(1.0f);
  label->outlineWidth = 0.18f;
  label->outlineColor = {0.08f, 0.08f, 0.14f, 1.0f};
  return label;
}

Handle<Text> WidgetKit::ValueLabel(GameObject* parent, const std::string& name,
                                   const RectPlacement& rect, float fontSize, glm::vec4 color,
                                   TextAnchor alignment) {
  auto label = Element(name, parent, rect)->gameObject().AddComponent<Text>();
  label->fontSize = fontSize;
  label->alignment = alignment;
  label->raycastTarget = false;
  label->color = color;
  return label;
}

Handle<Text> WidgetKit::Label(GameObject* parent, const std::string& name,
                              const std::vector<std::string>& variants, const RectPlacement& rect,
                              float fontSize, glm::vec4 color) {
  auto label = ValueLabel(parent, name, rect, fontSize, color);
  auto lang = label->gameObject().AddComponent<LangText>();
  lang->VariantsOfWords = variants;
  lang->Refresh();
  return label;
}

Handle<StyledText> WidgetKit::FittedLabel(const WidgetScope& ctx, GameObject* parent,
                                          const std::string& name,
                                          const std::vector<std::string>& variants,
                                          const RectPlacement& rect, float fontSize,
                                          float minShare) {
  GameObject& object = Element(name, parent, rect)->gameObject();
  auto label = object.AddComponent<StyledText>();
  label->fontSize = fontSize;
  label->alignment = TextAnchor::MiddleCenter;
  label->raycastTarget = false;
  label->richText = false;
  label->autoSize = true;
  label->fontSizeMax = fontSize;
  label->fontSizeMin = fontSize * minShare;
  Theme(object, ctx.Theme().light.text, ctx.Theme().dark.text);
  auto lang = object.AddComponent<LangText>();
  lang->VariantsOfWords = variants;
  lang->Refresh();
  return label;
}

// The caption is a child that fills the button; the fitted one, at a size of -20, -8 around a
// centred pivot, leaves 10 units free at each side and 4 above and below. With an empty onClick no
// listener is added.
Handle<Button> WidgetKit::TextButton(const WidgetScope& ctx, GameObject* parent,
                                     const std::string& name,
                                     const std::vector<std::string>& variants,
                                     const RectPlacement& rect, float fontSize,
                                     std::function<void()> onClick, bool fitted) {
  GameObject& object = Element(name, parent, rect)->gameObject();
  object.AddComponent<Image>();
  Round(object, kButtonRadius, true);
  Theme(object, ctx.Theme().light.button, ctx.Theme().dark.button);
  auto button = object.AddComponent<Button>();
  if (onClick)
    button->AddListener(std::move(onClick));
  // A little room at the ends keeps a fitted caption off the rounded corners.
  GameObject& caption =
      fitted ? FittedLabel(ctx, &object, name + " Text", variants,
                           {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -8}}, fontSize)
                   ->gameObject()
             : Label(ctx, &object, name + " Text", variants, Fill(), fontSize)->gameObject();
  // Both label methods theme the caption with the plain text colour, so the button text colours
  // replace it here and are applied again.
  if (auto themed = caption.GetComponent<ThemedGraphic>()) {
    themed->lightColor = ctx.Theme().light.buttonText;
    themed->darkColor = ctx.Theme().dark.buttonText;
    themed->Apply();
  }
  return button;
}

// Takes its look from the ButtonLook and attaches no ThemedGraphic. The shape is set up here
// because Round has no border to pass on.
Handle<Button> WidgetKit::TextButton(GameObject* parent, const std::string& name,
                                     const std::vector<std::string>& variants,
                                     const RectPlacement& rect, const ButtonLook& look,
                                     std::function<void()> onClick) {
  GameObject& object = Element(name, parent, rect)->gameObject();
  object.AddComponent<Image>()->color = look.face;
  auto shape = object.AddComponent<RoundedShape>();
  shape->radius = look.radius;
  shape->raised = look.raised;
  shape->border = look.border;
  auto button = object.AddComponent<Button>();
  if (onClick)
    button->AddListener(std::move(onClick));
  Label(&object, name + " Text", variants, Fill(), look.fontSize, look.ink);
  return button;
}

Handle<Image> WidgetKit::Picture(GameObject* parent, const std::string& name,
                                 const RectPlacement& rect, std::shared_ptr<const Sprite> sprite,
                                 glm::vec4 color) {
  auto image = Element(name, parent, rect)->gameObject().AddComponent<Image>();
  image->sprite = std::move(sprite);
  image->color = color;
  image->raycastTarget = false;
  return image;
}

// A radius of 0 or less adds no RoundedShape, and the panel stays a plain Image.
Handle<Image> WidgetKit::PanelBackground(const WidgetScope& ctx, GameObject* parent,
                                         const std::string& name, const RectPlacement& rect,
                                         float radius) {
  GameObject& object = Element(name, parent, rect)->gameObject();
  auto image = object.AddComponent<Image>();
  if (radius > 0.0f)
    Round(object, radius, false);
  Theme(object, ctx.Theme().light.panel, ctx.Theme().dark.panel);
  return image;
}

Handle<RectTransform> WidgetKit::InputBox(const WidgetScope& ctx, GameObject* parent,
                                          const std::string& name, const RectPlacement& rect) {
  // The border is a slightly larger rounded shape behind the field, in the accent colour.
  constexpr float kBorder = 4.0f;
  RectPlacement outer = rect;
  outer.size += glm::vec2(2 * kBorder);
  // The size grows around the pivot, so an off-centre pivot has to move to keep the border even: a
  // pivot of (0, 1) shifts it by (-4, 4), a centred one by nothing.
  outer.position += (outer.pivot * 2.0f - 1.0f) * kBorder;
  auto border = Element(name + " Border", parent, outer);
  border->gameObject().AddComponent<Image>()->raycastTarget = false;
  // 26 is the field's radius of 22 plus the border of 4, which keeps the ring equally wide around
  // the corners.
  Round(border->gameObject(), 26.0f, false);
  Theme(border->gameObject(), ctx.Theme().accent, ctx.Theme().accent);

  auto field = Element(name, parent, rect);
  field->gameObject().AddComponent<Image>();
  Round(field->gameObject(), 22.0f, false);
  Theme(field->gameObject(), {0.93f, 0.96f, 1.0f, 1.0f}, {0.9f, 0.92f, 0.98f, 1.0f});
  return field;
}

// Unlike PanelBackground, it has one fixed colour and a border, and adds the RoundedShape even at
// radius 0.
Handle<Image> WidgetKit::Card(GameObject* parent, const std::string& name,
                              const RectPlacement& rect, glm::vec4 color, float radius,
                              float border) {
  GameObject& object = Element(name, parent, rect)->gameObject();
  auto image = object.AddComponent<Image>();
  image->color = color;
  auto shape = object.AddComponent<RoundedShape>();
  shape->radius = radius;
  shape->border = border;
  return image;
}

}  // namespace kavo
