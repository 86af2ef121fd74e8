/*
 * Plays building sessions against small generated models and checks what the player would see,
 * hear and find saved. A typical test makes a set, opens it, runs one frame so that the first
 * batch starts, and lets that batch settle before touching a piece. Taps and drags then go in as
 * pointer input, and results are read from the loose copies, the model's bricks, the labels and
 * the progress file. The session's build state links these: currentPieceIndex is the brick needed
 * next, currentSpawnIndex the next copy to hand out. Saved progress must be written before
 * OpenSet, and fields the first batch reads are set between OpenSet and the first frame.
 */
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/epsilon.hpp>

#include "build_scene_fixture.h"
#include "building/brick_progress_manager.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/physics/mesh_collider.h"
#include "platform/preference_store.h"
#include "platform/render/outline.h"
#include "platform/services/simulated_ad_service.h"
#include "profile/game_session.h"
#include "profile/session_profile.h"

namespace kavo {
namespace {

using testing::BuildSceneTest;
using Ints = std::vector<int>;

// Half-open like a loop bound: Range(6, 12) gives 6 to 11, and an empty list results when from is
// not below to.
Ints Range(int from, int to) {
  Ints out;
  for (int i = from; i < to; ++i)
    out.push_back(i);
  return out;
}

// Compares the material by pointer, not by name, so a brick with an equal-looking copy of the
// highlight does not count. A null brick gives false, which lets callers ask about an index past
// the last brick.
bool Highlighted(GameObject* brick, const std::shared_ptr<Material>& highlight) {
  return brick && brick->ActiveSelf() && brick->GetComponent<Outline>() &&
         brick->GetComponent<MeshRenderer>()->SharedMaterial() == highlight;
}

// Follows one model from the first batch through its only refill to the end, so both the batch
// size of 10 and the refill point are pinned here.
TEST_F(BuildSceneTest, TwelvePiecesSpawnTenThenTheLastTwoAtTheSixthPlacement) {
  auto set = MakeModel(2, 12);
  OpenSet(set);
  RunFrames(1);
  // The first batch has begun: one piece at once, then one every 0.05 s.
  EXPECT_EQ(ActiveCopies(), Ints{0});
  EXPECT_EQ(SoundsStarted(3), 1);
  SettleBatch();
  EXPECT_EQ(ActiveCopies(), Range(0, 10));
  EXPECT_EQ(GameSession::Current().build.currentSpawnIndex, 10);

  // Scattered pieces: a body with the build settings, a convex collider and their own index.
  for (int i : Range(0, 10)) {
    // The copies are separate objects from the model's bricks: they have no parent, so turning the
    // model does not carry them along.
    GameObject* copy = Copy(i);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Parent(), nullptr);
    auto body = copy->GetComponent<Rigidbody>();
    ASSERT_TRUE(body);
    EXPECT_FLOAT_EQ(body->Mass(), 10.0f);
    EXPECT_FLOAT_EQ(body->Drag(), 1.0f);
    EXPECT_FLOAT_EQ(body->AngularDrag(), 1.0f);
    EXPECT_TRUE(body->UseGravity());
    EXPECT_EQ(body->Interpolation(), RigidbodyInterpolation::Interpolate);
    EXPECT_EQ(body->CollisionDetection(), CollisionDetectionMode::Continuous);
    EXPECT_TRUE(copy->GetComponent<MeshCollider>()->Convex());
    EXPECT_EQ(copy->GetComponent<Piece>()->PieceId, i);
    const glm::vec3 p = copy->transform().Position();
    EXPECT_LE(std::hypot(p.x, p.z), 2.5f) << "landed near the spawn point";
    EXPECT_GT(p.y, 0.1f) << "on the floor";
    EXPECT_LT(p.y, 0.65f) << "on the floor";
  }
  EXPECT_FALSE(Copy(10)->ActiveSelf());

