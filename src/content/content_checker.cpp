/*
 * Walks an assets folder and gathers the problems it meets as lines of text, going on after a
 * problem so that one run shows as many as it can. Check() runs the passes in order, the catalog
 * first, because that pass fills the colour names the model check needs and the set ids the table
 * check needs. Most files are read through Load, which refuses unreadable, malformed and too
 * deeply nested ones. Two passes read files themselves and stay silent about such faults, since
 * another pass reports them.
 */
#include "content/content_checker.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "content/build_scene_checker.h"
#include "content/content_path.h"
#include "content/media_check.h"
#include "content/model_checker.h"
#include "content/table_checker.h"
#include "platform/files.h"
#include "platform/ui/font_coverage.h"
#include "shell/sound_ids.h"

namespace kavo {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// These names must agree with ParseCategory in the content loader: a name added here alone would
// pass the check and then be loaded as Food.
const char* const kCategories[] = {"Food", "Tech", "Pop", "Animals", "Plants"};
// Tied in the same way to ParseQuality, which falls back to Common.
const char* const kQualities[] = {"Common", "Rare", "Epic", "Legendary"};

// The scene files the game builds its scenes from.
const char* const kSceneFiles[] = {
    "scenes/services.json",
    "scenes/build.json",
    "scenes/theme.json",
    "scenes/auto_build.json",
    "scenes/debug.json",
    "scenes/menu/scene.json",
    "scenes/menu/header.json",
    "scenes/menu/header_counters.json",
    "scenes/menu/tab_bar.json",
    "scenes/menu/logo.json",
    "scenes/menu/collection.json",
    "scenes/menu/packs.json",
    "scenes/menu/shop.json",
    "scenes/menu/promo_box.json",
    "scenes/menu/rewards_tab.json",
    "scenes/menu/game_pass.json",
    "scenes/menu/calendar_panel.json",
    "scenes/menu/daily_quests_panel.json",
    "scenes/menu/options.json",
};

// The texts files the game reads, with the keys it looks up by name where the code names them.
struct TextsFile {
  // Relative to the assets folder, and also the name under which problems are listed.
  const char* file;
  // An empty list still asks that the file exists and holds at least one text.
  std::vector<const char*> keys;
};
const TextsFile kTextsFiles[] = {
    {"texts/saves.json", {"save_failed", "memory_only"}},
    {"texts/toasts.json", {"ad_not_ready", "coins_short", "promo_claimed", "promo_wrong"}},
    {"texts/auto_build.json", {"auto_build", "piece_reward", "piece_reward_hint"}},
    {"texts/build.json",
     {"reward_caption", "search", "theme", "reset", "menu", "complete", "reward_paid", "build_time",
      "best_time", "next_set", "open_pack", "go_shop", "close"}},
    {"texts/colors.json", {}},
    {"texts/confirm.json", {"yes", "no", "restart_question"}},
    {"texts/gamepass.json", {}},
    {"texts/menu.json", {}},
    {"texts/options.json", {}},
    {"texts/packs.json", {}},
    {"texts/quests.json", {}},
    {"texts/rewards.json", {}},
    {"texts/shop.json", {}},
};

// The root sign is dropped once a key follows it: "$" and "audio" give "audio", while "audio" and
// "music" give "audio.music".
std::string Join(const std::string& path, const std::string& key) {
  return path.empty() || path == "$" ? key : path + "." + key;
}

// "$" with 2 gives "[2]", and "sets" with 2 gives "sets[2]".
std::string Index(const std::string& path, std::size_t i) {
  return (path == "$" ? std::string() : path) + "[" + std::to_string(i) + "]";
}

// The sizes are compared first because the subtraction would wrap round for a text shorter than
// its tail. Case counts: "A.PNG" does not end in ".png".
bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The JSON files of a folder of the assets, sorted, as paths relative to the assets folder.
std::vector<std::string> JsonFiles(const std::string& dir, const std::string& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  const fs::path base = fs::path(dir) / folder;
  // A missing folder gives an empty list and no problem; the files that must exist are asked for
  // in CheckRequiredFiles.
  if (!fs::is_directory(base, ec))
    return out;
  // The calls that take an error code are used so that a folder that cannot be read ends the walk
  // instead of throwing.
  for (fs::recursive_directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && it->path().extension() == ".json")
      out.push_back(fs::relative(it->path(), dir, ec).generic_string());
  // The order a file system lists its entries in is not fixed; sorting keeps the report the same
  // from run to run.
  std::sort(out.begin(), out.end());
  return out;
}

// How deep a value nests (a number or text is 1, an empty list 1, a list of numbers 2), walked
// with a list of its own instead of the call stack, so any depth can be measured.
std::size_t Depth(const json& root) {
  // For {"a": [1, 2]} the object is level 1, the list 2 and the numbers 3, so the result is 3.
  std::size_t deepest = 0;
  // The open list holds pointers into root, which must therefore stay unchanged during the walk.
  std::vector<std::pair<const json*, std::size_t>> open{{&root, 1}};
  while (!open.empty()) {
    auto [value, depth] = open.back();
    open.pop_back();
    deepest = std::max(deepest, depth);
    // Looping over an object gives its values without the keys, so lists and objects can share
    // this branch.
    if (value->is_structured())
      for (const json& child : *value)
        open.emplace_back(&child, depth + 1);
  }
  return deepest;
}

}  // namespace

