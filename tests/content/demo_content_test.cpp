/*
 * Plays the shipped content and then feeds the loader small made-up folders. The first fixture
 * registers both scene builders, loads the menu scene and opens a set by storing it in the session
 * before loading the build scene; its tests then inspect that scene or let a scripted player tap
 * the set to its end. The second fixture points the loader at a folder of its own, and its tests
 * write files and judge the loader by the sets it returns and the lines it logs. What the loader
 * has read is cached, so files changed after a read need a reset before they count.
 */
#include <unistd.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "building/brick_constructor_manager.h"
#include "building/search_hint_ui.h"
#include "content/build_scene_builder.h"
#include "content/content_loader.h"
#include "content/content_path.h"
#include "content/menu/menu_scene_builder.h"
#include "content/scripted_player.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "profile/game_data_fixture.h"
#include "profile/game_session.h"
#include "profile/session_profile.h"
#include "shell/audio_system.h"
#include "shell/object_rotator_local.h"
#include "shell/options.h"
#include "shell/particle_manager.h"
#include "shell/sound_ids.h"

namespace kavo {
namespace {

// The real content: the menu scene, then the build scene with one of the demo sets.
class DemoContentTest : public testing::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    // Both builders are registered before the first LoadScene, which finds them by these numbers:
    // 0 for the menu, 1 for the build scene.
    SceneManager::Register(0, [] { MenuSceneBuilder::Build(); });
    SceneManager::Register(1, [] { BuildSceneBuilder::Build(); });
    SceneManager::LoadScene(0);
    RunFrames(1);
    EventSavingSystem::LoadAll();
  }
  void TearDown() override { GameDataTest::TearDown(); }
  // The set reaches the build scene through the session and not as an argument, so it has to be
  // stored before the scene is loaded.
  void OpenSet(int id) {
    GameSession::Current().build.SelectedSet = ContentLoader::SetById(id);
    // An id without a set stops here, before the scene is loaded with nothing selected. Only this
    // helper is left; the test itself goes on.
    ASSERT_TRUE(GameSession::Current().build.SelectedSet);
    SceneManager::LoadScene(1);
    RunFrames(2);
  }
  // Runs the scripted player until the set is complete; false after `maxFrames`.
  bool BuildThroughTaps(ScriptedPlayer& player, int maxFrames) {
    // The script holds the player by reference and steps it from the backend's input while frames
    // run.
    backend_->SetInputScript([&player](std::uint64_t) { player.Step(); });
    // The frame limit turns a player that gets stuck into a failed test instead of an endless one.
    // A player that is already done runs no frame.
    for (int i = 0; i < maxFrames && !player.Done(); ++i)
      RunFrames(1);
    // The script is taken away because the player is a local of the test and is gone before the
    // backend is.
    backend_->SetInputScript({});
    return player.Done();
  }
};

TEST_F(DemoContentTest, TheDemoSetsAreDataWithRepeatedShapesAndColours) {
  const auto& sets = ContentLoader::Sets();
  // An assertion that ends the test, because the lines below index into the list.
  ASSERT_GE(sets.size(), 30u);
  EXPECT_EQ(sets[0]->totalPieces, 12);
  EXPECT_EQ(sets[1]->totalPieces, 60);
  ASSERT_TRUE(sets[1]->boxPrefab);
  // The closed box wears the set's own box picture.
  auto boxRenderer = sets[1]->boxPrefab->GetComponent<MeshRenderer>();
  // Both parts are tested in one go, so the material is asked for only when there is a renderer.
  ASSERT_TRUE(boxRenderer && boxRenderer->SharedMaterial());
  auto picture = boxRenderer->SharedMaterial()->GetTexture("_MainTex");
  ASSERT_TRUE(picture);
  // The catalog holds the picture's path relative to the assets, so it is completed before the
  // comparison.
  EXPECT_EQ(picture->path, ContentLoader::AssetPath(sets[1]->boxArt));
  ASSERT_TRUE(sets[1]->set) << "the model root carries the set's component";
  EXPECT_EQ(BrickCatalog::GetById(1), sets[1]) << "the menu published the catalog";

  OpenSet(1);
  ASSERT_EQ(GameSession::Current().build.BrickArr.size(), 60u);
  // Sixty bricks in fewer than ten groups means more than six to a group on average. The largest
  // must hold at least the 24 bricks that share one shape and colour; were bricks grouped by
  // anything finer, it would come out smaller.
  std::size_t largest = 0;
  for (const auto& group : GameSession::Current().build.BrickAliasGroups)
    largest = std::max(largest, group.size());
  EXPECT_LT(GameSession::Current().build.BrickAliasGroups.size(), 10u);
  EXPECT_GE(largest, 24u) << "24 blue and 24 white 2x2 bricks";
}

