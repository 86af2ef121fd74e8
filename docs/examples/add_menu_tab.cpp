// How to add a tab to the main menu: a "News" tab with a title and one line of text.
//
// A tab is three files and two lines:
//
//   src/content/menu/news_tab_builder.{h,cpp}  the builder, NewsTabBuilder::Build below
//   assets/scenes/menu/news.json              where its widgets sit (canvas units, 1080 across)
//   assets/texts/news.json                    its texts, six per key (EN, RU, ES, PT, FR, DE)
//   assets/texts/menu.json                    one more key, "tab_news", the tab button's caption
//   MenuSceneBuilder::Build                   AddTab(ctx, *group, "News", &NewsTabBuilder::Build,
//                                             colors); in the list of tabs, which also gives
//                                             the tab its button in the tab bar
//
// This program does the same on a copy of the game's assets: it writes the two data files,
// builds the menu as the game does, adds the tab to the menu's tab group (here after the menu is
// built, because the list of tabs is the game's own code), opens it, and checks that its widgets
// are in the interface tree under the names a play script finds them by, in the interface
// language, and that the content check accepts the new texts.
//
//   example_add_menu_tab ASSETS_DIR        status 0 when every check holds

#include <string>

#include "content/content_checker.h"
#include "content/menu/menu_context.h"
#include "content/menu/menu_scene_builder.h"
#include "content/widget_kit.h"
#include "example_assets.h"
#include "platform/automation/object_path.h"
#include "platform/world.h"
#include "shell/language_manager.h"
#include "shell/tab_group_manager.h"

namespace kavo {

// --- src/content/menu/news_tab_builder.h -------------------------------------------------------

// The news tab (ctx.panel): a title and the news of the week.
class NewsTabBuilder {
 public:
  static void Build(const MenuContext& ctx);
};

// --- src/content/menu/news_tab_builder.cpp -----------------------------------------------------

void NewsTabBuilder::Build(const MenuContext& ctx) {
  GameObject* panel = ctx.panel.Get();
  if (!panel)
    return;
  // Layout and texts come from the data files; a value missing there keeps the fallback given
  // here, and the log names the file.
  const nlohmann::json layout = MenuContext::LoadPanel("news");
  const MenuTexts texts = MenuContext::LoadTexts("news");
  auto background = WidgetKit::PanelBackground(
      ctx, panel, "NewsBackground",
      WidgetKit::Rect(layout, "background",
                      {{0.05f, 0.18f}, {0.95f, 0.86f}, {0.5f, 0.5f}, {0, 0}, {0, 0}}));
  // Labels carry the six texts of their key and follow the language at once.
  auto title = WidgetKit::Label(
      ctx, panel, "NewsTitle", texts.Get("title"),
      WidgetKit::Rect(layout, "title", {{0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -330}, {900, 110}}),
      layout.value("titleFontSize", 72.0f));
  auto body = WidgetKit::Label(
      ctx, panel, "NewsBody", texts.Get("body"),
      WidgetKit::Rect(layout, "body", {{0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -600}, {900, 300}}),
      layout.value("fontSize", 52.0f));
  // A window lying on its side moves the widgets the layout's "landscape" object names; a tab
  // that names none keeps its upright layout, shrunk to fit.
  WidgetKit::Orient(ctx, *background, layout, "background");
  WidgetKit::Orient(ctx, *title, layout, "title");
  WidgetKit::Orient(ctx, *body, layout, "body");
}

}  // namespace kavo

namespace {

using namespace kavo;
using kavo::examples::Expect;

// --- assets/scenes/menu/news.json --------------------------------------------------------------
const char* kNewsPanel = R"({
  "fontSize": 52,
  "titleFontSize": 72,
  "background": {"anchorMin": [0.05, 0.18], "anchorMax": [0.95, 0.86], "size": [0, 0]},
  "title": {"anchor": [0.5, 1.0], "position": [0, -330], "size": [900, 110]},
  "body": {"anchor": [0.5, 1.0], "position": [0, -600], "size": [900, 300]},
  "landscape": {
    "background": {"anchorMin": [0.2, 0.12], "anchorMax": [0.8, 0.8], "size": [0, 0]}
  }
}
)";

