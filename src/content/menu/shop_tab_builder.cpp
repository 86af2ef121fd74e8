/*
 * Builds the shop panel: section buttons, four shelves of offers and the promo box. The bundles
 * are loaded once and shared by the catalog, the list of translated titles and the shelves, where
 * each bundle gets a clone of one inactive slot template. The template must therefore be complete
 * before the first shelf is made. ShopManager receives the four shelves and switches between them
 * when a section button is pressed; its object stays inactive until shelves and buttons are wired.
 */
#include "content/menu/shop_tab_builder.h"
#include "profile/game_session.h"

#include <array>
#include <filesystem>
#include <system_error>
#include <tuple>

#include "content/content_loader.h"
#include "content/economy_tables.h"
#include "content/effect_icons.h"
#include "content/menu/promo_box_builder.h"
#include "content/mystery_box_factory.h"
#include "content/widget_kit.h"
#include "platform/ui/grid_layout_group.h"
#include "profile/bundle_titles.h"
#include "profile/shop_catalog.h"
#include "profile/shop_manager.h"
#include "profile/shop_slot.h"
#include "shell/language_manager.h"
#include "shell/options.h"
#include "shell/oriented_grid.h"
#include "shell/themed_graphic.h"

namespace kavo {
namespace {

const std::string kFile = "scenes/menu/shop.json";

// Reads a pair of numbers without throwing on a badly shaped entry: a missing key, [490] or ["a",
// 330] all give the fallback.
glm::vec2 Vec2(const nlohmann::json& layout, const char* key, glm::vec2 fallback) {
  auto it = layout.find(key);
  if (it == layout.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() ||
      !(*it)[1].is_number())
    return fallback;
  return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

// The sprite is made on the first call and reused, so that call's colour stays for the rest of the
// run. The shelves all pass the same layout colour.
std::shared_ptr<Sprite> PlaySprite(const glm::vec4& color) {
  static std::shared_ptr<Sprite> sprite = [&] {
    constexpr int n = 32;
    std::vector<std::uint8_t> rgba(n * n * 4, 0);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        // Pixel centres are mapped to u from 0 to 1 and v from -1 to 1. The half-height allowed
        // below shrinks to the right: 0.9 at u = 0.15, 0.48 at u = 0.5, nothing at u = 0.9.
        const float u = (x + 0.5f) / n, v = (y + 0.5f) / n * 2.0f - 1.0f;
        // A triangle pointing right: the advertisement to watch.
        if (u > 0.15f && u < 0.9f && std::abs(v) < (0.9f - u) * 1.2f) {
          // Four bytes per pixel, row by row: x = 8, y = 16 starts at byte (16 * 32 + 8) * 4 =
          // 2080. Pixels outside the triangle keep the zero alpha the buffer was filled with. The
          // colour's parts must lie within 0 to 1 to fit a byte; 0.75 becomes 191.
          const std::size_t i = static_cast<std::size_t>((y * n + x) * 4);
          for (int k = 0; k < 4; ++k)
            rgba[i + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(color[k] * 255.0f);
        }
      }
    return Sprite::FromPixels("Play", {n, n}, std::move(rgba));
  }();
  return sprite;
}

// The picture of an offer: what it mostly holds.
std::shared_ptr<Sprite> BundlePicture(const StoreBundle& bundle) {
  // An offer with no contents, or with a null first entry, gets the coin picture.
  if (bundle.contents.empty() || !bundle.contents.front())
    return EffectIcons::CoinSprite();
  // Only the first reward decides: an offer of a pack followed by pieces shows the pack.
  const Reward& first = *bundle.contents.front();
  switch (first.type) {
    case RewardType::Pack:
      return EffectIcons::PackSprite();
    case RewardType::Pieces:
      return EffectIcons::PieceSprite();
    case RewardType::Set: {
      // A set shows its own box front, as the collection does.
      std::error_code ec;
      // The overload with an error code keeps a failed file check from throwing; it counts as no
      // file, and the badge below is used.
      if (first.set && !first.set->boxArt.empty() &&
          std::filesystem::is_regular_file(ContentLoader::AssetsDir() + "/" + first.set->boxArt,
                                           ec))
        return Sprite::FromFile(first.set->boxArt,
                                ContentLoader::AssetsDir() + "/" + first.set->boxArt, {384, 448});
      // Blue when the reward names a set, grey when it does not. glm::vec4(0.6f) fills the alpha
      // too, so the grey is partly see-through.
      return MysteryBoxFactory::QualityBadge(
          "Set Badge", first.set ? glm::vec4(0.2f, 0.55f, 0.95f, 1.0f) : glm::vec4(0.6f), 5);
    }
    default:
      return EffectIcons::CoinSprite();
  }
}

Handle<StyledText> Styled(GameObject* parent, const std::string& name, const RectPlacement& rect,
                          float fontSize, TextAnchor alignment) {
  auto label = WidgetKit::Element(name, parent, rect)->gameObject().AddComponent<StyledText>();
  label->fontSize = fontSize;
  label->alignment = alignment;
  // The text lets presses through, so that the price does not block the buy button it lies on.
  label->raycastTarget = false;
  return label;
}

// The slot every offer is cloned from: a card with picture, title, count and a buy button that
// holds the currency and the price.
Handle<ShopSlot> SlotTemplate(const MenuContext& ctx, GameObject* parent,
                              const nlohmann::json& layout) {
  // The same key and default as the shelf's grid, so the card has the size of the cell it will
  // fill.
  const glm::vec2 cell = Vec2(layout, "cellSize", {490, 330});
  auto card = WidgetKit::PanelBackground(ctx, parent, "ShopSlot",
                                         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, cell});
  GameObject* object = &card->gameObject();
  // A clone copies this state, which lets Shelf assign the bundle before it switches the clone on.
  // The template itself stays off.
  object->SetActive(false);
  auto slot = object->AddComponent<ShopSlot>();
  const float iconSize = layout.value("iconSize", 130.0f);
  slot->ImageField = WidgetKit::Picture(
      object, "Icon", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -16}, {iconSize, iconSize}}, nullptr);
  slot->ImageField->preserveAspect = true;  // a box front is taller than wide
  // The title starts 20 below the icon's height. With an icon of 130 the icon covers 16 to 146
  // below the card's top and the title 150 to 210, above the buy button, which begins at 232 in a
  // card 330 high.
  slot->TitleField =
      Styled(object, "Title", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -iconSize - 20}, {-20, 60}},
             layout.value("titleFontSize", 38.0f), TextAnchor::MiddleCenter);
  slot->CountField = Styled(object, "Count", {{1, 1}, {1, 1}, {1, 1}, {-14, -10}, {120, 50}},
                            layout.value("countFontSize", 34.0f), TextAnchor::UpperRight);
  // Title and count follow the theme; the price, on the button, is left out and gets a fixed
  // colour further down.
  for (const Handle<StyledText>& label : {slot->TitleField, slot->CountField}) {
    auto themed = label->gameObject().AddComponent<ThemedGraphic>();
    themed->lightColor = ctx.Theme().light.text;
    themed->darkColor = ctx.Theme().dark.text;
    themed->Apply();
  }
  auto buy = WidgetKit::Element("Buy", object, {{0.1f, 0}, {0.9f, 0}, {0.5f, 0}, {0, 18}, {0, 80}});
  GameObject* buyObject = &buy->gameObject();
  buyObject->AddComponent<Image>();
  auto themed = buyObject->AddComponent<ThemedGraphic>();
  themed->lightColor = ctx.Theme().light.button;
  themed->darkColor = ctx.Theme().dark.button;
  themed->Apply();
  slot->BuyButton = buyObject->AddComponent<Button>();
  slot->CurrencyField = WidgetKit::Picture(
      buyObject, "Currency", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {14, 0}, {56, 56}}, nullptr);
  // Stretched over the button but 56 narrower and shifted by 28, so the text area begins 56 from
  // the left and the centred price moves away from the currency picture.
  slot->PriceField = Styled(buyObject, "Price", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {28, 0}, {-56, 0}},
                            layout.value("priceFontSize", 40.0f), TextAnchor::MiddleCenter);
  // The light theme's button text is used under both themes, as the price has no ThemedGraphic.
  slot->PriceField->color = ctx.Theme().light.buttonText;
  // A dark rim keeps the green "Owned" readable on the faded button.
  slot->PriceField->outlineWidth = 0.35f;
  slot->PriceField->outlineColor = {0.05f, 0.1f, 0.05f, 0.9f};
  Handle<ShopSlot> self = slot;
  slot->BuyButton->AddListener([self] {
    if (ShopSlot* s = self.Get())
      s->BuyBundle();
  });
  return slot;
}

