// The running game the content fuzz targets read their inputs in: a headless engine with the
// menu scene loaded, once per process, over a scratch copy of the assets folder. An input
// replaces one file of that copy and goes to the game's reader of that file alone; whatever the
// reader made (new top-level objects, new widgets of the menu's canvas) is destroyed at the end
// of the input's frame, so that every input meets the same world.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "building/brick_constructor_manager.h"
#include "content/build_scene_builder.h"
#include "content/content_loader.h"
#include "content/debug_window_builder.h"
#include "content/menu/menu_context.h"
#include "content/menu/menu_scene_builder.h"
#include "fuzz_folder.h"
#include "platform/application.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/game_object.h"
#include "platform/headless/headless_backend.h"
#include "platform/preference_store.h"
#include "platform/random.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/world.h"
#include "profile/game_session.h"
#include "shell/main_menu_manager.h"
#include "shell/orientation_layout.h"

namespace kavo::fuzz {

class ContentStage {
 public:
  // The sets whose models are in the copy (the others are reported and left out, as in the
  // game): two small ones, so that a catalog or a scene with a model reads in a moment.
  static constexpr const char* kModels[] = {"models/cottage.json", "models/duck.json"};

  explicit ContentStage(const std::string& kind)
      : assets_("content-" + kind), data_("content-data-" + kind) {
    const std::filesystem::path source = KAVO_SOURCE_ASSETS_DIR;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(source)) {
      if (!entry.is_regular_file())
        continue;
      const std::string relative = std::filesystem::relative(entry.path(), source).generic_string();
      if (relative.rfind("models/", 0) == 0 &&
          std::find(std::begin(kModels), std::end(kModels), relative) == std::end(kModels))
        continue;
      if (relative.rfind("sources/", 0) == 0)
        continue;
      std::string text;
      if (!Files::ReadAllText(entry.path().string(), text))
        std::abort();
      originals_[relative] = text;
    }
    // The game reads every sound whole as the services start: the long ones (the menu music,
    // the logo's sound) are stood in for by the shortest, so that an input stays quick.
    std::string shortest;
    for (const auto& [relative, text] : originals_)
      if (relative.rfind("sounds/", 0) == 0 && (shortest.empty() || text.size() < shortest.size()))
        shortest = text;
    for (auto& [relative, text] : originals_)
      if (relative.rfind("sounds/", 0) == 0 && text.size() > 32 * 1024)
        text = shortest;
    for (const auto& entry : originals_)
      Restore(entry.first);

    ContentLoader::SetAssetsDirForTests(assets_.Path());
    Application::SetPersistentDataPath(data_.Path());
    PreferenceStore::Open(data_.Path());
    Random::Seed(1);
    auto backend = std::make_unique<HeadlessBackend>(1.0 / 60.0);
    engine_ = std::make_unique<Engine>(std::move(backend));
    DebugWindowBuilder::SetEnabled(true);
    SceneManager::Register(0, [] { MenuSceneBuilder::Build(); });
    SceneManager::Register(1, [] {});
    if (!engine_->Start(0))
      std::abort();
    engine_->RunFrame();
    engine_->RunFrame();
    GameSession::Current().build.SelectedSet = ContentLoader::SetById(0);
    if (!GameSession::Current().build.SelectedSet)
      std::abort();  // the first set's model is in the copy
  }
  ContentStage(const ContentStage&) = delete;
  ContentStage& operator=(const ContentStage&) = delete;

  const FuzzFolder& Assets() const { return assets_; }
  World& world() { return engine_->world(); }
  bool Has(const std::string& relative) const { return originals_.count(relative) > 0; }
  const std::string& Original(const std::string& relative) const { return originals_.at(relative); }
  // The files of the copy (relative paths, sorted).
  std::vector<std::string> FileList() const {
    std::vector<std::string> out;
    for (const auto& entry : originals_)
      out.push_back(entry.first);
    return out;
  }

  void Put(const std::string& relative, const std::uint8_t* data, std::size_t size) const {
    assets_.Put(relative, data, size);
  }
  void Restore(const std::string& relative) const {
    const std::string& text = originals_.at(relative);
    assets_.Put(relative, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  }

  // What a menu builder receives, with `panel` a new, empty rectangle over the whole canvas.
  MenuContext Menu() {
    MenuContext ctx;
    ctx.canvas = Find<Canvas>("MenuCanvas");
    ctx.camera = Find<Camera>("MenuCamera");
    ctx.menu = Find<MainMenuManager>("MainMenuManager");
    ctx.orientation = Find<OrientationLayout>("MenuCanvas");
    if (GameObject* stage = GameObject::Find("CollectionRotationPoint").Get())
      ctx.modelStage = Handle<GameObject>(stage);
    if (!ctx.canvas || !ctx.menu || !ctx.camera)
      std::abort();  // the menu scene of the original content has them
    auto panel = GameObject::Create("FuzzPanel", &ctx.canvas->gameObject());
    panel->AddComponent<RectTransform>();
    ctx.panel = panel;
    return ctx;
  }

  // Runs one reader; everything it left at the top of the world or on the menu's canvas goes
  // at the end of the frame, as a scene change would take it.
  template <typename Fn>
  void Read(Fn&& read) {
    const std::set<const GameObject*> roots = Roots();
    const std::set<const GameObject*> widgets = CanvasChildren();
    read();
    for (const auto& root : world().Roots())
      if (root && !roots.count(root.get()))
        world().RequestDestroy(*root);
    if (GameObject* canvas = GameObject::Find("MenuCanvas").Get())
      for (int i = 0; i < canvas->ChildCount(); ++i)
        if (GameObject* child = canvas->Child(i); child && !widgets.count(child))
          world().RequestDestroy(*child);
    world().EndOfFrame();
  }

 private:
  template <typename T>
  static Handle<T> Find(const std::string& name) {
    GameObject* object = GameObject::Find(name).Get();
    return object ? object->GetComponent<T>() : Handle<T>();
  }
  std::set<const GameObject*> Roots() const {
    std::set<const GameObject*> out;
    for (const auto& root : engine_->world().Roots())
      out.insert(root.get());
    return out;
  }
  static std::set<const GameObject*> CanvasChildren() {
    std::set<const GameObject*> out;
    if (GameObject* canvas = GameObject::Find("MenuCanvas").Get())
      for (int i = 0; i < canvas->ChildCount(); ++i)
        out.insert(canvas->Child(i));
    return out;
  }

  FuzzFolder assets_;
  FuzzFolder data_;
  std::map<std::string, std::string> originals_;  // relative path -> content
  std::unique_ptr<Engine> engine_;
};

}  // namespace kavo::fuzz
