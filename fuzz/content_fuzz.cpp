// Feeds arbitrary bytes to the game's readers of one content file. The game runs once per
// process (content_stage.h, the menu scene of the real content loaded); an input replaces one
// file of its assets folder and goes to the game's own reader of that file, then to the content
// check's reading of it (kavo-content check on a folder holding that file and what its check
// needs). Whatever the file holds, each reader ends with content or with problems listed, never
// with a crash, a hang or a sanitizer report.
//
// KAVO_FUZZ_KIND picks the files: "catalog", "model", "services", "scene" or "tables". Where a
// kind has several files, the first byte of the input picks one, by its place in the kind's list
// below (new files go at the end, so that corpus entries keep their file).
//
// With KAVO_FUZZ_SEEDS=DIR in the environment the target writes its seed corpus to DIR instead
// of fuzzing: each file of the kind from assets/, behind the byte that picks it.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "building/brick_catalog.h"
#include "content/auto_build_builder.h"
#include "content/build_scene_builder.h"
#include "content/content_checker.h"
#include "content/content_loader.h"
#include "content/debug_window_builder.h"
#include "content/economy_tables.h"
#include "content/engagement_tables.h"
#include "content/game_settings.h"
#include "content/menu/collection_tab_builder.h"
#include "content/menu/header_builder.h"
#include "content/menu/header_counters_builder.h"
#include "content/menu/logo_overlay_builder.h"
#include "content/menu/menu_scene_builder.h"
#include "content/menu/options_tab_builder.h"
#include "content/menu/packs_tab_builder.h"
#include "content/menu/rewards_tab_builder.h"
#include "content/menu/shop_tab_builder.h"
#include "content/menu/tab_bar_builder.h"
#include "content/model_checker.h"
#include "content/table_checker.h"
#include "content/theme_palette.h"
#include "content_stage.h"
#include "platform/files.h"
#include "platform/log.h"
#include "profile/reward_list.h"
#include "shell/tab_group_manager.h"

#ifndef KAVO_FUZZ_KIND
#error "KAVO_FUZZ_KIND names the kind of content file to fuzz"
#endif

