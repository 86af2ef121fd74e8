#pragma once

namespace kavo {

// The page in the full screen: the whole page rather than the canvas alone, so that the text
// field a phone types into stays inside it and the canvas follows the screen through the
// page's own resize. The browser answers a request later, and only within a short while
// after the player's tap or key; the frame that handles the tap is still within it.
class PageFullscreen {
 public:
  // Whether this browser lets a page fill the screen (an iPhone's does not).
  static bool Possible();
  // Whether the page fills the screen now.
  static bool Active();
  // Asks to fill the screen or to leave it; false when the browser could not be asked.
  static bool Request(bool fullscreen);
  // True once after the browser refused to fill the screen.
  static bool TakeRefusal();
};

}  // namespace kavo