TEST_F(DemoContentTest, TheSceneHasItsWallsCameraTurntableAndServices) {
  OpenSet(0);
  // Walls are counted by tag, so a wall built without its tag would be missed here.
  EXPECT_EQ(GameObject::FindAllWithTag("Wall").size(), 4u);
  auto cameraObject = GameObject::FindWithTag("PieceCamera");
  ASSERT_TRUE(cameraObject);
  EXPECT_EQ(Camera::Main(), nullptr) << "one tag per object: the pieces' one";
  // The piece camera must be the one that pointer input goes through, although no main camera is
  // found.
  EXPECT_EQ(Camera::PointerCamera(), cameraObject->GetComponent<Camera>().Get());
  auto rotation = GameObject::Find("RotationPoint");
  ASSERT_TRUE(rotation);
  EXPECT_TRUE(rotation->GetComponent<ObjectRotatorLocal>());
  EXPECT_EQ(rotation->ChildCount(), 2) << "the stand and the model copy";
  EXPECT_TRUE(rotation->FindChild("Turntable"));
  EXPECT_TRUE(GameObject::Find("SpawnPoint"));

  ASSERT_TRUE(GameSession::Current().shell._Mass);
  // Sounds are checked from number 1, so number 0 may be empty, while the music tracks below are
  // checked from 0.
  for (int i = 1; i < Sounds::kCount; ++i) {
    // The size is asserted before the entry is used, so a short list ends the test instead of
    // being read past its end.
    ASSERT_LT(static_cast<std::size_t>(i), GameSession::Current().shell._Mass->Soundmass.size());
    ASSERT_TRUE(GameSession::Current().shell._Mass->Soundmass[i]) << "sound " << i;
    EXPECT_GT(GameSession::Current().shell._Mass->Soundmass[i]->Length(), 0.0f) << "sound " << i;
  }
  for (int i = 0; i < MusicTracks::kCount; ++i) {
    ASSERT_LT(static_cast<std::size_t>(i), GameSession::Current().shell._Mass->Audiomass.size());
    ASSERT_TRUE(GameSession::Current().shell._Mass->Audiomass[i]) << "music " << i;
    EXPECT_GT(GameSession::Current().shell._Mass->Audiomass[i]->Length(), 1.0f) << "music " << i;
  }
  ASSERT_TRUE(ParticleManager::Instance());
  // The bound is 0, so an effect with nothing in its pool yet still passes.
  for (const char* key : {"stars2", "cool1", "cool2"})
    EXPECT_GE(ParticleManager::Instance()->PooledCount(key), 0) << key;
  // The menu and the build scene have both been loaded by now, and one audio system must be left.
  EXPECT_EQ(world().FindComponents<AudioSystem>().size(), 1u)
      << "the build scene's copy removed itself";
  // Covers all that was logged so far, including the loading of the menu in SetUp.
  EXPECT_EQ(Log::Count(LogLevel::Error), 0u);
}

