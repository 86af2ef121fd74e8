/*
 * Runs short text scripts against a small headless screen and checks the runner's status, exit
 * code and failure text. A script is parsed, installed into the world as a runner and then
 * advanced frame by frame; its taps, drags and keys pass through the same input as a player's, so
 * the widgets react by their own rules. The fixture's screen holds one widget for each situation a
 * script can meet, such as hidden, locked or covered. Positions, timings and creation order in the
 * fixture are tied to numbers in the scripts.
 */
#include "platform/automation/script_runner.h"
#include "platform/services/simulated_ad_service.h"

#include "engine_fixture.h"
#include "platform/clock.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/text_input.h"
#include "platform/ui/ui_system.h"

namespace kavo {
namespace {

// Shows its object's first child after half a second of game time.
class ShowLater : public ComponentT<ShowLater> {
 public:
  float left = 0.5f;
  void OnFrame() override {
    // At 1/60 s a frame this takes about 30 frames, well inside the two seconds that the script's
    // until line allows.
    left -= Time::DeltaTime();
    if (left <= 0.0f && gameObject().ChildCount() > 0)
      gameObject().Child(0)->SetActive(true);
  }
};

// A screen of 1080x1920 with a canvas at scale 1: a button that counts its clicks into a
// label, a hidden popup, a locked button, a button under a cover, a name field and a slider.
class ScriptRunnerTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    TextInput::Reset();
    Clock::UseSystemClock();
    // The base set-up has created the world by now, and the interface system goes in before the
    // canvas and its widgets are made.
    UiSystem::Install(world());
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto play = Widget("Play", {540, 1500});
    label = GameObject::Create("Label", canvas.Get())->AddComponent<Text>();
    label->text = "clicked 0";
    play->AddComponent<Button>()->AddListener(
        [this] { label->text = "clicked " + std::to_string(++clicks); });
    Widget("Popup", {540, 1200})->SetActive(false);
    auto locked = Widget("Locked", {540, 1000})->AddComponent<Button>();
    locked->interactable = false;
    Widget("Under", {540, 800})->AddComponent<Button>();
    // Same place and size as Under but created after it, so it lies on top and takes the tap meant
    // for the button.
    Widget("Cover", {540, 800});
    field = Widget("Name", {540, 600})->AddComponent<InputField>();
    auto slider = Widget("Volume", {540, 400});
    // Replaces the 300 by 120 box from Widget. At 800 wide around x = 540 the slider runs from 140
    // to 940, exactly the path of the drag in the script.
    slider->GetComponent<RectTransform>()->Set(glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0.5f),
                                               {0, 400 - 960}, {800, 80});
    volume = slider->AddComponent<Slider>();
    auto later = GameObject::Create("Later", canvas.Get());
    later->AddComponent<ShowLater>();
    Widget("Banner", {540, 200}, later.Get())->SetActive(false);
  }
  void TearDown() override {
    // Scripts can set the clock, which outlives the test, so the system clock is put back for the
    // tests that follow.
    Clock::UseSystemClock();
    EngineTest::TearDown();
  }
  // Makes an object with an image, centred on a screen position. Without a parent it goes under
  // the canvas, which must exist by then.
  Handle<GameObject> Widget(const std::string& name, glm::vec2 centre,
                            GameObject* parent = nullptr) {
    auto o = GameObject::Create(name, parent ? parent : canvas.Get());
    // Anchors and pivot sit in the middle of the 1080x1920 screen, so the centre (540, 960) is
    // subtracted: Play at (540, 1500) gets the offset (0, 540).
    o->AddComponent<RectTransform>()->Set(glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0.5f),
                                          centre - glm::vec2(540, 960), {300, 120});
    o->AddComponent<Image>();
    return o;
  }
  // Plays the script; the runner's status after at most `maxFrames` frames.
  ScriptRunner& Play(const std::string& text, int maxFrames = 600) {
    Script script;
    std::string error;
    // The name given here is what failure texts begin with, as in "t.txt:1:".
    EXPECT_TRUE(Script::Parse(text, "t.txt", script, error)) << error;
    runner = ScriptRunner::Install(world(), std::move(script));
    // Ends as soon as the script passes or fails. The limit of 600 frames is ten seconds of game
    // time, and a script that needs longer is returned still running.
    for (int i = 0; i < maxFrames && runner->GetStatus() == ScriptRunner::Status::Running; ++i)
      RunFrames(1);
    // The reference is to the object held by `runner`, which the next Play replaces, so read the
    // results before playing another script.
    return *runner;
  }

  Handle<GameObject> canvas;
  Handle<Text> label;
  Handle<InputField> field;
  Handle<Slider> volume;
  int clicks = 0;
  std::shared_ptr<ScriptRunner> runner;
};