  // Ten copies are out. The count includes the piece being tapped, so the fifth placement sees 5 +
  // 1 = 6 and the sixth sees 4 + 1 = 5, which is where the refill starts.
  for (int placed = 1; placed <= 5; ++placed) {
    ASSERT_NO_FATAL_FAILURE(PlaceCurrent());
    EXPECT_EQ(GameSession::Current().build.currentPieceIndex, placed);
  }
  EXPECT_EQ(GameSession::Current().build.currentSpawnIndex, 10)
      << "six pieces remained: no refill yet";
  ASSERT_NO_FATAL_FAILURE(PlaceCurrent());  // five remain, the tapped one counted
  // Read before SettleBatch: the index has to cover both new copies as soon as the refill is
  // taken, not once they have settled on the floor.
  EXPECT_EQ(GameSession::Current().build.currentSpawnIndex, 12);
  SettleBatch();
  EXPECT_EQ(ActiveCopies(), Range(6, 12));
  for (int i = 6; i < 12; ++i)
    ASSERT_NO_FATAL_FAILURE(PlaceCurrent());
  EXPECT_EQ(GameSession::Current().build.currentSpawnIndex, 12) << "no later refill";
  EXPECT_TRUE(ActiveCopies().empty());
  EXPECT_EQ(GameSession::Current().build.currentPieceIndex, 12);
}

// Overlapping batches must each take their own stretch of copies: 0 to 3, 4 to 7 and 8 to 11. If
// two of them started from the same index, copies would be missing from the floor and the index
// would not reach 12.
TEST_F(BuildSceneTest, RefillsAskedForWhileABatchStillSpawnsTakeEveryCopyOnce) {
  auto set = MakeModel(2, 30);
  auto c = OpenSet(set);
  // Set before the first frame runs, because that frame already starts the first batch with this
  // size.
  c->spawnBatchSize = 4;
  RunFrames(1);  // the first batch of 4 has begun
  // Two more batches asked for at once, while the first one is still running.
  c->SpawnPiecesPublic(4);
  c->SpawnPiecesPublic(4);
  SettleBatch();
  EXPECT_EQ(GameSession::Current().build.currentSpawnIndex, 12);
  EXPECT_EQ(ActiveCopies(), Range(0, 12));
}

// The model has 14 pieces so that exactly 4 are left after the first 10. If -2 were added to the
// index it would drop to 8, and the next batch would take copies 8 and 9 a second time and stop at
// 12.
TEST_F(BuildSceneTest, ANegativeBatchTakesNothingAndHandsNoCopyBack) {
  auto set = MakeModel(2, 14);
  auto c = OpenSet(set);
  RunFrames(1);
  SettleBatch();
  ASSERT_EQ(GameSession::Current().build.currentSpawnIndex, 10);
  c->SpawnPiecesPublic(-2);
  SettleBatch();
  EXPECT_EQ(GameSession::Current().build.currentSpawnIndex, 10);
  c->SpawnPiecesPublic(4);
  SettleBatch();
  EXPECT_EQ(GameSession::Current().build.currentSpawnIndex, 14)
      << "the next batch goes on after copy 9";
  EXPECT_EQ(ActiveCopies(), Range(0, 14));
}

// Progress files whose numbers do not fit the model are brought into range on loading, so the
// set can always be built on or is shown complete.
struct OddProgressCase {
  // The raw JSON of the progress file, written as it stands so that it can hold values the game
  // would not save itself.
  const char* file;
  int pieceIndex;  // after loading
  // The copies expected on the floor once the first batch has settled.
  Ints spawned;
  const char* counter;
  const char* timer;
};

class OddSavedProgressTest : public BuildSceneTest,
                             public ::testing::WithParamInterface<OddProgressCase> {};

TEST_P(OddSavedProgressTest, IsBroughtIntoRangeAndNamedInAWarning) {
  const OddProgressCase c = GetParam();
  auto set = MakeModel(4, 12);
  // The folder has to exist before the file is written, and the file before OpenSet, since the
  // progress is read when the set opens.
  Files::CreateDirectory(folder_.File("BrickSaves"));
  ASSERT_TRUE(Files::WriteAllText(ProgressFile(4), c.file));
  OpenSet(set);
  RunFrames(1);
  SettleBatch();
  EXPECT_EQ(GameSession::Current().build.currentPieceIndex, c.pieceIndex);
  EXPECT_EQ(ActiveCopies(), c.spawned);
  EXPECT_EQ(TextOf(pieceText), c.counter);
  EXPECT_EQ(TextOf(timerText), c.timer);
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, ProgressFile(4)));
  // Placed bricks and the one needed next are shown, so index 3 means bricks 0 to 3. At index 12
  // the condition holds for all twelve bricks.
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(Brick(i)->ActiveSelf(), i <= c.pieceIndex) << i;
  // At index 12 no brick is needed next, so the expectation turns to false instead of looking for
  // a highlight.
  EXPECT_EQ(Highlighted(Brick(c.pieceIndex), highlight), c.pieceIndex < 12);
  EXPECT_GE(set->currentTime, 0);
  EXPECT_LE(set->currentPieces, 12);
}

// The first two cases pull the index itself back, from -3 to 0 and from 30 to 12. In the third the
// index 3 is valid and must survive while the piece count and the times around it are corrected;
// only copies 3 to 11 are left, nine of them, so the batch comes out short of ten.
INSTANTIATE_TEST_SUITE_P(
    Cases, OddSavedProgressTest,
    ::testing::Values(
        OddProgressCase{R"({"id":"4","currentPieces":-3,"currentPieceIndex":-3})", 0, Range(0, 10),
                        "0/12", "00:00"},
        OddProgressCase{
            R"({"id":"4","currentPieces":30,"currentPieceIndex":30})", 12, {}, "12/12", "00:00"},
        OddProgressCase{
            R"({"id":"4","currentPieces":999,"currentTime":-5,"bestTime":-1,"currentPieceIndex":3})",
            3, Range(3, 12), "3/12", "00:00"}));

// Spawning resumes at the first unplaced brick, so a batch of ten covers copies 7 to 16 and leaves
// 17 to 19 for a refill.
TEST_F(BuildSceneTest, ResumingAfterSevenPlacementsShowsThePlacedBricksAndSpawnsFromSeven) {
  auto set = MakeModel(5, 20);
  BrickProgressManager::Save(set, 7, 7);
  OpenSet(set);
  RunFrames(1);
  SettleBatch();
  EXPECT_EQ(ActiveCopies(), Range(7, 17));
  for (int i = 0; i < 7; ++i) {
    EXPECT_TRUE(Brick(i)->ActiveSelf());
    EXPECT_FALSE(Brick(i)->GetComponent<Outline>());
    // Each brick's material is named after its own index, so a placed brick that kept the
    // highlight, or got a neighbour's material, is caught here.
    EXPECT_EQ(Brick(i)->GetComponent<MeshRenderer>()->SharedMaterial()->Name(),
              "M" + std::to_string(i));
  }
  EXPECT_TRUE(Highlighted(Brick(7), highlight));
  EXPECT_EQ(colorPiece->color, glm::vec4(0.7f, 0.5f, 1.0f, 1.0f)) << "brick 7's own colour";
  for (int i = 8; i < 20; ++i)
    EXPECT_FALSE(Brick(i)->ActiveSelf());
  EXPECT_EQ(TextOf(pieceText), "7/20");
  EXPECT_EQ(TextOf(rewardText), "+25");
}