// An empty canDraw is allowed: CheckText then asks FontCoverage. Nothing is read before Check() is
// called.
ContentChecker::ContentChecker(std::string assetsDir, GlyphTest canDraw)
    : dir_(std::move(assetsDir)), canDraw_(std::move(canDraw)) {}

// An empty path is written as "$", the whole file. Reporting does not stop anything; the caller
// decides whether the rest of the value can still be checked.
void ContentChecker::Report(const std::string& file, const std::string& path,
                            const std::string& what) {
  problems_.push_back(file + ": " + (path.empty() ? "$" : path) + ": " + what);
}

// Reads, parses and then measures the nesting, with a message of its own for each failure. After
// false the caller must not look at `out`, which may hold a discarded value.
bool ContentChecker::Load(const std::string& file, json& out) {
  std::string text;
  if (!Files::ReadAllText(dir_ + "/" + file, text)) {
    Report(file, "$", "cannot be read");
    return false;
  }
  out = json::parse(text, nullptr, /*allow_exceptions=*/false);
  // With exceptions off, a parse failure comes back as a discarded value, so it has to be tested
  // for.
  if (out.is_discarded()) {
    Report(file, "$", "is not valid JSON");
    return false;
  }
  // The checks walk the values they are given; a file nested deeper than any content needs is
  // reported and not walked.
  if (const std::size_t depth = Depth(out); depth > kMaxDepth) {
    Report(file, "$",
           "nests " + std::to_string(depth) + " levels deep (at most " + std::to_string(kMaxDepth) +
               ")");
    // The deep value is dropped so that no caller walks it. CheckReferences calls itself once per
    // level, and this limit is what bounds its use of the call stack.
    out = json();
    return false;
  }
  return true;
}

// The text is judged as written before it is resolved: a ".." part is refused even if the path
// would come back inside, as in "images/../images/a.png".
bool ContentChecker::CheckPath(const std::string& file, const std::string& path,
                               const std::string& target) {
  // As the game resolves it: normalised, links followed, and still inside the folder.
  const fs::path p(target);
  // Filled in by ContentPath::Inside; the test for existence is made on this path and not on the
  // written one.
  std::string resolved;
  if (target.empty() || p.is_absolute() ||
      std::any_of(p.begin(), p.end(), [](const fs::path& part) { return part == ".."; }) ||
      !ContentPath::Inside(dir_, target, resolved)) {
    Report(file, path, "'" + target + "' must be a path inside the assets folder");
    return false;
  }
  if (!Files::Exists(resolved)) {
    Report(file, path, "'" + target + "' does not exist");
    return false;
  }
  return true;
}

// Looks at the ending alone and does not ask whether the file exists; that is left to CheckPath.
bool ContentChecker::CheckKind(const std::string& file, const std::string& path,
                               const std::string& target, std::vector<std::string> extensions) {
  for (const std::string& extension : extensions)
    if (EndsWith(target, extension))
      return true;
  // Joins the endings for the message: ".wav" and ".ogg" give "is not a .wav or .ogg file".
  std::string kinds;
  for (const std::string& extension : extensions)
    kinds += (kinds.empty() ? "" : " or ") + extension;
  Report(file, path, "'" + target + "' is not a " + kinds + " file");
  return false;
}