TEST_F(DemoContentTest, TheSixtyBrickSetIsBuiltToCompletionThroughTaps) {
  // The reward is measured against this balance, so the test does not depend on what a new profile
  // starts with.
  const int coinsBefore = SessionProfile().Coins;
  OpenSet(1);
  ScriptedPlayer player;
  // 7200 frames in all, which is 120 for each of the sixty bricks.
  ASSERT_TRUE(BuildThroughTaps(player, 60 * 120));
  RunFrames(2);
  EXPECT_EQ(GameSession::Current().build.currentPieceIndex, 60);
  // The player must have started at the first brick; otherwise saved progress would have done part
  // of the work.
  EXPECT_EQ(player.StartIndex(), 0);
  EXPECT_EQ(SessionProfile().Coins, coinsBefore + 60);

  // With exceptions turned off, unreadable text gives a value that is no object, so the assertion
  // below can fail and print the file's text.
  auto progress = nlohmann::json::parse(ReadText(ProgressFile(1)), nullptr, false);
  ASSERT_TRUE(progress.is_object()) << ReadText(ProgressFile(1));
  EXPECT_EQ(progress["currentPieceIndex"], 60);
  EXPECT_EQ(progress["currentPieces"], 60);
  EXPECT_GT(progress["currentTime"].get<int>(), 0);
  auto overlay = world().FindComponents<ObjectRotatorLocal>();
  ASSERT_EQ(overlay.size(), 1u);
  EXPECT_TRUE(overlay[0]->autoRotate) << "the completed model turns by itself";

  // Opened again: nothing spawns, no second reward.
  SceneManager::LoadScene(1);
  // Thirty frames give a wrongly spawned brick or a second reward time to show up before the
  // counts are read.
  RunFrames(30);
  EXPECT_EQ(BrickConstructorManager::CountRemainingBricks(), 0);
  EXPECT_EQ(SessionProfile().Coins, coinsBefore + 60);
}

// Content read from a folder of the test's own.
class ContentFilesTest : public testing::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    // The parent folder is made before the two inside it. There is no scenes folder, so a test
    // that needs one makes it.
    Files::CreateDirectory(folder_.File("assets"));
    Files::CreateDirectory(folder_.File("assets/sets"));
    Files::CreateDirectory(folder_.File("assets/models"));
    ContentLoader::SetAssetsDirForTests(folder_.File("assets"));
  }
  void TearDown() override {
    // The override is static and would reach the tests that follow, so the default folder is put
    // back before the base class cleans up.
    ContentLoader::SetAssetsDirForTests(std::nullopt);
    GameDataTest::TearDown();
  }
  // Paths start at the assets folder, so "../outside.json" lands next to it in the temporary
  // folder.
  void Write(const std::string& relative, const std::string& text) {
    ASSERT_TRUE(Files::WriteAllText(folder_.File("assets/" + relative), text));
  }
};

