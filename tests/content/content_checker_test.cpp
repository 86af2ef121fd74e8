/*
 * Breaks copies of the game's assets and looks for the exact line the content checker gives for
 * each break. The table tests hand their cases to Expect, which makes a fresh copy, runs one
 * break, runs the checker and searches the problems it returns. The breaks are functions that run
 * inside that loop and edit the copy through the fixture, so what they capture must still be alive
 * then. One test runs the checker on the real assets and wants no problem at all, which ties a
 * line found elsewhere to its break. The last test compares the whole list of problems instead of
 * searching it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/content_checker.h"
#include "content/content_loader.h"
#include "platform/files.h"
#include "platform/temp_folder.h"

namespace kavo {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines)
    out += l + "\n";
  return out;
}

// A copy of the game's assets in a temporary folder, to break one file at a time.
class ContentCheckerTest : public ::testing::Test {
 protected:
  // The path is asserted first, since the recursive copy here and the removal in Expect would
  // otherwise work on a path built from an empty one. A fatal failure in SetUp also keeps the test
  // body from running.
  void SetUp() override {
    ASSERT_FALSE(folder_.Path().empty());
    fs::copy(ContentLoader::AssetsDir(), Dir(), fs::copy_options::recursive);
  }
  std::string Dir() const { return folder_.File("assets"); }
  // Reads the copy's file, lets `edit` change the parsed value in place and writes it back, so all
  // but the edited part keeps its content. The file must already exist and hold valid JSON; Write
  // is the way to make a new or malformed one.
  void EditJson(const std::string& file, const std::function<void(json&)>& edit) {
    std::string text;
    // A failed assertion leaves only this helper, not the test that called it.
    ASSERT_TRUE(Files::ReadAllText(Dir() + "/" + file, text)) << file;
    json j = json::parse(text);
    edit(j);
    // dump throws on a string that is not UTF-8, so such text has to go through Write.
    Write(file, j.dump(1));
  }
  void Write(const std::string& file, const std::string& text) {
    // Binary mode keeps the bytes as given, which the hand-made sounds need. The unnamed stream
    // closes at the end of the statement, so the text is in the file before the checker opens it.
    std::ofstream(Dir() + "/" + file, std::ios::binary | std::ios::trunc) << text;
  }

  struct Case {
    const char* name;
    // Runs after the fresh copy is made and before the checker reads it.
    std::function<void()> breakIt;
    // The full line, compared by content: the file's path in the assets, the place of the value in
    // it, then the message. The place is $ when the file as a whole is at fault.
    const char* line;
  };
  // Each case breaks one file of a fresh copy and expects its line among the problems.
  void Expect(const std::vector<Case>& cases) {
    // The cases do not depend on their order, because each starts from a new copy.
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      // The old copy has to go first: the copy below has no overwrite option and would throw on
      // files already there, and files or links added by an earlier case would stay. Removing a
      // link leaves its target alone.
      fs::remove_all(Dir());
      fs::copy(ContentLoader::AssetsDir(), Dir(), fs::copy_options::recursive);
      c.breakIt();
      // A stand-in for the fonts: no pictographs.
      const auto problems =
          ContentChecker(Dir(), [](char32_t letter) { return letter < 0x1F000; }).Check();
      // Only the presence of the line is asked for, because one break may cause several problems.
      // Giving sets[3] the id 2, for instance, breaks the rule on duplicates and also the one that
      // position and id agree.
      EXPECT_NE(std::find(problems.begin(), problems.end(), c.line), problems.end())
          << "expected: " << c.line << "\ngot:\n"
          << Joined(problems);
    }
  }
  // Makes a break for one catalog entry, where `i` is the position in the list. The outer function
  // copies `i` and `f`, because it runs after Set has returned; the inner one may use references,
  // because EditJson calls it before returning. The position must exist: on a JSON list, indexing
  // past the end adds null entries instead of failing.
  std::function<void()> Set(int i, std::function<void(json&)> f) {
    return [=, this] { EditJson("sets/catalog.json", [&](json& j) { f(j["sets"][i]); }); };
  }

  testing::TempFolder folder_;
};

TEST_F(ContentCheckerTest, TheGameContentHasNoProblem) {
  // Reads the real folder, not the copy, and passes no letter function, so the checker's own
  // default decides what can be drawn.
  const auto problems = ContentChecker(ContentLoader::AssetsDir()).Check();
  EXPECT_TRUE(problems.empty()) << Joined(problems);
}

TEST_F(ContentCheckerTest, ABrokenCatalogOrModelGivesItsLine) {
  auto set = [this](int i, std::function<void(json&)> f) { return Set(i, std::move(f)); };
  Expect({
      {"duplicate id", set(3, [](json& s) { s["id"] = 2; }),
       "sets/catalog.json: sets[3].id: id 2 appears twice (also sets[2])"},
      {"position and id", set(5, [](json& s) { s["id"] = 40; }),
       "sets/catalog.json: sets[5].id: the set at position 5 has id 40 (position and id must "
       "agree)"},
      {"unknown box colour", set(2, [](json& s) { s["boxColor"] = "Teal"; }),
       "sets/catalog.json: sets[2].boxColor: unknown colour 'Teal'"},
      {"five names", set(0, [](json& s) { s["displayName"].erase(5); }),
       "sets/catalog.json: sets[0].displayName: six names, one per language (EN, RU, ES, PT, FR, "
       "DE)"},
      {"undrawable letter", set(0, [](json& s) { s["displayName"][1] = "Домик \xF0\x9F\x8F\xA0"; }),
       "sets/catalog.json: sets[0].displayName[1]: the character U+1F3E0 cannot be drawn by the "
       "game's fonts"},
      {"missing model", set(2, [](json& s) { s["model"] = "models/nope.json"; }),
       "sets/catalog.json: sets[2].model: 'models/nope.json' does not exist"},
      {"missing box art", set(2, [](json& s) { s["boxArt"] = "images/boxes/nope.png"; }),
       "sets/catalog.json: sets[2].boxArt: 'images/boxes/nope.png' does not exist"},
      {"path out of the folder", set(2, [](json& s) { s["boxArt"] = "../secret.png"; }),
       "sets/catalog.json: sets[2].boxArt: '../secret.png' must be a path inside the assets "
       "folder"},
      {"model colour",
       [this] { EditJson("models/duck.json", [](json& m) { m["bricks"][0]["color"] = "Teal"; }); },
       "models/duck.json: bricks[0].color: unknown colour 'Teal'"},
      {"overlap",
       [this] {
         // The cottage has twelve bricks, numbered 0 to 11, so the copy of brick 11 becomes brick
         // 12 and fills the same space.
         EditJson("models/cottage.json", [](json& m) { m["bricks"].push_back(m["bricks"][11]); });
       },
       "models/cottage.json: bricks[12]: overlaps bricks[11]"},
      {"floating",
       [this] {
         EditJson("models/cottage.json", [](json& m) {
           // The JSON library turns a braced list made up of pairs that start with a string into
           // an object, so this adds one brick; {1, 1} and {0, 40, 0} become lists. At height 40
           // it has no brick under it.
           m["bricks"].push_back(
               {{"size", {1, 1}}, {"kind", "brick"}, {"color", "Red"}, {"position", {0, 40, 0}}});
         });
       },
       "models/cottage.json: bricks[12]: rests on nothing (no brick under it links it to the "
       "base)"},
      {"last brick out of range",
       [this] { EditJson("models/cottage.json", [](json& m) { m["lastBrick"] = {99}; }); },
       "models/cottage.json: lastBrick[0]: 99 is not a brick of the model (it has 12)"},
      {"no first brick",
       [this] { EditJson("models/cottage.json", [](json& m) { m.erase("firstBrick"); }); },
       "models/cottage.json: firstBrick: missing (the brick numbers placed first)"},
      {"model not JSON", [this] { Write("models/duck.json", "{\"bricks\": ["); },
       "models/duck.json: $: is not valid JSON"},
  });
}

TEST_F(ContentCheckerTest, ABrokenTextSoundPictureOrTableGivesItsLine) {
  // Some expected lines carry values of the shipped tables and change with them. With Epic set to
  // 5 the chances add up to 88, so the others make 83 and Epic is normally 17 of the 100. Likewise
  // Popular[3] is right only while that list has three entries, and 14 is the shipped Legendary
  // chance.
  Expect({
      {"text in five languages",
       [this] { EditJson("texts/menu.json", [](json& t) { t["title"].erase(5); }); },
       "texts/menu.json: title: 5 strings; one per language is six (EN, RU, ES, PT, FR, DE)"},
      {"empty text", [this] { EditJson("texts/menu.json", [](json& t) { t["title"][2] = ""; }); },
       "texts/menu.json: title[2]: needs a text"},
      {"missing sound",
       [this] {
         EditJson("scenes/services.json",
                  [](json& s) { s["audio"]["sounds"][1] = "sounds/nope.wav"; });
       },
       "scenes/services.json: audio.sounds[1]: 'sounds/nope.wav' does not exist"},
      {"broken sound", [this] { Write("sounds/sound1_pick.wav", "RIFF"); },
       "scenes/services.json: audio.sounds[1]: 'sounds/sound1_pick.wav' is not a WAV or Ogg "
       "Vorbis sound with content"},
      {"missing effect",
       [this] { EditJson("scenes/services.json", [](json& s) { s["particles"].erase(0); }); },
       "scenes/services.json: particles: the effect \"stars2\" is missing"},
      {"broken picture", [this] { Write("images/logo.png", "GIF89a"); },
       "images/logo.png: $: is not a PNG picture"},
      {"chances off 100",
       [this] { EditJson("tables/packs.json", [](json& t) { t["chances"]["Epic"] = 5; }); },
       "tables/packs.json: chances: the chances add up to 88, not 100"},
      {"chance on an empty list",
       [this] { EditJson("tables/packs.json", [](json& t) { t["Legendary"] = json::array(); }); },
       "tables/packs.json: Legendary: the 14 percent chance points at an empty list"},
      {"reward of a missing set",
       [this] {
         // The whole first reward is replaced, so no key of the old one is left to cause another
         // problem.
         EditJson("tables/gamepass.json", [](json& t) {
           t["free"][0] = {{"type", "Set"}, {"set", 77}};
         });
       },
       "tables/gamepass.json: free[0].set: no set has id 77"},
      {"short calendar week",
       [this] {
         // Days count from 0, so this drops the seventh and leaves six.
         EditJson("tables/calendar.json", [](json& t) { t["weeks"][2]["days"].erase(6); });
       },
       "tables/calendar.json: weeks[2].days: 6 rewards; a week needs seven"},
      {"duplicate quest id",
       [this] {
         // Ids must differ across all the pools, not just within one. The line names the level
         // quest as the repeat and points back to the set quest, and it quotes the shipped id.
         EditJson("tables/quests.json", [](json& t) {
           t["pools"]["levelQuests"][1]["id"] = t["pools"]["setQuests"][0]["id"];
         });
       },
       "tables/quests.json: pools.levelQuests[1].id: 'set_first_build' appears twice (also "
       "pools.setQuests[0])"},
      {"blank promo code",
       [this] { EditJson("tables/promo.json", [](json& t) { t["codes"][1]["code"] = "  "; }); },
       "tables/promo.json: codes[1].code: a promo code must not be blank"},
      {"shop lists a missing bundle",
       [this] { EditJson("tables/shop.json", [](json& t) { t["Popular"].push_back("nope"); }); },
       "tables/shop.json: Popular[3]: no bundle has id 'nope'"},
  });
}

// Paths that lead out of the assets folder (through "..", or a link inside the folder that
// points out), and media that name no kind or cannot play.
// Each part of the build scene's file is checked in the shape its builder reads, and the texts
// the scene shows by name are there.
TEST_F(ContentCheckerTest, ABrokenBuildScenePartGivesItsLine) {
  auto scene = [this](std::function<void(json&)> f) {
    // `f` is copied into the returned function, because the parameter is gone by the time Expect
    // runs it.
    return [this, f] { EditJson("scenes/build.json", f); };
  };
  Expect({
      {"section of another kind", scene([](json& s) { s["hud"] = 5; }),
       "scenes/build.json: hud: an object of the part's settings"},
      {"a button's place",
       scene([](json& s) { s["hud"]["searchButton"]["position"] = json::array({1}); }),
       "scenes/build.json: hud.searchButton.position: two numbers"},
      {"a sideways place", scene([](json& s) { s["hud"]["landscape"]["themeButton"] = "left"; }),
       "scenes/build.json: hud.landscape.themeButton: a placement: an object of anchor, pivot, "
       "position and size"},
      {"the card's size", scene([](json& s) { s["completion"]["card"]["size"] = "big"; }),
       "scenes/build.json: completion.card.size: two numbers"},
      {"the camera's view", scene([](json& s) { s["camera"]["fieldOfView"] = "wide"; }),
       "scenes/build.json: camera.fieldOfView: a number"},
      {"no list of walls", scene([](json& s) { s["walls"] = json::object(); }),
       "scenes/build.json: walls: a list of walls (center, size, name)"},
      {"a wall's size", scene([](json& s) {
         // Two numbers are enough for a button's position, but a wall needs three.
         s["walls"][0]["size"] = json::array({1, 2});
       }),
       "scenes/build.json: walls[0].size: three numbers"},
      {"a text the scene shows",
       [this] { EditJson("texts/build.json", [](json& t) { t.erase("close"); }); },
       "texts/build.json: close: missing (the game shows this text)"},
  });
}

TEST_F(ContentCheckerTest, PathsOutOfTheFolderAndMediaThatCannotPlayAreFound) {
  // Builds a 16-bit PCM sound in memory whose header matches its data, so that each case is wrong
  // in one chosen way only.
  auto wav = [](std::uint16_t channels, std::uint32_t dataBytes) {
    // The four zeros are plain characters in the place of the RIFF size, not a real size; the
    // cases expect complaints about other things.
    std::string b = "RIFF0000WAVEfmt ";
    // Writes the lowest byte first, as WAV requires, whatever the machine's own order: put(300, 2)
    // gives 0x2C and then 0x01.
    auto put = [&b](std::uint32_t v, int width) {
      for (int i = 0; i < width; ++i)
        b += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    put(16, 4);
    put(1, 2);
    put(channels, 2);
    put(44100, 4);
    // Bytes per second and then bytes per frame, at two bytes a sample. Two channels give 176400
    // and 4; 300 channels give a frame of 600, which still fits its two bytes.
    put(44100u * channels * 2, 4);
    put(channels * 2u, 2);
    put(16, 2);
    b += "data";
    put(dataBytes, 4);
    // The data is as long as the header says. wav(300, 1200) holds two whole frames, so only its
    // channel count is wrong, while wav(2, 2) holds half of a 4-byte frame and is too short.
    b += std::string(dataBytes, '\0');
    return b;
  };
  // The cases that capture by reference use the local `wav`, which works because Expect runs them
  // before it returns.
  Expect({
      {"model out of the folder",
       [this] {
         EditJson("sets/catalog.json",
                  [](json& j) { j["sets"][2]["model"] = "../../../../etc/passwd.json"; });
       },
       "sets/catalog.json: sets[2].model: '../../../../etc/passwd.json' must be a path inside the "
       "assets folder"},
      {"link out of the folder",
       [this] {
         // The path given below has no ".." in it, so only following the link shows that it leaves
         // the folder.
         fs::create_symlink("/etc/hostname", Dir() + "/sounds/out.wav");
         EditJson("scenes/services.json",
                  [](json& s) { s["audio"]["sounds"][2] = "sounds/out.wav"; });
       },
       "scenes/services.json: audio.sounds[2]: 'sounds/out.wav' must be a path inside the assets "
       "folder"},
      {"sound without an extension",
       [this] {
         EditJson("scenes/services.json", [](json& s) { s["audio"]["sounds"][0] = "sounds/pick"; });
       },
       "scenes/services.json: audio.sounds[0]: 'sounds/pick' is not a .wav or .ogg file"},
      {"model without an extension",
       [this] {
         // models/duck.json is a shipped model, so the name lacks nothing but its extension.
         EditJson("sets/catalog.json", [](json& j) { j["sets"][1]["model"] = "models/duck"; });
       },
       "sets/catalog.json: sets[1].model: 'models/duck' is not a .json file"},
      {"box art without an extension",
       [this] {
         EditJson("sets/catalog.json", [](json& j) { j["sets"][1]["boxArt"] = "images/x"; });
       },
       "sets/catalog.json: sets[1].boxArt: 'images/x' is not a .png file"},
      {"impossible channel count", [&] { Write("sounds/sound1_pick.wav", wav(300, 1200)); },
       "scenes/services.json: audio.sounds[1]: 'sounds/sound1_pick.wav' has 300 channels (1 to 8)"},
      {"missing scene file", [this] { fs::remove(Dir() + "/scenes/build.json"); },
       "scenes/build.json: $: missing (the game builds its scenes from it)"},
      {"texts without their keys",
       [this] { EditJson("texts/saves.json", [](json& t) { t.erase("memory_only"); }); },
       "texts/saves.json: memory_only: missing (the game shows this text)"},
      {"texts file with no texts", [this] { Write("texts/packs.json", "{}"); },
       "texts/packs.json: $: holds no texts"},
      {"wav too short", [&] { Write("sounds/sound1_pick.wav", wav(2, 2)); },
       "scenes/services.json: audio.sounds[1]: 'sounds/sound1_pick.wav' is too short: no whole "
       "frame of sound"},
  });
}

// Hostile files: nested far deeper than any content (the checks walk values, and must not run
// out of stack), in a list and in an object.
TEST_F(ContentCheckerTest, AFileNestedFiftyThousandDeepIsReportedNotWalked) {
  // Being a compile-time constant, it can be used in the functions below without being captured.
  constexpr int kDeep = 50000;
  Expect({
      {"deep list",
       [this] { Write("texts/deep.json", std::string(kDeep, '[') + std::string(kDeep, ']')); },
       "texts/deep.json: $: nests 50000 levels deep (at most 64)"},
      {"deep object",
       [this] {
         // The file is put together as text, because writing a JSON value this deep would itself
         // recurse once per level. The string inside the innermost object counts as a level too,
         // hence 50001 here and 50000 for the lists, whose innermost one is empty.
         std::string text;
         for (int i = 0; i < kDeep; ++i)
           text += "{\"a\":";
         text += "\"sounds/x.wav\"" + std::string(kDeep, '}');
         Write("scenes/deep.json", text);
       },
       "scenes/deep.json: $: nests 50001 levels deep (at most 64)"},
  });
}

TEST_F(ContentCheckerTest, TextsThatAreNoListOrNotJsonAreFound) {
  // This file is not among the shipped ones, so the line expected for it shows that new files in
  // the texts folder are checked too.
  Write("texts/extra.json", "{\"a\": 7}");
  // The byte C3 opens a two-byte letter, and the quote after it cannot be the second byte.
  Write("texts/more.json", "{\"a\": [\"x\", \"\xC3\"]}");  // not UTF-8: not JSON either
  const auto problems = ContentChecker(Dir()).Check();
  // The whole list is compared, so the rest of the copy must give no problem and the two lines
  // must come in this order.
  EXPECT_EQ(problems,
            (std::vector<std::string>{
                "texts/extra.json: a: six strings, one per language (EN, RU, ES, PT, FR, DE)",
                "texts/more.json: $: is not valid JSON"}));
}

}  // namespace
}  // namespace kavo
