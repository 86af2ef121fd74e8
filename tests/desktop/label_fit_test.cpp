// Every label of every screen fits its rectangle at no less than 80 % of its design size, in
// each of the six languages and at a tall phone window, a laptop window and a full-HD one.
// Measured with the interface fonts, as the renderer draws.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "building/brick_constructor_manager.h"
#include "building/brick_progress_manager.h"
#include "building/brick_set_array.h"
#include "building/search_hint_ui.h"
#include "content/build_scene_builder.h"
#include "content/content_loader.h"
#include "content/menu/menu_scene_builder.h"
#include "platform/desktop/font_atlas.h"
#include "platform/desktop/font_face.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/label_fit.h"
#include "platform/ui/rect_transform.h"
#include "platform/window.h"
#include "profile/event_saving_system.h"
#include "profile/game_data_fixture.h"
#include "profile/game_session.h"
#include "profile/session_profile.h"
#include "shell/audio_system.h"
#include "shell/language_manager.h"
#include "shell/logo_appearance.h"
#include "shell/main_menu_manager.h"
#include "shell/options.h"
#include "shell/particle_manager.h"

namespace kavo {
namespace {

// Smallest drawn size as a share of the design size: a label designed at 50 may shrink to 40 but
// no further.
constexpr float kLeastShare = 0.8f;

struct WindowSize {
  int width, height;
};
// One upright window of 9:16 and two of 16:9. The last two share a shape, so they differ only in
// how many pixels there are to fit into.
const WindowSize kSizes[] = {{540, 960}, {1280, 720}, {1920, 1080}};

// Walks up the parents and puts each name in front, giving "Root/Child/Leaf", the form that AtPath
// takes, so a path from a failure message can be tried there as it stands.
std::string PathOf(const GameObject& object) {
  std::string path = object.Name();
  for (const GameObject* p = object.Parent(); p; p = p->Parent())
    path = p->Name() + "/" + path;
  return path;
}

// The shown child of `object` by that name.
GameObject* ChildNamed(GameObject& object, const std::string& name) {
  // Looks at direct children only and takes the first of that name. Whether it is shown is not
  // asked here: AtPath checks that once, for the object at the end of the path.
  for (int i = 0; i < object.ChildCount(); ++i)
    if (GameObject* child = object.Child(i); child && child->Name() == name)
      return child;
  return nullptr;
}

// An object by its path from a shown root ("MenuCanvas/TabBar/ShopTabButton").
GameObject* AtPath(const std::string& path) {
  // The first part is looked up with GameObject::Find, the others one level at a time with
  // ChildNamed. A missing part leaves null and ends the walk, and an object hidden itself or
  // through a parent gives null as well, so callers get only what is on show.
  std::stringstream parts(path);
  std::string part;
  std::getline(parts, part, '/');
  auto root = GameObject::Find(part);
  GameObject* object = root.Get();
  while (object && std::getline(parts, part, '/'))
    object = ChildNamed(*object, part);
  return object && object->ActiveInHierarchy() ? object : nullptr;
}

// Each test starts with both fonts loaded and the menu and build scenes registered as 0 and 1.
// TearDown undoes the window before the base fixture, the reverse of SetUp.
class LabelFitTest : public testing::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    regular_.Load(InterfaceFonts::Regular());
    bold_.Load(InterfaceFonts::Bold());
    SceneManager::Register(0, [] { MenuSceneBuilder::Build(); });
    SceneManager::Register(1, [] { BuildSceneBuilder::Build(); });
    // A window that can fill the screen, so that the switch for it shows and is measured too.
    Window::Install([](bool) { return true; }, false);
  }
  void TearDown() override {
    Window::Uninstall();
    GameDataTest::TearDown();
  }

  // Without a loaded bold face, bold labels are measured with the regular one, which is why the
  // tests insist only on regular_ being loaded.
  const FontAtlas& Font(bool bold) const { return bold && bold_.Loaded() ? bold_ : regular_; }
  TextLayout::Settings Base(bool bold) const {
    TextLayout::Settings s;
    const FontAtlas& f = Font(bold);
    // Taken at size 1, so these are proportions that hold for a label of any size; the real size
    // reaches the fonts through the measure function instead.
    s.ascent = f.Ascent(1.0f);
    s.descent = f.Descent(1.0f);
    s.lineHeight = f.LineHeight(1.0f);
    return s;
  }

