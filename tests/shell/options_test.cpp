/*
 * Starts the options panel against prepared preferences and checks which settings reach the
 * session, the store, the sliders and the labels. Activating the panel is what loads the settings,
 * so a test writes its stored values and the system language first and builds the panel
 * afterwards. The stored first-launch mark decides the path: without it defaults are written, with
 * it the saved values are read and repaired. Later changes go through the options or the language
 * manager, which update the session and the store together, and visible labels follow a language
 * change through the session's event.
 */
#include <string>
#include <tuple>

#include "platform/application.h"
#include "platform/preference_store.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "profile/game_data_fixture.h"
#include "profile/game_session.h"
#include "shell/audio_system.h"
#include "shell/lang_text.h"
#include "shell/language_manager.h"
#include "shell/options.h"

namespace kavo {
namespace {

class OptionsTest : public testing::GameDataTest {
 protected:
  void SetUp() override { GameDataTest::SetUp(); }
  void TearDown() override {
    // The forced system language is static and would otherwise decide the first launch of later
    // tests.
    Application::SetSystemLanguageForTests(std::nullopt);
    GameDataTest::TearDown();
  }
  // The options panel with its language slider (0..5, whole numbers) and volume sliders.
  Handle<Options> MakePanel() {
    auto object = GameObject::Create("Options");
    // Activation loads the settings and puts the language on its slider, so the sliders have to be
    // wired before it.
    object->SetActive(false);
    language = object->AddComponent<Slider>();
    language->SetMaxValue(5);
    language->SetWholeNumbers(true);
    auto musicObject = GameObject::Create("Music");
    music = musicObject->AddComponent<Slider>();
    music->SetMaxValue(100);
    auto options = object->AddComponent<Options>();
    options->LanguageSlider = language;
    options->MusicSlider = music;
    object->SetActive(true);
    return options;
  }
  static Handle<LangText> MakeLabel(std::vector<std::string> variants) {
    auto object = GameObject::Create("Label");
    // The label picks its text when it is activated, so the Text and the variants must be in place
    // by then.
    object->SetActive(false);
    object->AddComponent<Text>();
    object->AddComponent<LangText>()->VariantsOfWords = std::move(variants);
    object->SetActive(true);
    return object->GetComponent<LangText>();
  }
  static std::string TextOf(const Handle<LangText>& label) {
    return label->gameObject().GetComponent<Text>()->text;
  }

