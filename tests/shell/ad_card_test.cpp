// The stand-in ad provider's banner and card as interface content: what they draw in the
// player's language, that the card takes the presses meant for the game below it, and that its
// close button closes it.
#include <gtest/gtest.h>

#include <memory>

#include "content/content_loader.h"
#include "engine_fixture.h"
#include "platform/services/simulated_ad_service.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/draw_list_writer.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "profile/game_session.h"
#include "shell/ad_card.h"
#include "shell/ad_manager.h"
#include "shell/options.h"

namespace kavo {
namespace {

using Kind = DrawCommand::Kind;

class AdCardTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Input::SetScreen(540, 960, 160.0f);
    UiSystem::Install(world());
    backend_->SetInputScript([this](std::uint64_t) {
      if (pointer_)
        Input::ScriptPointer(pointer_->first, pointer_->second);
      pointer_.reset();
    });
    fonts_.measure = [](std::string_view text, float size, bool) {
      return static_cast<float>(text.size()) * size * 0.5f;
    };
    SimulatedAdService::Settings settings;
    settings.loadSeconds = 0.0f;
    settings.autoClose = false;  // the player closes it, as in a window
    ads = std::make_shared<SimulatedAdService>(settings);
    world().AddSystem(ads);
    ads->Initialize("test-key",
                    AdService::kInterstitial | AdService::kBanner | AdService::kRewardedVideo);
    ContentLoader::LoadAdCardTexts();
    card = AdCard::Create();
    RunFrames(2);
  }
  const DrawList& Frame() {
    RunFrames(1);
    writer_.Write(world(), 540, 960, fonts_, list_);
    return list_;
  }
  void Tap(glm::vec2 p) {
    pointer_ = {p, true};
    RunFrames(1);
    pointer_ = {p, false};
    RunFrames(1);
  }
  // The texts drawn, in order.
  std::vector<std::string> Texts(const DrawList& drawn) {
    std::vector<std::string> out;
    for (const DrawCommand* run : drawn.OfKind(Kind::Text))
      out.push_back(run->text);
    return out;
  }

  std::shared_ptr<SimulatedAdService> ads;
  Handle<AdCard> card;
  DrawListWriter writer_;
  FontMetrics fonts_;
  DrawList list_;
  std::optional<std::pair<glm::vec2, bool>> pointer_;
};

TEST_F(AdCardTest, TheCardAndTheBannerSpeakThePlayersLanguage) {
  GameSession::Current().options.Language = 5;  // German
  ads->SetCardTexts(AdManager::CardTextsFor("piece_reward"));
  ASSERT_TRUE(ads->Show(AdService::kShowBannerBottom, "piece_reward"));
  ASSERT_TRUE(ads->Show(AdService::kShowRewardedVideo, "piece_reward"));

  const std::vector<std::string> texts = Texts(Frame());
  // The banner along the bottom, then the card over everything, its close button last.
  const std::vector<std::string> expected = {"Werbung",
                                             "Anzeige",
                                             "Video mit Belohnung",
                                             "Belohnung in 5 s",
                                             "Bis zum Ende ansehen für Auto-Bau-Teile",
                                             "×"};
  EXPECT_EQ(texts, expected);

  // Sizes follow the screen's shorter side: at 540 pixels the title is 34 pixels high.
  const auto title = list_.TextsContaining("Video mit Belohnung");
  ASSERT_EQ(title.size(), 1u);
  EXPECT_FLOAT_EQ(title[0]->fontSize, 34.0f);

  RunFrames(6 * 60);  // the countdown runs out: the reward is earned, the card stays
  EXPECT_EQ(Frame().TextsContaining("Belohnung verdient").size(), 1u);
}

TEST_F(AdCardTest, TheCardTakesEveryPressAndItsCloseButtonClosesIt) {
  auto root = GameObject::Create("Game");
  root->AddComponent<Canvas>();
  auto below = GameObject::Create("Play", root.Get());
  below->AddComponent<RectTransform>()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  below->AddComponent<Image>();
  int clicks = 0;
  below->AddComponent<Button>()->AddListener([&] { ++clicks; });

  ASSERT_TRUE(ads->Show(AdService::kShowInterstitial, "level_end"));
  RunFrames(1);
  Tap({270, 480});
  EXPECT_EQ(clicks, 0) << "the game below the card hears nothing";
  ASSERT_TRUE(ads->CurrentCard());

  // The close button sits in the upper-right corner: 64 pixels, 16 from the edges.
  Tap({540 - 16 - 32, 960 - 16 - 32});
  EXPECT_FALSE(ads->CurrentCard());
  Frame();
  EXPECT_TRUE(Texts(list_).empty()) << "a closed card draws nothing";
  Tap({270, 480});
  EXPECT_EQ(clicks, 1) << "the game hears presses again";
}

TEST_F(AdCardTest, ACardThatClosesByItselfIsNeverShown) {
  ads->settings().autoClose = true;
  ASSERT_TRUE(ads->Show(AdService::kShowInterstitial, "level_end"));
  EXPECT_TRUE(Frame().OfKind(Kind::Text).empty());
  EXPECT_FALSE(card->card->ActiveSelf());
}

}  // namespace
}  // namespace kavo
