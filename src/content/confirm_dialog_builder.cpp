/*
 * Assembles a yes-or-no question from interface elements: a backdrop over the whole canvas, a card
 * on it, and on the card the question and two buttons. The dialog component sits on the backdrop's
 * object, which is also the parent of the card, so switching that one object on or off does the
 * same to the whole question. A press travels from a button's listener to the dialog's Yes or No.
 */
#include "content/confirm_dialog_builder.h"

#include <vector>

#include "content/menu/menu_texts.h"
#include "content/widget_kit.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace kavo {
namespace {

// Both answers hang from the middle of the card's bottom edge and differ in x: at -170 and 170
// with a width of 300, they leave a gap of 40 between them.
Handle<Button> AnswerButton(const std::string& name, GameObject* card, float x,
                            const std::vector<std::string>& caption, glm::vec4 face,
                            glm::vec4 ink) {
  ButtonLook look;
  look.face = face;
  look.ink = ink;
  return WidgetKit::TextButton(card, name, caption,
                               WidgetKit::At({0.5f, 0.0f}, {x, 110}, {300, 120}), look);
}

}  // namespace

Handle<ConfirmDialog> ConfirmDialogBuilder::Build(GameObject* canvasObject, const std::string& name,
                                                  const std::string& questionKey) {
  // Without a canvas nothing is built and the handle comes back empty, so a caller has to test it.
  if (!canvasObject)
    return {};
  const MenuTexts texts = MenuTexts::Load("confirm");
  auto root = WidgetKit::Element(name, canvasObject, WidgetKit::Fill());
  GameObject& rootObject = root->gameObject();
  // The backdrop takes every press: nothing behind the question can be pressed meanwhile.
  rootObject.AddComponent<Image>()->color = {0, 0, 0, 0.55f};
  auto dialog = rootObject.AddComponent<ConfirmDialog>();

  auto card = WidgetKit::Card(&rootObject, name + " Card",
                              WidgetKit::At(glm::vec2(0.5f), {0, 0}, {860, 460}),
                              {0.13f, 0.15f, 0.2f, 0.97f}, 44.0f);
  WidgetKit::Label(&card->gameObject(), name + " Question", texts.Get(questionKey),
                   WidgetKit::At({0.5f, 1.0f}, {0, -140}, {780, 220}), 52, {1, 1, 1, 1});

  auto yes = AnswerButton(name + " Yes", &card->gameObject(), -170, texts.Get("yes"),
                          {0.93f, 0.36f, 0.3f, 1}, {1, 1, 1, 1});
  auto no = AnswerButton(name + " No", &card->gameObject(), 170, texts.Get("no"),
                         {0.92f, 0.93f, 0.95f, 1}, {0.1f, 0.1f, 0.12f, 1});
  // The listeners hold a handle and test it, so a press that comes after the dialog is gone does
  // nothing.
  yes->AddListener([dialog] {
    if (dialog)
      dialog->Yes();
  });
  no->AddListener([dialog] {
    if (dialog)
      dialog->No();
  });
  rootObject.SetActive(false);
  return dialog;
}

}  // namespace kavo