// --- assets/texts/news.json --------------------------------------------------------------------
const char* kNewsTexts = R"({
  "title": ["News", "Новости", "Noticias", "Novidades", "Actualités", "Neuigkeiten"],
  "body": ["Three new sets this week!", "Три новых набора на этой неделе!",
           "¡Tres sets nuevos esta semana!", "Três conjuntos novos esta semana!",
           "Trois nouveaux sets cette semaine !", "Drei neue Sets diese Woche!"]
}
)";

// An object by the path a play script names it by ("MenuCanvas/Tabs/NewsTab/NewsTitle").
GameObject* At(const std::string& path) {
  std::string why;
  GameObject* object = ObjectPath::Resolve(path, why);
  if (!object)
    std::printf("  %s\n", why.c_str());
  return object;
}

bool Shown(const std::string& path) {
  std::string why;
  GameObject* object = At(path);
  return object && ObjectPath::IsShown(*object, why);
}

std::string TextOf(const std::string& path) {
  GameObject* object = At(path);
  return object ? ObjectPath::ShownText(*object).value_or("<no text>") : "<missing>";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: example_add_menu_tab ASSETS_DIR\n");
    return 2;
  }
  examples::ScratchFolder scratch("kavo-example-tab");
  const std::string assets = scratch.Sub("assets");
  std::filesystem::copy(argv[1], assets, std::filesystem::copy_options::recursive);
  std::filesystem::create_directories(scratch.Sub("data"));
  Files::WriteAllText(assets + "/scenes/menu/news.json", kNewsPanel);
  Files::WriteAllText(assets + "/texts/news.json", kNewsTexts);

  {
    examples::HeadlessGame game(assets, scratch.Sub("data"));
    SceneManager::Register(0, [] { MenuSceneBuilder::Build(); });
    game.engine().Start(0);
    game.RunFrames(2);

    // What AddTab in MenuSceneBuilder::Build does with the line for the tab: a panel over the
    // whole canvas under "Tabs", filled by the builder, listed in the tab group.
    GameObject* tabs = At("MenuCanvas/Tabs");
    GameObject* canvas = At("MenuCanvas");
    GameObject* groupObject = At("TabGroup");
    Expect(tabs && canvas && groupObject, "the menu has its canvas, its tabs and its tab group");
    if (!tabs || !canvas || !groupObject)
      return 1;
    TabGroupManager* group = groupObject->GetComponent<TabGroupManager>().Get();
    auto panel = WidgetKit::Element("NewsTab", tabs, WidgetKit::Fill());
    MenuContext ctx;
    ctx.canvas = canvas->GetComponent<Canvas>();
    ctx.panel = Handle<GameObject>(&panel->gameObject());
    NewsTabBuilder::Build(ctx);
    TabGroupManager::Tab tab;
    tab.name = "News";
    tab.objects = {ctx.panel};
    group->tabs.push_back(tab);

    // The tab group opens it like any other tab (the tab bar's button calls the same).
    group->ShowTab("News");
    game.RunFrames(1);
    Expect(Shown("MenuCanvas/Tabs/NewsTab/NewsTitle"),
           "the open tab shows MenuCanvas/Tabs/NewsTab/NewsTitle");
    Expect(TextOf("MenuCanvas/Tabs/NewsTab/NewsTitle") == "News", "its title is in English");
    Expect(!Shown("MenuCanvas/Tabs/OptionsTab/OptionsTitle"), "the other tabs are closed");

    // The labels follow the interface language.
    LanguageManager::SetLanguage(1);
    game.RunFrames(1);
    Expect(TextOf("MenuCanvas/Tabs/NewsTab/NewsTitle") == "Новости", "in Russian it reads Новости");
    LanguageManager::SetLanguage(0);
  }

  // The content check (kavo-content check ASSETS_DIR) reads the new texts like the game's own:
  // six strings per key, none empty, every character one the fonts can draw.
  const auto problems = ContentChecker(assets).Check();
  for (const std::string& problem : problems)
    std::printf("  %s\n", problem.c_str());
  Expect(problems.empty(), "the content check accepts the copy with the news tab");
  return examples::failures == 0 ? 0 : 1;
}