  Handle<Slider> language, music;
};

// Each case gives the system language, the language index it should lead to and the code that the
// log prints for it.
class FirstLaunchTest
    : public OptionsTest,
      public ::testing::WithParamInterface<std::tuple<SystemLanguage, int, const char*>> {};

TEST_P(FirstLaunchTest, TakesTheSystemLanguageAndStoresTheDefaults) {
  const auto [system, index, code] = GetParam();
  Application::SetSystemLanguageForTests(system);
  MakePanel();
  EXPECT_EQ(GameSession::Current().options.Language, index);
  // The fallback of -1 tells a value that was really stored from one that is missing; a stored 0
  // is a valid language and theme.
  EXPECT_EQ(PreferenceStore::GetInt("Language", -1), index);
  EXPECT_EQ(PreferenceStore::GetInt("Theme", -1), 1);
  EXPECT_EQ(PreferenceStore::GetInt("MusicVolume", -1), 50);
  EXPECT_EQ(PreferenceStore::GetInt("SoundVolume", -1), 50);
  EXPECT_EQ(PreferenceStore::GetInt("TheFirstLaunch", -1), 1);
  EXPECT_TRUE(GameSession::Current().options.DarkTheme);
  EXPECT_TRUE(Log::Contains("[LanguageManager] First run: ")) << code;
  EXPECT_TRUE(Log::Contains(std::string(" -> ") + std::to_string(index) + " (" + code + ")"));
}

// French and German have their own indices, while a language the game does not know falls back to
// 0, the same as English.
INSTANTIATE_TEST_SUITE_P(Systems, FirstLaunchTest,
                         ::testing::Values(std::tuple{SystemLanguage::French, 4, "FR"},
                                           std::tuple{SystemLanguage::Other, 0, "EN"},
                                           std::tuple{SystemLanguage::English, 0, "EN"},
                                           std::tuple{SystemLanguage::German, 5, "DE"}));

TEST_F(OptionsTest, ALaterLaunchRestoresTheStoredSettingsAndKeepsTheLanguage) {
  // Marks this as a later launch. Without it the panel would take the first-launch path and write
  // defaults over the values below.
  PreferenceStore::SetInt("TheFirstLaunch", 1);
  PreferenceStore::SetInt("MusicVolume", 37);
  // Zero is a real choice here, silence and the light theme, and must not be taken for a missing
  // value.
  PreferenceStore::SetInt("SoundVolume", 0);
  PreferenceStore::SetInt("Theme", 0);
  PreferenceStore::SetInt("Language", 3);
  // A first launch would turn this into index 4, so the 3 that stays shows the system language is
  // no longer consulted.
  Application::SetSystemLanguageForTests(SystemLanguage::French);
  MakePanel();
  EXPECT_FLOAT_EQ(GameSession::Current().options.MusicVolume, 37.0f);
  EXPECT_FLOAT_EQ(GameSession::Current().options.SoundVolume, 0.0f);
  EXPECT_FALSE(GameSession::Current().options.DarkTheme);
  EXPECT_EQ(GameSession::Current().options.Language, 3);
  EXPECT_FLOAT_EQ(language->Value(), 3.0f);
  EXPECT_FALSE(Log::Contains("First run"));
  // The language slider is right as soon as the panel is active; the music slider gets its value
  // only once frames run.
  RunFrames(2);
  EXPECT_FLOAT_EQ(music->Value(), 37.0f) << "the first frame puts the volume on its slider";
}

// A damaged or hand-edited preferences file: every setting outside its range is repaired the
// same way, before anything reads it, clamped and stored so, with a warning naming the key.
TEST_F(OptionsTest, StoredSettingsOutOfRangeAreClampedAndNamed) {
  struct Case {
    const char* key;
    int stored, repaired;
  };
  // Values beyond a range go to its nearest end, such as 1000 to 100 and -5 to 0. The last case is
  // in range and must come through unchanged and without a warning.
  const Case cases[] = {
      {"Theme", 7, 1},         {"Theme", -1, 0},
      {"SoundVolume", -5, 0},  {"MusicVolume", 1000, 100},
      {"Language", 9, 5},      {"Language", -2, 0},
      {"ColorPatterns", 3, 1}, {"TheFirstLaunch", -4, 1},
      {"MusicVolume", 37, 37},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
    // Store and log are emptied per case, so neither a repaired value nor a warning can carry over
    // from the case before.
    PreferenceStore::DeleteAll();
    Log::Clear();
    // Written before the case's own value, so the case that damages this very key overwrites it.
    PreferenceStore::SetInt("TheFirstLaunch", 1);
    PreferenceStore::SetInt(c.key, c.stored);
    MakePanel();
    EXPECT_EQ(PreferenceStore::GetInt(c.key, -99), c.repaired);
    // Builds the text the warning must contain, for example "Theme" = 7 with the key in quotes. It
    // names the stored value, not the repaired one.
    const std::string named = std::string("\"") + c.key + "\" = " + std::to_string(c.stored);
    EXPECT_EQ(Log::Contains(named), c.stored != c.repaired);
    EXPECT_GE(GameSession::Current().options.MusicVolume, 0.0f);
    EXPECT_LE(GameSession::Current().options.MusicVolume, 100.0f);
    EXPECT_GE(GameSession::Current().options.SoundVolume, 0.0f);
    EXPECT_LE(GameSession::Current().options.SoundVolume, 100.0f);
    EXPECT_GE(GameSession::Current().options.Language, 0);
    EXPECT_LE(GameSession::Current().options.Language, 5);
    EXPECT_FALSE(Log::Contains("First run"));  // a repaired later launch stays a later launch
    // The two objects are found by name, so they are removed, with a frame to complete it, before
    // the next case creates others with the same names.
    GameObject::Destroy(GameObject::Find("Options").Get());
    GameObject::Destroy(GameObject::Find("Music").Get());
    RunFrames(1);
  }
  // Theme 7 read as the dark theme it was clamped to.
  PreferenceStore::SetInt("Theme", 7);
  MakePanel();
  EXPECT_TRUE(GameSession::Current().options.DarkTheme);
}

TEST_F(OptionsTest, TheLanguageSliderRoundsHalvesToEvenAndLabelsFollowAtOnce) {
  auto options = MakePanel();
  auto label = MakeLabel({"Build", "Собрать", "Construir", "Montar", "Construire", "Bauen"});
  // Half to even sends 2.5 down to 2 and 3.5 up to 4; ordinary rounding would give 3 for the
  // first.
  for (const auto& [value, index, text] :
       {std::tuple{2.5f, 2, "Construir"}, std::tuple{3.5f, 4, "Construire"},
        std::tuple{1.2f, 1, "Собрать"}}) {
    // Called with the raw value, so the halves reach the handler without passing through the
    // whole-number slider.
    options->OnLanguageSliderChanged(value);
    EXPECT_EQ(GameSession::Current().options.Language, index) << value;
    EXPECT_EQ(PreferenceStore::GetInt("Language", -1), index);
    EXPECT_EQ(TextOf(label), text) << value;
  }
  language->SetValue(5);  // a drag on the slider itself
  EXPECT_EQ(TextOf(label), "Bauen");
  // The manager clamps to 0..5 itself, so callers other than the slider cannot select a language
  // that does not exist.
  LanguageManager::SetLanguage(42);
  EXPECT_EQ(GameSession::Current().options.Language, 5) << "clamped";
  LanguageManager::SetLanguage(-3);
  EXPECT_EQ(GameSession::Current().options.Language, 0);
}

TEST_F(OptionsTest, LabelsClampToTheirVariantsAndCatchUpWhenShownAgain) {
  GameSession::Current().options.Language = 5;
  // Index 5 is past the end of four variants, so the last one is used; index 1 further down is in
  // range and picks "b".
  auto four = MakeLabel({"a", "b", "c", "d"});
  EXPECT_EQ(TextOf(four), "d");
  auto hidden = MakeLabel({"en", "ru", "es", "pt", "fr", "de"});
  hidden->gameObject().SetActive(false);
  LanguageManager::SetLanguage(1);
  EXPECT_EQ(TextOf(four), "b");
  EXPECT_EQ(TextOf(hidden), "de") << "a hidden label does not listen";
  // Activation makes the label read the current language, which covers the change it missed while
  // hidden.
  hidden->gameObject().SetActive(true);
  EXPECT_EQ(TextOf(hidden), "ru");
  auto empty = MakeLabel({});
  empty->gameObject().GetComponent<Text>()->text = "kept";
  LanguageManager::SetLanguage(2);
  EXPECT_EQ(TextOf(empty), "kept") << "no variants: the label keeps its text";
  GameObject::Destroy(&hidden->gameObject());
  RunFrames(1);
  // Two subscribers remain, the labels with four and with no variants. The destroyed one must have
  // left the event, or a later language change would call into a dead object.
  EXPECT_EQ(GameSession::Current().shell.OnLanguageChanged.SubscriberCount(), 2u);
}

TEST_F(OptionsTest, ThemeAndVolumesAreStoredAsTheGameReadsThemBack) {
  // The session starts with the dark theme, so the first change stores 0 and the second returns to
  // 1.
  Options::ChangeTheme();
  EXPECT_EQ(PreferenceStore::GetInt("Theme", -1), 0);
  Options::ChangeTheme();
  EXPECT_EQ(PreferenceStore::GetInt("Theme", -1), 1);

  Slider& slider = *GameObject::Create("S")->AddComponent<Slider>();
  slider.SetMaxValue(100);
  slider.SetValue(37.6f);
  Options::ChangeMusic(slider);
  Options::ChangeSound(slider);
  // The session keeps the exact slider value while the store drops the fraction: 37.6 is saved as
  // 37, not rounded to 38.
  EXPECT_FLOAT_EQ(GameSession::Current().options.MusicVolume, 37.6f);
  EXPECT_EQ(PreferenceStore::GetInt("MusicVolume", -1), 37);
  EXPECT_EQ(PreferenceStore::GetInt("SoundVolume", -1), 37);
  // The mark is needed for the restart to read the volumes back; a first launch would store 50
  // over them.
  PreferenceStore::SetInt("TheFirstLaunch", 1);
  MakePanel();
  EXPECT_FLOAT_EQ(GameSession::Current().options.MusicVolume, 37.0f)
      << "a restart restores the whole number";
}

TEST_F(OptionsTest, TheFlagFollowsTheIndexAndIgnoresOnesBeyondItsSlots) {
  auto options = MakePanel();
  auto flag = GameObject::Create("Flag")->AddComponent<Image>();
  options->FlagHandler = flag;
  auto french = Sprite::Solid("FR", {2, 2}, glm::vec4(0, 0, 1, 1));
  options->Flags[4] = french;
  options->UpdateFlag(4);
  EXPECT_EQ(flag->sprite, french);
  // An index outside the slots leaves the flag as it was instead of clearing it or reading past
  // the array.
  options->UpdateFlag(12);
  options->UpdateFlag(-1);
  EXPECT_EQ(flag->sprite, french);
}

}  // namespace
}  // namespace kavo
