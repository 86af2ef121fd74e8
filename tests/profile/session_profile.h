#pragma once

#include "profile/game_session.h"
#include "profile/profile.h"

namespace kavo {

// A test sets up the profile it starts from in place, without a save or an event; what the game
// changes afterwards goes through the session's edits as in a run.
struct GameSessionTestAccess {
  static Profile& Of(GameSession& session) { return session.profile_; }
};

// The running world's profile, writable for a test's set-up.
inline Profile& SessionProfile() {
  return GameSessionTestAccess::Of(GameSession::Current());
}

}  // namespace kavo
