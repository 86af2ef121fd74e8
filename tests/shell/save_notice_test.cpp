/*
 * Follows the save notice through one failed save, its retry and a switch to memory only. The
 * panel and its wording are brought up to date as frames run, so each change of state is followed
 * by at least one frame before it is checked.
 */
#include "shell/save_notice.h"
#include "profile/game_session.h"

#include <cerrno>

#include "platform/files.h"
#include "platform/game_object.h"
#include "platform/pending_saves.h"
#include "platform/ui/text.h"
#include "profile/game_data_fixture.h"
#include "shell/options.h"

namespace kavo {
namespace {

class SaveNoticeTest : public testing::GameDataTest {
 protected:
  void TearDown() override { GameDataTest::TearDown(); }
};

TEST_F(SaveNoticeTest, ShowsWhileASaveFailsInThePlayersLanguageAndGoesOnceItSucceeds) {
  SaveNotice::Texts failed = {"Progress could not be saved", "Не удалось сохранить прогресс"};
  auto notice = SaveNotice::Create(failed, {"Memory only"});
  EventSavingSystem::NewGame();
  RunFrames(1);
  EXPECT_FALSE(notice->panel->ActiveSelf());

  GameSession::Current().options.Language = 1;
  // Only the next write fails, as if the disk were full. UpdateCoins still returns true, because
  // the change stays pending, and the retry finds a working disk.
  Files::FailNthForTests(FileStep::Write, 1, ENOSPC);
  EXPECT_TRUE(EventSavingSystem::UpdateCoins(3));
  RunFrames(1);
  EXPECT_TRUE(notice->panel->ActiveSelf());
  EXPECT_EQ(notice->label->text, "Не удалось сохранить прогресс");
  GameSession::Current().options.Language = 4;  // no text of its own: English
  RunFrames(1);
  EXPECT_EQ(notice->label->text, "Progress could not be saved");
  EXPECT_FALSE(notice->label->raycastTarget) << "the notice never takes a tap";

  RunFrames(65);  // the retry a second later succeeds
  EXPECT_FALSE(PendingSaves::Any());
  EXPECT_FALSE(notice->panel->ActiveSelf());

  PendingSaves::SetMemoryOnly(true, "read-only");
  RunFrames(1);
  EXPECT_TRUE(notice->panel->ActiveSelf());
  EXPECT_EQ(notice->label->text, "Memory only");
}

}  // namespace
}  // namespace kavo