  // Opens the screen `at` by pressing the buttons of `path` in turn.
  bool Open(const std::vector<std::string>& presses) {
    // A button that is hidden, missing or refuses the click records a failure and drops the
    // remaining presses, as they count on the screen it would have opened.
    for (const std::string& name : presses) {
      GameObject* object = AtPath(name);
      Button* button = object ? object->GetComponent<Button>().Get() : nullptr;
      if (!button || !button->Click()) {
        ADD_FAILURE() << "no button " << name << " to press";
        return false;
      }
      // Lets the press take effect before the next path is looked up among the shown objects.
      RunFrames(3);
    }
    RunFrames(2);
    return true;
  }

  // Every shown label that does not fit, named with its path, the language and the window.
  void ExpectEveryLabelFits(const std::string& screen, const std::string& where) {
    // Counts the labels with text, so that a screen showing none fails at the end instead of
    // passing unmeasured.
    int measured = 0;
    auto measure = [&](std::string_view t, float size, bool bold) {
      return Font(bold).MeasureLine(t, size);
    };
    World::Current().VisitActive([&](GameObject& object) {
      auto rt = object.GetComponent<RectTransform>();
      if (!rt)
        return true;
      const Rect rect = rt->rect();
      std::optional<LabelFit> fit;
      std::string text;
      // An enabled Text is preferred; StyledText is tried only when there is none, so an object is
      // measured once at most.
      if (auto label = object.GetComponent<Text>(); label && label->Enabled()) {
        fit = LabelFit::Of(*label, rect, Base(IsBold(label->fontStyle)), measure);
        text = label->text;
      } else if (auto styled = object.GetComponent<StyledText>(); styled && styled->Enabled()) {
        fit = LabelFit::Of(*styled, rect, Base(IsBold(styled->fontStyle)), measure);
        text = styled->text;
      }
      if (fit && !text.empty())
        ++measured;
      // The margin of 0.001 keeps float rounding from failing a label right at the limit: 0.7995
      // passes, 0.79 does not. The message rounds to whole percent, so 0.746 prints as 75.
      if (fit && !text.empty() && (!fit->fits || fit->Share() < kLeastShare - 1e-3f))
        ADD_FAILURE() << PathOf(object) << " (" << screen << ", " << where << "): \"" << text
                      << "\" " << (fit->fits ? "shrinks to " : "overflows at ")
                      << static_cast<int>(fit->Share() * 100.0f + 0.5f) << " % of "
                      << fit->designSize << " in " << rect.width << "x" << rect.height;
      return true;
    });
    EXPECT_GT(measured, 0) << "no label shown on " << screen << ", " << where;
  }

  // Changes the stored preference and the live language together so that they agree. Both tests
  // call it before loading a scene, so the scene is built for this window and language.
  void Prepare(const WindowSize& size, int language) {
    Input::SetScreen(size.width, size.height, 160.0f);
    PreferenceStore::SetInt(Options::LanguageKey, language);
    LanguageManager::SetLanguage(language);
  }
  // `language` indexes Codes directly and must lie between 0 and kCount - 1, as the loops of both
  // tests ensure.
  static std::string Where(const WindowSize& size, int language) {
    return std::string(LanguageManager::Codes[static_cast<std::size_t>(language)]) + " " +
           std::to_string(size.width) + "x" + std::to_string(size.height);
  }

  FontAtlas regular_, bold_;
};

struct Screen {
  const char* name;
  std::vector<std::string> presses;
};