TEST_F(ContentFilesTest, MissingAndMalformedFilesAreNamedInTheLog) {
  EXPECT_TRUE(ContentLoader::Sets().empty());
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "cannot read"));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "sets/catalog.json"));

  // The cache is reset so that the new file is read, and the log is cleared so that the lines
  // found below come from this read.
  ContentLoader::ResetCache();
  Log::Clear();
  Write("sets/catalog.json", "{\"sets\": [ {\"id\": 0, ");
  EXPECT_TRUE(ContentLoader::Sets().empty());
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "is not valid JSON"));

  // A readable catalog with one good set, one without its model and one bad brick.
  ContentLoader::ResetCache();
  Log::Clear();
  Write("sets/catalog.json",
        R"({"colors": {"Red": [1, 0, 0, 1]},
            "sets": [{"id": 0, "setName": "Good", "model": "models/good.json"},
                     {"id": 1, "setName": "Lost", "model": "models/lost.json"}]})");
  // Of four bricks two stay: the second has an unknown colour and the third has one size number
  // instead of two. The lastBrick number 9 is past the end, which is logged but does not cost the
  // set its place.
  Write("models/good.json",
        R"({"bricks": [{"size": [2, 2], "kind": "brick", "color": "Red", "position": [0, 0, 0]},
                       {"size": [2, 2], "kind": "brick", "color": "Teal", "position": [0, 3, 0]},
                       {"size": [2], "color": "Red"},
                       {"size": [1, 1], "kind": "plate", "color": "Red", "position": [0, 3, 0]}],
            "lastBrick": [9]})");
  const auto& sets = ContentLoader::Sets();
  // The model of the second set was never written, so that set is left out while the good one
  // stays.
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0]->setName, "Good");
  EXPECT_EQ(sets[0]->totalPieces, 2);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "unknown colour 'Teal'"));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "\"size\" must be two whole numbers"));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "\"lastBrick\" names a brick that does not exist"));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "models/lost.json"));

  // The build scene without its file: an error, and no crash.
  Log::Clear();
  // Called directly, without the scene manager, in a folder that has no scenes. The log was
  // cleared just before, so the line must come from this call.
  BuildSceneBuilder::Build();
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "scenes/build.json"));
}

// A content file that names a file outside the assets folder (through "..", an absolute path
// or a link inside the folder that points out) is refused, naming the file and the key; nothing
// outside is opened.
TEST_F(ContentFilesTest, PathsOutOfTheAssetsFolderAreRefused) {
  // The model is a good one, so a refusal can only be due to where the file lies.
  const std::string model =
      R"({"bricks": [{"size": [2, 2], "kind": "brick", "color": "Red", "position": [0, 0, 0]}]})";
  Write("../outside.json", model);  // a good model, but outside the folder
  ASSERT_EQ(::symlink(folder_.File("outside.json").c_str(),
                      folder_.File("assets/models/link.json").c_str()),
            0);
  // Three ways out, one for each set: a path going up, an absolute path, and a link that looks
  // like an ordinary model. All three sets are refused, so the list ends up empty.
  Write("sets/catalog.json",
        R"({"colors": {"Red": [1, 0, 0, 1]},
            "sets": [{"id": 0, "setName": "Up", "model": "../outside.json"},
                     {"id": 1, "setName": "Root", "model": ")" +
            folder_.File("outside.json") + R"("},
                     {"id": 2, "setName": "Link", "model": "models/link.json",
                      "boxArt": "../../../../etc/passwd"}]})");
  EXPECT_TRUE(ContentLoader::Sets().empty());
  // The items must all be std::string for the type of the braced list to be deduced, hence the
  // explicit conversions. The last two are only the start of their messages.
  for (const std::string& line :
       {std::string("sets/catalog.json: set 0 model: '../outside.json' is not a file inside the "
                    "assets folder"),
        "sets/catalog.json: set 1 model: '" + folder_.File("outside.json") + "' is not a file",
        std::string("sets/catalog.json: set 2 model: 'models/link.json' is not a file inside")})
    EXPECT_TRUE(Log::Contains(LogLevel::Error, line)) << line;
  std::string resolved;
  // Going up is not refused in itself: this path leaves the models folder but stays in the assets,
  // and it comes back without the "..".
  EXPECT_TRUE(ContentPath::Inside(folder_.File("assets"), "models/../sets/catalog.json", resolved));
  EXPECT_EQ(resolved, folder_.File("assets/sets/catalog.json"));
}

