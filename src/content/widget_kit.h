#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "content/theme_palette.h"
#include "platform/object.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_placement.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/styled_text.h"
#include "platform/ui/text.h"

namespace kavo {

class OrientationLayout;

// What the widgets of one screen share: the theme whose colours they follow and the layout that
// moves them when the window turns (either may be missing: the palette of theme.json is taken,
// and nothing moves).
struct WidgetScope {
  const ThemePalette* theme = nullptr;
  Handle<OrientationLayout> orientation;

  const ThemePalette& Theme() const { return theme ? *theme : ThemePalette::Get(); }
};

// The fixed look of a button that keeps its colours in both themes (the build scene's controls,
// the dialogs' answers): its face, its caption's colour and size, its corners.
struct ButtonLook {
  glm::vec4 face{1.0f};
  glm::vec4 ink{0.1f, 0.1f, 0.1f, 1.0f};
  float fontSize = 48.0f;
  float radius = 40.0f;  // canvas units
  float border = 0.0f;   // a darker rim round the edge; 0: none
  bool raised = true;    // a darker lip along the bottom edge
};

// The small widgets every screen of the game is made of: the menu's panels, the build scene's
// heads-up display and results card, the dialogs. Labels carry a LangText with the six texts of
// their key, so they follow the language at once; the widgets given a scope follow its theme,
// the others keep the colours they are given.
class WidgetKit {
 public:
  // Reads layout[key] as {"anchor":[x,y]} or {"anchorMin":..,"anchorMax":..}, "pivot",
  // "position", "size"; what is missing keeps `fallback` (a wrong value is logged, naming
  // `where`: the file or the layout it is read from).
  static RectPlacement Rect(const nlohmann::json& layout, const std::string& key,
                            RectPlacement fallback = {}, const std::string& where = "menu layout");
  // A panel layout's placement for the window lying on its side: layout["landscape"][key] over
  // the upright one, `portrait` where it says nothing.
  static RectPlacement LandscapeRect(const nlohmann::json& layout, const std::string& key,
                                     const RectPlacement& portrait);
  // Gives a widget its sideways placement from layout["landscape"][key], when the layout has
  // one: the screen's orientation layout then moves it whenever the window turns.
  static void Orient(const WidgetScope& ctx, Component& widget, const nlohmann::json& layout,
                     const std::string& key, const std::string& where = "menu layout");
  // A rectangle of `size` centred on `position` from one anchor point of the parent.
  static RectPlacement At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
  // A centred label that keeps its text readable on any cell colour: white with a dark rim.
  static Handle<StyledText> CellLabel(GameObject* parent, const std::string& name,
                                      const RectPlacement& rect, float fontSize);
  // A rectangle stretched over the whole parent.
  static RectPlacement Fill();
  // A plain rectangle under `parent`.
  static Handle<RectTransform> Element(const std::string& name, GameObject* parent,
                                       const RectPlacement& rect);
  // A centred label in the theme's text colour, translated by `variants` (a text key's six
  // texts, MenuTexts::Get).
  static Handle<Text> Label(const WidgetScope& ctx, GameObject* parent, const std::string& name,
                            const std::vector<std::string>& variants, const RectPlacement& rect,
                            float fontSize);
  // A centred translated label in a colour of its own, the same in both themes.
  static Handle<Text> Label(GameObject* parent, const std::string& name,
                            const std::vector<std::string>& variants, const RectPlacement& rect,
                            float fontSize, glm::vec4 color);
  // A translated label that shrinks its text (down to `minShare` of `fontSize`) until every
  // word fits whole: for captions in narrow places, where the language changes their length.
  static Handle<StyledText> FittedLabel(const WidgetScope& ctx, GameObject* parent,
                                        const std::string& name,
                                        const std::vector<std::string>& variants,
                                        const RectPlacement& rect, float fontSize,
                                        float minShare = 0.55f);
  // A label whose text the caller writes (numbers, set names): theme colour, no translation.
  static Handle<Text> ValueLabel(const WidgetScope& ctx, GameObject* parent,
                                 const std::string& name, const RectPlacement& rect,
                                 float fontSize);
  // A label whose text the caller writes, in a colour of its own.
  static Handle<Text> ValueLabel(GameObject* parent, const std::string& name,
                                 const RectPlacement& rect, float fontSize, glm::vec4 color,
                                 TextAnchor alignment = TextAnchor::MiddleCenter);
  // A button in the theme's button colour with a translated caption (child "<name> Text");
  // `onClick` runs on every click; a `fitted` caption shrinks to fit (FittedLabel).
  static Handle<Button> TextButton(const WidgetScope& ctx, GameObject* parent,
                                   const std::string& name,
                                   const std::vector<std::string>& variants,
                                   const RectPlacement& rect, float fontSize,
                                   std::function<void()> onClick, bool fitted = false);
  // A button of a fixed look with a translated caption (child "<name> Text" over the whole
  // button); `onClick`, when given, runs on every click.
  static Handle<Button> TextButton(GameObject* parent, const std::string& name,
                                   const std::vector<std::string>& variants,
                                   const RectPlacement& rect, const ButtonLook& look,
                                   std::function<void()> onClick = {});
  // A picture file of the assets folder (`images/...`, `size` its pixels); null, logged, when the
  // file is missing, so the caller keeps its plain colour. Shared by every caller while one of
  // them holds it, so the window reads the file once.
  static std::shared_ptr<const Sprite> Asset(const std::string& path, glm::ivec2 size);
  // A white rounded rectangle of about `size` canvas units, tinted by the image colour: a small
  // picture the image draws in nine parts, shared by shapes with the same corners.
  static std::shared_ptr<const Sprite> Rounded(glm::vec2 size, float radius);
  // A picture (a plain coloured rectangle without a sprite); it does not catch the pointer.
  static Handle<Image> Picture(GameObject* parent, const std::string& name,
                               const RectPlacement& rect, std::shared_ptr<const Sprite> sprite,
                               glm::vec4 color = glm::vec4(1));
  // The face of a text input field: a light, slightly blue fill inside a border in the accent
  // colour, so the field shows on a panel of either theme. The caller adds the InputField.
  static Handle<RectTransform> InputBox(const WidgetScope& ctx, GameObject* parent,
                                        const std::string& name, const RectPlacement& rect);
  // A panel backdrop in the theme's panel colour with corners of `radius` canvas units (0:
  // square, for bars along the screen's edges); it catches the pointer so that what lies below
  // it cannot be pressed through it.
  static Handle<Image> PanelBackground(const WidgetScope& ctx, GameObject* parent,
                                       const std::string& name, const RectPlacement& rect,
                                       float radius = 40.0f);
  // A rounded face in a colour of its own (a card, a dialog), with a darker rim of `border`
  // canvas units when it is not 0; it catches the pointer like a panel backdrop.
  static Handle<Image> Card(GameObject* parent, const std::string& name, const RectPlacement& rect,
                            glm::vec4 color, float radius, float border = 0.0f);
};

}  // namespace kavo
