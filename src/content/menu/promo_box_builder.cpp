/*
 * Puts a promo-code box on the given panel and has its button pass the input field to
 * PromoCodeManager::CheckPromo. The box's object stays inactive while the manager receives its
 * codes, field, button and claimed text, and is switched on once all are in place. The layout is
 * its own, "promo_box", but the texts come from the shop's.
 */
#include "content/menu/promo_box_builder.h"

#include "content/economy_tables.h"
#include "content/widget_kit.h"
#include "platform/ui/input_field.h"
#include "profile/promo_code_manager.h"

namespace kavo {

void PromoBoxBuilder::Build(const MenuContext& ctx) {
  GameObject* panel = ctx.panel.Get();
  if (!panel)
    return;
  const nlohmann::json layout = MenuContext::LoadPanel("promo_box");
  const MenuTexts texts = MenuContext::LoadTexts("shop");
  const float font = layout.value("fontSize", 40.0f);

  // By default it spans 3% to 97% of the panel's width and, with its pivot at the bottom, 220 to
  // 470 above the foot.
  auto box = WidgetKit::PanelBackground(
      ctx, panel, "PromoBox",
      WidgetKit::Rect(layout, "box", {{0.03f, 0}, {0.97f, 0}, {0.5f, 0}, {0, 220}, {0, 250}}));
  WidgetKit::Orient(ctx, *box, layout, "box");
  GameObject* object = &box->gameObject();
  object->SetActive(false);
  auto promo = object->AddComponent<PromoCodeManager>();
  EconomyTables::LoadPromoCodes(promo->promoCodes);

  WidgetKit::Label(
      ctx, object, "PromoCaption", texts.Get("promo.placeholder"),
      WidgetKit::Rect(layout, "label", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-40, 70}}), font);
  // Width and offset cancel at the right: the field runs from 24 to the 62% mark, and the button
  // starts at 65%.
  const RectPlacement inputSpec =
      WidgetKit::Rect(layout, "input", {{0, 0}, {0.62f, 0}, {0, 0}, {24, 30}, {-24, 110}});
  auto inputRect = WidgetKit::InputBox(ctx, object, "PromoInput", inputSpec);
  auto input = inputRect->gameObject().AddComponent<InputField>();
  input->characterLimit = layout.value("characterLimit", 32);
  promo->promoInput = input;
  promo->claimedText = texts.Get("claimed");

  Handle<PromoCodeManager> manager = promo;
  Handle<InputField> field = input;
  promo->activateButton = WidgetKit::TextButton(
      ctx, object, "PromoActivate", texts.Get("promo.activate"),
      WidgetKit::Rect(layout, "activate", {{0.65f, 0}, {1, 0}, {0, 0}, {0, 30}, {-24, 110}}), font,
      [manager, field] {
        if (PromoCodeManager* m = manager.Get())
          m->CheckPromo(field.Get());
      },
      true);
  object->SetActive(true);
}

}  // namespace kavo
