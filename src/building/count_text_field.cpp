/*
 * Copies one string into each listed label, starting with defaultText when the component is
 * created.
 */
#include "building/count_text_field.h"

namespace kavo {

void CountTextField::OnCreate() {
  RenderTexts(defaultText);
}

void CountTextField::RenderTexts(const std::string& value) {
  for (const auto& label : TextFields)
    if (Text* text = label.Get())
      text->text = value;
}

}  // namespace kavo