// Gives at most one problem per text, since the walk ends at the first fault. A missing value
// arrives here as null and is reported like an empty text.
void ContentChecker::CheckText(const std::string& file, const std::string& path,
                               const json& value) {
  if (!value.is_string() || value.get<std::string>().empty()) {
    Report(file, path, "needs a text");
    return;
  }
  const std::string text = value.get<std::string>();
  // The loop has no step of its own: NextCodePoint moves pos past the character it has read.
  for (std::size_t pos = 0; pos < text.size();) {
    char32_t c = 0;
    if (!FontCoverage::NextCodePoint(text, pos, c)) {
      Report(file, path, "is not valid UTF-8");
      return;
    }
    // A line break is let through before the caller's glyph test is asked, because it needs no
    // glyph. Without such a test the answer comes from FontCoverage alone.
    if (!(canDraw_ ? c == U'\n' || canDraw_(c) : FontCoverage::CanDraw(c))) {
      char code[16];
      // At least four hexadecimal digits are written, so the letter A would read U+0041.
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
      Report(file, path,
             std::string("the character ") + code + " cannot be drawn by the game's fonts");
      return;
    }
  }
}

// Goes down through objects and lists and lengthens the path on the way, so a fault in a nested
// list reads like "audio.sounds[3]". Strings are judged by their ending, whatever key they stand
// under, so a new field that names a file is covered without a change here.
void ContentChecker::CheckReferences(const std::string& file, const std::string& path,
                                     const json& value) {
  if (value.is_object()) {
    for (auto it = value.begin(); it != value.end(); ++it)
      CheckReferences(file, Join(path, it.key()), it.value());
  } else if (value.is_array()) {
    for (std::size_t i = 0; i < value.size(); ++i)
      CheckReferences(file, Index(path, i), value[i]);
  } else if (value.is_string()) {
    const std::string s = value.get<std::string>();
    if (!EndsWith(s, ".png") && !EndsWith(s, ".wav") && !EndsWith(s, ".ogg") &&
        !EndsWith(s, ".json"))
      return;
    // A missing file is reported once, by CheckPath; opening it as well would add a second line
    // for the same cause.
    if (!CheckPath(file, path, s))
      return;
    if (EndsWith(s, ".png")) {
      // MediaCheck answers with an empty text when it finds nothing wrong, otherwise with the
      // words for the report. A .json name gets no check here beyond its existence.
      if (std::string what = MediaCheck::Picture(dir_ + "/" + s); !what.empty())
        Report(file, path, "'" + s + "' " + what);
    } else if (EndsWith(s, ".wav") || EndsWith(s, ".ogg")) {
      if (std::string what = MediaCheck::Sound(dir_ + "/" + s); !what.empty())
        Report(file, path, "'" + s + "' " + what);
    }
  }
}

// The name is noted before the file is read, so a model shared by several sets, or met again in
// the models folder, is read and reported once. Names are compared as text, so this works where
// both write the path alike. colors_ must be filled by then.
void ContentChecker::CheckModel(const std::string& file) {
  if (!checkedModels_.insert(file).second)
    return;
  json model;
  if (!Load(file, model))
    return;
  // The returned lines go in behind the file name as they are, without passing through Report, so
  // they have to bring their own path.
  for (const std::string& problem : ModelChecker::Check(model, colors_))
    problems_.push_back(file + ": " + problem);
}

