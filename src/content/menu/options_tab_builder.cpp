/*
 * Fills the options panel from the "options" layout and texts, with the placements written in code
 * passed along as defaults. The widgets are made first; then an Options component, on an inactive
 * object of its own, receives the sliders, the flag picture and the flag sprites, and that object
 * is switched on near the end. Callbacks hold handles and test them before touching a widget or
 * component, because they run long after Build has returned. The colour-pattern choice lives in
 * the current GameSession, which is read for the first caption and again after each press.
 */
#include "content/menu/options_tab_builder.h"
#include "profile/game_session.h"

#include <array>

#include "content/content_loader.h"
#include "content/menu/fullscreen_button_builder.h"
#include "content/widget_kit.h"
#include "shell/lang_text.h"
#include "shell/main_menu_manager.h"
#include "shell/options.h"

namespace kavo {
namespace {

// Both anchors are the same point, so the size is a plain width and height and the position moves
// the centre. At({0.5, 1}, {0, -460}, {800, 80}) is centred 460 below the middle of the top edge
// and covers 420 to 500 below it.
RectPlacement At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  return {anchor, anchor, {0.5f, 0.5f}, position, size};
}

// A titled slider: its caption above, the track below.
Handle<Slider> TitledSlider(const MenuContext& ctx, const nlohmann::json& layout,
                            const MenuTexts& texts, const std::string& key, float y, float max,
                            bool whole) {
  GameObject* panel = ctx.panel.Get();
  // One key drives the whole row: "music" is the text key, "musicTitle" and "music" are the layout
  // entries, "musicTitle" and "musicSlider" the object names.
  auto title =
      WidgetKit::Label(ctx, panel, key + "Title", texts.Get(key),
                       WidgetKit::Rect(layout, key + "Title", At({0.5f, 1}, {0, y}, {800, 80})),
                       layout.value("fontSize", 52.0f));
  // By default the track's centre lies 100 below the caption's. For y = -460 the track covers 525
  // to 595 below the top, and the next caption, at y = -680, starts at 640.
  auto track = WidgetKit::PanelBackground(
      ctx, panel, key + "Slider",
      WidgetKit::Rect(layout, key, At({0.5f, 1}, {0, y - 100}, {800, 70})), 35);
  WidgetKit::Orient(ctx, *title, layout, key + "Title");
  WidgetKit::Orient(ctx, *track, layout, key);
  // The slider sits on the track's own object, so orienting the track moves the slider with it.
  auto slider = track->gameObject().AddComponent<Slider>();
  slider->SetMinValue(0);
  slider->SetMaxValue(max);
  slider->SetWholeNumbers(whole);
  return slider;
}

}  // namespace

