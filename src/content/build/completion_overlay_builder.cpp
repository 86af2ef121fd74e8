/*
 * Builds the results card under the canvas and the component that plays the moment of completion.
 * Build lays out the backdrop, the card, its labels and its buttons, taking each placement from
 * the "completion" section or a default, then hands the widgets to a CompletionPanel and a
 * CompletionCardLayout on the overlay's root. The root is made inactive at the end, so the card
 * stays out of sight until something activates it. AddMoment comes afterwards, as it takes the
 * Overlay that Build returns along with the zoom, framing, rotator and model.
 */
#include "content/build/completion_overlay_builder.h"

#include "content/build/build_scene_file.h"
#include "content/build/hud_builder.h"
#include "content/content_loader.h"
#include "content/widget_kit.h"
#include "platform/ui/image.h"
#include "shell/lang_text.h"
#include "shell/rounded_shape.h"

namespace kavo {

using nlohmann::json;

CompletionOverlayBuilder::Overlay CompletionOverlayBuilder::Build(GameObject& canvasObject,
                                                                  const json& scene,
                                                                  const MenuTexts& texts) {
  Overlay out;
  const json section = BuildSceneFile::Section(scene, "completion");
  // Looks up a placement by key in "completion"; the anchor, position and size given here are the
  // defaults.
  auto place = [&section](const char* key, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    return BuildSceneFile::Rect(section, key, WidgetKit::At(anchor, position, size));
  };
  auto overlay = WidgetKit::Element("CompletionOverlay", &canvasObject, WidgetKit::Fill());
  overlay->gameObject().AddComponent<Image>()->color = {0, 0, 0, 0.12f};
  GameObject& root = overlay->gameObject();
  // Only the size is used from "card": an anchor or position set there has no effect, as the card
  // is created in the middle and then given to the layout component.
  const glm::vec2 cardSize = place("card", glm::vec2(0.5f), {0, 0}, {880, 700}).size;
  auto card =
      WidgetKit::Element("OverlayCard", &root, WidgetKit::At(glm::vec2(0.5f), {0, 0}, cardSize));
  GameObject* c = &card->gameObject();
  // The shadow: the card's shape, darker and a little lower, blurred by its wide soft rim.
  auto shadow = WidgetKit::Picture(c, "OverlayCardShadow",
                                   WidgetKit::At(glm::vec2(0.5f), {0, -14}, cardSize + 28.0f),
                                   nullptr, {0, 0, 0, 0.28f});
  // The shadow is 28 larger than the card both ways, 14 on each side, and its centre is 14 lower.
  // So its top edge is level with the card's, and it shows 28 below the bottom edge.
  shadow->gameObject().AddComponent<RoundedShape>()->radius = 62.0f;
  WidgetKit::Card(c, "OverlayCardFace", WidgetKit::At(glm::vec2(0.5f), {0, 0}, cardSize),
                  {0.12f, 0.14f, 0.2f, 0.96f}, 48.0f, 3.0f);
  WidgetKit::Label(c, "OverlayTitle", texts.Get("complete"),
                   place("title", {0.5f, 1}, {0, -75}, {840, 100}), 68, {1.0f, 0.85f, 0.3f, 1});
  auto panel = root.AddComponent<CompletionPanel>();
  // Makes one line of results, empty at first, and returns its LangText rather than the label,
  // since that is what the panel holds on to. The y values count down from the card's top edge.
  auto line = [&](const char* name, const char* key, float y, float size) {
    auto label = WidgetKit::Label(c, name, {""}, place(key, {0.5f, 1}, {0, y}, {840, 70}), size,
                                  {1, 1, 1, 1});
    return label->gameObject().GetComponent<LangText>();
  };
  panel->setNameLabel = line("OverlaySetName", "setName", -170, 58);
  panel->rewardLabel = line("OverlayReward", "reward", -255, 44);
  panel->timeLabel = line("OverlayTime", "time", -330, 44);
  panel->bestTimeLabel = line("OverlayBestTime", "bestTime", -400, 44);
  panel->rewardFormat = texts.Get("reward_paid");
  panel->timeFormat = texts.Get("build_time");
  panel->bestTimeFormat = texts.Get("best_time");
  panel->nextSetText = texts.Get("next_set");
  panel->openPackText = texts.Get("open_pack");
  panel->shopText = texts.Get("go_shop");
  panel->sets = ContentLoader::Sets();

  // The buttons look like the heads-up display's; the next step stands out in the accent
  // colour, its caption in dark text.
  const ButtonLook look = HudBuilder::ControlLook();
  // Kept in a variable because the panel needs the x actually used, -230 unless the data moves the
  // button.
  const RectPlacement menuRect = place("menuButton", {0.5f, 0}, {-230, 185}, {240, 110});
  out.menu = WidgetKit::TextButton(c, "OverlayMenuButton", texts.Get("menu"), menuRect, look);
  // There is always a next step: Menu stands beside it, where the data puts it.
  panel->menuBesideNextX = menuRect.position.x;
  ButtonLook accent = look;
  accent.face = {1.0f, 0.82f, 0.25f, 1.0f};
  // Next is wider than Menu, so the pair is not symmetrical: with the defaults, as centred
  // rectangles, Menu spans -350 to -110 and Next -70 to 330, leaving a gap of 40 between them.
  out.next = WidgetKit::TextButton(c, "NextSetButton", texts.Get("next_set"),
                                   place("nextButton", {0.5f, 0}, {130, 185}, {400, 110}), accent);
  // Close leaves the finished model to look at, turning on its stand.
  out.close = WidgetKit::TextButton(c, "CloseButton", texts.Get("close"),
                                    place("closeButton", {0.5f, 0}, {0, 70}, {200, 80}), look);
  // Finds the caption by name, the button's name followed by " Text". Renaming the button means
  // changing this string too, or the panel is left without its nextStepLabel.
  if (GameObject* caption = out.next->gameObject().FindChild("NextSetButton Text"))
    panel->nextStepLabel = caption->GetComponent<LangText>();
  panel->nextSetButton = Handle<GameObject>(&out.next->gameObject());
  panel->menuButton = Handle<GameObject>(&out.menu->gameObject());
  // The listener holds a handle and tests it on each press, as the panel may be gone by then.
  // Close and Menu get no listener here; they are returned for the caller to connect.
  out.next->AddListener([panel] {
    if (panel)
      panel->TakeNextStep();
  });
  auto layout = root.AddComponent<CompletionCardLayout>();
  layout->card = card;
  // The layout gets the size the card was designed at, the same one that the face and the shadow
  // were built from.
  layout->designSize = cardSize;
  root.SetActive(false);
  out.overlay = overlay;
  out.panel = panel;
  out.layout = layout;
  return out;
}

Handle<CompletionMoment> CompletionOverlayBuilder::AddMoment(
    const Overlay& overlay, const json& scene, const Handle<BuildCameraZoom>& zoom,
    const Handle<BuildSceneFraming>& framing, const Handle<ObjectRotatorLocal>& rotator,
    const Handle<GameObject>& model) {
  const json section = BuildSceneFile::Section(scene, "completion");
  // Lives on an object of its own, apart from the overlay, which Build leaves inactive.
  auto moment = GameObject::Create("CompletionMoment")->AddComponent<CompletionMoment>();
  if (overlay.overlay)
    moment->overlay = Handle<GameObject>(&overlay.overlay->gameObject());
  moment->zoom = zoom;
  moment->framing = framing;
  moment->rotator = rotator;
  moment->model = model;
  // As the defaults are the component's own values, a key missing from "completion" changes
  // nothing.
  moment->settleSeconds = BuildSceneFile::Number(section, "settleSeconds", moment->settleSeconds);
  moment->turnSeconds = BuildSceneFile::Number(section, "turnSeconds", moment->turnSeconds);
  moment->slowDownSeconds =
      BuildSceneFile::Number(section, "slowDownSeconds", moment->slowDownSeconds);
  moment->modelShare = BuildSceneFile::Number(section, "modelShare", moment->modelShare);
  moment->confettiHeight =
      BuildSceneFile::Number(section, "confettiHeight", moment->confettiHeight);
  return moment;
}

}  // namespace kavo
