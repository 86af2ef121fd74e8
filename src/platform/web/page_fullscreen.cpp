/*
 * Asks the browser about the page's full screen and requests changes to it, trying the standard
 * names first and then the webkit ones. A request only starts the change, so its result says
 * whether the browser could be asked. A later refusal sets a flag on Module, which stays there
 * until TakeRefusal reads and clears it.
 */
#include "platform/web/page_fullscreen.h"

#include <emscripten.h>

namespace {

EM_JS(int, kavo_page_fullscreen_possible, (),
      { return document.fullscreenEnabled || document.webkitFullscreenEnabled ? 1 : 0; });

EM_JS(int, kavo_page_fullscreen_active, (),
      { return document.fullscreenElement || document.webkitFullscreenElement ? 1 : 0; });

// A refusal comes as a rejected promise and as an event (older browsers give only the event);
// either one marks it, once.
EM_JS(int, kavo_page_fullscreen_request, (int on), {
  const page = document.documentElement;
  const refused = function() {
    Module.kavoFullscreenRefused = true;
  };
  if (!Module.kavoFullscreenWatched) {
    // The listeners are added once, on the first request, so that repeated requests do not pile
    // them up.
    Module.kavoFullscreenWatched = true;
    document.addEventListener("fullscreenerror", refused);
    document.addEventListener("webkitfullscreenerror", refused);
  }
  try {
    let answer;
    if (on) {
      const ask = page.requestFullscreen || page.webkitRequestFullscreen;
      if (!ask)
        return 0;
      answer = ask.call(page, {navigationUI : "hide"});
      // Older browsers return no promise here, hence the test before attaching the handler.
      if (answer && answer.catch)
        answer.catch(refused);
    } else {
      // With nothing to leave, the request counts as done and the browser is not asked.
      if (!(document.fullscreenElement || document.webkitFullscreenElement))
        return 1;
      const leave = document.exitFullscreen || document.webkitExitFullscreen;
      if (!leave)
        return 0;
      answer = leave.call(document);
      if (answer && answer.catch)
        answer.catch(function(){});  // already left by the browser
    }
    return 1;
  } catch (e) {
    return 0;
  }
});

EM_JS(int, kavo_page_fullscreen_take_refusal, (), {
  const refused = Module.kavoFullscreenRefused ? 1 : 0;
  Module.kavoFullscreenRefused = false;
  return refused;
});

}  // namespace

namespace kavo {

bool PageFullscreen::Possible() {
  return kavo_page_fullscreen_possible() != 0;
}

bool PageFullscreen::Active() {
  return kavo_page_fullscreen_active() != 0;
}

bool PageFullscreen::Request(bool fullscreen) {
  return kavo_page_fullscreen_request(fullscreen ? 1 : 0) != 0;
}

bool PageFullscreen::TakeRefusal() {
  return kavo_page_fullscreen_take_refusal() != 0;
}

}  // namespace kavo