TEST_F(BuildSceneTest, ACompleteSetOpensWithNothingSpawnedAndNoSecondReward) {
  auto set = MakeModel(6, 12);
  BrickProgressManager::Save(set, 12, 12);
  SessionProfile().Coins = 100;
  EventSavingSystem::SaveAll();  // the model reloads the profile from its file
  OpenSet(set);
  RunFrames(1);
  SettleBatch();
  EXPECT_TRUE(ActiveCopies().empty());
  EXPECT_EQ(SoundsStarted(3), 1) << "the spawn sound still plays";
  for (int i = 0; i < 12; ++i) {
    EXPECT_TRUE(Brick(i)->ActiveSelf());
    EXPECT_FALSE(Brick(i)->GetComponent<Outline>());
  }
  EXPECT_EQ(TextOf(pieceText), "12/12");
  // The reward belongs to the moment of completion. Opening a set that is already complete must
  // not pay again, or reopening it would earn coins each time.
  EXPECT_EQ(SessionProfile().Coins, 100);
  EXPECT_FALSE(overlay->ActiveSelf());
  EXPECT_TRUE(playing->ActiveSelf());
  // The index is 12 here, one past the last brick, so the hint has to cope with having no required
  // piece.
  controller->SearchHint();
  EXPECT_FALSE(hintMarker->gameObject().ActiveSelf()) << "nothing to point at";
}

TEST_F(BuildSceneTest, EachPlacementMovesTheHighlightAndTheCountersAndTheLastCompletesTheSet) {
  auto ads = std::make_shared<SimulatedAdService>();
  world().AddSystem(ads);
  // The service is ready before the set opens, so the banner can already be up by the first check.
  ads->Initialize("test-key", AdService::kBanner);
  auto set = MakeModel(7, 3);
  SessionProfile().Coins = 10;
  SessionProfile().GamePassLevel = 0;
  SessionProfile().GamePassExpNow = 0;
  EventSavingSystem::SaveAll();
  OpenSet(set);
  RunFrames(1);
  SettleBatch();
  EXPECT_TRUE(ads->BannerVisible());
  EXPECT_TRUE(Highlighted(Brick(0), highlight));
  EXPECT_FALSE(Brick(1)->ActiveSelf());
  EXPECT_EQ(TextOf(pieceText), "0/3");

  // Each round checks the brick just placed, at placed - 1, and the one needed next, at placed.
  // After the third there is no next brick, hence the test before the highlight check.
  for (int placed = 1; placed <= 3; ++placed) {
    ASSERT_NO_FATAL_FAILURE(PlaceCurrent());
    RunFrames(1);  // outlines go at the end of the frame
    GameObject* done = Brick(placed - 1);
    EXPECT_TRUE(done->ActiveSelf());
    EXPECT_FALSE(done->GetComponent<Outline>());
    EXPECT_EQ(done->GetComponent<MeshRenderer>()->SharedMaterial()->Name(),
              "M" + std::to_string(placed - 1));
    EXPECT_FALSE(Copy(placed - 1)->ActiveSelf()) << "the tapped piece left the floor";
    EXPECT_EQ(TextOf(pieceText), std::to_string(placed) + "/3");
    if (placed < 3) {
      EXPECT_TRUE(Highlighted(Brick(placed), highlight));
    }
    // Progress is on disk after every placement.
    EXPECT_NE(ReadText(ProgressFile(7)).find("\"currentPieceIndex\":" + std::to_string(placed)),
              std::string::npos);
  }
  EXPECT_TRUE(overlay->ActiveSelf());
  EXPECT_FALSE(playing->ActiveSelf());
  // The 10 coins from before plus the set's reward of 25, paid once.
  EXPECT_EQ(SessionProfile().Coins, 35);
  // The set's 40 experience went to the game pass, short of the next level.
  EXPECT_EQ(SessionProfile().GamePassExpNow, 40);
  EXPECT_EQ(SessionProfile().GamePassLevel, 0);
  EXPECT_TRUE(rotator->autoRotate);
  EXPECT_FLOAT_EQ(rotator->rotationSpeed, 0.4f);
  EXPECT_EQ(particles->PooledCount("cool2"), 0) << "the celebration is playing";
  EXPECT_FALSE(ads->BannerVisible()) << "the overlay hides the banner";
  // Taken before more frames run, so that the comparison below shows the timer moving after
  // completion.
  const int timeAtCompletion = set->currentTime;
  RunFrames(61);
  EXPECT_GT(set->currentTime, timeAtCompletion) << "the timer keeps counting";
  EXPECT_EQ(TextOf(timerText), BrickConstructorManager::FormatTime(set->currentTime));

  // Closing the overlay brings the playing interface back but does not undo the rest of the
  // completion: the model goes on turning and the banner stays hidden.
  controller->HideOverlay();
  EXPECT_FALSE(overlay->ActiveSelf());
  EXPECT_TRUE(playing->ActiveSelf());
  EXPECT_TRUE(rotator->autoRotate) << "the model keeps turning";
  EXPECT_FALSE(ads->BannerVisible());
}

TEST_F(BuildSceneTest, AnyPieceOfTheRequiredBricksGroupPlacesTheRequiredBrick) {
  // Bricks 0 and 2 look alike; brick 1 is another colour.
  auto set = MakeModel(8, 3, {"Red", "Blue", "Red"});
  OpenSet(set);
  RunFrames(1);
  SettleBatch();
  // Groups are listed by their lowest brick, with the members in rising order.
  ASSERT_EQ(GameSession::Current().build.BrickAliasGroups,
            (std::vector<std::vector<int>>{{0, 2}, {1}}));

  ASSERT_NO_FATAL_FAILURE(Tap(*Copy(1)));  // not in brick 0's group: only dropped
  EXPECT_EQ(GameSession::Current().build.currentPieceIndex, 0);
  EXPECT_TRUE(Copy(1)->ActiveSelf());

  // Placing brick 0 uses up copy 2, not copy 0. The group still has as many copies as unplaced
  // bricks, so brick 2 can be served by the copy left over.
  ASSERT_NO_FATAL_FAILURE(Tap(*Copy(2)));  // the alias places brick 0
  EXPECT_EQ(GameSession::Current().build.currentPieceIndex, 1);
  EXPECT_FALSE(Copy(2)->ActiveSelf());
  EXPECT_TRUE(Copy(0)->ActiveSelf()) << "the required copy stays for brick 2";

  ASSERT_NO_FATAL_FAILURE(Tap(*Copy(1)));
  ASSERT_NO_FATAL_FAILURE(Tap(*Copy(0)));  // copy 0 now serves for brick 2
  EXPECT_EQ(GameSession::Current().build.currentPieceIndex, 3);
  // The two numbers are equal on purpose: equality is not enough, the index must belong to a group
  // of the open model.
  EXPECT_FALSE(Piece::IsAliasOfCurrent(5, 5)) << "an index in no group never matches";
}