TEST_F(LabelFitTest, EveryMenuLabelFitsInEveryLanguageAndWindow) {
  ASSERT_TRUE(regular_.Loaded()) << "the interface fonts are needed to measure";
  const std::string tabs = "MenuCanvas/TabBar/";
  const std::string shop = "MenuCanvas/Tabs/ShopTab/";
  const std::string rewards = "MenuCanvas/Tabs/RewardsTab/";
  // The scene is loaded once per window and language and the screens are then opened one after
  // another in it. Each list therefore begins with a tab button, so that it works from whatever
  // screen came before.
  const std::vector<Screen> screens = {
      {"collection", {tabs + "CollectionTabButton"}},
      {"locked set", {tabs + "CollectionTabButton", "MenuCanvas/Tabs/CollectionTab/NextButton"}},
      {"packs", {tabs + "PacksTabButton"}},
      {"shop popular", {tabs + "ShopTabButton", shop + "Sections/PopularButton"}},
      {"shop sets", {tabs + "ShopTabButton", shop + "Sections/SetsButton"}},
      {"shop packs", {tabs + "ShopTabButton", shop + "Sections/PacksButton"}},
      {"shop coins", {tabs + "ShopTabButton", shop + "Sections/CoinsButton"}},
      {"calendar", {tabs + "RewardsTabButton", rewards + "CalendarButton"}},
      {"game pass", {tabs + "RewardsTabButton", rewards + "GamePassButton"}},
      {"quests", {tabs + "RewardsTabButton", rewards + "QuestsButton"}},
      {"options", {tabs + "OptionsTabButton"}},
      {"tools", {tabs + "CollectionTabButton", "MenuCanvas/Header/ToolsButton"}},
  };
  for (const WindowSize& size : kSizes)
    for (int language = 0; language < LanguageManager::kCount; ++language) {
      Prepare(size, language);
      SceneManager::LoadScene(0);
      RunFrames(3);
      // Hidden so that it is not among the active objects when the screens are measured.
      if (auto logo = GameObject::Find("LogoOverlay"))
        logo->SetActive(false);
      for (const Screen& screen : screens) {
        // The failure is already recorded by Open; measuring now would report the previous screen
        // under this one's name.
        if (!Open(screen.presses))
          continue;
        ExpectEveryLabelFits(screen.name, Where(size, language));
        // Closed again wherever it shows, or its labels would be measured along with the next
        // screen's.
        if (AtPath("MenuCanvas/ToolPanel"))
          Open({"MenuCanvas/ToolPanel/CloseToolsButton"});
      }
    }
}

TEST_F(LabelFitTest, EveryBuildSceneLabelFitsInEveryLanguageAndWindow) {
  ASSERT_TRUE(regular_.Loaded()) << "the interface fonts are needed to measure";
  ContentLoader::Sets();
  EventSavingSystem::LoadAll();
  for (const WindowSize& size : kSizes)
    for (int language = 0; language < LanguageManager::kCount; ++language) {
      Prepare(size, language);
      auto set = ContentLoader::SetById(1);
      ASSERT_TRUE(set);
      // The round before ended by completing this set, so its unlocking and progress are written
      // anew for each window and language, before the scene loads.
      EventSavingSystem::SetSetUnlocked(1, true);
      BrickProgressManager::Save(set, 7, 7);
      GameSession::Current().build.SelectedSet = set;
      world().LoadSceneNow(1);
      RunFrames(3);
      ExpectEveryLabelFits("heads-up display", Where(size, language));
      // Without auto-build pieces the button offers more for an advertisement.
      const std::int32_t pieces = SessionProfile().AutoBuildPieces;
      // The old count is kept in `pieces` and put back after measuring, so the later screens and
      // rounds do not run with the offer showing. The event is raised after both writes.
      SessionProfile().AutoBuildPieces = 0;
      GameSession::Current().OnAutoBuildPiecesUpdate.Raise();
      RunFrames(2);
      EXPECT_TRUE(GameObject::Find("PieceRewardButton")) << Where(size, language);
      ExpectEveryLabelFits("auto-build offer", Where(size, language));
      SessionProfile().AutoBuildPieces = pieces;
      GameSession::Current().OnAutoBuildPiecesUpdate.Raise();
      if (Open({"ResetButton"}))
        ExpectEveryLabelFits("restart question", Where(size, language));
      // A single object name containing a space, not a path: AtPath splits only at "/", so the
      // whole of it goes to GameObject::Find.
      Open({"RestartQuestion No"});
      // The last brick goes in: the completion card, once its counters have rolled.
      GameSession::Current().build.currentPieceIndex =
          static_cast<int>(GameSession::Current().build.BrickArr.size()) - 1;
      set->currentTime = 125;
      BrickConstructorManager::HighlightNextPiece();
      RunFrames(90);
      EXPECT_TRUE(GameObject::Find("CompletionOverlay")) << Where(size, language);
      ExpectEveryLabelFits("completion card", Where(size, language));
    }
}

}  // namespace
}  // namespace kavo
