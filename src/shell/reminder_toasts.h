#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <deque>
#include <string>

#include "platform/component.h"
#include "platform/object.h"

namespace kavo {

class GameObject;
class Image;
class Text;

// Reminders that fall due while the game runs, shown over the game the way the phone would show
// them: light strips along the top of the screen, the newest below the others, at most three at
// a time (a fourth pushes the oldest out), each for four seconds of real time and fading out over
// its last half second. The texts are the reminder's own, written in the interface language when
// it was scheduled. Once a second it asks the world's notification service for what fell due
// (only the desktop's file-kept schedule has reminders that fall due while the game runs). One
// lives across scenes, so a reminder showing when the scene changes stays on screen.
class ReminderToasts : public ComponentT<ReminderToasts> {
 public:
  static constexpr float kShowSeconds = 4.0f;
  static constexpr float kFadeSeconds = 0.5f;
  static constexpr std::size_t kMaxShown = 3;
  static constexpr double kPollSeconds = 1.0;

  // One strip: "ReminderToasts/Reminder[i]" with children "Accent", "Title" and "Text".
  struct Strip {
    Handle<GameObject> panel;
    Handle<Image> background;
    Handle<Image> accent;
    Handle<Text> title;
    Handle<Text> text;
  };
  std::array<Strip, kMaxShown> strips;

  // The strips' canvas as a root object kept across scene loads; the one already made when there
  // is one.
  static Handle<ReminderToasts> Create();
  static ReminderToasts* Current();

  // Shows a reminder now, below those already showing.
  void Show(const std::string& title, const std::string& text);
  // Asks the notification service for what is due at `now` (local time) and shows it.
  void ShowDue(std::chrono::local_seconds now);
  std::size_t ShownCount() const { return shown_.size(); }

  void OnCreate() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  struct Shown {
    std::string title, text;
    float remaining = 0.0f;
  };
  void Write();

  std::deque<Shown> shown_;
  double nextPoll_ = 0.0;
};

}  // namespace kavo