TEST_F(ScriptRunnerTest, PlaysTheInterfaceThroughThePlayersInput) {
  // The banner appears half a second into the run, so the steps before expect-hidden have to stay
  // shorter than that. The object Gone does not exist, which until accepts as hidden. The line
  // after quit would fail if it were reached.
  ScriptRunner& r = Play(
      "tap Canvas/Play\n"
      "expect-text Canvas/Label clicked 1\n"
      "tap 540 1500\n"
      "expect-text Canvas/Label clicked 2\n"
      "tap Canvas/Name\n"
      "type Kavö\n"
      "key backspace\n"
      "expect-text Canvas/Name Kav\n"
      "key enter\n"
      "drag 140 400 940 400 0.25\n"
      "expect-hidden Canvas/Later/Banner\n"
      "until Canvas/Later/Banner visible 2\n"
      "until Canvas/Popup hidden 0\n"
      "until Canvas/Gone hidden\n"
      "expect-visible Canvas/Later/Banner\n"
      "clock SET 2026-05-01T10:00:00+02:00\n"
      "clock ADD 1d\n"
      "clock ADD -3h\n"
      "quit\n"
      "tap Canvas/Missing\n");
  EXPECT_EQ(r.GetStatus(), ScriptRunner::Status::Passed) << r.Failure();
  EXPECT_EQ(r.ExitCode(), 0);
  // One tap by path and one by the coordinates of the same button's centre.
  EXPECT_EQ(clicks, 2);
  EXPECT_FALSE(field->IsFocused());
  // The drag ends at the slider's right edge, x = 940, which is its largest value.
  EXPECT_FLOAT_EQ(volume->Value(), volume->MaxValue());
  // 10:00 at +02:00 is 08:00 universal; a day more and three hours less give 05:00 on 2 May, which
  // is 07:00 local.
  EXPECT_EQ(Clock::Now(), DateTime::Make(2026, 5, 2, 7, 0, 0));
  EXPECT_EQ(Clock::LocalOffsetMinutes(), 120);
  EXPECT_TRUE(engine_->QuitRequested());
}

// Records the game's keys that went down, frame by frame.
class KeyRecorder : public ComponentT<KeyRecorder> {
 public:
  std::vector<Key> seen;
  void OnFrame() override {
    // Keys pressed in the same frame would be noted in the order of this list. The test expects F
    // before A, the reverse of the list, so it also shows that the script gives each key a frame
    // of its own.
    for (Key k : {Key::A, Key::F, Key::R, Key::T, Key::Escape, Key::F11, Key::Left, Key::Right,
                  Key::Up, Key::Down, Key::Enter})
      if (Input::KeyPressed(k))
        seen.push_back(k);
  }
};

TEST_F(ScriptRunnerTest, KeysGoToTheFocusedFieldOrElseToTheGame) {
  auto recorder = GameObject::Create("Keys")->AddComponent<KeyRecorder>();
  // After abc, left puts the caret between b and c, and backspace removes the b, leaving ac. The
  // first Enter takes the focus from the field, so the second one reaches the game.
  ScriptRunner& r = Play(
      "key f\nkey A\nkey r\nkey t\nkey esc\nkey F11\nkey left\nkey right\nkey up\nkey down\n"
      "tap Canvas/Name\ntype abc\nkey left\nkey backspace\nkey end\nkey enter\n"
      "expect-text Canvas/Name ac\nkey enter\n");
  EXPECT_EQ(r.GetStatus(), ScriptRunner::Status::Passed) << r.Failure();
  // The field took its caret keys and Enter; the Enter after it went to the game.
  const std::vector<Key> expected = {Key::F,      Key::A,    Key::R,    Key::T,
                                     Key::Escape, Key::F11,  Key::Left, Key::Right,
                                     Key::Up,     Key::Down, Key::Enter};
  // Left was pressed twice but is expected once, since the press during typing belonged to the
  // field.
  EXPECT_EQ(recorder->seen, expected);
  // A field's own key without a focused field fails.
  Play("key backspace\n");
  EXPECT_EQ(runner->Failure(), "t.txt:1: no input field has the focus to take the key");
}

TEST_F(ScriptRunnerTest, WaitsAndFramesCountGameTimeAndFrames) {
  const std::uint64_t before = Time::FrameCount();
  ScriptRunner& r = Play("frames 10\nwait 0.5\n");
  EXPECT_EQ(r.GetStatus(), ScriptRunner::Status::Passed) << r.Failure();
  // The scene's first frame, 10 frames, 30 frames of 1/60 s, then the frame the script ends in.
  EXPECT_EQ(Time::FrameCount() - before, 42u);
}

