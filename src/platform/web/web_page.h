#pragma once

namespace kavo {

// What the page around the game offers it: the text field a phone types into, opening an
// address in a new tab. Install once before the engine starts.
class WebPage {
 public:
  static void Install();
};

}  // namespace kavo
