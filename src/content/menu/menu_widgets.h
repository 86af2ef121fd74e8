#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "content/menu/menu_context.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/styled_text.h"
#include "platform/ui/text.h"
#include "shell/rect_placement.h"

namespace kavo {

// Where an element sits in its parent, in canvas units (see RectTransform).
using RectSpec = RectPlacement;

// The small widgets every menu panel is made of. Labels carry a LangText with the six texts of
// their key, so they follow the language at once; colours follow the theme.
class MenuWidgets {
 public:
  // Reads layout[key] as {"anchor":[x,y]} or {"anchorMin":..,"anchorMax":..}, "pivot",
  // "position", "size"; what is missing keeps `fallback` (a wrong value is logged).
  static RectSpec Rect(const nlohmann::json& layout, const std::string& key,
                       RectSpec fallback = {});
  // A panel layout's placement for the window lying on its side: layout["landscape"][key] over
  // the upright one, `portrait` where it says nothing.
  static RectSpec LandscapeRect(const nlohmann::json& layout, const std::string& key,
                                const RectSpec& portrait);
  // Gives a widget its sideways placement from layout["landscape"][key], when the layout has
  // one: the screen's orientation layout then moves it whenever the window turns.
  static void Orient(const MenuContext& ctx, Component& widget, const nlohmann::json& layout,
                     const std::string& key);
  // A rectangle stretched over the whole parent.
  static RectSpec Fill();
  // A plain rectangle under `parent`.
  static Handle<RectTransform> Element(const std::string& name, GameObject* parent,
                                       const RectSpec& rect);
  // A centred label in the theme's text colour, translated by `variants` (a text key's six
  // texts, MenuTexts::Get).
  static Handle<Text> Label(const MenuContext& ctx, GameObject* parent, const std::string& name,
                            const std::vector<std::string>& variants, const RectSpec& rect,
                            float fontSize);
  // A translated label that shrinks its text (down to `minShare` of `fontSize`) until every
  // word fits whole: for captions in narrow places, where the language changes their length.
  static Handle<StyledText> FittedLabel(const MenuContext& ctx, GameObject* parent,
                                        const std::string& name,
                                        const std::vector<std::string>& variants,
                                        const RectSpec& rect, float fontSize,
                                        float minShare = 0.55f);
  // A label whose text the caller writes (numbers, set names): theme colour, no translation.
  static Handle<Text> ValueLabel(const MenuContext& ctx, GameObject* parent,
                                 const std::string& name, const RectSpec& rect, float fontSize);
  // A button in the theme's button colour with a translated caption (child "<name> Text");
  // `onClick` runs on every click; a `fitted` caption shrinks to fit (FittedLabel).
  static Handle<Button> TextButton(const MenuContext& ctx, GameObject* parent,
                                   const std::string& name,
                                   const std::vector<std::string>& variants, const RectSpec& rect,
                                   float fontSize, std::function<void()> onClick,
                                   bool fitted = false);
  // A picture file of the assets folder (`images/...`, `size` its pixels); null, logged, when the
  // file is missing, so the caller keeps its plain colour. Shared by every caller while one of
  // them holds it, so the window reads the file once.
  static std::shared_ptr<const Sprite> Asset(const std::string& path, glm::ivec2 size);
  // A white rounded rectangle of about `size` canvas units, tinted by the image colour: a small
  // picture the image draws in nine parts, shared by shapes with the same corners.
  static std::shared_ptr<const Sprite> Rounded(glm::vec2 size, float radius);
  // A picture (a plain coloured rectangle without a sprite); it does not catch the pointer.
  static Handle<Image> Picture(GameObject* parent, const std::string& name, const RectSpec& rect,
                               std::shared_ptr<const Sprite> sprite,
                               glm::vec4 color = glm::vec4(1));
  // The face of a text input field: a light, slightly blue fill inside a border in the accent
  // colour, so the field shows on a panel of either theme. The caller adds the InputField.
  static Handle<RectTransform> InputBox(const MenuContext& ctx, GameObject* parent,
                                        const std::string& name, const RectSpec& rect);
  // A panel backdrop in the theme's panel colour with corners of `radius` canvas units (0:
  // square, for bars along the screen's edges); it catches the pointer so that what lies below
  // it cannot be pressed through it.
  static Handle<Image> PanelBackground(const MenuContext& ctx, GameObject* parent,
                                       const std::string& name, const RectSpec& rect,
                                       float radius = 40.0f);
};

}  // namespace kavo