struct TapCase {
  // Zero stands for a screen that does not report its density.
  float dpi;
  // How far to the right of the press the pointer is released; the vertical position stays the
  // same.
  float releaseOffsetPixels;
  bool places;
};

class TapThresholdTest : public BuildSceneTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapThresholdTest, OnlyAReleaseNearThePressIsATap) {
  const TapCase c = GetParam();
  Input::SetScreen(1080, 1920, c.dpi);
  auto set = MakeModel(9, 2);
  OpenSet(set);
  RunFrames(1);
  SettleBatch();
  // The same 30 pixel offset is a tap at 420 dpi, where the limit is 42, and no tap at the assumed
  // 160 dpi, where it is 16.
  ASSERT_NO_FATAL_FAILURE(Tap(*Copy(0), {c.releaseOffsetPixels, 0}));
  EXPECT_EQ(GameSession::Current().build.currentPieceIndex, c.places ? 1 : 0);
}

// 0.1 inch: 42 pixels at 420 dpi; a screen that reports no density counts as 160 dpi (16 px).
INSTANTIATE_TEST_SUITE_P(Cases, TapThresholdTest,
                         ::testing::Values(TapCase{420, 0, true}, TapCase{420, 30, true},
                                           TapCase{420, 60, false}, TapCase{0, 10, true},
                                           TapCase{0, 30, false}));

TEST_F(BuildSceneTest, ADragFollowsTheDragPlaneAndEndsFarFromThePressWithoutPlacing) {
  auto set = MakeModel(10, 2);
  OpenSet(set);
  RunFrames(1);
  SettleBatch();
  GameObject* copy = Copy(0);
  // Brings the copy to kTapSpot, clear of the others, so that the press below hits this piece.
  ASSERT_TRUE(Isolate(*copy));
  auto piece = copy->GetComponent<Piece>();
  const glm::vec2 start = ScreenOf(kTapSpot);
  Pointer(start, true);
  EXPECT_TRUE(piece->isDragging);
  // Gravity is off while the piece is held, otherwise it would pull against the drag. The release
  // has to switch it back on, or the piece would hang in the air.
  EXPECT_FALSE(copy->GetComponent<Rigidbody>()->UseGravity());
  EXPECT_EQ(SoundsStarted(1), 1) << "picked up";
  const glm::vec3 goal(-2.8f, 0.2f, -2.0f);  // clear of the scattered pieces
  // The target must match the pointer to within 0.001, but the body trails behind it and is held
  // only to 0.05. The forty held moves give it time to arrive.
  for (int i = 0; i < 40; ++i)
    Pointer(ScreenOf(goal), true);
  EXPECT_TRUE(glm::all(glm::epsilonEqual(piece->targetPosition, goal, 1e-3f)));
  EXPECT_LT(glm::distance(copy->transform().Position(), goal), 0.05f);
  Pointer(ScreenOf(goal), false);
  EXPECT_FALSE(piece->isDragging);
  EXPECT_TRUE(copy->GetComponent<Rigidbody>()->UseGravity());
  EXPECT_EQ(GameSession::Current().build.currentPieceIndex, 0) << "a drag is not a tap";
  EXPECT_TRUE(copy->ActiveSelf());
}

TEST_F(BuildSceneTest, APressOverTheInterfaceStartsNoDrag) {
  auto set = MakeModel(11, 2);
  OpenSet(set);
  RunFrames(1);
  SettleBatch();
  GameObject* copy = Copy(0);
  ASSERT_TRUE(Isolate(*copy));
  // A panel over the piece catches the pointer.
  auto panel = GameObject::Create("Button", &canvas->gameObject());
  // Anchors from corner to corner with no offsets stretch the panel over the whole canvas, so it
  // lies over the piece wherever that is on the screen.
  panel->AddComponent<RectTransform>()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  panel->AddComponent<Image>();
  const glm::vec2 p = ScreenOf(kTapSpot);
  Pointer(p, true);
  EXPECT_FALSE(copy->GetComponent<Piece>()->isDragging);
  EXPECT_TRUE(copy->GetComponent<Rigidbody>()->UseGravity());
  EXPECT_EQ(SoundsStarted(1), 0);
  // The release is compared with the last accepted press (none: the screen's corner).
  Pointer(p, false);
  EXPECT_EQ(GameSession::Current().build.currentPieceIndex, 0);
}

