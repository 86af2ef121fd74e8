#include "shell/game_cover.h"

#include "platform/game_object.h"
#include "platform/services/ad_service.h"
#include "shell/confirm_dialog.h"

namespace kavo {

std::string GameCover::What() {
  if (const AdService* ads = AdService::Current(); ads && ads->ShowingFullScreen())
    return "the ad card";
  if (const ConfirmDialog* question = ConfirmDialog::FirstOpen())
    return "the question " + question->gameObject().Name();
  return "";
}

Routine GameCover::WaitUncoveredSeconds(float seconds) {
  // One timed wait, so that a game left alone can rest between its timers; a wait that ends
  // under a cover does not count and starts again once the game shows.
  for (;;) {
    if (Covered())
      co_await WaitUntil{[] { return !Covered(); }};
    co_await WaitSeconds{seconds};
    if (!Covered())
      co_return;
  }
}

}  // namespace kavo
