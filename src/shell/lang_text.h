#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/object.h"
#include "platform/ui/styled_text.h"
#include "platform/ui/text.h"

namespace kavo {

// Shows its label's text in the interface language and follows every change of language while
// it is enabled. Sits on the object of a plain or a styled label (or both).
class LangText : public ComponentT<LangText> {
 public:
  // The text per language index, in the order of the language codes. A label with fewer
  // variants shows its last one for the languages beyond.
  std::vector<std::string> VariantsOfWords = std::vector<std::string>(6);

  LangText() = default;
  LangText(const LangText& other);

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { OnDisable(); }
  void Refresh();

 private:
  Handle<Text> plain_;
  Handle<StyledText> styled_;
  SubscriptionId subscription_ = 0;
};

}  // namespace kavo
