#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/ui/text.h"

namespace kavo {

// Shows one value in several text labels at once (a counter drawn in two places, for example).
class CountTextField : public ComponentT<CountTextField> {
 public:
  std::string defaultText = "text";
  std::vector<Handle<Text>> TextFields;

  void OnCreate() override;
  // Sets every label, in list order, to `value`; missing labels are skipped.
  void RenderTexts(const std::string& value);
};

}  // namespace kavo
