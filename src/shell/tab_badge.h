#pragma once

#include <cstdint>

#include "platform/component.h"
#include "platform/object.h"

namespace kavo {

class GameObject;
class Text;

// A small count on a tab button that says something waits there: on Rewards, the calendar's day
// when it can be claimed plus every quest that is done and not yet claimed; on Packs, the packs
// held. Hidden at 0; "9+" above nine.
class TabBadge : public ComponentT<TabBadge> {
 public:
  enum class Kind { Rewards, Packs };

  Kind kind = Kind::Rewards;
  Handle<GameObject> badge;
  Handle<Text> count;

  void OnEnable() override { Refresh(); }
  // Cheap: a few comparisons a frame, and the badge is written only when its count changed.
  void OnFrame() override { Refresh(); }
  void Refresh();

  // What the badge counts for its kind, from the profile and the day's quests.
  static std::int32_t Count(Kind kind);
  static std::string CountText(std::int32_t n);

 private:
  std::int32_t shown_ = -1;
};

}  // namespace kavo
