#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "profile/reward.h"

namespace kavo {

// The game pass's free track: a reward at chosen levels (tables/gamepass.json, "free"), paid once,
// as the level is reached, with a toast that says what came. One lives in each scene (made with
// the scene's shared services); without one, levels pay nothing.
class GamePassTrack : public ComponentT<GamePassTrack> {
 public:
  struct Step {
    std::int32_t level = 0;
    std::shared_ptr<Reward> reward;
  };

  // By rising level, each level at most once.
  std::vector<Step> steps;
  // "Level {0}: +{1} {2}" per interface language: the level, the amount, the reward's kind.
  std::array<std::string, 6> toastFormat{};
  // The reward kinds' names per interface language, by the kind's own name ("Coins", ...).
  std::map<std::string, std::array<std::string, 6>> kindNames;

  // The track of the current scene, or null.
  static GamePassTrack* Current();

  // Pays every step above level `from` up to level `to` (a gain may cross several) and shows
  // what came. Returns how many steps were paid.
  std::int32_t PayReached(std::int32_t from, std::int32_t to);
  // The first step above `level`, or null when the track is behind the player.
  const Step* NextAfter(std::int32_t level) const;
  // The toast's text for a step in an interface language.
  std::string ToastText(const Step& step, int language) const;
};

}  // namespace kavo