// Besides reporting, this fills colors_ and setIds_ for later passes. Colours are read before
// sets, because a set's boxColor and the model it names are both checked against them.
void ContentChecker::CheckCatalog() {
  const std::string file = "sets/catalog.json";
  json catalog;
  if (!Load(file, catalog))
    return;
  if (!catalog.is_object()) {
    Report(file, "$", "the catalog is an object with \"colors\" and \"sets\"");
    return;
  }
  const json colors = catalog.value("colors", json());
  // A bad colour table does not end the check. colors_ then stays empty, and the sets below have
  // their boxColor reported as unknown too.
  if (!colors.is_object() || colors.empty()) {
    Report(file, "colors", "a table of colour names to [R, G, B, A]");
  } else {
    for (auto it = colors.begin(); it != colors.end(); ++it) {
      const json& c = it.value();
      // Only a well-formed colour becomes a known one. One with three numbers is reported here and
      // again at each set whose boxColor names it.
      const bool ok =
          c.is_array() && c.size() == 4 && std::all_of(c.begin(), c.end(), [](const json& v) {
            return v.is_number() && v.get<double>() >= 0.0 && v.get<double>() <= 1.0;
          });
      if (ok)
        colors_.insert(it.key());
      else
        Report(file, "colors." + it.key(), "four numbers from 0 to 1 (R, G, B, A)");
    }
  }
  const json sets = catalog.value("sets", json());
  if (!sets.is_array() || sets.empty()) {
    Report(file, "sets", "a list of sets, not empty");
    return;
  }
  // Maps an id to the position that first used it, which the message about a repeated id quotes.
  std::map<long long, std::size_t> seen;
  for (std::size_t i = 0; i < sets.size(); ++i) {
    const json& s = sets[i];
    const std::string at = Index("sets", i);
    if (!s.is_object()) {
      Report(file, at, "a set is an object");
      continue;
    }
    const json id = s.value("id", json());
    // A value of 3.0 is refused, since the library keeps it as a floating-point number. The range
    // is the one Sets() in the content loader accepts.
    if (!id.is_number_integer() || id.get<long long>() < 0 || id.get<long long>() > 99) {
      Report(file, at + ".id", "a whole number from 0 to 99");
    } else {
      const long long v = id.get<long long>();
      // Noted even if the id repeats or stands at the wrong position, so that the table check
      // knows the set exists.
      setIds_.insert(v);
      // A repeated id is not reported as misplaced as well. With ids 0, 1, 1, 3 the third set gets
      // "id 1 appears twice (also sets[1])", and the fourth is in its place.
      if (auto [it, added] = seen.emplace(v, i); !added)
        Report(file, at + ".id",
               "id " + std::to_string(v) + " appears twice (also sets[" +
                   std::to_string(it->second) + "])");
      else if (v != static_cast<long long>(i))
        Report(file, at + ".id",
               "the set at position " + std::to_string(i) + " has id " + std::to_string(v) +
                   " (position and id must agree)");
    }
    CheckText(file, at + ".setName", s.value("setName", json()));
    const json names = s.value("displayName", json());
    if (!names.is_array() || names.size() != 6) {
      Report(file, at + ".displayName", "six names, one per language (EN, RU, ES, PT, FR, DE)");
    } else {
      for (std::size_t k = 0; k < names.size(); ++k)
        CheckText(file, Index(at + ".displayName", k), names[k]);
    }
    const json model = s.value("model", json());
    // The steps stop at the first failure: a text, the right ending, a file that exists, and then
    // its contents.
    if (!model.is_string())
      Report(file, at + ".model", "the model file is missing");
    else if (CheckKind(file, at + ".model", model.get<std::string>(), {".json"}) &&
             CheckPath(file, at + ".model", model.get<std::string>()))
      CheckModel(model.get<std::string>());
    // Only the ending is tested here. Whether the picture exists and opens is found by
    // CheckReferences at the end of this method, so those faults are not listed twice.
    const json art = s.value("boxArt", json());
    if (!art.is_string())
      Report(file, at + ".boxArt", "the box picture is missing");
    else
      CheckKind(file, at + ".boxArt", art.get<std::string>(), {".png"});
    const json box = s.value("boxColor", json());
    if (!box.is_string() || !colors_.count(box.get<std::string>()))
      Report(file, at + ".boxColor",
             box.is_string() ? "unknown colour '" + box.get<std::string>() + "'" : "a colour name");
    // Zero is allowed. The loader reads these fields as int, and the upper limit still fits in one
    // of 32 bits.
    for (const char* key :
         {"rewardPoints", "rewardPointsNext", "duplicateBoxCoinReward", "lvlExperience"}) {
      const json v = s.value(key, json());
      if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 1000000000)
        Report(file, at + "." + key, "a whole number of 0 or more");
    }
    const json category = s.value("category", json());
    if (!category.is_string() || std::none_of(std::begin(kCategories), std::end(kCategories),
                                              [&](const char* c) { return category == c; }))
      Report(file, at + ".category", "one of Food, Tech, Pop, Animals, Plants");
    const json quality = s.value("quality", json());
    if (!quality.is_string() || std::none_of(std::begin(kQualities), std::end(kQualities),
                                             [&](const char* q) { return quality == q; }))
      Report(file, at + ".quality", "one of Common, Rare, Epic, Legendary");
  }
  // Walks the whole catalog once more, so file names under keys that are not handled above are
  // followed too.
  CheckReferences(file, "$", catalog);
}