TEST_F(BuildSceneTest, ADraggedPieceBouncesOffAWallAndFloatsUntilReleased) {
  auto set = MakeModel(12, 2);
  OpenSet(set);
  RunFrames(1);
  SettleBatch();
  GameObject* copy = Copy(0);
  ASSERT_TRUE(Isolate(*copy));
  auto piece = copy->GetComponent<Piece>();
  auto body = copy->GetComponent<Rigidbody>();
  Pointer(ScreenOf(kTapSpot), true);
  // Drag far beyond the east wall (x = 4).
  const glm::vec2 beyond = ScreenOf({7.0f, 0.2f, -2.6f});
  int frames = 0;
  // Hitting the wall clears isDragging while the pointer is still down. The limit of 120 moves
  // turns a drag that never ends into a failed assertion instead of an endless loop.
  while (piece->isDragging && frames++ < 120)
    Pointer(beyond, true);
  ASSERT_FALSE(piece->isDragging) << "the wall stopped the drag";
  EXPECT_LT(copy->transform().Position().x, 4.0f);
  EXPECT_LT(body->Velocity().x, 0.0f) << "bounced back west";
  EXPECT_FALSE(body->UseGravity()) << "floats until the pointer is released";
  // Holding the pointer is not a new press, so the drag must not start again by itself; otherwise
  // the piece would run into the wall over and over.
  Pointer(beyond, true);
  EXPECT_FALSE(piece->isDragging) << "no longer follows the pointer";
  Pointer(beyond, false);
  EXPECT_TRUE(body->UseGravity());
  EXPECT_EQ(GameSession::Current().build.currentPieceIndex, 0);
}

TEST_F(BuildSceneTest, TimerCountsSecondsIntoTheSetAndShowsMinutesAndSeconds) {
  // Minutes are not carried into hours: 3725 seconds are 62 * 60 + 5, shown as 62:05. Two digits
  // are the least, not the most, as 100:00 shows.
  const std::vector<std::pair<int, std::string>> formats{
      {0, "00:00"}, {59, "00:59"}, {60, "01:00"}, {65, "01:05"}, {3725, "62:05"}, {6000, "100:00"}};
  for (const auto& [seconds, text] : formats)
    EXPECT_EQ(BrickConstructorManager::FormatTime(seconds), text) << seconds;

  auto set = MakeModel(13, 2);
  // Set before Save so that the 59 seconds are in the file the set is opened from.
  set->currentTime = 59;
  BrickProgressManager::Save(set, 0, 0);
  OpenSet(set);
  RunFrames(1);
  EXPECT_EQ(TextOf(timerText), "00:59");
  // Just over a second of frames, enough for one tick; 59 to 60 also makes the label roll over
  // into minutes.
  RunFrames(61);
  EXPECT_EQ(set->currentTime, 60);
  EXPECT_EQ(TextOf(timerText), "01:00");
}

TEST_F(BuildSceneTest, CountersKeepTheirDefaultTextUntilTheFirstModelIsReady) {
  pieceText->gameObject().SetActive(true);
  EXPECT_EQ(TextOf(pieceText), "text");
  // No set has been opened in this test, so the call has to leave the labels alone instead of
  // writing a count such as 0/0.
  BrickConstructorManager::RenderTextFields();  // no controller, no arrays: nothing breaks
  EXPECT_EQ(TextOf(pieceText), "text");
}

TEST_F(BuildSceneTest, ThemeSwitchesObjectsAndCamerasAndBackTwice) {
  auto set = MakeModel(14, 2);
  auto light = GameObject::Create("Light");
  auto dark = GameObject::Create("Dark");
  GameSession::Current().options.LightThemeColor = {1, 1, 1, 1};
  GameSession::Current().options.DarkThemeColor = {0, 0, 0.2f, 1};
  auto c = OpenSet(set);
  c->LightThemeObject = light;
  c->DarkThemeObject = dark;
  // The two objects are assigned only after opening, so the theme is applied again by hand to
  // reach them.
  c->RenderTheme();
  EXPECT_TRUE(dark->ActiveSelf());
  EXPECT_FALSE(light->ActiveSelf());
  EXPECT_EQ(camera->BackgroundColor(), GameSession::Current().options.DarkThemeColor);
  c->ChangeTheme();
  EXPECT_TRUE(light->ActiveSelf());
  EXPECT_FALSE(dark->ActiveSelf());
  EXPECT_EQ(camera->BackgroundColor(), GameSession::Current().options.LightThemeColor);
  // Light is stored as 0 and dark as 1. The fallback of -1 makes a preference that was never
  // written fail the check.
  EXPECT_EQ(PreferenceStore::GetInt("Theme", -1), 0);
  c->ChangeTheme();
  EXPECT_TRUE(dark->ActiveSelf());
  EXPECT_EQ(PreferenceStore::GetInt("Theme", -1), 1);
}

