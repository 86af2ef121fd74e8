#pragma once

#include <array>
#include <string>

#include "platform/component.h"
#include "platform/object.h"

namespace kavo {

class GameObject;
class Text;

// A small notice over the game, in every scene, while the player's progress is not reaching
// the disk: a save failed and is being tried again, or the data folder cannot be written at all
// and the game plays on in memory. It never takes input; it goes away once saves succeed.
class SaveNotice : public ComponentT<SaveNotice> {
 public:
  using Texts = std::array<std::string, 6>;  // in the order of the interface languages

  Texts failedTexts = {"Progress could not be saved", "", "", "", "", ""};
  Texts memoryOnlyTexts = {
      "Progress cannot be saved: the data folder is not writable", "", "", "", "", ""};
  // The panel shown and hidden, and its label.
  Handle<GameObject> panel;
  Handle<Text> label;

  // The notice's canvas, panel and label as a new root object of the current scene.
  static Handle<SaveNotice> Create(const Texts& failed, const Texts& memoryOnly);

  enum class State { Hidden, Failed, MemoryOnly };
  static State CurrentState();

  void OnFrame() override;

 private:
  State shown_ = State::Hidden;
  int language_ = -1;
};

}  // namespace kavo
