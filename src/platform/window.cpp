#include "platform/window.h"

#include <utility>

#include "platform/log.h"
#include "platform/preference_store.h"

namespace kavo {
namespace {

std::function<bool(bool)> change;
bool fullscreenNow = false;

}  // namespace

bool Window::IsFullscreen() {
  return change && fullscreenNow;
}

bool Window::SetFullscreen(bool fullscreen) {
  if (!change)
    return false;
  if (fullscreen == fullscreenNow)
    return true;
  if (!change(fullscreen)) {
    Log::Warning(std::string("[Window] the window could not ") +
                 (fullscreen ? "fill the screen" : "leave the full screen"));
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
