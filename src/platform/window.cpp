/*
 * Keeps the full-screen state beside a switching function that a backend installs; while none is
 * installed, there is no window and requests fail. SetFullscreen notes and stores a state only
 * after the switch succeeded. Follow and Refused correct that state when the real window changes
 * later.
 */
#include "platform/window.h"

#include <utility>

#include "platform/log.h"
#include "platform/preference_store.h"

namespace kavo {
namespace {

std::function<bool(bool)> change;
bool fullscreenNow = false;
std::function<void()> refusalNotice;

void TellRefusal() {
  if (refusalNotice)
    refusalNotice();
}

}  // namespace

bool Window::IsFullscreen() {
  return change && fullscreenNow;
}

bool Window::Available() {
  return static_cast<bool>(change);
}

bool Window::SetFullscreen(bool fullscreen) {
  if (!change)
    return false;
  // Asking for the state already noted succeeds without calling the backend or storing anything.
  if (fullscreen == fullscreenNow)
    return true;
  if (!change(fullscreen)) {
    Log::Warning(std::string("[Window] the window could not ") +
                 (fullscreen ? "fill the screen" : "leave the full screen"));
    // Only a failure to fill the screen reaches the player; a failure to leave it is just logged.
    if (fullscreen)
      TellRefusal();
    return false;
  }
  fullscreenNow = fullscreen;
  PreferenceStore::SetInt(kFullscreenKey, fullscreen ? 1 : 0);
  return true;
}

void Window::Install(std::function<bool(bool)> changer, bool fullscreen) {
  change = std::move(changer);
  fullscreenNow = fullscreen;
}

void Window::Follow(bool fullscreen) {
  if (change)
    fullscreenNow = fullscreen;
}

void Window::SetRefusalNotice(std::function<void()> notice) {
  refusalNotice = std::move(notice);
}

void Window::Refused() {
  if (!change)
    return;
  Log::Warning("[Window] the full screen was refused: the game goes on in its window");
  fullscreenNow = false;
  PreferenceStore::SetInt(kFullscreenKey, 0);
  TellRefusal();
}

// The refusal notice stays set, so it serves a window installed later too.
void Window::Uninstall() {
  change = nullptr;
  fullscreenNow = false;
}

void Window::RememberSize(int width, int height) {
  if (width <= 0 || height <= 0 || IsFullscreen())
    return;
  PreferenceStore::SetInt(kWidthKey, width);
  PreferenceStore::SetInt(kHeightKey, height);
}

}  // namespace kavo
