/*
 * Checks the toast, a single message strip reached through static calls. Show takes either a key
 * from the table given to Create or the texts themselves, and returns false when there is no toast
 * or no such key. The message then lives for a fixed time, and its text follows the current
 * language while it shows.
 */
#include "shell/toast.h"
#include "profile/game_session.h"

#include "engine_fixture.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/options.h"

namespace kavo {
namespace {

class ToastTest : public testing::EngineTest {
 protected:
  void TearDown() override { EngineTest::TearDown(); }
  Handle<Toast> Make() {
    return Toast::Create({{"coins_short", {"Not enough coins", "Недостаточно монет"}}});
  }
};

TEST_F(ToastTest, ShowsAMessageInThePlayersLanguageForAFewSecondsThenGoes) {
  auto toast = Make();
  RunFrames(1);
  EXPECT_FALSE(toast->panel->ActiveSelf());
  GameSession::Current().options.Language = 1;
  ASSERT_TRUE(Toast::Show("coins_short"));
  EXPECT_TRUE(toast->panel->ActiveSelf());
  EXPECT_EQ(toast->ShownKey(), "coins_short");
  EXPECT_EQ(toast->label->text, "Недостаточно монет");
  EXPECT_FALSE(toast->label->raycastTarget);
  EXPECT_FALSE(toast->background->raycastTarget) << "a toast never takes a tap";
  GameSession::Current().options.Language = 3;  // no text of its own: English
  RunFrames(1);
  EXPECT_EQ(toast->label->text, "Not enough coins");

  RunFrames(60);  // about a second: still there, not faded
  EXPECT_TRUE(toast->panel->ActiveSelf());
  EXPECT_FLOAT_EQ(toast->label->color.a, 1.0f);
  // These frames bring the total to 141, about 2.35 s, when the fade has begun; 20 more, about 2.7
  // s, and the toast is gone.
  RunFrames(80);  // fading in its last moments
  EXPECT_LT(toast->label->color.a, 1.0f);
  RunFrames(20);
  EXPECT_FALSE(toast->panel->ActiveSelf());
  EXPECT_FALSE(toast->Showing());
  EXPECT_EQ(toast->ShownKey(), "");
}

TEST_F(ToastTest, ANewMessageReplacesTheOneShowingAndStartsItsTimeAgain) {
  auto toast = Make();
  RunFrames(1);
  Toast::Show("coins_short");
  RunFrames(120);
  ASSERT_TRUE(Toast::Show({"Saved", "", "", "", "", ""}));
  // A message given by its texts has no key, so the key of the replaced one must not linger.
  EXPECT_EQ(toast->ShownKey(), "");
  EXPECT_EQ(toast->ShownText(), "Saved");
  EXPECT_FLOAT_EQ(toast->label->color.a, 1.0f);
  // By now 240 frames have passed since the first message, longer than one toast lives, so only a
  // restarted time keeps the panel up.
  RunFrames(120);
  EXPECT_TRUE(toast->Showing()) << "the second message has its own time";
}

TEST_F(ToastTest, AnUnknownMessageOrASceneWithoutToastShowsNothing) {
  EXPECT_FALSE(Toast::Show("coins_short")) << "no toast in the scene";
  auto toast = Make();
  RunFrames(1);
  EXPECT_FALSE(Toast::Show("no_such_message"));
  EXPECT_FALSE(toast->panel->ActiveSelf());
  GameObject::Destroy(&toast->gameObject());
  RunFrames(1);
  EXPECT_EQ(Toast::Current(), nullptr);
  EXPECT_FALSE(Toast::Show("coins_short"));
}

}  // namespace
}  // namespace kavo