void OptionsTabBuilder::Build(const MenuContext& ctx) {
  GameObject* panel = ctx.panel.Get();
  // Without a panel nothing is built, the Options component included.
  if (!panel)
    return;
  const nlohmann::json layout = MenuContext::LoadPanel("options");
  const MenuTexts texts = MenuContext::LoadTexts("options");
  auto background = WidgetKit::PanelBackground(
      ctx, panel, "OptionsBackground",
      WidgetKit::Rect(layout, "background",
                      {{0.05f, 0.18f}, {0.95f, 0.86f}, {0.5f, 0.5f}, {0, 0}, {0, 0}}));
  auto title =
      WidgetKit::Label(ctx, panel, "OptionsTitle", texts.Get("title"),
                       WidgetKit::Rect(layout, "title", At({0.5f, 1}, {0, -330}, {900, 110})),
                       layout.value("titleFontSize", 72.0f));
  WidgetKit::Orient(ctx, *background, layout, "background");
  WidgetKit::Orient(ctx, *title, layout, "title");

  auto music = TitledSlider(ctx, layout, texts, "music", -460, 100, false);
  auto sound = TitledSlider(ctx, layout, texts, "sound", -680, 100, false);
  // Whole steps from 0 to 5 give six stops, as many as there are flags below. Another language
  // needs a higher maximum here as well as a new entry in both flag arrays.
  auto language = TitledSlider(ctx, layout, texts, "language", -900, 5, true);
  // The new value passed to the listener is ignored: Options gets the slider itself.
  music->AddListener([music](float) {
    if (music)
      Options::ChangeMusic(*music);
  });
  sound->AddListener([sound](float) {
    if (sound)
      Options::ChangeSound(*sound);
  });
  // The picture starts without a sprite; Options gets it as FlagHandler, next to the list of
  // flags.
  auto flag = WidgetKit::Picture(
      panel, "Flag", WidgetKit::Rect(layout, "flag", At({0.5f, 1}, {0, -1110}, {180, 120})),
      nullptr);
  WidgetKit::Orient(ctx, *flag, layout, "flag");

  // Copied out of ctx so that the button's closure keeps no reference to a context it may outlive.
  Handle<MainMenuManager> menu = ctx.menu;
  auto theme = WidgetKit::TextButton(
      ctx, panel, "ThemeButton", texts.Get("theme"),
      WidgetKit::Rect(layout, "themeButton", At({0.5f, 1}, {-220, -1300}, {400, 130})), 48,
      [menu] {
        // The theme changes before the menu renders it. If the menu is gone, the choice is still
        // changed.
        Options::ChangeTheme();
        if (MainMenuManager* m = menu.Get())
          m->RenderTheme();
      },
      true);

  // The settings, on an object of their own that no tab hides.
  auto settingsObject =
      GameObject::Create("Settings", ctx.canvas ? &ctx.canvas->gameObject() : nullptr);
  // Kept inactive while its fields are filled, so that Options does not come alive with empty
  // sliders or flags.
  settingsObject->SetActive(false);
  auto options = settingsObject->AddComponent<Options>();
  options->MusicSlider = music;
  options->SoundSlider = sound;
  options->LanguageSlider = language;
  options->FlagHandler = flag;
  // A flag per language: English, Russian, Spanish, Portuguese, French, German (a plain colour
  // when its picture is missing).
  static constexpr std::array<const char*, 6> kCodes = {"en", "ru", "es", "pt", "fr", "de"};
  const std::array<glm::vec4, 6> fallback = {
      glm::vec4{0.1f, 0.2f, 0.6f, 1}, {0.9f, 0.9f, 0.95f, 1},  {0.9f, 0.7f, 0.1f, 1},
      {0.1f, 0.55f, 0.25f, 1},        {0.15f, 0.3f, 0.75f, 1}, {0.1f, 0.1f, 0.1f, 1}};
  // One index ties the code, the fallback colour and the entry in Flags together. For i = 1 the
  // picture is "images/flags/ru.png"; if it is missing, an 8 by 8 sprite named "Flag ru" takes the
  // second colour.
  for (std::size_t i = 0; i < kCodes.size(); ++i) {
    const std::string code = kCodes[i];
    auto picture = WidgetKit::Asset("images/flags/" + code + ".png", {120, 80});
    options->Flags[i] = picture ? picture : Sprite::Solid("Flag " + code, {8, 8}, fallback[i]);
  }
  Handle<Options> settings = options;
  auto test = WidgetKit::TextButton(
      ctx, panel, "TestSoundButton", texts.Get("test_sound"),
      WidgetKit::Rect(layout, "testSound", At({0.5f, 1}, {220, -1300}, {400, 130})), 48,
      [settings] {
        if (Options* o = settings.Get())
          o->testSound();
      },
      true);
  // Colour patterns, for players who cannot tell every colour apart: the caption says whether
  // they are on; the build scene reads the choice when it opens.
  const std::vector<std::string> patternsOn = texts.Get("color_patterns_on");
  const std::vector<std::string> patternsOff = texts.Get("color_patterns_off");
  auto patterns = WidgetKit::TextButton(
      ctx, panel, "ColorPatternsButton",
      GameSession::Current().options.ColorPatterns ? patternsOn : patternsOff,
      WidgetKit::Rect(layout, "colorPatterns", At({0.5f, 1}, {0, -1460}, {840, 130})), 48, nullptr,
      true);
  Handle<LangText> patternsCaption;
  // The caption is found by its object's name, the button's name followed by " Text". Rename the
  // button and this lookup must follow; without a match the handle stays empty and showPatterns
  // does nothing.
  if (GameObject* caption = patterns->gameObject().FindChild("ColorPatternsButton Text"))
    patternsCaption = caption->GetComponent<LangText>();
  // The word lists are captured by value, since the closure runs after Build's locals are gone.
  auto showPatterns = [patternsCaption, patternsOn, patternsOff] {
    if (LangText* lang = patternsCaption.Get()) {
      lang->VariantsOfWords =
          GameSession::Current().options.ColorPatterns ? patternsOn : patternsOff;
      lang->Refresh();
    }
  };
  // Added here and not in the TextButton call, because the closure needs the caption found on the
  // finished button. The choice must change first: showPatterns reads it back from the session.
  patterns->AddListener([showPatterns] {
    Options::ChangeColorPatterns();
    showPatterns();
  });
  WidgetKit::Orient(ctx, *patterns, layout, "colorPatterns");
  WidgetKit::Orient(ctx, *theme, layout, "themeButton");
  WidgetKit::Orient(ctx, *test, layout, "testSound");
  FullscreenButtonBuilder::Build(ctx, layout, texts);
  settingsObject->SetActive(true);
  // The settings are loaded now: the caption shows the stored choice.
  showPatterns();
}

}  // namespace kavo