// One section's shelf: a grid of slots cloned from the template, one per bundle.
// A shelf's cards: on a window lying on its side, one wider row of shorter cards
// (layout["landscape"]: "cellSize", "columns").
void ShapeShelf(const MenuContext& ctx, RectTransform& shelf, GridLayoutGroup& grid,
                const nlohmann::json& layout) {
  WidgetKit::Orient(ctx, shelf, layout, "shelf");
  // Without a "landscape" entry, or without one of its values, the sideways shape takes over the
  // upright numbers.
  const nlohmann::json sideways = layout.value("landscape", nlohmann::json::object());
  auto shape = shelf.gameObject().AddComponent<OrientedGrid>();
  // The upright shape is read from the grid as it stands, so the cell size and column count must
  // be set before ShapeShelf is called.
  shape->upright = {grid.cellSize, grid.constraintCount};
  shape->sideways = {Vec2(sideways, "cellSize", grid.cellSize),
                     sideways.value("columns", grid.constraintCount)};
  shape->grid = Handle<GridLayoutGroup>(&grid);
  shape->Apply();
}

Handle<GameObject> Shelf(const MenuContext& ctx, GameObject* panel, const std::string& name,
                         const nlohmann::json& layout, const ShopSlot& slotTemplate,
                         const std::vector<std::shared_ptr<StoreBundle>>& bundles,
                         BundleTitles& titles) {
  // By default the top edge lies 370 below the panel's top. The size is reduced by the same 370,
  // so the bottom edge stays at 27% of the height, clear of the promo box at the foot.
  auto shelf = WidgetKit::Element(
      name, panel,
      WidgetKit::Rect(layout, "shelf",
                      {{0.03f, 0.27f}, {0.97f, 1}, {0.5f, 1}, {0, -370}, {0, -370}}));
  auto grid = shelf->gameObject().AddComponent<GridLayoutGroup>();
  grid->cellSize = Vec2(layout, "cellSize", {490, 330});
  grid->spacing = Vec2(layout, "spacing", {24, 24});
  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  // Two columns of 490 with a gap of 24 make a row 1004 wide by default.
  grid->constraintCount = layout.value("columns", 2);
  // Comes after the cell size and the column count, which it records as the upright shape.
  ShapeShelf(ctx, *shelf, *grid, layout);
  grid->childAlignment = TextAnchor::UpperCenter;
  const glm::vec4 adColor =
      ContentLoader::Vec4(layout, "adIconColor", {0.2f, 0.75f, 0.35f, 1}, kFile);
  for (const auto& bundle : bundles) {
    // The clone hangs under the shelf, where the grid places it, and is still inactive like the
    // template.
    Handle<GameObject> clone = GameObject::Clone(slotTemplate.gameObject(), &shelf->gameObject());
    Handle<ShopSlot> slot = clone->GetComponent<ShopSlot>();
    clone->SetName(bundle->bundleId);
    // The icons are written to the shared bundle itself, so whoever else holds the bundle sees
    // them too.
    bundle->BundleIcon = BundlePicture(*bundle);
    // Real money is tested first and has no icon; then an offer paid by watching an advertisement
    // gets the triangle, and the rest get the coin.
    bundle->CurrencyIcon = bundle->isRealCurrency ? nullptr
                           : bundle->forReward    ? PlaySprite(adColor)
                                                  : EffectIcons::CoinSprite();
    // Set before the clone is switched on, so that the slot comes alive with its offer.
    slot->SlotBundle = bundle;
    // All four shelves add to the same list, which lets BundleTitles reach every slot.
    titles.slots.push_back(slot);
    // No currency icon means a real-money price, so the picture beside it is switched off.
    if (!bundle->CurrencyIcon)
      slot->CurrencyField->SetEnabled(false);
    clone->SetActive(true);
  }
  return Handle<GameObject>(&shelf->gameObject());
}

}  // namespace

