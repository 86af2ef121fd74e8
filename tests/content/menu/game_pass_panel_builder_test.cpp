/*
 * Builds the game pass panel on a bare canvas from a level and experience set beforehand, then
 * checks its label and slider and that a language change rewrites the label.
 */
#include "content/menu/game_pass_panel_builder.h"
#include "profile/game_session.h"
#include "profile/session_profile.h"

#include "content/widget_kit.h"
#include "profile/economy_fixture.h"
#include "profile/ranking_fields.h"
#include "shell/language_manager.h"

namespace kavo {
namespace {

class GamePassPanelTest : public testing::EconomyTest {};

TEST_F(GamePassPanelTest, PanelShowsTheLevelInTheLanguageAndFillsTheSlider) {
  SessionProfile().GamePassLevel = 2;
  SessionProfile().GamePassExpNow = 40;
  auto canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  MenuContext ctx;
  ctx.panel = Handle<GameObject>(
      &WidgetKit::Element("GamePass", canvas.Get(), WidgetKit::Fill())->gameObject());
  GamePassPanelBuilder::Build(ctx);
  RunFrames(70);
  auto level = GameObject::Find("GamePassLevel")->GetComponent<Text>();
  auto slider = GameObject::Find("GamePassSlider")->GetComponent<Slider>();
  EXPECT_EQ(level->text, "Level 2");
  EXPECT_FLOAT_EQ(slider->Value(), 40.0f);
  GameSession::Current().options.Language = 1;
  // The label is read right after Raise with no frame in between, so its listener has to rewrite
  // the text within the call itself, not in a later update.
  GameSession::Current().shell.OnLanguageChanged.Raise();
  EXPECT_EQ(level->text, "Уровень 2");
  EXPECT_EQ(Log::Count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace kavo
