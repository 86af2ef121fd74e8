#pragma once

#include <memory>

namespace kavo {

class Engine;
class ScriptRunner;

// The frame loop in a browser: one frame of the engine each time the browser is about to paint
// (it paces the frames and pauses them in a hidden tab), returning to the browser between
// frames. Takes the engine over for the rest of the page's life; a script's end, or the game
// quitting, stops the loop, saves and tells the page (window.kavo.ended).
class BrowserLoop {
 public:
  [[noreturn]] static void Run(std::unique_ptr<Engine> engine,
                               std::shared_ptr<ScriptRunner> runner);
};

}  // namespace kavo
