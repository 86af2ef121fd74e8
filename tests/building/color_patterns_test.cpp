/*
 * Checks that colours get marks a player can tell apart, and that these marks reach the pieces and
 * the next-piece square. Most tests first fill a ColorPatterns through Assign, with colours and
 * wished pattern names, and then ask it for shapes, tiles or materials. The geometry test looks at
 * the decal mesh alone. The scene tests load the build scene with the option on or off and compare
 * it with a separately filled ColorPatterns, which holds only while Assign repeats its result for
 * the same input.
 */
#include <array>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "building/brick_constructor_manager.h"
#include "building/brick_progress_manager.h"
#include "building/brick_set_array.h"
#include "building/color_pattern_decal.h"
#include "building/color_patterns.h"
#include "building/next_color_name.h"
#include "content/brick_mesh_generator.h"
#include "content/build_scene_builder.h"
#include "content/content_loader.h"
#include "content/menu/menu_texts.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/preference_store.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/image.h"
#include "profile/event_saving_system.h"
#include "profile/game_data_fixture.h"
#include "profile/game_session.h"
#include "shell/options.h"

namespace kavo {
namespace {

// The patterns the build scene asks for, from assets/scenes/build.json.
std::map<std::string, std::string> WantedFromAssets() {
  nlohmann::json scene;
  std::map<std::string, std::string> wanted;
  // If reading fails, the key is not looked up, and the map stays empty as it does for a scene
  // without the key. A value that is not a string makes get throw.
  if (ContentLoader::ReadJson("scenes/build.json", scene) && scene.contains("colorPatterns"))
    for (const auto& [color, pattern] : scene["colorPatterns"].items())
      wanted[color] = pattern.get<std::string>();
  return wanted;
}

// A shape's mark sampled on a grid, turned a quarter `turns` times (pieces lie any way round).
std::vector<bool> Mask(int shape, int turns) {
  constexpr int n = 32;
  std::vector<bool> mask(n * n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Cell centres run from 0.5/32 to 31.5/32, so a quarter turn maps the grid onto itself and
      // turned masks compare cell for cell. Each turn takes (x, y) to (y, 1 - x): (0.25, 0.5) goes
      // to (0.5, 0.75), then to (0.75, 0.5), then to (0.5, 0.25).
      glm::vec2 p{(x + 0.5f) / n, (y + 0.5f) / n};
      for (int t = 0; t < turns; ++t)
        p = {p.y, 1.0f - p.x};
      mask[static_cast<std::size_t>(y * n + x)] = ColorPatterns::Coverage(shape, p) > 0.5f;
    }
  return mask;
}

// Weights the channels by how bright they look, with the Rec. 709 factors. They add up to 1, so a
// grey of 0.5 gives 0.5 and white gives 1; alpha does not count.
float Luminance(glm::vec4 c) {
  return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

class ColorPatternsTest : public testing::GameDataTest {};

TEST_F(ColorPatternsTest, EveryCatalogColourHasItsOwnPatternThatReadsInGrey) {
  const auto& colors = ContentLoader::Colors();
  ASSERT_EQ(colors.size(), 20u);
  ColorPatterns patterns;
  patterns.Assign(colors, WantedFromAssets());
  std::set<int> shapes;
  for (const auto& [color, rgba] : colors) {
    const int shape = patterns.ShapeOf(color);
    // A colour without a pattern has shape -1. That must stop the test here, because the shapes
    // collected below later serve as indices into ShapeNames.
    ASSERT_GE(shape, 0) << color;
    EXPECT_TRUE(shapes.insert(shape).second) << color << " shares its pattern";
    // The marks stand apart from the colour in grey, on light and dark colours alike.
    EXPECT_GT(std::abs(Luminance(ColorPatterns::MarkColor(rgba)) - Luminance(rgba)), 0.15f)
        << color;
    EXPECT_TRUE(patterns.Tile(color) && patterns.TopMaterial(color) && patterns.SquareSprite(color))
        << color;
  }
  // As shapes, not only as shades: two patterns differ on a good part of the tile however
  // either lies turned.
  std::map<std::pair<int, int>, std::vector<bool>> masks;
  for (int shape : shapes)
    for (int turns = 0; turns < 4; ++turns)
      masks[{shape, turns}] = Mask(shape, turns);
  // Only the turn between two pieces matters, so the unturned first mask against four turns of the
  // second covers every way they can lie.
  for (int a : shapes)
    for (int b : shapes) {
      if (a >= b)
        continue;
      const auto& first = masks[{a, 0}];
      for (int turns = 0; turns < 4; ++turns) {
        const auto& second = masks[{b, turns}];
        int differ = 0;
        for (std::size_t i = 0; i < first.size(); ++i)
          differ += first[i] != second[i];
        // A mask has 32 x 32 = 1024 cells and 1024 / 10 rounds down to 102, so at least 103 cells
        // must differ.
        EXPECT_GT(differ, static_cast<int>(first.size()) / 10)
            << ColorPatterns::ShapeNames()[static_cast<std::size_t>(a)] << " and "
            << ColorPatterns::ShapeNames()[static_cast<std::size_t>(b)] << " turned " << turns;
      }
    }
}

// Colours a player can take for each other at a glance (the two greens, white and cream, black
// and dark grey) differ in the kind of mark, not only in its shape, and in their name in the
// heads-up display in every language.
TEST_F(ColorPatternsTest, ColoursAlikeInShadeWearDifferentKindsOfMarkAndNames) {
  const auto& colors = ContentLoader::Colors();
  EXPECT_TRUE(ColorPatterns::AlikeInShade(colors.at("Green"), colors.at("Dark Green")));
  EXPECT_TRUE(ColorPatterns::AlikeInShade(colors.at("White"), colors.at("Cream")));
  EXPECT_FALSE(ColorPatterns::AlikeInShade(colors.at("Red"), colors.at("Blue")));
  EXPECT_FLOAT_EQ(ColorPatterns::ShadeDistance(colors.at("Tan"), colors.at("Tan")), 0.0f);
  ColorPatterns patterns;
  // Emptied just before Assign, so the check after it sees only what this assignment logs.
  Log::Clear();
  patterns.Assign(colors, WantedFromAssets());
  EXPECT_FALSE(Log::Contains("[Patterns]")) << "every wish of the content holds as it is";
  const MenuTexts names = MenuTexts::Load("colors");
  int alike = 0;
  for (const auto& [a, first] : colors)
    for (const auto& [b, second] : colors) {
      if (a >= b || !ColorPatterns::AlikeInShade(first, second))
        continue;
      ++alike;
      const int kindA = ColorPatterns::KindOf(patterns.ShapeOf(a));
      const int kindB = ColorPatterns::KindOf(patterns.ShapeOf(b));
      ASSERT_GE(kindA, 0) << a;
      EXPECT_NE(kindA, kindB) << a << " and " << b << " both wear "
                              << ColorPatterns::KindNames()[static_cast<std::size_t>(kindA)];
      const auto nameA = names.Get(a), nameB = names.Get(b);
      // The loop below reads both lists up to index 5, one name per language, so a shorter list
      // must stop the test.
      ASSERT_EQ(nameA.size(), 6u) << a;
      ASSERT_EQ(nameB.size(), 6u) << b;
      for (std::size_t language = 0; language < 6; ++language)
        EXPECT_NE(nameA[language], nameB[language]) << a << " and " << b << " in " << language;
    }
  // Without a lower bound the loops would pass with nothing checked if AlikeInShade found no
  // pairs.
  EXPECT_GE(alike, 10) << "the palette has close pairs to tell apart";
}

TEST_F(ColorPatternsTest, AWishLikeTheMarkOfAColourAlikeInShadeIsRedrawn) {
  const std::map<std::string, glm::vec4> colors = {{"Green", {0.2f, 0.6f, 0.25f, 1}},
                                                   {"Moss", {0.1f, 0.38f, 0.18f, 1}},
                                                   {"Sky", {0.45f, 0.75f, 0.95f, 1}}};
  ColorPatterns patterns;
  // Plus and cross are separate shapes of one kind, so a rule that only kept shapes unique would
  // let both wishes stand. Green keeps its wish and Moss has to give way.
  patterns.Assign(colors, {{"Green", "plus"}, {"Moss", "cross"}, {"Sky", "star"}});
  EXPECT_EQ(patterns.ShapeOf("Green"), ColorPatterns::ShapeIndex("plus"));
  EXPECT_NE(ColorPatterns::KindOf(patterns.ShapeOf("Moss")),
            ColorPatterns::KindOf(patterns.ShapeOf("Green")))
      << "a cross beside a plus on two greens";
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "'Moss' asks for 'cross'"));
  EXPECT_EQ(patterns.ShapeOf("Sky"), ColorPatterns::ShapeIndex("star"))
      << "a colour far in shade may wear a sign as well";
  EXPECT_EQ(ColorPatterns::KindOf(-1), -1);
  EXPECT_EQ(ColorPatterns::KindOf(static_cast<int>(ColorPatterns::ShapeNames().size())), -1);
}

TEST_F(ColorPatternsTest, UnknownOrTakenWishesGetAFreePatternAndLeftoversStayPlain) {
  std::map<std::string, glm::vec4> colors;
  const int shapeCount = static_cast<int>(ColorPatterns::ShapeNames().size());
  // With N shapes there are N + 1 colours, so one must go without. All have the same grey, so
  // likeness in shade must not hold back a shape that is still free. Counting from 100 keeps the
  // names in numeric order in the map.
  for (int i = 0; i < shapeCount + 1; ++i)
    colors["Colour " + std::to_string(100 + i)] = glm::vec4(0.5f);
  ColorPatterns patterns;
  patterns.Assign(colors,
                  {{"Colour 100", "stripes"}, {"Colour 101", "stripes"}, {"Colour 102", "swirls"}});
  EXPECT_EQ(patterns.ShapeOf("Colour 100"), ColorPatterns::ShapeIndex("stripes"));
  EXPECT_NE(patterns.ShapeOf("Colour 101"), ColorPatterns::ShapeIndex("stripes"));
  std::set<int> shapes;
  int plain = 0;
  for (const auto& [color, rgba] : colors) {
    const int shape = patterns.ShapeOf(color);
    if (shape < 0) {
      ++plain;
      // A plain colour yields an empty material and sprite, so callers have to test them before
      // use.
      EXPECT_FALSE(patterns.TopMaterial(color));
      EXPECT_FALSE(patterns.SquareSprite(color));
    } else {
      EXPECT_TRUE(shapes.insert(shape).second) << color;
    }
  }
  EXPECT_EQ(plain, 1) << "one colour more than there are patterns";
  EXPECT_EQ(patterns.ShapeOf("Not a colour"), -1);
  EXPECT_EQ(ColorPatterns::Coverage(-1, {0.5f, 0.5f}), 0.0f);
  EXPECT_EQ(ColorPatterns::Coverage(shapeCount, {0.5f, 0.5f}), 0.0f);
}

TEST_F(ColorPatternsTest, TheTopOfABrickIsItsUpFacingFacesLiftedWithATilePerStud) {
  auto mesh = BrickMeshGenerator::Create(2, 3, BrickKind::Plate);
  ASSERT_TRUE(mesh);
  auto top = ColorPatternDecal::TopOf(mesh, BrickMeshGenerator::kCell);
  ASSERT_TRUE(top);
  EXPECT_EQ(top, ColorPatternDecal::TopOf(mesh, BrickMeshGenerator::kCell)) << "made once";
  ASSERT_EQ(top->Uvs().size(), top->Vertices().size());
  const float body = BrickMeshGenerator::kPlateHeight;
  const float studTop = body + BrickMeshGenerator::kStudHeight;
  // The caps' corners, by the tile they lie in: their middle is the tile's.
  std::map<std::pair<int, int>, std::pair<glm::vec2, int>> caps;
  for (std::size_t i = 0; i < top->Vertices().size(); ++i) {
    const glm::vec3 p = top->Vertices()[i];
    EXPECT_GT(top->Normals()[i].y, 0.99f);
    // With the lift taken off, a vertex must lie at one of two heights, the top of the body or the
    // top of a stud.
    const float y = p.y - ColorPatternDecal::kLift;
    EXPECT_TRUE(std::abs(y - body) < 1e-5f || std::abs(y - studTop) < 1e-5f) << y;
    // Texture coordinates count cells from the corner: a stud's centre is a tile's middle.
    const glm::vec2 uv = top->Uvs()[i];
    // The 2 x 3 plate measures 0.4 by 0.6 around the origin, so adding 0.2 and 0.3 puts its corner
    // at zero. Along x, the edge at -0.2 gives 0, the first stud's centre at -0.1 gives 0.5 and
    // the far edge at 0.2 gives 2.
    EXPECT_NEAR(uv.x, (p.x + 0.2f) / 0.2f, 1e-4f);
    EXPECT_NEAR(uv.y, (p.z + 0.3f) / 0.2f, 1e-4f);
    if (std::abs(y - studTop) < 1e-5f) {
      // The first access to a tile creates its entry with sum and count at zero. The corners of
      // the cap in tile (0, 0) must then average (0.5, 0.5).
      auto& [sum, count] =
          caps[{static_cast<int>(std::floor(uv.x)), static_cast<int>(std::floor(uv.y))}];
      sum += uv;
      ++count;
    }
  }
  EXPECT_EQ(caps.size(), 2u * 3u) << "one cap per stud, each in a tile of its own";
  for (const auto& [tile, corners] : caps) {
    const glm::vec2 middle = corners.first / static_cast<float>(corners.second);
    EXPECT_NEAR(middle.x, static_cast<float>(tile.first) + 0.5f, 1e-4f);
    EXPECT_NEAR(middle.y, static_cast<float>(tile.second) + 0.5f, 1e-4f);
  }
  // A missing mesh and a cell size of zero, which cannot divide a position, both give an empty
  // result.
  EXPECT_FALSE(ColorPatternDecal::TopOf(nullptr, 0.2f));
  EXPECT_FALSE(ColorPatternDecal::TopOf(mesh, 0.0f));
}

// The build scene from assets/ with the option as the player left it.
class ColorPatternsSceneTest : public ColorPatternsTest {
 protected:
  // The option, the screen, the unlocked set and the selection are all in place before
  // LoadSceneNow, since the registered builder runs for that load. The return type has to stay
  // void for ASSERT_TRUE, which on failure leaves only this helper.
  void Open(bool patternsOn) {
    PreferenceStore::SetInt(Options::ColorPatternsKey, patternsOn ? 1 : 0);
    Input::SetScreen(1080, 1920, 420.0f);
    SceneManager::Register(1, [] { BuildSceneBuilder::Build(); });
    ContentLoader::Sets();
    auto set = ContentLoader::SetById(1);
    ASSERT_TRUE(set);
    EventSavingSystem::LoadAll();
    EventSavingSystem::SetSetUnlocked(1, true);
    BrickProgressManager::Save(set, 0, 0);
    GameSession::Current().build.SelectedSet = set;
    world().LoadSceneNow(1);
    RunFrames(60);  // the first batch of pieces lands
  }
  // The pieces on the floor.
  static std::vector<GameObject*> Pieces() {
    // Slots whose piece is gone and inactive pieces are left out, so callers can use each pointer
    // without a null check.
    std::vector<GameObject*> pieces;
    for (const auto& copy : GameSession::Current().build.BrickArrLocal)
      if (GameObject* piece = copy.Get(); piece && piece->ActiveInHierarchy())
        pieces.push_back(piece);
    return pieces;
  }
};

TEST_F(ColorPatternsSceneTest, OnEveryPieceAndTheSquareWearTheirColoursPattern) {
  Open(true);
  ColorPatterns expected;
  expected.Assign(ContentLoader::Colors(), WantedFromAssets());
  const auto pieces = Pieces();
  ASSERT_FALSE(pieces.empty());
  for (GameObject* piece : pieces) {
    // The piece's material carries the colour's name, which is both the key for Tile and the stem
    // of the decal material's name.
    const std::string color = piece->GetComponent<MeshRenderer>()->SharedMaterial()->Name();
    GameObject* decal = ColorPatternDecal::Find(*piece);
    ASSERT_TRUE(decal) << piece->Name();
    auto material = decal->GetComponent<MeshRenderer>()->SharedMaterial();
    ASSERT_TRUE(material);
    EXPECT_EQ(material->Name(), color + " Pattern");
    auto tile = material->GetTexture("_MainTex");
    ASSERT_TRUE(tile);
    // Texture coordinates count studs and run past 1 on larger pieces, so the tile has to repeat
    // to mark each stud.
    EXPECT_TRUE(tile->repeat);
    EXPECT_EQ(tile->rgba, expected.Tile(color)->rgba) << color;
    EXPECT_FALSE(decal->GetComponent<Collider>()) << "taps go to the piece";
  }
  auto square = GameObject::Find("NextPieceColorPattern");
  ASSERT_TRUE(square);
  const Image* image = square->GetComponent<Image>().Get();
  ASSERT_TRUE(image && image->sprite);
  const std::string next = NextColorName::CurrentColor();
  EXPECT_EQ(image->sprite->Pixels(), expected.SquareSprite(next)->Pixels()) << next;
  EXPECT_EQ(image->color, glm::vec4(1.0f));
}

TEST_F(ColorPatternsSceneTest, OffThePiecesAndTheSquareStayPlain) {
  Open(false);
  const auto pieces = Pieces();
  ASSERT_FALSE(pieces.empty());
  for (GameObject* piece : pieces)
    EXPECT_FALSE(ColorPatternDecal::Find(*piece)) << piece->Name();
  EXPECT_FALSE(GameObject::Find("NextPieceColorPattern"));
}

TEST_F(ColorPatternsTest, TheOptionIsStoredAndOffUntilChosen) {
  EXPECT_FALSE(ColorPatterns::Enabled());
  Options::ChangeColorPatterns();
  EXPECT_TRUE(ColorPatterns::Enabled());
  // The key is spelt out instead of taken from Options, so a changed key, which would lose the
  // stored choice, fails here. The default of -1 tells a missing entry from a stored 0.
  EXPECT_EQ(PreferenceStore::GetInt("ColorPatterns", -1), 1);
  Options::ChangeColorPatterns();
  EXPECT_FALSE(ColorPatterns::Enabled());
  EXPECT_EQ(PreferenceStore::GetInt("ColorPatterns", -1), 0);
}

}  // namespace
}  // namespace kavo