// Takes the JSON files found under texts, including those that kTextsFiles does not list.
void ContentChecker::CheckTexts() {
  for (const std::string& file : JsonFiles(dir_, "texts")) {
    json texts;
    if (!Load(file, texts))
      continue;
    if (!texts.is_object()) {
      Report(file, "$", "texts are an object of keys to six strings");
      continue;
    }
    for (auto it = texts.begin(); it != texts.end(); ++it) {
      const json& v = it.value();
      if (!v.is_array() || v.size() != 6) {
        // A list of five reads "5 strings; one per language is six ..."; a value that is no list
        // gets the other wording, as it has no useful count.
        Report(file, it.key(),
               v.is_array() ? std::to_string(v.size()) + (v.size() == 1 ? " string" : " strings") +
                                  "; one per language is six (EN, RU, ES, PT, FR, DE)"
                            : "six strings, one per language (EN, RU, ES, PT, FR, DE)");
        continue;
      }
      for (std::size_t k = 0; k < v.size(); ++k)
        CheckText(file, Index(it.key(), k), v[k]);
    }
  }
}

// Asks for the files and keys the game cannot do without. CheckTexts sees only files that are
// there, so a missing one has to be noticed here.
void ContentChecker::CheckRequiredFiles() {
  for (const char* file : kSceneFiles)
    if (!Files::Exists(dir_ + "/" + file))
      Report(file, "$", "missing (the game builds its scenes from it)");
  for (const TextsFile& texts : kTextsFiles) {
    if (!Files::Exists(dir_ + "/" + texts.file)) {
      Report(texts.file, "$", "missing (the game shows its texts)");
      continue;
    }
    json j;
    std::string text;
    if (!Files::ReadAllText(dir_ + "/" + texts.file, text))
      continue;  // reported with the other texts
    // Parsed without Load, which would report a broken file a second time.
    j = json::parse(text, nullptr, false);
    if (!j.is_object())
      continue;  // reported with the other texts
    // An empty object gets this line and then one more for each key listed for the file.
    if (j.empty())
      Report(texts.file, "$", "holds no texts");
    for (const char* key : texts.keys)
      if (!j.contains(key))
        Report(texts.file, key, "missing (the game shows this text)");
  }
}

// Checks that the numbers and keys by which the game asks for sounds, music and effects have an
// entry behind them.
void ContentChecker::CheckServices() {
  const std::string file = "scenes/services.json";
  json services;
  if (!Load(file, services))
    return;
  // value() throws on anything but an object, so each level is tested before it is asked and null
  // stands in for a wrong shape. The fault then ends in the report below.
  const json audio = services.is_object() ? services.value("audio", json()) : json();
  for (const char* key : {"music", "sounds"}) {
    const json list = audio.is_object() ? audio.value(key, json()) : json();
    if (!list.is_array() || list.empty())
      Report(file, std::string("audio.") + key, "a list of sound files, not empty");
    else
      for (std::size_t i = 0; i < list.size(); ++i)
        if (!list[i].is_string())
          Report(file, Index(std::string("audio.") + key, i), "a sound file");
        else  // that it exists and plays is checked with every file the scene files name
          CheckKind(file, Index(std::string("audio.") + key, i), list[i].get<std::string>(),
                    {".wav", ".ogg"});
  }
  // Sounds and music are played by number: every number the game plays must be in the list.
  const json sounds = audio.is_object() ? audio.value("sounds", json()) : json();
  // A longer list is fine, since extra entries at the end move no number. An empty one was
  // reported above and is passed over here.
  if (sounds.is_array() && !sounds.empty() && sounds.size() < std::size_t(Sounds::kCount))
    Report(file, "audio.sounds",
           "sounds 0 to " + std::to_string(Sounds::kCount - 1) +
               " are played by number; the list has " + std::to_string(sounds.size()));
  const json music = audio.is_object() ? audio.value("music", json()) : json();
  if (music.is_array() && !music.empty() && music.size() < std::size_t(MusicTracks::kCount))
    Report(file, "audio.music",
           "music 0 to " + std::to_string(MusicTracks::kCount - 1) +
               " is played by number; the list has " + std::to_string(music.size()));
  const json particles = services.is_object() ? services.value("particles", json()) : json();
  // The keys are gathered first and compared afterwards, so the order of the effects does not
  // matter and extra ones are allowed.
  std::set<std::string> keys;
  if (particles.is_array())
    for (std::size_t i = 0; i < particles.size(); ++i) {
      const json key = particles[i].is_object() ? particles[i].value("key", json()) : json();
      if (!key.is_string())
        Report(file, Index("particles", i) + ".key", "an effect needs a key");
      else
        keys.insert(key.get<std::string>());
    }
  for (const char* key : {"stars2", "cool1", "cool2", "confetti"})
    if (!keys.count(key))
      Report(file, "particles", std::string("the effect \"") + key + "\" is missing");
}

