#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"

namespace kavo {

class LangText;

// The name of the next brick's colour under the colour square, in the player's language. It
// follows the highlighted brick: its material is named after its catalog colour.
class NextColorName : public ComponentT<NextColorName> {
 public:
  Handle<LangText> label;
  // Six names (one per interface language) by catalog colour; a colour missing here shows its
  // catalog name.
  std::map<std::string, std::vector<std::string>> names;

  void OnFrame() override { Refresh(); }
  void Refresh();
  // The colour the model needs now, as the highlight has it ("" before the first brick).
  static std::string CurrentColor();

 private:
  std::string shown_;
  bool first_ = true;
};

}  // namespace kavo
