/*
 * Builds the packs tab in two halves: a stage in the scene with the box, its animator and the
 * quality icon, and widgets on the panel for the title, the revealed reward and the open button.
 * PacksManager, on the panel, joins them: it receives the objects, materials, text formats and
 * reward table while the panel is switched off, and the open button calls its UnpackMysteryBox.
 * LinkedObjects ties the stage and the collection's model stage to the panel, and the tab group
 * receives the closed look to restore. The panel is switched on as the last step.
 */
#include "content/menu/packs_tab_builder.h"

#include <array>

#include "content/content_loader.h"
#include "content/economy_tables.h"
#include "content/mystery_box_factory.h"
#include "content/widget_kit.h"
#include "platform/render/mesh_filter.h"
#include "platform/world.h"
#include "profile/packs_manager.h"
#include "profile/reward_list.h"
#include "shell/linked_objects.h"
#include "shell/tab_group_manager.h"
#include "shell/themed_graphic.h"

namespace kavo {
namespace {

const std::string kFile = "scenes/menu/packs.json";

}  // namespace

void PacksTabBuilder::Build(const MenuContext& ctx) {
  GameObject* panel = ctx.panel.Get();
  if (!panel)
    return;
  const nlohmann::json layout = MenuContext::LoadPanel("packs");
  const MenuTexts texts = MenuContext::LoadTexts("packs");

  // The scene's reward table: pack rewards by quality and the game-pass tracks.
  auto tables = GameObject::Create("RewardList");
  // Both loaders fill this one component, which PacksManager gets below. The rewards tab looks for
  // a RewardList in the world before creating one, so it shares this table if it is built later.
  auto rewardList = tables->AddComponent<RewardList>();
  EconomyTables::LoadPacks(*rewardList);
  EconomyTables::LoadGamePass(*rewardList);

  // The box stands where the collection shows its model, and takes its place while the tab is
  // open.
  auto stage = GameObject::Create("MysteryBoxStage");
  stage->transform().SetPosition(ContentLoader::Vec3(layout, "stage", {0, 0, 0}, kFile));
  const glm::vec3 size = ContentLoader::Vec3(layout, "boxSize", {1.5f, 1.5f, 1.5f}, kFile);
  auto boxRoot = GameObject::Create("MysteryBoxRoot", stage.Get());
  // Lifted by half the box's height, 0.75 for the default 1.5, so that a mesh centred on its
  // origin rests on the stage point.
  boxRoot->transform().SetLocalPosition({0, size.y * 0.5f, 0});
  auto box = GameObject::Create("MysteryBox", boxRoot.Get());
  box->AddComponent<MeshFilter>()->SetSharedMesh(MysteryBoxFactory::TwoSlotBox(size));
  auto mesh = box->AddComponent<MeshRenderer>();
  // The animator is on the box while the height offset is on its parent, so moving the box's own
  // transform leaves the offset alone.
  auto animator = box->AddComponent<Animator>();
  animator->controller = MysteryBoxFactory::Controller(layout.value("lift", 1.3f));

  auto iconObject = GameObject::Create("QualityIcon", stage.Get());
  iconObject->transform().SetLocalPosition(
      ContentLoader::Vec3(layout, "iconPosition", {0, 2.35f, 0}, kFile));
  iconObject->transform().SetLocalScale(glm::vec3(layout.value("iconScale", 1.4f)));
  auto icon = iconObject->AddComponent<SpriteRenderer>();
  // Hidden until there is a quality to show. PacksManager holds its renderer and the tab group its
  // object, so both must keep pointing at this one icon.
  iconObject->SetActive(false);

  // Switched off so that PacksManager has all its fields before it comes alive; the last line of
  // Build switches the panel on again.
  panel->SetActive(false);
  auto packs = panel->AddComponent<PacksManager>();
  packs->MysteryBox = box;
  packs->MysteryBoxAnimator = animator;
  packs->MysteryBoxMesh = mesh;
  packs->rewardList = rewardList;
  // A wrapped present: printed paper crossed by the ribbon on every face, a bow on the lid.
  const glm::vec4 ribbon = ContentLoader::Vec4(layout, "ribbon", {0.98f, 0.95f, 0.86f, 1}, kFile);
  packs->MysteryBoxFront = MysteryBoxFactory::WrappedFace(
      "Mystery Front", ContentLoader::Vec4(layout, "closedFront", {0.55f, 0.35f, 0.95f, 1}, kFile),
      ribbon);
  packs->MysteryBoxBack = MysteryBoxFactory::WrappedFace(
      "Mystery Back", ContentLoader::Vec4(layout, "closedBack", {0.35f, 0.2f, 0.7f, 1}, kFile),
      ribbon);
  // Made before the bow, which is built with this material.
  packs->RibbonClosed = ContentLoader::ColorMaterial("Ribbon", ribbon);
  packs->RibbonMeshes = MysteryBoxFactory::Bow(*box.Get(), size, packs->RibbonClosed);
  // The reward box starts with the same two faces as the closed mystery box.
  packs->RewardBoxFront = packs->MysteryBoxFront;
  packs->RewardBoxBack = packs->MysteryBoxBack;
  // Front first, back second, for the two slots of the mesh. The tab group gets its list in the
  // same order below, so a change here must be made there too.
  mesh->SetSharedMaterials({packs->MysteryBoxFront, packs->MysteryBoxBack});
  // Without "qualityColors" this is an empty object, and every quality falls back to white.
  const nlohmann::json colors = layout.value("qualityColors", nlohmann::json::object());
  static constexpr std::array<const char*, 4> kQualities = {"Common", "Rare", "Epic", "Legendary"};
  // Badges here and ribbon materials below are pushed in the order of kQualities, so one index
  // fits both lists: 0 is Common, 3 is Legendary. The names are also the keys in "qualityColors".
  for (int q = 0; q < 4; ++q)
    packs->QualityIcons.push_back(MysteryBoxFactory::QualityBadge(
        std::string("Badge ") + kQualities[q],
        ContentLoader::Vec4(colors, kQualities[q], glm::vec4(1), kFile), 5));
  packs->QualityIcon = icon;
  for (int q = 0; q < 4; ++q)
    packs->RibbonQualities.push_back(ContentLoader::ColorMaterial(
        std::string("Ribbon ") + kQualities[q],
        ContentLoader::Vec4(colors, kQualities[q], glm::vec4(1), kFile)));

  auto title = WidgetKit::Label(
      ctx, panel, "PacksTitle", texts.Get("packs.title"),
      WidgetKit::Rect(layout, "title", {{0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -300}, {900, 100}}),
      layout.value("titleFontSize", 72.0f));
  WidgetKit::Orient(ctx, *title, layout, "title");
  // White in both themes: the tab's own purple lies behind it, not a themed panel.
  if (auto themed = title->gameObject().GetComponent<ThemedGraphic>()) {
    // The same colour for both themes makes a theme switch leave the title unchanged.
    themed->lightColor = themed->darkColor = glm::vec4(1.0f);
    themed->Apply();
  }
  // What came out, named under the box once it opens.
  auto reveal = WidgetKit::Label(
      ctx, panel, "RevealText", {""},
      WidgetKit::Rect(layout, "reveal", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 580}, {1000, 90}}),
      layout.value("revealFontSize", 58.0f));
  WidgetKit::Orient(ctx, *reveal, layout, "reveal");
  if (auto themed = reveal->gameObject().GetComponent<ThemedGraphic>()) {
    // Pale yellow in both themes, set the same way as the title's white.
    themed->lightColor = themed->darkColor = glm::vec4(1.0f, 0.92f, 0.4f, 1.0f);
    themed->Apply();
  }
  packs->RevealLabel = reveal->gameObject().GetComponent<LangText>();
  packs->newSetFormat = texts.Get("packs.new_set");
  packs->ownedSetFormat = texts.Get("packs.owned_set");
  packs->coinsFormat = texts.Get("packs.coins");
  packs->experienceFormat = texts.Get("packs.experience");
  packs->packsFormat = texts.Get("packs.packs");
  packs->piecesFormat = texts.Get("packs.pieces");
  // The button's closure keeps a handle and not a pointer, so a press after the manager is gone
  // does nothing.
  Handle<PacksManager> manager = packs;
  packs->OpenButton = WidgetKit::TextButton(
      ctx, panel, "OpenButton", texts.Get("packs.open"),
      WidgetKit::Rect(layout, "open", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 420}, {520, 150}}),
      layout.value("openFontSize", 64.0f), [manager] {
        if (PacksManager* p = manager.Get())
          p->UnpackMysteryBox();
      });
  WidgetKit::Orient(ctx, *packs->OpenButton, layout, "open");

  // The mystery box's stage is listed as shown and the collection's model stage as hidden, so the
  // two do not stand in the same place together.
  auto link = panel->AddComponent<LinkedObjects>();
  link->shown = {stage};
  link->hidden = {ctx.modelStage};
  stage->SetActive(false);

  // Leaving the tab puts the box back into its closed look.
  if (Handle<TabGroupManager> group = World::Current().FindFirstComponent<TabGroupManager>(true)) {
    group->MysteryMesh = mesh;
    group->MysteryMaterials = {packs->MysteryBoxFront, packs->MysteryBoxBack};
    group->QualityIcon = iconObject;
  }
  panel->SetActive(true);
}

}  // namespace kavo
