#include "content/auto_build_builder.h"

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/content_loader.h"
#include "content/economy_tables.h"
#include "content/effect_icons.h"
#include "content/menu/menu_texts.h"
#include "content/widget_kit.h"
#include "platform/log.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "profile/pieces_field.h"

namespace kavo {
namespace {

using nlohmann::json;

constexpr glm::vec4 kInk{0.1f, 0.1f, 0.1f, 1};

// A button with the auto-build piece's picture on its left and two lines of text; both
// controls share the one place, only one of them shows.
Handle<Button> Control(const std::string& name, GameObject& hud, const json& layout,
                       glm::vec4 color) {
  const glm::vec4 place =
      ContentLoader::Vec4(layout, "place", {1.0f, 1.0f, -160.0f, -310.0f}, AutoBuildBuilder::kFile);
  auto rt = WidgetKit::Element(name, &hud,
                               WidgetKit::At({place.x, place.y}, {place.z, place.w}, {280, 130}));
  rt->gameObject().AddComponent<Image>()->color = color;
  auto picture = WidgetKit::Picture(&rt->gameObject(), name + " Icon",
                                    WidgetKit::At({0.0f, 0.5f}, {50, 0}, {72, 72}),
                                    EffectIcons::PieceSprite());
  picture->preserveAspect = true;
  return rt->gameObject().AddComponent<Button>();
}

std::vector<std::shared_ptr<Reward>> Rewards(const json& table) {
  std::vector<std::shared_ptr<Reward>> out;
  const json list = table.contains("rewards") ? table["rewards"] : json::array();
  if (!list.is_array()) {
    Log::Error(std::string("[Content] ") + AutoBuildBuilder::kFile +
               ": \"rewards\" must be a list of rewards");
    return out;
  }
  for (std::size_t i = 0; i < list.size(); ++i)
    if (auto reward = EconomyTables::ParseReward(list[i], AutoBuildBuilder::kFile,
                                                 "rewards[" + std::to_string(i) + "]"))
      out.push_back(reward);
  return out;
}

float Delay(const json& table) {
  auto it = table.find("delay");
  if (it == table.end())
    return 0.5f;
  if (it->is_number() && it->get<float>() >= 0.0f)
    return it->get<float>();
  Log::Error(std::string("[Content] ") + AutoBuildBuilder::kFile +
             ": \"delay\" must be seconds, 0 or more; 0.5 is used");
  return 0.5f;
}

}  // namespace

Handle<AutoBuildManager> AutoBuildBuilder::Build(GameObject& hud) {
  json table;
  if (!ContentLoader::ReadJson(kFile, table) || !table.is_object())
    table = json::object();
  const MenuTexts texts = MenuTexts::Load("auto_build");

  // The count shown on the auto-build button follows the profile on its own.
  auto pieceButton = Control("AutoBuildButton", hud, table, {1.0f, 0.86f, 0.35f, 0.95f});
  GameObject& pieceField = pieceButton->gameObject();
  WidgetKit::Label(&pieceField, "Caption", texts.Get("auto_build"),
                   WidgetKit::At(glm::vec2(0.5f), {35, 25}, {200, 50}), 34, kInk);
  auto count = WidgetKit::ValueLabel(
      &pieceField, "Count", WidgetKit::At(glm::vec2(0.5f), {35, -28}, {200, 50}), 44, kInk);
  pieceField.AddComponent<PiecesField>()->text = count;

  auto rewardButton = Control("PieceRewardButton", hud, table, {0.55f, 0.85f, 1.0f, 0.95f});
  GameObject& offer = rewardButton->gameObject();
  WidgetKit::Label(&offer, "Caption", texts.Get("piece_reward"),
                   WidgetKit::At(glm::vec2(0.5f), {35, 25}, {200, 50}), 32, kInk);
  // Tall enough for the hint on two lines where a language needs them.
  WidgetKit::Label(&offer, "Hint", texts.Get("piece_reward_hint"),
                   WidgetKit::At(glm::vec2(0.5f), {35, -31}, {200, 62}), 26, kInk);
  offer.SetActive(false);

  // On an object of its own, outside the HUD: the completion overlay hides the HUD, and a run
  // must end by finding nothing, not by being switched off mid-placement.
  auto object = GameObject::Create("AutoBuildManager");
  object->SetActive(false);
  auto manager = object->AddComponent<AutoBuildManager>();
  manager->delay = Delay(table);
  manager->rewards = Rewards(table);
  manager->PieceField = Handle<GameObject>(&pieceField);
  manager->RewardButton = Handle<GameObject>(&offer);
  object->SetActive(true);

  auto press = [manager] {
    if (AutoBuildManager* m = manager.Get())
      m->StartAutoBuild();
  };
  pieceButton->AddListener(press);
  rewardButton->AddListener(press);
  return manager;
}

}  // namespace kavo