TEST_F(ContentFilesTest, DisplayNamesAndBigModelsThatAreShownSmaller) {
  // A model 32 studs wide is scaled to 16 studs across; one of 16 is left as it is. Display
  // names fall back to the set name when they are not six strings.
  Write("sets/catalog.json",
        R"({"colors": {"Red": [1, 0, 0, 1]},
            "sets": [{"id": 0, "setName": "Wide", "model": "models/wide.json",
                      "displayName": ["Wide", "Широкий", "Ancho", "Largo", "Large", "Breit"],
                      "boxArt": "images/boxes/wide.png"},
                     {"id": 1, "setName": "Just", "model": "models/just.json",
                      "displayName": ["Just"]}]})");
  // Two plates of 16 studs with positions 16 apart lie side by side, which makes 32 across, and 16
  // / 32 gives the scale 0.5 expected below.
  Write("models/wide.json",
        R"({"bricks": [{"size": [16, 16], "kind": "plate", "color": "Red", "position": [-8, 0, 0]},
                       {"size": [16, 16], "kind": "plate", "color": "Red", "position": [8, 0, 0]}]})");
  Write(
      "models/just.json",
      R"({"bricks": [{"size": [16, 16], "kind": "plate", "color": "Red", "position": [0, 0, 0]}]})");
  const auto& sets = ContentLoader::Sets();
  ASSERT_EQ(sets.size(), 2u);
  EXPECT_NEAR(sets[0]->modelPrefab->transform().LocalScale().x, 0.5f, 1e-4f);
  EXPECT_NEAR(sets[1]->modelPrefab->transform().LocalScale().x, 1.0f, 1e-6f);
  EXPECT_EQ(sets[0]->DisplayName(1), "Широкий");
  // Index 7 is past the six names. The first name and the set name are both "Wide" here, so either
  // would satisfy this.
  EXPECT_EQ(sets[0]->DisplayName(7), "Wide");
  // The test never writes this picture, and the path is still kept as given.
  EXPECT_EQ(sets[0]->boxArt, "images/boxes/wide.png");
  EXPECT_EQ(sets[1]->DisplayName(3), "Just");
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "\"displayName\" must be six strings"));
}

// Content read again (as the tests and the content fuzzers do after a reset) lets the old
// templates go: the world holds one copy of the catalog and the effects however often they are
// read, and an effect entry that cannot be read leaves no half-made template behind.
TEST_F(ContentFilesTest, ReadingAgainKeepsOneCopyOfTheTemplates) {
  Files::CreateDirectory(folder_.File("assets/scenes"));
  // Both sets use the same model file, yet each gets templates of its own, as the count below
  // shows.
  Write("sets/catalog.json",
        R"({"colors": {"Red": [1, 0, 0, 1]},
            "sets": [{"id": 0, "setName": "A", "model": "models/m.json", "boxColor": "Red"},
                     {"id": 1, "setName": "B", "model": "models/m.json"}]})");
  Write("models/m.json",
        R"({"bricks": [{"size": [2, 2], "kind": "brick", "color": "Red", "position": [0, 0, 0]},
                       {"size": [2, 2], "kind": "brick", "color": "Red", "position": [0, 3, 0]},
                       {"size": [2, 2], "kind": "plate", "color": "Red", "position": [0, 6, 0]}]})");
  Write("scenes/services.json", R"({"particles": [{"key": "stars", "burst": 8},
                                                   {"key": "bad", "duration": "long"}]})");
  // Taken before anything is read, so templates that were there already do not count.
  const std::size_t before = world().TemplateCount();
  // Does one full round: drop what was read, read the catalog, make the services, and count. The
  // frames in between let each change take effect before the count.
  auto read = [this] {
    ContentLoader::ResetCache();
    RunFrames(1);
    EXPECT_EQ(ContentLoader::Sets().size(), 2u);
    ContentLoader::CreatePersistentServices();
    RunFrames(1);
    return world().TemplateCount();
  };
  // Per set a model root with its three bricks and a box; one effect; the loader's own marker.
  const std::size_t once = read();
  // Twelve in all. A template left behind by the unreadable "bad" effect would make it thirteen.
  EXPECT_EQ(once - before, 2u * 5u + 1u + 1u);
  // The first read is already done, so these are reads 2 to 5; a template that was not let go
  // would push the count up.
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(read(), once) << "read " << i + 2;
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "particle entry"));
}

}  // namespace
}  // namespace kavo