TEST_F(BuildSceneTest, SearchHintPointsAtTheFirstPieceOfTheGroupOnTheFloorAndHides) {
  // Bricks 0, 1 and 3 are alike.
  auto set = MakeModel(15, 4, {"Red", "Red", "Blue", "Red"});
  OpenSet(set);
  RunFrames(1);
  SettleBatch();
  // Copy 0 is moved into the open so that its marker position is well defined.
  ASSERT_TRUE(Isolate(*Copy(0)));
  RunFrames(1);

  controller->SearchHint();
  ASSERT_TRUE(hintMarker->gameObject().ActiveSelf());
  EXPECT_EQ(hint->target.Get(), Copy(0));
  // The marker belongs 1.5 units above the piece in the world, and 30 pixels are added after
  // projecting to the screen. The piece's position is read at each call, so the same helper serves
  // after the piece has moved.
  const auto expected = [&](GameObject* piece) {
    return ScreenOf(piece->transform().Position() + glm::vec3(0, 1.5f, 0)) + glm::vec2(0, 30);
  };
  EXPECT_LT(glm::distance(glm::vec2(hintMarker->transform().Position()), expected(Copy(0))), 0.5f);
  // It follows the piece.
  Copy(0)->GetComponent<Rigidbody>()->SetUseGravity(false);
  // With gravity off the piece stays at this spot while the marker catches up in the next frame.
  Copy(0)->transform().SetPosition({1.0f, 0.15f, -1.0f});
  RunFrames(1);
  EXPECT_LT(glm::distance(glm::vec2(hintMarker->transform().Position()), expected(Copy(0))), 1.0f);

  // The required copy is gone from the floor: the first alias on the floor is shown.
  Copy(0)->SetActive(false);
  controller->SearchHint();
  EXPECT_EQ(hint->target.Get(), Copy(1));
  EXPECT_TRUE(hintMarker->gameObject().ActiveSelf());

  // No member of the group on the floor: hidden.
  Copy(1)->SetActive(false);
  // With copies 0, 1 and 3 all off, the group has nothing on the floor. Copy 2 is still there but
  // is of another kind and must not be pointed at.
  Copy(3)->SetActive(false);
  controller->SearchHint();
  EXPECT_FALSE(hintMarker->gameObject().ActiveSelf());
  EXPECT_FALSE(hint->target);

  // Placing any piece hides a shown marker.
  Copy(1)->SetActive(true);
  controller->SearchHint();
  ASSERT_TRUE(hintMarker->gameObject().ActiveSelf());
  // Copy 1 stands in for brick 0, so the tap places a brick through an alias and the marker must
  // go just as it does for the required copy.
  ASSERT_NO_FATAL_FAILURE(Tap(*Copy(1)));
  EXPECT_EQ(GameSession::Current().build.currentPieceIndex, 1);
  EXPECT_FALSE(hintMarker->gameObject().ActiveSelf());
  EXPECT_FALSE(hint->target);
}

TEST_F(BuildSceneTest, SearchHintDoesNothingWithoutACopyAtTheIndex) {
  auto set = MakeModel(20, 3, {"Red", "Red", "Red"});
  OpenSet(set);
  RunFrames(1);
  SettleBatch();
  // Makes the hint settle on copy 1 first. With a marker already showing, leaving it untouched can
  // be told apart from hiding it or picking a new target.
  Copy(0)->SetActive(false);
  controller->SearchHint();
  ASSERT_EQ(hint->target.Get(), Copy(1));
  // The required brick has no working copy: the marker shown before stays where it is.
  GameSession::Current().build.BrickArrLocal[0] = {};
  controller->SearchHint();
  EXPECT_TRUE(hintMarker->gameObject().ActiveSelf());
  EXPECT_EQ(hint->target.Get(), Copy(1));
}

TEST_F(BuildSceneTest, SearchHintStaysOffForAPieceBehindTheCamera) {
  auto set = MakeModel(16, 2);
  OpenSet(set);
  RunFrames(1);
  SettleBatch();
  GameObject* copy = Copy(0);
  copy->GetComponent<Rigidbody>()->SetUseGravity(false);
  copy->transform().SetPosition({0, 9, -12});
  controller->SearchHint();
  // A point behind the camera can still come out at ordinary screen coordinates, so the position
  // on the screen alone would not reveal this case.
  EXPECT_FALSE(hintMarker->gameObject().ActiveSelf());
}

TEST_F(BuildSceneTest, PlacementsPlayTheirSoundOnceIn300MsAndReuseTheSparkles) {
  auto set = MakeModel(17, 4);
  OpenSet(set);
  RunFrames(1);
  SettleBatch();
  // PooledCount gives the idle effects only. The first placement takes the single idle one and the
  // second has to make another, so the count is 0; both return, giving 2, and the third placement
  // takes one, leaving 1.
  ASSERT_EQ(particles->PooledCount("stars2"), 1);
  ASSERT_NO_FATAL_FAILURE(PlaceCurrent());
  ASSERT_NO_FATAL_FAILURE(PlaceCurrent());  // 2 frames later: the sound is held back
  EXPECT_EQ(SoundsStarted(4), 1);
  EXPECT_EQ(particles->PooledCount("stars2"), 0) << "both sparkles are playing";
  // About half a second, which is past the 300 ms in which the sound is held back and long enough
  // for both effects to finish.
  RunFrames(30);
  EXPECT_EQ(particles->PooledCount("stars2"), 2) << "the pool grew by one and both came back";
  ASSERT_NO_FATAL_FAILURE(PlaceCurrent());
  EXPECT_EQ(SoundsStarted(4), 2);
  EXPECT_EQ(particles->PooledCount("stars2"), 1) << "an idle one was reused";
}

TEST_F(BuildSceneTest, ResetStartsTheSetOverWithTheTimerFromZero) {
  auto set = MakeModel(18, 12);
  auto c = OpenSet(set);
  RunFrames(1);
  SettleBatch();
  ASSERT_NO_FATAL_FAILURE(PlaceCurrent());
  ASSERT_NO_FATAL_FAILURE(PlaceCurrent());
  // Lets the timer move on, so that the reset has a time to clear.
  RunFrames(60);
  c->ResetSet();
  // Index, time and label are checked before another frame runs, so ResetSet must have put them
  // back itself; only the new copies take further frames.
  EXPECT_EQ(GameSession::Current().build.currentPieceIndex, 0);
  EXPECT_EQ(set->currentTime, 0);
  EXPECT_EQ(TextOf(pieceText), "0/12");
  RunFrames(1);
  SettleBatch();
  EXPECT_EQ(ActiveCopies(), Range(0, 10)) << "the placed copies came back with the new batch";
  EXPECT_TRUE(Highlighted(Brick(0), highlight));
  EXPECT_FALSE(Brick(1)->ActiveSelf());
  RunFrames(30);
  // A timer still running from before the reset would count alongside the new one and push this
  // past 1.
  EXPECT_EQ(set->currentTime, 1) << "one timer, counting from zero";
}