TEST_F(ScriptRunnerTest, AFailingLineStopsTheRunWithItsNumber) {
  struct Case {
    const char* script;
    const char* failure;
  };
  // Texts are matched as parts of the failure. The first two include the line number, and the
  // second shows that a passing line before the failing one is counted. Unlike until,
  // expect-hidden refuses a path that does not resolve, so a misspelt name cannot pass as hidden.
  const Case cases[] = {
      {"tap Canvas/Popup", "t.txt:1: 'Canvas/Popup' is hidden"},
      {"log x\ntap Canvas/Locked", "t.txt:2: 'Canvas/Locked' is not interactable"},
      {"tap Canvas/Under", "'Canvas/Under' is covered by 'Canvas/Cover'"},
      {"tap Canvas/Missing", "'Canvas' has no child 'Missing'"},
      {"tap Menu/Play", "no top-level object 'Menu'"},
      {"tap Canvas/Play[1]", "has no child 'Play[1]'"},
      {"tap 5000 10", "outside the screen of 1080x1920"},
      {"until Canvas/Popup visible 0.25", "did not become visible within 0.25 s"},
      {"until Canvas/Play hidden 0.25", "'Canvas/Play' was still visible after 0.25 s"},
      {"type abc", "no input field has the focus"},
      {"expect-text Canvas/Label nope", "shows \"clicked 0\", expected \"nope\""},
      {"expect-text Canvas/Cover x", "'Canvas/Cover' shows no text"},
      {"expect-visible Canvas/Popup", "'Canvas/Popup' is hidden"},
      {"expect-hidden Canvas/Play", "'Canvas/Play' is visible"},
      {"expect-hidden Canvas/Gone", "does not resolve"},
      {"screenshot shot.png", "screenshot needs a window"},
  };
  for (const Case& c : cases) {
    // The cases share one screen, so none may change it for the next. The click count staying at 0
    // shows that no refused tap reached Play.
    ScriptRunner& r = Play(c.script);
    EXPECT_EQ(r.GetStatus(), ScriptRunner::Status::Failed) << c.script;
    EXPECT_EQ(r.ExitCode(), 1);
    EXPECT_NE(r.Failure().find(c.failure), std::string::npos) << c.script << " -> " << r.Failure();
    EXPECT_EQ(clicks, 0);
  }
}

TEST_F(ScriptRunnerTest, ATapUnderAFullScreenAdFailsNamingTheAdCard) {
  SimulatedAdService::Settings settings;
  // Keeps the card open until CloseCard, so that it still covers the screen when the script taps.
  settings.autoClose = false;
  auto ads = std::make_shared<SimulatedAdService>(settings);
  world().AddSystem(ads);
  ads->Initialize("key", AdService::kInterstitial);
  RunFrames(1);
  // With no card on the screen the tap would simply succeed, so the rest of the test makes no
  // sense unless the ad is showing.
  ASSERT_TRUE(ads->Show(AdService::kShowInterstitial, "default"));
  ScriptRunner& covered = Play("tap Canvas/Play");
  EXPECT_EQ(covered.GetStatus(), ScriptRunner::Status::Failed);
  EXPECT_NE(covered.Failure().find("'Canvas/Play' is covered by the full-screen ad card"),
            std::string::npos)
      << covered.Failure();
  EXPECT_EQ(clicks, 0) << "nothing under the card was pressed";
  ads->CloseCard();
  // The same script passes once the card is gone, which shows that the card alone was in the way.
  ScriptRunner& shown = Play("tap Canvas/Play");
  EXPECT_EQ(shown.GetStatus(), ScriptRunner::Status::Passed) << shown.Failure();
  EXPECT_EQ(clicks, 1);
}

TEST_F(ScriptRunnerTest, ARunThatEndsEarlyFailsTheCurrentLine) {
  ScriptRunner& r = Play("log a\nwait 100\n", 5);
  ASSERT_EQ(r.GetStatus(), ScriptRunner::Status::Running);
  // Turns the unfinished run into a failure: the reason given here is put between the current
  // line's number and the closing words, and the exit code becomes 1.
  r.EndedEarly("the run stopped after 5 frames");
  EXPECT_EQ(r.ExitCode(), 1);
  EXPECT_EQ(r.Failure(), "t.txt:2: the run stopped after 5 frames before this line was done");
}

}  // namespace
}  // namespace kavo