namespace {

using kavo::ContentLoader;
using kavo::fuzz::ContentStage;
using nlohmann::json;

constexpr std::string_view kKind = KAVO_FUZZ_KIND;

// One file and the game's reader of it (the input is in place in the stage's folder).
struct Reader {
  std::string file;
  std::function<void(ContentStage&)> read;
};

void MenuTab(ContentStage& stage, void (*build)(const kavo::MenuContext&)) {
  stage.Read([&] { build(stage.Menu()); });
}

void TabBar(ContentStage& stage) {
  stage.Read([&] {
    kavo::MenuContext ctx = stage.Menu();
    auto groupObject = kavo::GameObject::Create("FuzzTabGroup");
    groupObject->SetActive(false);
    auto group = groupObject->AddComponent<kavo::TabGroupManager>();
    for (const char* name : {"Collection", "Packs", "Shop", "Rewards", "Options"}) {
      kavo::TabGroupManager::Tab tab;
      tab.name = name;
      group->tabs.push_back(tab);
    }
    kavo::TabBarBuilder::Build(ctx, *group);
  });
}

// The table readers keep texts and settings once read: forget them, so that each input's file
// is read (the catalog and the services forget what they read themselves).
void ForgetTables() {
  if (kKind != "tables")
    return;
  kavo::EconomyTables::ResetCache();
  kavo::GameSettings::ResetCache();
}

void Catalog(ContentStage& stage) {
  stage.Read([] {
    ContentLoader::ResetCache();
    for (const auto& set : ContentLoader::Sets())
      if (!set || !set->modelPrefab || !set->boxPrefab)
        std::abort();  // a set is listed only with its templates
  });
  // The menu's catalog keeps the sets of the original content: read them again for the next
  // input.
  ContentLoader::ResetCache();
  stage.world().EndOfFrame();
}

void Model(ContentStage& stage) {
  json model;
  if (!ContentLoader::ReadJson("models/duck.json", model))
    return;
  auto set = std::make_shared<kavo::KavoSet>();
  set->id = 7;
  set->setName = "Fuzzed";
  stage.Read([&] {
    kavo::Handle<kavo::GameObject> root =
        ContentLoader::BuildModelTemplate(model, set, "models/duck.json");
    if (root)
      kavo::GameObject::Destroy(root.Get());
  });
  std::set<std::string> colors;
  for (const auto& [name, color] : ContentLoader::Colors())
    colors.insert(name);
  kavo::ModelChecker::Check(model, colors);
}

void Services(ContentStage& stage) {
  stage.Read([] {
    // The particle templates are read once per world: forget them so that this file's are.
    ContentLoader::ResetCache();
    ContentLoader::CreatePersistentServices();
  });
  ContentLoader::ResetCache();
  stage.world().EndOfFrame();
}

std::vector<Reader> SceneReaders() {
  using namespace kavo;
  return {
      {"scenes/build.json", [](ContentStage& s) { s.Read([] { BuildSceneBuilder::Build(); }); }},
      {"scenes/theme.json",
       [](ContentStage& s) {
         ThemePalette::Reset();
         ThemePalette::Get();
         // The builders take their colours from it.
         MenuTab(s, &HeaderBuilder::Build);
         ThemePalette::Reset();
       }},
      {"scenes/auto_build.json",
       [](ContentStage& s) {
         s.Read([] { AutoBuildBuilder::Build(*GameObject::Create("FuzzHud")); });
       }},
      {"scenes/debug.json", [](ContentStage& s) { s.Read([] { DebugWindowBuilder::Build(); }); }},
      {"scenes/menu/scene.json",
       [](ContentStage& s) { s.Read([] { MenuSceneBuilder::Build(); }); }},
      {"scenes/menu/collection.json",
       [](ContentStage& s) { MenuTab(s, &CollectionTabBuilder::Build); }},
      {"scenes/menu/packs.json", [](ContentStage& s) { MenuTab(s, &PacksTabBuilder::Build); }},
      {"scenes/menu/shop.json", [](ContentStage& s) { MenuTab(s, &ShopTabBuilder::Build); }},
      {"scenes/menu/promo_box.json", [](ContentStage& s) { MenuTab(s, &ShopTabBuilder::Build); }},
      {"scenes/menu/rewards_tab.json",
       [](ContentStage& s) { MenuTab(s, &RewardsTabBuilder::Build); }},
      {"scenes/menu/calendar_panel.json",
       [](ContentStage& s) { MenuTab(s, &RewardsTabBuilder::Build); }},
      {"scenes/menu/daily_quests_panel.json",
       [](ContentStage& s) { MenuTab(s, &RewardsTabBuilder::Build); }},
      {"scenes/menu/game_pass.json",
       [](ContentStage& s) { MenuTab(s, &RewardsTabBuilder::Build); }},
      {"scenes/menu/options.json", [](ContentStage& s) { MenuTab(s, &OptionsTabBuilder::Build); }},
      {"scenes/menu/header.json", [](ContentStage& s) { MenuTab(s, &HeaderBuilder::Build); }},
      {"scenes/menu/header_counters.json",
       [](ContentStage& s) { MenuTab(s, &HeaderCountersBuilder::Build); }},
      {"scenes/menu/logo.json", [](ContentStage& s) { MenuTab(s, &LogoOverlayBuilder::Build); }},
      {"scenes/menu/tab_bar.json", [](ContentStage& s) { TabBar(s); }},
  };
}

std::vector<Reader> TableReaders() {
  using namespace kavo;
  return {
      {"tables/packs.json",
       [](ContentStage&) {
         RewardList packs;
         EconomyTables::LoadPacks(packs);
       }},
      {"tables/gamepass.json",
       [](ContentStage&) {
         RewardList pass;
         EconomyTables::LoadGamePass(pass);
       }},
      {"tables/shop.json",
       [](ContentStage&) {
         EconomyTables::Shop shop;
         EconomyTables::LoadShop(shop, 0);
       }},
      {"tables/promo.json",
       [](ContentStage&) {
         std::vector<PromoEntry> codes;
         EconomyTables::LoadPromoCodes(codes);
       }},
      {"tables/quests.json", [](ContentStage&) { EngagementTables::Quests(); }},
      {"tables/calendar.json", [](ContentStage&) { EngagementTables::CalendarWeeks(); }},
      {"settings.json",
       [](ContentStage&) {
         GameSettings::AdAppKey();
         GameSettings::SimulatedAds();
       }},
  };
}

std::vector<Reader> Readers() {
  if (kKind == "catalog")
    return {{"sets/catalog.json", &Catalog}};
  if (kKind == "model")
    return {{"models/duck.json", &Model}};
  if (kKind == "services")
    return {{"scenes/services.json", &Services}};
  if (kKind == "scene")
    return SceneReaders();
  if (kKind == "tables")
    return TableReaders();
  std::abort();
}

// kavo-content check's reading of the fuzzed file: on a folder that holds it alone (and the
// sounds, for the services; the models a catalog names are checked by the model target), or
// with the table checker over the stage's folder for a table.
class Check {
 public:
  explicit Check(const ContentStage& stage) : folder_("content-check-" + std::string(kKind)) {
    if (kKind == "services")
      for (const std::string& file : stage.FileList())
        if (file.rfind("sounds/", 0) == 0)
          Copy(stage, file);
  }