TEST_F(BuildSceneTest, ACopyWhoseMeshSitsOnAChildLandsOnTheFloorAndLeavesItWholeWhenPlaced) {
  // Brick 1 keeps its mesh on a child (with a switched-off decoy child before it).
  auto set = MakeSetWithModel(21, "Set21");
  set->totalPieces = 3;
  for (int i = 0; i < 3; ++i) {
    auto brick = GameObject::Create("Brick" + std::to_string(i), set->modelPrefab.Get());
    brick->transform().SetLocalPosition({0, kBrickStep * static_cast<float>(i), 0});
    GameObject* holder = brick.Get();
    if (i == 1) {
      auto decoy = GameObject::Create("Decoy", brick.Get());
      decoy->SetActive(false);
      // The decoy has a mesh of its own, so a search that took the first mesh it found, without
      // asking whether the child is active, would give the collider to the wrong object.
      decoy->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::CreateBox({0.1f, 0.1f, 0.1f}, "Dot"));
      holder = GameObject::Create("Mesh", brick.Get()).Get();
    }
    holder->AddComponent<MeshFilter>()->SetSharedMesh(brickMesh);
    holder->AddComponent<MeshRenderer>()->SetSharedMaterial(
        std::make_shared<Material>("M" + std::to_string(i), standard));
  }
  RunFrames(1);
  OpenSet(set);
  RunFrames(1);
  SettleBatch();
  GameObject* copy = Copy(1);
  ASSERT_NE(copy, nullptr);
  GameObject* mesh = copy->FindChild("Mesh");
  ASSERT_NE(mesh, nullptr);
  ASSERT_TRUE(mesh->GetComponent<MeshCollider>());
  EXPECT_TRUE(mesh->GetComponent<MeshCollider>()->Convex());
  EXPECT_FALSE(copy->FindChild("Decoy")->GetComponent<MeshCollider>());
  EXPECT_FLOAT_EQ(mesh->GetComponent<Rigidbody>()->Mass(), 10.0f);
  // The index is on the child that carries the collider and on the copy's root as well, so the
  // piece can be identified from either object.
  EXPECT_EQ(mesh->GetComponent<Piece>()->PieceId, 1);
  EXPECT_EQ(copy->GetComponent<Piece>()->PieceId, 1);
  EXPECT_GT(mesh->transform().Position().y, -0.2f) << "the copy fell through the floor";

  // Places brick 0 so that brick 1 becomes the required one. Without this the tap on copy 1 would
  // merely drop it.
  PlaceCurrent();
  // The press lands on the child's collider; the whole copy leaves the floor.
  copy->transform().SetPositionAndRotation(kTapSpot, glm::quat(1, 0, 0, 0));
  // Lets the copy come to rest first; the press is then aimed at where the mesh child really is,
  // not at the spot the root was put.
  RunFrames(20);
  const glm::vec2 p = ScreenOf(mesh->transform().Position());
  Pointer(p, true);
  Pointer(p, false);
  EXPECT_EQ(GameSession::Current().build.currentPieceIndex, 2);
  EXPECT_FALSE(copy->ActiveSelf());
  EXPECT_EQ(ActiveCopies(), Ints{2});
  // Of three copies two have been placed, and the one with the child mesh must count as a single
  // piece.
  EXPECT_EQ(BrickConstructorManager::CountRemainingBricks(), 1);

  // An object without a mesh gets a warning, but still receives its body and its piece index.
  auto bare = GameObject::Create("Bare");
  BrickConstructorManager::AddMeshColliderAndRigidbody(*bare, 5);
  EXPECT_TRUE(Log::Contains(LogLevel::Warning,
                            "❗ MeshFilter не найден у детали Bare (ни у объекта, ни у детей)"));
  EXPECT_TRUE(bare->GetComponent<Rigidbody>());
  EXPECT_EQ(bare->GetComponent<Piece>()->PieceId, 5);
}

TEST_F(BuildSceneTest, CopiesThatLeaveTheTrayOrFallUnderTheFloorArePutBackAtTheSpawnPoint) {
  auto set = MakeModel(23, 6);
  auto c = OpenSet(set);
  // Reaches from -4 to 4 across the floor and down to -1. Copy 2 at height -6 is below it and copy
  // 3 at x = 6 is beside it, so each leaves through a different side.
  c->playArea = Bounds::FromMinMax({-4, -1, -4}, {4, 100, 4});
  RunFrames(1);
  SettleBatch();
  Copy(2)->transform().SetPosition({0, -6, 0});    // fell through the floor
  Copy(3)->transform().SetPosition({6, 0.2f, 0});  // over a wall, still on the big floor
  Copy(4)->SetActive(false);                       // placed: left alone
  Copy(4)->transform().SetPosition({0, -9, 0});
  // Time enough both for the check to notice the strays and for them to drop back to the floor.
  RunFrames(60);
  for (int i : {2, 3}) {
    const glm::vec3 p = Copy(i)->transform().Position();
    EXPECT_LT(std::hypot(p.x, p.z), 2.5f) << i;
    EXPECT_GT(p.y, -0.1f) << i;
    EXPECT_TRUE(Copy(i)->ActiveSelf()) << i;
  }
  // An exact match: the inactive copy is outside the area too, and putting it back would bring a
  // placed piece into play again.
  EXPECT_FLOAT_EQ(Copy(4)->transform().Position().y, -9.0f);
}

// The time a set is finished in becomes its best time when there is none yet or it is faster.
class BestTimeTest : public BuildSceneTest, public ::testing::WithParamInterface<Ints> {};