void ContentChecker::CheckBuildScene() {
  const std::string file = "scenes/build.json";
  std::string text;
  if (!Files::Exists(dir_ + "/" + file) || !Files::ReadAllText(dir_ + "/" + file, text))
    return;  // reported with the required files
  const json scene = json::parse(text, nullptr, /*allow_exceptions=*/false);
  // The nesting is measured here because this pass does without Load, which would otherwise have
  // refused the file before it was walked.
  if (scene.is_discarded() || Depth(scene) > kMaxDepth)
    return;  // reported with the other scene files
  // The callback holds `file` by reference, so it must not be kept beyond this call.
  BuildSceneChecker::Check(scene, [this, &file](const std::string& path, const std::string& what) {
    Report(file, path, what);
  });
}

// Opens the .png files under images whether or not content names them. A broken picture that is
// named gets two lines, one at the place that names it and one under its own name.
void ContentChecker::CheckPictures() {
  std::error_code ec;
  const fs::path base = fs::path(dir_) / "images";
  std::vector<fs::path> files;
  if (fs::is_directory(base, ec))
    for (fs::recursive_directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec))
      if (it->is_regular_file(ec) && it->path().extension() == ".png")
        files.push_back(it->path());
  std::sort(files.begin(), files.end());
  for (const fs::path& p : files)
    if (std::string what = MediaCheck::Picture(p.string()); !what.empty())
      Report(fs::relative(p, dir_, ec).generic_string(), "$", what);
}

// Starts from empty results, so the same checker can be run again after the content has changed.
std::vector<std::string> ContentChecker::Check() {
  problems_.clear();
  colors_.clear();
  checkedModels_.clear();
  setIds_.clear();
  // Without the folder the later passes could only report one missing file after another.
  if (!fs::is_directory(dir_)) {
    problems_.push_back(dir_ + ": $: is not a folder");
    return problems_;
  }
  // Must stay ahead of the models and the tables, which depend on the colours and set ids it
  // gathers.
  CheckCatalog();
  // Models no set uses yet are checked too: a designer may be about to add the set.
  for (const std::string& file : JsonFiles(dir_, "models"))
    CheckModel(file);
  CheckTexts();
  CheckRequiredFiles();
  CheckServices();
  CheckBuildScene();
  CheckPictures();
  // The tables are checked through callbacks, so their problems join the same list and their files
  // obey the same nesting limit.
  TableChecker tables([this](const std::string& file, const std::string& path,
                             const std::string& what) { Report(file, path, what); },
                      [this](const std::string& file, json& out) { return Load(file, out); },
                      setIds_);
  tables.Check([this](const std::string& file) { return Files::Exists(dir_ + "/" + file); });
  // Every other data file: readable, and everything it names exists.
  for (const char* folder : {"scenes", "tables"})
    for (const std::string& file : JsonFiles(dir_, folder)) {
      json data;
      if (Load(file, data))
        CheckReferences(file, "$", data);
    }
  // This file is optional. It is looked for first because Load would report its absence as a
  // problem.
  if (json settings; Files::Exists(dir_ + "/settings.json") && Load("settings.json", settings))
    CheckReferences("settings.json", "$", settings);
  return problems_;
}

}  // namespace kavo
