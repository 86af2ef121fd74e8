/*
 * Assembles the dialog as a tree of UI objects: a root stretched over the canvas, a card in its
 * centre, and the question and two answer buttons on that card. The small helpers place a
 * rectangle, put translated text on it or make a button, and Build joins their results and links
 * the buttons to the dialog component.
 */
#include "content/confirm_dialog_builder.h"

#include <vector>

#include "content/menu/menu_texts.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "shell/lang_text.h"
#include "shell/rounded_shape.h"

namespace kavo {
namespace {

// Both anchors are the same point, so the box keeps its fixed size and is placed by its centre
// relative to that point of the parent.
Handle<RectTransform> Box(const std::string& name, GameObject* parent, glm::vec2 anchor,
                          glm::vec2 position, glm::vec2 size) {
  auto object = GameObject::Create(name, parent);
  auto rt = object->AddComponent<RectTransform>();
  rt->Set(anchor, anchor, {0.5f, 0.5f}, position, size);
  return rt;
}

// The label is no raycast target, so a press on the words reaches the button underneath. Refresh
// comes after the variants are set, because it needs them to fill the label.
void Caption(GameObject& object, const std::vector<std::string>& variants, float fontSize,
             glm::vec4 color) {
  auto label = object.AddComponent<Text>();
  label->fontSize = fontSize;
  label->alignment = TextAnchor::MiddleCenter;
  label->raycastTarget = false;
  label->color = color;
  auto lang = object.AddComponent<LangText>();
  lang->VariantsOfWords = variants;
  lang->Refresh();
}

// With x at -170 and 170 and a width of 300, the two buttons span -320 to -20 and 20 to 320,
// leaving a gap of 40.
Handle<Button> AnswerButton(const std::string& name, GameObject* card, float x,
                            const std::vector<std::string>& caption, glm::vec4 face,
                            glm::vec4 ink) {
  auto rt = Box(name, card, {0.5f, 0.0f}, {x, 110}, {300, 120});
  rt->gameObject().AddComponent<Image>()->color = face;
  auto shape = rt->gameObject().AddComponent<RoundedShape>();
  shape->radius = 40.0f;
  shape->raised = true;
  auto button = rt->gameObject().AddComponent<Button>();
  auto text = Box(name + " Text", &rt->gameObject(), glm::vec2(0.5f), {0, 0}, {300, 120});
  Caption(text->gameObject(), caption, 48, ink);
  return button;
}

}  // namespace

// Returns an empty handle when there is no canvas, so callers must test the result.
Handle<ConfirmDialog> ConfirmDialogBuilder::Build(GameObject* canvasObject, const std::string& name,
                                                  const std::string& questionKey) {
  if (!canvasObject)
    return {};
  const MenuTexts texts = MenuTexts::Load("confirm");
  auto root = Box(name, canvasObject, glm::vec2(0.5f), {0, 0}, {0, 0});
  root->SetAnchors({0, 0}, {1, 1});
  GameObject& rootObject = root->gameObject();
  // The backdrop takes every press: nothing behind the question can be pressed meanwhile.
  rootObject.AddComponent<Image>()->color = {0, 0, 0, 0.55f};
  auto dialog = rootObject.AddComponent<ConfirmDialog>();

  auto card = Box(name + " Card", &rootObject, glm::vec2(0.5f), {0, 0}, {860, 460});
  card->gameObject().AddComponent<Image>()->color = {0.13f, 0.15f, 0.2f, 0.97f};
  card->gameObject().AddComponent<RoundedShape>()->radius = 44.0f;
  auto question = Box(name + " Question", &card->gameObject(), {0.5f, 1.0f}, {0, -140}, {780, 220});
  Caption(question->gameObject(), texts.Get(questionKey), 52, {1, 1, 1, 1});

  auto yes = AnswerButton(name + " Yes", &card->gameObject(), -170, texts.Get("yes"),
                          {0.93f, 0.36f, 0.3f, 1}, {1, 1, 1, 1});
  auto no = AnswerButton(name + " No", &card->gameObject(), 170, texts.Get("no"),
                         {0.92f, 0.93f, 0.95f, 1}, {0.1f, 0.1f, 0.12f, 1});
  // The handle is tested at press time, since the listener may outlive the dialog.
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