  void Run(const ContentStage& stage, const std::string& file, const std::uint8_t* data,
           std::size_t size) {
    if (kKind == "model")
      return;  // the model checker ran with the reader
    if (kKind == "tables") {
      std::set<long long> ids;
      for (long long id = 0; id < 100; ++id)
        ids.insert(id);
      const std::string dir = stage.Assets().Path();
      kavo::TableChecker tables([](const std::string&, const std::string&, const std::string&) {},
                                [&dir](const std::string& relative, json& out) {
                                  std::string text;
                                  if (!kavo::Files::ReadAllText(dir + "/" + relative, text))
                                    return false;
                                  out = json::parse(text, nullptr, false);
                                  return !out.is_discarded();
                                },
                                ids);
      tables.Check([&file](const std::string& relative) {
        return relative == file || relative.rfind("texts/", 0) == 0;
      });
      return;
    }
    folder_.Put(file, data, size);
    kavo::ContentChecker(folder_.Path()).Check();
    std::filesystem::remove(folder_.File(file));
  }

 private:
  void Copy(const ContentStage& stage, const std::string& relative) {
    const std::string& text = stage.Original(relative);
    folder_.Put(relative, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  }
  kavo::fuzz::FuzzFolder folder_;
};

struct Target {
  std::vector<Reader> readers = Readers();
  ContentStage stage{std::string(kKind)};
  Check check{stage};
  std::set<std::size_t> unparsed;  // the files whose reader has had an input that is not JSON
};

// The seed corpus: each file of the kind as it is in assets/, behind the byte that picks it.
void WriteSeeds(const char* dir) {
  const std::vector<Reader> readers = Readers();
  std::filesystem::create_directories(dir);
  const std::filesystem::path source = KAVO_SOURCE_ASSETS_DIR;
  std::vector<std::string> files;
  for (const Reader& reader : readers)
    files.push_back(reader.file);
  if (kKind == "model") {
    // Every model the game ships, up to the size of the middle ones (the largest would make
    // every input of theirs slow).
    files.clear();
    for (const auto& entry : std::filesystem::directory_iterator(source / "models"))
      if (entry.path().extension() == ".json" && entry.file_size() <= 12 * 1024)
        files.push_back("models/" + entry.path().filename().string());
  }
  if (kKind == "scene")
    for (const auto& entry : std::filesystem::recursive_directory_iterator(source / "scenes")) {
      const std::string relative = std::filesystem::relative(entry.path(), source).generic_string();
      if (entry.path().extension() == ".json" && relative != "scenes/services.json" &&
          std::find(files.begin(), files.end(), relative) == files.end())
        std::fprintf(stderr, "content fuzz: %s has no reader here; add it to SceneReaders\n",
                     relative.c_str());
    }
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::string text;
    if (!kavo::Files::ReadAllText((source / files[i]).string(), text)) {
      std::fprintf(stderr, "content fuzz: %s is missing from assets/\n", files[i].c_str());
      std::exit(1);
    }
    std::string seed;
    if (readers.size() > 1)
      seed.push_back(static_cast<char>(i));
    seed += text;
    std::string name = files[i];
    for (char& c : name)
      if (c == '/')
        c = '_';
    if (!kavo::Files::WriteAllText(std::string(dir) + "/" + name, seed))
      std::exit(1);
  }
  std::exit(0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* dir = std::getenv("KAVO_FUZZ_SEEDS"); dir && *dir)
    WriteSeeds(dir);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Target target;
  std::size_t pick = 0;
  if (target.readers.size() > 1 && size > 0) {
    pick = data[0] % target.readers.size();
    ++data;
    --size;
  }
  const Reader& reader = target.readers[pick];
  kavo::Log::Clear();
  target.stage.Put(reader.file, data, size);
  ForgetTables();
  // A file that is not JSON reads as nothing, the same every time: after the first such input
  // the reader is left out, and only the game's reading of the file (its error) remains.
  const bool parses = json::accept(std::string_view(reinterpret_cast<const char*>(data), size));
  if (parses || target.unparsed.insert(pick).second) {
    reader.read(target.stage);
  } else {
    json ignored;
    ContentLoader::ReadJson(reader.file, ignored);
  }
  target.check.Run(target.stage, reader.file, data, size);
  target.stage.Restore(reader.file);
  ForgetTables();
  // Nothing of the input stays behind (libFuzzer looks for a leak after an input that ends
  // with more memory than it started with).
  kavo::Log::Clear();
  return 0;
}
