#pragma once

#include <array>
#include <map>
#include <string>

#include "platform/component.h"
#include "platform/object.h"

namespace kavo {

class GameObject;
class Image;
class Text;

// A short message over the game: a rounded strip near the top of the screen that shows for a few
// seconds and fades out, in the player's language. It never takes input. One toast lives in each
// scene; any code shows a message on it by key (the messages of assets/texts/toasts.json) or with
// six texts of its own. A new message replaces the one showing and starts its time again.
class Toast : public ComponentT<Toast> {
 public:
  using Texts = std::array<std::string, 6>;  // in the order of the interface languages

  static constexpr float kShowSeconds = 2.5f;
  static constexpr float kFadeSeconds = 0.3f;

  // The messages by key.
  std::map<std::string, Texts> messages;
  // Seconds of real time a message stays (the fade included): a toast shows under a paused game.
  float showSeconds = kShowSeconds;
  Handle<GameObject> panel;
  Handle<Image> background;
  Handle<Text> label;

  // The toast's canvas, panel and label as a new root object of the current scene; it becomes
  // the toast that Show uses.
  static Handle<Toast> Create(std::map<std::string, Texts> messages);
  // The toast of the current scene, or null.
  static Toast* Current();

  // Shows the message of `key`. False (and only a log line) when the scene has no toast or the
  // key no message.
  static bool Show(const std::string& key);
  // Shows six texts of the caller's own (an empty one shows the English text).
  static bool Show(const Texts& texts);

  // What is showing now: its key ("" for the caller's own texts, or when nothing shows).
  const std::string& ShownKey() const { return shownKey_; }
  bool Showing() const { return remaining_ > 0.0f; }
  // The text on screen now.
  std::string ShownText() const;

  void OnCreate() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  void Open(const std::string& key, const Texts& texts);
  void Write();

  std::string shownKey_;
  Texts shown_{};
  float remaining_ = 0.0f;
  int language_ = -1;
};

}  // namespace kavo
