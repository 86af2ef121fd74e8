/*
 * Turns the JSON files, pictures and sounds of the assets folder into what the game runs on: sets
 * with templates for model and box, colours, materials, and the objects behind notices, toasts,
 * audio and particles. Sets(), Colors() and ColorMaterial() fill one shared cache on first use and
 * answer from it afterwards. The cache belongs to the current world and starts empty again when
 * that changes. Faults in the content are logged, and the faulty piece is left out or given a
 * default, so one bad entry does not stop the rest.
 */
#include "content/content_loader.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include <glm/gtc/quaternion.hpp>

#include "building/brick_set_array.h"
#include "content/brick_mesh_generator.h"
#include "content/content_path.h"
#include "content/economy_tables.h"
#include "platform/audio/audio_clip.h"
#include "platform/content_dir.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/particles/particle_system.h"
#include "platform/render/bounds.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_merge_group.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/shader.h"
#include "platform/render/texture.h"
#include "platform/window.h"
#include "platform/world.h"
#include "profile/game_session.h"
#include "shell/ad_card.h"
#include "shell/ad_manager.h"
#include "shell/audio_system.h"
#include "shell/particle_manager.h"
#include "shell/reminder_toasts.h"
#include "shell/save_notice.h"
#include "shell/toast.h"

namespace kavo {
namespace {

using nlohmann::json;

// What was loaded, for the world it was loaded in.
struct Cache {
  // Compared by address alone; a new world could get the address of an old one, which is why the
  // sentinel is kept as well.
  World* world = nullptr;
  Handle<GameObject> sentinel;  // reads absent once that world is gone
  bool loaded = false;
  std::vector<std::shared_ptr<KavoSet>> sets;
  std::vector<ParticleEntry> particles;
  std::map<std::string, std::shared_ptr<Material>> materials;
  bool colorsLoaded = false;
  std::map<std::string, glm::vec4> colors;
};

// ResetCache comes here directly and skips the test in CurrentCache, because it needs the old
// entries as they stand in order to destroy their templates.
Cache& TheCache() {
  static Cache cache;
  return cache;
}

// The way in for the loading methods: it throws away what was loaded for another world. The
// sentinel counts only once `loaded` is set, because before that it may rightly be absent. The
// object stays the same, so references to it remain valid, but a change of world empties what they
// show.
Cache& CurrentCache() {
  Cache& cache = TheCache();
  World* world = World::CurrentOrNull();
  if (cache.world != world || (cache.loaded && !cache.sentinel)) {
    cache = Cache{};
    cache.world = world;
  }
  return cache;
}

void Error(const std::string& file, const std::string& what) {
  Log::Error("[Content] " + file + ": " + what);
}

// A wrong name costs the set its category and not its place in the catalog.
KavoCategory ParseCategory(const std::string& s, const std::string& file) {
  static const std::map<std::string, KavoCategory> names{{"Food", KavoCategory::Food},
                                                         {"Tech", KavoCategory::Tech},
                                                         {"Pop", KavoCategory::Pop},
                                                         {"Animals", KavoCategory::Animals},
                                                         {"Plants", KavoCategory::Plants}};
  auto it = names.find(s);
  if (it != names.end())
    return it->second;
  Error(file, "unknown category '" + s + "' (Food is used)");
  return KavoCategory::Food;
}

KavoQuality ParseQuality(const std::string& s, const std::string& file) {
  static const std::map<std::string, KavoQuality> names{{"Common", KavoQuality::Common},
                                                        {"Rare", KavoQuality::Rare},
                                                        {"Epic", KavoQuality::Epic},
                                                        {"Legendary", KavoQuality::Legendary}};
  auto it = names.find(s);
  if (it != names.end())
    return it->second;
  Error(file, "unknown quality '" + s + "' (Common is used)");
  return KavoQuality::Common;
}

// Held by a static and not by the cache, so the mesh outlives a change of world and is shared by
// the box templates.
std::shared_ptr<Mesh> BoxMesh() {
  // A set's closed box: its picture upright and unmirrored on every face (Mesh::CreateBox).
  static std::shared_ptr<Mesh> mesh = Mesh::CreateBox(glm::vec3(0.8f), "Set Box");
  return mesh;
}

// The extent is half the height, so raising the box by it puts the underside of a centred mesh at
// 0.
Handle<GameObject> BuildBoxTemplate(const KavoSet& set, const std::shared_ptr<Material>& material) {
  auto box = GameObject::CreateTemplate(set.setName + " Box");
  // Standing on the stage rather than sunk half into it: the browser places a template where it
  // stands itself.
  box->transform().SetPosition({0.0f, BoxMesh()->GetBounds().extents.y, 0.0f});
  box->AddComponent<MeshFilter>()->SetSharedMesh(BoxMesh());
  auto renderer = box->AddComponent<MeshRenderer>();
  if (material)
    renderer->SetSharedMaterial(material);
  return box;
}

// Makes an effect of one burst at time 0 with no steady stream. A missing field takes the default
// in its line. A field of the wrong type makes value() throw; the exception is passed on to
// CreatePersistentServices, which logs it and goes on with the next entry.
Handle<ParticleSystem> BuildEffectTemplate(const json& e, const std::string& file) {
  auto object = GameObject::CreateTemplate("Effect " + e.value("key", std::string("?")));
  auto ps = object->AddComponent<ParticleSystem>();
  try {
    ps->main.duration = e.value("duration", 0.3f);
    ps->main.looping = false;
    ps->main.startLifetime = e.value("lifetime", 0.6f);
    ps->main.startSpeed = e.value("speed", 2.0f);
    ps->main.startSize = e.value("size", 0.1f);
    // Read before the "colors" list below, whose unreadable entries fall back to this colour. A
    // malformed colour is logged by Vec4 and does not cost the entry.
    ps->main.startColor = ContentLoader::Vec4(e, "color", glm::vec4(1.0f), file);
    ps->main.playOnAwake = false;
    ps->emission.rateOverTime = 0.0f;
    ps->emission.bursts = {{0.0f, e.value("burst", 20)}};
    ps->shape.angle = e.value("angle", 45.0f);
    ps->main.gravityModifier = e.value("gravity", 0.0f);
    ps->sizeOverLifetime.end = e.value("sizeEnd", 0.0f);
    if (auto colors = e.find("colors"); colors != e.end()) {
      if (colors->is_array()) {
        // Vec4 looks values up by key, so each entry is wrapped in a small object first. A bad
        // entry becomes the start colour, and the list keeps its length.
        for (std::size_t i = 0; i < colors->size(); ++i)
          ps->main.startColors.push_back(ContentLoader::Vec4(json{{"color", (*colors)[i]}}, "color",
                                                             ps->main.startColor, file));
      } else {
        Error(file, "\"colors\" of a particle entry must be a list of colours");
      }
    }
  } catch (const json::exception&) {
    // The entry is left out (the caller logs it): so is its half-made template.
    GameObject::Destroy(object.Get());
    throw;
  }
  ps->colorOverLifetime.enabled = true;
  ps->sizeOverLifetime.enabled = true;
  return ps;
}

}  // namespace

std::string ContentLoader::AssetsDir() {
  return ContentDir::Path();
}

// The cache is emptied with the switch; otherwise the sets and colours of the former folder would
// still be handed out.
void ContentLoader::SetAssetsDirForTests(std::optional<std::string> dir) {
  ContentDir::SetForTests(std::move(dir));
  ResetCache();
}

// Joins the two without any check. Names that come out of content files go through ContentFile
// instead.
std::string ContentLoader::AssetPath(const std::string& relative) {
  return AssetsDir() + "/" + relative;
}

// Gives the path to open, or an empty text if the name leads out of the folder. Existence is not
// tested: ReadJson finds out by reading, and Sets() asks for a box picture itself.
std::string ContentLoader::ContentFile(const std::string& file, const std::string& key,
                                       const std::string& relative) {
  std::string resolved;
  // The checked path is given as the folder names it (the folder itself may be a link).
  if (ContentPath::Inside(AssetsDir(), relative, resolved))
    return AssetPath(relative);
  Log::Error("[Content] " + file + ": " + key + ": '" + relative +
             "' is not a file inside the assets folder; left out");
  return {};
}

// True says that the file holds JSON, not what kind, so callers still test for an object before
// they use keys. After false, `out` may hold a discarded value.
bool ContentLoader::ReadJson(const std::string& relative, json& out) {
  const std::string path = ContentFile(relative, "$", relative);
  if (path.empty())
    return false;
  std::string text;
  if (!Files::ReadAllText(path, text)) {
    Log::Error("[Content] cannot read '" + path + "'");
    return false;
  }
  out = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (out.is_discarded()) {
    Log::Error("[Content] '" + path + "' is not valid JSON");
    return false;
  }
  return true;
}

// A missing key gives the fallback silently, since the field is optional; a value of the wrong
// shape gives it with a line in the log.
glm::vec3 ContentLoader::Vec3(const json& j, const char* key, glm::vec3 fallback,
                              const std::string& file) {
  auto it = j.find(key);
  if (it == j.end())
    return fallback;
  if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
      !(*it)[2].is_number()) {
    Error(file, std::string("'") + key + "' must be a list of 3 numbers");
    return fallback;
  }
  return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

// Follows the rules of Vec3. The numbers are gathered in a local value, so [1, 0.5, 0, "x"] gives
// the whole fallback and not a mixture of both.
glm::vec4 ContentLoader::Vec4(const json& j, const char* key, glm::vec4 fallback,
                              const std::string& file) {
  auto it = j.find(key);
  if (it == j.end())
    return fallback;
  if (!it->is_array() || it->size() != 4) {
    Error(file, std::string("'") + key + "' must be a list of 4 numbers");
    return fallback;
  }
  glm::vec4 v;
  for (int i = 0; i < 4; ++i) {
    if (!(*it)[i].is_number()) {
      Error(file, std::string("'") + key + "' must be a list of 4 numbers");
      return fallback;
    }
    v[i] = (*it)[i].get<float>();
  }
  return v;
}

// The name alone is the key: the colour counts on the first call, and a later call with the same
// name and another colour gets the first material. Callers must therefore not use one name for two
// colours.
std::shared_ptr<Material> ContentLoader::ColorMaterial(const std::string& name,
                                                       const glm::vec4& color) {
  Cache& cache = CurrentCache();
  // Looking up a new name makes an empty slot, which is filled just below through this reference.
  auto& slot = cache.materials[name];
  if (!slot) {
    slot = std::make_shared<Material>(name, Shader::Find("Standard"));
    slot->SetColor(color);
  }
  return slot;
}

const std::map<std::string, glm::vec4>& ContentLoader::Colors() {
  Cache& cache = CurrentCache();
  if (cache.colorsLoaded)
    return cache.colors;
  // Set before the file is read, so a broken catalog is logged once and leaves an empty table,
  // instead of being read again on every call.
  cache.colorsLoaded = true;
  json catalog;
  if (ReadJson("sets/catalog.json", catalog) && catalog.is_object() && catalog.contains("colors") &&
      catalog["colors"].is_object()) {
    // A colour that is not four numbers is logged and kept as white, so the bricks that name it
    // still appear.
    for (auto& [name, value] : catalog["colors"].items())
      cache.colors[name] =
          Vec4(catalog["colors"], name.c_str(), glm::vec4(1.0f), "sets/catalog.json");
  }
  return cache.colors;
}

// The result has one place per entry of the list, in the same order, and a brick that is left out
// keeps an empty handle there. BuildModelTemplate relies on this when it uses brick numbers from
// the file as indexes. The caller must have made sure that "bricks" is a list.
std::vector<Handle<GameObject>> ContentLoader::AddBricks(const json& model, GameObject& parent,
                                                         const std::string& file) {
  const std::map<std::string, glm::vec4>& colors = Colors();
  const json& bricks = model["bricks"];
  std::vector<Handle<GameObject>> made(bricks.size());
  for (std::size_t i = 0; i < bricks.size(); ++i) {
    const json& b = bricks[i];
    const std::string where = file + " brick " + std::to_string(i);
    if (!b.is_object() || !b.contains("size") || !b["size"].is_array() || b["size"].size() != 2 ||
        !b["size"][0].is_number_integer() || !b["size"][1].is_number_integer()) {
      Error(where, "\"size\" must be two whole numbers of studs; brick left out");
      continue;
    }
    // Taken as JSON and not as text, because value() with a text default throws if the field holds
    // a number. This way a wrong type becomes an empty name and costs one brick, not the model.
    // The colour below is read in the same manner.
    const json kindValue = b.value("kind", json("brick"));
    const std::string kindName = kindValue.is_string() ? kindValue.get<std::string>() : "";
    if (kindName != "brick" && kindName != "plate") {
      Error(where, "\"kind\" must be \"brick\" or \"plate\"; brick left out");
      continue;
    }
    const BrickKind kind = kindName == "brick" ? BrickKind::Brick : BrickKind::Plate;
    const int w = b["size"][0].get<int>(), d = b["size"][1].get<int>();
    auto mesh = BrickMeshGenerator::Shared(w, d, kind);
    if (!mesh) {
      Error(where, "no such shape; brick left out");
      continue;
    }
    const json colorValue = b.value("color", json(""));
    const std::string colorName = colorValue.is_string() ? colorValue.get<std::string>() : "";
    auto color = colors.find(colorName);
    if (color == colors.end()) {
      Error(where, "unknown colour '" + colorName + "'; brick left out");
      continue;
    }
    // Positions count grid steps: [2, 3, -1] means two cells along x, three plate heights up and
    // one cell back along z. A malformed position is logged and the brick lands at the model's
    // origin.
    const glm::vec3 grid = Vec3(b, "position", glm::vec3(0.0f), where);
    auto brick =
        GameObject::Create(std::to_string(i) + " " + mesh->Name() + " " + colorName, &parent);
    brick->transform().SetLocalPosition({grid.x * BrickMeshGenerator::kCell,
                                         grid.y * BrickMeshGenerator::kPlateHeight,
                                         grid.z * BrickMeshGenerator::kCell});
    brick->transform().SetLocalEulerAngles(Vec3(b, "rotation", glm::vec3(0.0f), where));
    brick->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    brick->AddComponent<MeshRenderer>()->SetSharedMaterial(ColorMaterial(colorName, color->second));
    made[i] = brick;
  }
  return made;
}

// Measures the bricks in their parent's space, so the parent's own scale has no part in it.
// Without a usable brick the result is a box of no size at the origin.
Bounds ContentLoader::BrickBounds(const std::vector<Handle<GameObject>>& bricks) {
  glm::vec3 lo(0.0f), hi(0.0f);
  bool any = false;
  for (const auto& brick : bricks) {
    // Bricks that were left out are empty handles in the list and are passed over.
    auto filter = brick ? brick->GetComponent<MeshFilter>() : Handle<MeshFilter>();
    if (!filter || !filter->SharedMesh())
      continue;
    const Bounds b = filter->SharedMesh()->GetBounds();
    const glm::mat3 turn = glm::mat3_cast(brick->transform().LocalRotation());
    // The upright box around a turned one: each turned axis adds the absolute value of its parts
    // times its extent. Extents (2, 0.5, 1) after a quarter turn about y become (1, 0.5, 2).
    glm::vec3 half(0.0f);
    for (int axis = 0; axis < 3; ++axis)
      half += glm::abs(turn[axis]) * b.extents[axis];
    const glm::vec3 middle = brick->transform().LocalPosition() + turn * b.center;
    // The first brick sets both corners. Starting from the zeros above would stretch the box to
    // the origin even where no brick is near it.
    lo = any ? glm::min(lo, middle - half) : middle - half;
    hi = any ? glm::max(hi, middle + half) : middle + half;
    any = true;
  }
  return Bounds::FromMinMax(lo, hi);
}

// The bricks are made first, then measured, then the root is scaled to fit. The handle is empty if
// the list of bricks is missing; a model whose bricks were all left out still gives a template.
Handle<GameObject> ContentLoader::BuildModelTemplate(const json& model,
                                                     const std::shared_ptr<KavoSet>& set,
                                                     const std::string& file) {
  if (!model.is_object() || !model.contains("bricks") || !model["bricks"].is_array()) {
    Error(file, "a model needs a list \"bricks\"");
    return {};
  }
  const json nameValue = model.value("name", json(set ? set->setName : "Model"));
  auto root = GameObject::CreateTemplate(nameValue.is_string() ? nameValue.get<std::string>()
                                                               : std::string("Model"));
  auto array = root->AddComponent<BrickSetArray>();
  array->currentSet = set;
  // The placed bricks are drawn merged, as what can be seen of them.
  root->AddComponent<MeshMergeGroup>();
  const std::vector<Handle<GameObject>> made = AddBricks(model, *root, file);
  // A big model is shown smaller, so that the whole of it stays in view on the turntable and
  // in the collection: its widest side, or its height, fits in kMaxModelSpan.
  const glm::vec3 span = BrickBounds(made).Size();
  const float largest = std::max({span.x, span.y, span.z});
  // A span of twice the limit gives a scale of 0.5. Smaller models keep their size and are not
  // enlarged, and a model without bricks, with a span of 0, does not reach the division.
  if (largest > kMaxModelSpan)
    root->transform().SetLocalScale(glm::vec3(kMaxModelSpan / largest));
  // Turns brick numbers of the file into handles. With ten bricks 9 is accepted and 10 is logged,
  // as is the number of a brick that was left out. The test for a negative number comes before the
  // cast, which would turn -1 into a huge index.
  auto pick = [&](const char* key, std::vector<Handle<GameObject>>& out) {
    if (!model.contains(key))
      return;
    if (!model[key].is_array()) {
      Error(file, std::string("\"") + key + "\" must be a list of brick numbers");
      return;
    }
    for (auto& v : model[key]) {
      if (v.is_number_integer() && v.get<long long>() >= 0 &&
          static_cast<std::size_t>(v.get<long long>()) < made.size() &&
          made[static_cast<std::size_t>(v.get<long long>())])
        out.push_back(made[static_cast<std::size_t>(v.get<long long>())]);
      else
        Error(file, std::string("\"") + key + "\" names a brick that does not exist");
    }
  };
  pick("firstBrick", array->FirstBrick);
  pick("lastBrick", array->LastBrick);
  return root;
}

// Loads the catalog on the first call for a world. A fault in a set's id, plain fields or model
// leaves the set out; a fault in its display names, box colour or box picture is covered by a
// default. Templates are created here, so a world must be current.
const std::vector<std::shared_ptr<KavoSet>>& ContentLoader::Sets() {
  Cache& cache = CurrentCache();
  if (cache.loaded)
    return cache.sets;
  // Set ahead of the reading, so a catalog that fails gives an empty list from then on and is not
  // tried again until the cache is reset.
  cache.loaded = true;
  // Needed even if the catalog fails below: CurrentCache takes a loaded cache without a living
  // sentinel for one of a vanished world and would throw it away.
  cache.sentinel = GameObject::CreateTemplate("Content");
  json catalog;
  const std::string file = "sets/catalog.json";
  if (!ReadJson(file, catalog))
    return cache.sets;
  if (!catalog.is_object() || !catalog.contains("sets") || !catalog["sets"].is_array()) {
    Error(file, "the catalog needs a list \"sets\"");
    return cache.sets;
  }
  for (const json& s : catalog["sets"]) {
    if (!s.is_object() || !s.contains("id") || !s["id"].is_number_integer()) {
      Error(file, "a set needs a whole-number \"id\"; set left out");
      continue;
    }
    auto set = std::make_shared<KavoSet>();
    set->id = s["id"].get<int>();
    if (set->id < 0 || set->id >= 100) {
      Error(file, "set id " + std::to_string(set->id) + " is outside 0 to 99; set left out");
      continue;
    }
    // Compares with the sets accepted so far, so the first entry with an id wins, and an entry
    // left out for another fault does not block its id.
    if (SetById(set->id)) {
      Error(file, "set id " + std::to_string(set->id) + " appears twice; the second is left out");
      continue;
    }
    std::string modelFile, boxColor;
    // value() gives the default for a missing field but throws for one of the wrong type, such as
    // "rewardPoints": "10". Catching it inside the loop limits the loss to this set.
    try {
      set->setName = s.value("setName", "Set " + std::to_string(set->id));
      set->rewardPoints = s.value("rewardPoints", 0);
      set->rewardPointsNext = s.value("rewardPointsNext", 0);
      set->duplicateBoxCoinReward = s.value("duplicateBoxCoinReward", 0);
      set->lvlExperience = s.value("lvlExperience", 0);
      set->category = ParseCategory(s.value("category", std::string("Food")), file);
      set->quality = ParseQuality(s.value("quality", std::string("Common")), file);
      set->boxArt = s.value("boxArt", std::string());
      modelFile = s.value("model", std::string());
      boxColor = s.value("boxColor", std::string());
    } catch (const json::exception& e) {
      Error(file, "set " + std::to_string(set->id) + ": " + e.what() + "; set left out");
      continue;
    }
    if (s.contains("displayName")) {
      const json& names = s["displayName"];
      // Taken whole or not at all: five names, or six with a number among them, leave displayName
      // untouched.
      const bool six =
          names.is_array() && names.size() == set->displayName.size() &&
          std::all_of(names.begin(), names.end(), [](const json& n) { return n.is_string(); });
      if (six)
        for (std::size_t i = 0; i < set->displayName.size(); ++i)
          set->displayName[i] = names[i].get<std::string>();
      else
        Error(file, "set " + std::to_string(set->id) +
                        ": \"displayName\" must be six strings (EN, RU, ES, PT, FR, DE); "
                        "the set name is shown instead");
    }
    json model;
    // ReadJson would test the path as well; testing it here first gives a message that says which
    // set named the file.
    if (modelFile.empty() ||
        ContentFile(file, "set " + std::to_string(set->id) + " model", modelFile).empty() ||
        !ReadJson(modelFile, model)) {
      Error(file, "set " + std::to_string(set->id) + " has no readable model; set left out");
      continue;
    }
    set->modelPrefab = BuildModelTemplate(model, set, modelFile);
    if (!set->modelPrefab)
      continue;
    // The bricks are the direct children of the root, so one that was left out does not count as a
    // piece and the total matches what was really built.
    set->totalPieces = set->modelPrefab->ChildCount();
    // White stays in use if the box colour is missing or unknown.
    glm::vec4 rgba(1.0f);
    if (catalog.contains("colors") && catalog["colors"].contains(boxColor))
      rgba = Vec4(catalog["colors"], boxColor.c_str(), rgba, file);
    // Fetched by colour name, so the box shares its material with bricks of that colour.
    std::shared_ptr<Material> boxMaterial =
        ColorMaterial(boxColor.empty() ? "Box" : boxColor, rgba);
    // The closed box wears the set's own box picture on its faces, where the content has one.
    if (!set->boxArt.empty()) {
      const std::string art =
          ContentFile(file, "set " + std::to_string(set->id) + " boxArt", set->boxArt);
      if (art.empty()) {
        // Refused above; the box keeps its colour.
      } else if (Files::Exists(art)) {
        // A material of its own, because a picture set on the shared one would show up on the
        // bricks of that colour too.
        boxMaterial = std::make_shared<Material>(set->setName + " Box", Shader::Find("Standard"));
        // White, so that the picture is not tinted by the box colour.
        boxMaterial->SetColor(glm::vec4(1.0f));
        auto texture = std::make_shared<Texture>();
        texture->name = set->boxArt;
        texture->path = art;
        boxMaterial->SetTexture("_MainTex", texture);
      } else {
        // kavo-content reports it as an error; the game plays on with a plain box.
        Log::Warning("[Content] " + file + ": set " + std::to_string(set->id) +
                     ": the box picture " + set->boxArt + " is missing; the box keeps its colour");
      }
    }
    set->boxPrefab = BuildBoxTemplate(*set, boxMaterial);
    set->FindThisSet();
    // No step after the making of the model template leaves the set out, so the templates made in
    // this loop can be found through the list when ResetCache destroys them.
    cache.sets.push_back(set);
  }
  // Catalog order is id order: position i holds set i.
  for (std::size_t i = 0; i < cache.sets.size(); ++i)
    if (cache.sets[i]->id != static_cast<int>(i))
      Error(file, "set at position " + std::to_string(i) + " has id " +
                      std::to_string(cache.sets[i]->id) + "; ids must count up from 0");
  return cache.sets;
}

// Searches by id and not by position, since a set that was left out moves the later ones up:
// without set 1, set 2 stands at position 1. It looks at what is loaded and does not load: before
// Sets() has run, the answer is null.
std::shared_ptr<KavoSet> ContentLoader::SetById(int id) {
  Cache& cache = CurrentCache();
  for (auto& set : cache.sets)
    if (set->id == id)
      return set;
  return nullptr;
}

namespace {

// The six language versions of one text of assets/texts/<area>.json; English stays where a
// version is missing.
void ReadTexts(const json& texts, const char* key, SaveNotice::Texts& out,
               const std::string& file) {
  // `out` is changed in place, so what the caller put there beforehand serves as the fallback for
  // a version that is missing, empty or not a text.
  auto it = texts.find(key);
  if (it == texts.end() || !it->is_array()) {
    Log::Error("[Content] " + file + ": \"" + key + "\" must be a list of six texts");
    return;
  }
  // Ends with the shorter of the two: a list of three texts replaces the first three versions and
  // leaves the others as they were.
  for (std::size_t i = 0; i < out.size() && i < it->size(); ++i)
    if ((*it)[i].is_string() && !(*it)[i].get<std::string>().empty())
      out[i] = (*it)[i].get<std::string>();
}

}  // namespace

void ContentLoader::CreateSaveNotice() {
  // A default notice supplies the starting texts, so that a failed save can still be announced
  // when the texts file itself cannot be read.
  SaveNotice::Texts failed = SaveNotice().failedTexts;
  SaveNotice::Texts memoryOnly = SaveNotice().memoryOnlyTexts;
  json texts;
  const std::string file = "texts/saves.json";
  if (ReadJson(file, texts) && texts.is_object()) {
    ReadTexts(texts, "save_failed", failed, file);
    ReadTexts(texts, "memory_only", memoryOnly, file);
  }
  SaveNotice::Create(failed, memoryOnly);
}

void ContentLoader::CreateToast() {
  std::map<std::string, Toast::Texts> messages;
  json texts;
  const std::string file = "texts/toasts.json";
  if (ReadJson(file, texts) && texts.is_object())
    for (const auto& [key, value] : texts.items()) {
      Toast::Texts six{key};  // a text that cannot be read shows its key rather than nothing
      ReadTexts(texts, key.c_str(), six, file);
      messages[key] = six;
    }
  // The messages are handed over before the notice below is set, as that notice speaks through the
  // toast.
  Toast::Create(std::move(messages));
  // Asked for the full screen and refused (a browser may say no): the player is told, and
  // plays on in the window.
  Window::SetRefusalNotice([] { Toast::Show("fullscreen_refused"); });
}

void ContentLoader::CreateGamePassTrack() {
  auto object = GameObject::Create("GamePassTrack");
  auto track = object->AddComponent<GamePassTrack>();
  track->steps = EconomyTables::LoadGamePassTrack();
  json texts;
  if (ReadJson("texts/gamepass.json", texts) && texts.is_object())
    ReadTexts(texts, "gamepass.reward_toast", track->toastFormat, "texts/gamepass.json");
  // The text "kind.Coins" fills the name kept under "Coins", and likewise for the other three
  // kinds.
  json rewards;
  if (ReadJson("texts/rewards.json", rewards) && rewards.is_object())
    for (const char* kind : {"Coins", "Set", "Pack", "Pieces"})
      ReadTexts(rewards, (std::string("kind.") + kind).c_str(), track->kindNames[kind],
                "texts/rewards.json");
}

void ContentLoader::LoadAdCardTexts() {
  json texts;
  const std::string file = "texts/ads.json";
  if (!ReadJson(file, texts) || !texts.is_object())
    return;
  for (const auto& [key, value] : texts.items()) {
    // Starts empty, unlike the texts of a toast, so that the test below can tell whether the first
    // version was read. Without it the card keeps the text it already has for this key.
    AdManager::Texts six;
    ReadTexts(texts, key.c_str(), six, file);
    if (!six[0].empty())
      GameSession::Current().shell.ads.cardTexts[key] = six;
  }
}

// The notices, toasts, pass track and ad card come first because they do not need services.json.
// If that file cannot be read, neither the audio nor the particle object is made.
void ContentLoader::CreatePersistentServices() {
  CreateSaveNotice();
  CreateToast();
  CreateGamePassTrack();
  ReminderToasts::Create();
  AdCard::Create();
  LoadAdCardTexts();
  json services;
  const std::string file = "scenes/services.json";
  if (!ReadJson(file, services) || !services.is_object())
    return;
  Cache& cache = CurrentCache();
  // Effect templates are kept in the cache too, and ResetCache destroys templates only while the
  // sentinel lives, so one is needed even if Sets() has not run yet.
  if (!cache.sentinel)
    cache.sentinel = GameObject::CreateTemplate("Content");

  // Audio: clips by number.
  auto audioObject = GameObject::Create("AudioSystem");
  // Kept off until the clip lists are filled and Mass is set, so that the audio system does not
  // start half set up. The particle object below is handled in the same way.
  audioObject->SetActive(false);
  auto mass = audioObject->AddComponent<AudioMass>();
  auto loadList = [&](const char* key, AudioMass::ClipList& out) {
    if (!services.contains("audio") || !services["audio"].contains(key))
      return;
    const json& list = services["audio"][key];
    if (!list.is_array()) {
      Error(file, std::string("audio \"") + key + "\" must be a list of files");
      return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
      const json& p = list[i];
      const std::string path =
          p.is_string()
              ? ContentFile(file, std::string("audio.") + key + "[" + std::to_string(i) + "]",
                            p.get<std::string>())
              : std::string();
      // A refused entry becomes null and is not skipped, because clips are asked for by number: if
      // entry 1 is bad, entry 2 must still be number 2.
      out.push_back(path.empty() ? nullptr : AudioClip::Load(path));
    }
  };
  loadList("music", mass->Audiomass);
  loadList("sounds", mass->Soundmass);
  audioObject->AddComponent<AudioSystem>()->Mass = mass;
  audioObject->SetActive(true);

  // Particle effects by key; templates once per world.
  if (cache.particles.empty() && services.contains("particles") &&
      services["particles"].is_array()) {
    for (const json& e : services["particles"]) {
      if (!e.is_object() || !e.contains("key") || !e["key"].is_string()) {
        Error(file, "a particle entry needs a \"key\"");
        continue;
      }
      // Caught once per entry, so a bad effect costs only itself and the ones already added stay.
      try {
        cache.particles.push_back(
            {e["key"].get<std::string>(), BuildEffectTemplate(e, file), e.value("preload", 1)});
      } catch (const json::exception& ex) {
        Error(file, std::string("particle entry: ") + ex.what());
      }
    }
  }
  // The manager is made on each call, while its entries come from the cache; a second call in the
  // same world finds the list filled and makes no new templates.
  auto particleObject = GameObject::Create("ParticleManager");
  particleObject->SetActive(false);
  particleObject->AddComponent<ParticleManager>()->entries = cache.particles;
  particleObject->SetActive(true);
}

// Asks the world to destroy the templates, then forgets them; the next call of a loading method
// reads the files afresh. References handed out by Sets() or Colors() show emptied containers
// after this.
void ContentLoader::ResetCache() {
  Cache& cache = TheCache();
  // The templates made for this cache belong to its world, which keeps them until they are
  // destroyed: forgetting them alone would leave one more copy of the catalog in the world on
  // every reload. The sentinel is alive only while that world is.
  if (cache.world && cache.sentinel) {
    // Accepts null, so a template that has already gone needs no test at the calls below.
    auto drop = [&cache](Object* object) {
      if (object)
        cache.world->RequestDestroy(*object);
    };
    for (const auto& set : cache.sets) {
      if (!set)
        continue;
      drop(set->modelPrefab.Get());
      drop(set->boxPrefab.Get());
    }
    // An entry holds the particle component, but what has to go is the object that carries it.
    for (const ParticleEntry& entry : cache.particles)
      if (ParticleSystem* effect = entry.prefab.Get())
        drop(&effect->gameObject());
    // Dropped after the templates, since its being alive is what shows that the world is still
    // there.
    drop(cache.sentinel.Get());
  }
  // Done in either case: if the world has gone, its templates are not touched and just the record
  // of them is cleared.
  cache = Cache{};
}

}  // namespace kavo
