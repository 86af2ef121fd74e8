/*
 * Builds the start-up overlay on ctx.panel: the panel itself carries the black image, and the
 * picture and the text line are its children. LogoAppearance is added last and handed all three,
 * when the line already has its words.
 */
#include "content/menu/logo_overlay_builder.h"

#include "content/content_loader.h"
#include "content/widget_kit.h"
#include "shell/lang_text.h"
#include "shell/logo_appearance.h"

namespace kavo {

void LogoOverlayBuilder::Build(const MenuContext& ctx) {
  const nlohmann::json layout = MenuContext::LoadPanel("logo");
  const MenuTexts texts = MenuContext::LoadTexts("menu");
  GameObject* overlay = ctx.panel.Get();
  auto background = overlay->AddComponent<Image>();
  background->color = {0, 0, 0, 1};  // catches the pointer while the logo shows
  auto logo = WidgetKit::Picture(
      overlay, "Logo",
      WidgetKit::Rect(layout, "logo",
                      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120}, {800, 400}}),
      WidgetKit::Asset(layout.value("image", std::string("images/logo.png")), {640, 320}));
  // The default box and image size are both 2:1, but a layout may give another shape: in a 600 x
  // 400 box the default picture shows at 600 x 300, not stretched.
  logo->preserveAspect = true;
  // The logo's line fades by itself: a plain label, not one in the theme's colours.
  GameObject& line =
      WidgetKit::Element(
          "LogoText", overlay,
          WidgetKit::Rect(layout, "text",
                          {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -260}, {1000, 120}}))
          ->gameObject();
  auto text = line.AddComponent<Text>();
  text->fontSize = layout.value("fontSize", 72.0f);
  text->alignment = TextAnchor::MiddleCenter;
  text->raycastTarget = false;
  line.AddComponent<LangText>()->VariantsOfWords = texts.Get("logo_line");
  // The panel is active, so LangText's creation hooks ran before it had these texts; Refresh
  // applies them now.
  line.GetComponent<LangText>()->Refresh();
  auto appearance = overlay->AddComponent<LogoAppearance>();
  appearance->sound_id = layout.value("sound", 0);
  appearance->BacgkgroundImage = background;
  appearance->Logo1 = logo;
  appearance->Text1 = text;
}

}  // namespace kavo