void ShopTabBuilder::Build(const MenuContext& ctx) {
  GameObject* panel = ctx.panel.Get();
  if (!panel)
    return;
  const nlohmann::json layout = MenuContext::LoadPanel("shop");
  const MenuTexts texts = MenuContext::LoadTexts("shop");
  // The shelves cover the collection's stage, in the tab's own colour.
  const nlohmann::json bar = MenuContext::LoadPanel("tab_bar");
  // Created before the shelves so that they are drawn over it. The colour is read from the tab
  // bar's layout, not the shop's.
  WidgetKit::Picture(panel, "ShopBackdrop", WidgetKit::Fill(), nullptr,
                     ContentLoader::Vec4(bar.value("colors", nlohmann::json::object()), "Shop",
                                         {0.2f, 0.7f, 0.45f, 1}, "scenes/menu/tab_bar.json"));

  EconomyTables::Shop bundles;
  EconomyTables::LoadShop(bundles, GameSession::Current().options.Language);
  auto managerObject = GameObject::Create("ShopManager", panel);
  managerObject->SetTag(ShopManager::kTag);
  managerObject->SetActive(false);
  auto catalog = managerObject->AddComponent<ShopCatalog>();
  // The popular offers keep a list of their own and are not sorted by currency below.
  catalog->PopularBundles = bundles.popular;
  // The other three sections are regrouped by how they are paid for. An offer paid by an
  // advertisement is not real money, so it lands in BundlesForCoins, provided isRealCurrency is
  // false.
  for (auto* section : {&bundles.sets, &bundles.packs, &bundles.coins})
    for (const auto& bundle : *section)
      (bundle->isRealCurrency ? catalog->BundleForMoney : catalog->BundlesForCoins)
          .push_back(bundle);
  auto shop = managerObject->AddComponent<ShopManager>();
  // The offers' names follow the language (the settings that know it come alive later).
  auto titles = managerObject->AddComponent<BundleTitles>();
  // Pairs each bundle with its names by bundleId. A null bundle, or one without names, takes the
  // end iterator and is skipped.
  for (auto* section : {&bundles.popular, &bundles.sets, &bundles.packs, &bundles.coins})
    for (const auto& bundle : *section)
      if (auto it = bundle ? bundles.names.find(bundle->bundleId) : bundles.names.end();
          it != bundles.names.end())
        titles->bundles.push_back({bundle, it->second});
  // One text per language, pushed in order, so the position in the list is the language's index.
  for (int k = 0; k < LanguageManager::kCount; ++k)
    titles->unavailable.push_back(EconomyTables::Text("shop", "shop.unavailable", k));

  // The texts below are set on the template before any shelf clones it; set later, they would miss
  // the existing slots.
  auto slotTemplate = SlotTemplate(ctx, panel, layout);
  slotTemplate->freeText = texts.Get("free");
  slotTemplate->ownedText = texts.Get("owned");
  shop->PopularView =
      Shelf(ctx, panel, "PopularView", layout, *slotTemplate, bundles.popular, *titles);
  shop->SetsView = Shelf(ctx, panel, "SetsView", layout, *slotTemplate, bundles.sets, *titles);
  shop->PacksView = Shelf(ctx, panel, "PacksView", layout, *slotTemplate, bundles.packs, *titles);
  shop->CoinsView = Shelf(ctx, panel, "CoinsView", layout, *slotTemplate, bundles.coins, *titles);
  // Only the first section shows from the start: the frame that opens the shop must not draw the
  // four shelves over one another, where a press would land on another section's offer.
  shop->ShowShopTabView(shop->PopularView.Get());

  // The section buttons, in a row.
  auto row =
      WidgetKit::Element("Sections", panel,
                         WidgetKit::Rect(layout, "sections",
                                         {{0.03f, 1}, {0.97f, 1}, {0.5f, 1}, {0, -240}, {0, 110}}));
  WidgetKit::Orient(ctx, *row, layout, "sections");
  // Built after the shelves, since it copies their handles. The four entries match the
  // quarter-width steps in the loop.
  const std::array<std::tuple<const char*, const char*, Handle<GameObject>>, 4> sections = {
      {{"PopularButton", "section.popular", shop->PopularView},
       {"SetsButton", "section.sets", shop->SetsView},
       {"PacksButton", "section.packs", shop->PacksView},
       {"CoinsButton", "section.coins", shop->CoinsView}}};
  Handle<ShopManager> manager = shop;
  for (std::size_t i = 0; i < sections.size(); ++i) {
    // Each button takes a quarter of the row: i = 2 runs from 0.5 to 0.75, less 8 at each side
    // from the width of -16.
    const float left = static_cast<float>(i) / 4.0f;
    const auto& [name, key, view] = sections[i];
    // The closure needs a variable of its own: before C++20 a structured binding cannot be
    // captured, and view only refers to the local array.
    Handle<GameObject> target = view;
    WidgetKit::TextButton(
        ctx, &row->gameObject(), name, texts.Get(key),
        {{left, 0}, {left + 0.25f, 1}, {0.5f, 0.5f}, {0, 0}, {-16, 0}},
        layout.value("sectionFontSize", 40.0f),
        [manager, target] {
          if (ShopManager* m = manager.Get())
            m->ShowShopTabView(target.Get());
        },
        true);
  }
  // From here the manager is live, with the catalog, the titles and all four shelves in place.
  managerObject->SetActive(true);

  // The copy keeps the same panel, so the promo box stands at the foot of the shop, whichever
  // section is shown.
  MenuContext promoCtx = ctx;
  PromoBoxBuilder::Build(promoCtx);
}

}  // namespace kavo