TEST_P(BestTimeTest, IsRecordedWhenTheLastBrickGoesIn) {
  // The best time in the file before the set is finished and the one expected afterwards.
  const int bestBefore = GetParam()[0], bestAfter = GetParam()[1];
  auto set = MakeModel(24, 2);
  Files::CreateDirectory(folder_.File("BrickSaves"));
  // One of two bricks is placed after 50 seconds. The expected 50 holds only if the last brick
  // goes in before the timer's next tick, so extra frames added to this test could turn it into
  // 51.
  ASSERT_TRUE(Files::WriteAllText(ProgressFile(24),
                                  R"({"id":"24","currentPieces":1,"currentTime":50,"bestTime":)" +
                                      std::to_string(bestBefore) + R"(,"currentPieceIndex":1})"));
  OpenSet(set);
  RunFrames(1);
  SettleBatch();
  EXPECT_EQ(set->bestTime, bestBefore) << "nothing changes before the set is finished";
  PlaceCurrent();
  ASSERT_EQ(GameSession::Current().build.currentPieceIndex, 2);
  EXPECT_EQ(set->bestTime, bestAfter);
  EXPECT_NE(ReadText(ProgressFile(24)).find("\"bestTime\":" + std::to_string(bestAfter)),
            std::string::npos)
      << ReadText(ProgressFile(24));
}

// A best time of 0 means there is none yet, so 50 is taken. 80 is slower and gives way to 50,
// while 20 is faster and stays.
INSTANTIATE_TEST_SUITE_P(Cases, BestTimeTest,
                         ::testing::Values(Ints{0, 50}, Ints{80, 50}, Ints{20, 20}));

TEST_F(BuildSceneTest, FastTapsDuringARefillNeverOverfillTheFloor) {
  auto set = MakeModel(22, 40);
  OpenSet(set);
  RunFrames(1);
  SettleBatch();
  std::size_t most = 0;
  for (int placed = 0; placed < 25; ++placed) {
    // Taps can outrun the refill, so this waits up to 40 frames for the required copy to exist and
    // be active before tapping it.
    for (int wait = 0;
         wait < 40 && !(Copy(GameSession::Current().build.currentPieceIndex) &&
                        Copy(GameSession::Current().build.currentPieceIndex)->ActiveInHierarchy());
         ++wait)
      RunFrames(1);
    PlaceCurrent();
    // Copies a batch has taken but not yet put on the floor count too. Without them, a second
    // refill started too early would not show in the number.
    most = std::max(
        most, ActiveCopies().size() + static_cast<std::size_t>(controller->ReservedCopyCount()));
  }
  EXPECT_EQ(GameSession::Current().build.currentPieceIndex, 25);
  // A refill of 10 may start when 5 pieces are left, which makes 15 the most that can be out or on
  // the way.
  EXPECT_LE(most, 15u) << "a batch and the refill threshold at most";
}

TEST_F(BuildSceneTest, ASpawnPointGoneInTheMiddleOfABatchEndsIt) {
  auto set = MakeModel(20, 6);
  OpenSet(set);
  RunFrames(1);
  ASSERT_EQ(ActiveCopies(), Ints{0});
  // Only the first of six copies is out by now, so the spawn point disappears while the batch
  // still has five to go.
  GameObject::Destroy(spawnPoint.Get());
  SettleBatch();
  EXPECT_EQ(ActiveCopies(), Ints{0}) << "no piece lands anywhere else";
  EXPECT_TRUE(Log::Contains("❗ SpawnPoint или детали не заданы!"));
}

TEST_F(BuildSceneTest, TheControllerShowsTheBannerAndOnDestroyHidesItAndStopsListening) {
  auto ads = std::make_shared<SimulatedAdService>();
  world().AddSystem(ads);
  ads->Initialize("key", AdService::kBanner);
  RunFrames(1);
  auto set = MakeModel(21, 3);
  auto c = OpenSet(set);
  RunFrames(1);
  EXPECT_TRUE(ads->BannerVisible());
  ASSERT_FALSE(ads->Shown().empty());
  // The latest request must name both the position at the bottom and the placement called banner.
  EXPECT_EQ(ads->Shown().back(),
            std::make_pair(AdService::kShowBannerBottom, std::string("banner")));
  SettleBatch();
  GameObject::Destroy(&c->gameObject());
  // The controller's clean-up is checked only after a frame has passed, since destruction need not
  // be finished when Destroy returns.
  RunFrames(1);
  EXPECT_FALSE(ads->BannerVisible());
  // The event belongs to the session and outlives the controller. A handler left behind would be
  // called for an object that no longer exists.
  EXPECT_FALSE(GameSession::Current().build.OnBrickArrayReady.HasSubscribers());
}

TEST_F(BuildSceneTest, InMainMenuModeTheControllerMakesNoModelCopy) {
  auto set = MakeModel(22, 3);
  GameSession::Current().build.SelectedSet = set;
  auto object = GameObject::Create("BrickConstructor");
  // Kept inactive until its fields are set, so that the controller starts with MainMenuMode
  // already on.
  object->SetActive(false);
  auto c = object->AddComponent<BrickConstructorManager>();
  c->MainMenuMode = true;
  c->RotationPoint = rotationPoint;
  object->SetActive(true);
  RunFrames(1);
  EXPECT_EQ(rotationPoint->ChildCount(), 0);
  // Only the model copy is left out; the controller still registers itself as the session's
  // current one.
  EXPECT_EQ(GameSession::Current().build._instance.Get(), c.Get());
}

TEST_F(BuildSceneTest, NoSpawnPointSpawnsNothing) {
  auto set = MakeModel(19, 3);
  auto c = OpenSet(set);
  // Removed after opening but before the first frame, so that the very first batch meets the
  // missing point.
  c->SpawnPoint = {};
  RunFrames(1);
  SettleBatch();
  EXPECT_TRUE(Log::Contains("❗ SpawnPoint или детали не заданы!"));
  EXPECT_TRUE(ActiveCopies().empty());
  // The batch has to be refused before it takes any copies. Had the index moved, those copies
  // would be skipped by a later batch.
  EXPECT_EQ(GameSession::Current().build.currentSpawnIndex, 0);
}

}  // namespace
}  // namespace kavo
