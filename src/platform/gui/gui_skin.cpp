/*
 * Builds the default debug GUI styles on first use and hands out that one mutable skin, so a
 * change made through the reference is seen by later callers.
 */
#include "platform/gui/gui_skin.h"

namespace kavo {

namespace {
GuiSkin MakeDefault() {
  GuiSkin s;
  s.window.name = "window";
  // The order is left, right, top, bottom: the 20 is the top side.
  s.window.padding = {8, 8, 20, 8};
  s.window.alignment = TextAnchor::UpperCenter;
  s.window.background = {0.1f, 0.1f, 0.1f, 0.9f};
  s.button.name = "button";
  s.button.padding = {6, 6, 3, 3};
  s.button.margin = {4, 4, 4, 4};
  s.button.alignment = TextAnchor::MiddleCenter;
  s.button.background = {0.3f, 0.3f, 0.3f, 1.0f};
  s.label.name = "label";
  s.label.padding = {2, 2, 3, 3};
  s.label.margin = {4, 4, 4, 4};
  s.label.wordWrap = true;
  s.box.name = "box";
  s.box.padding = {4, 4, 4, 4};
  s.box.margin = {4, 4, 4, 4};
  s.box.background = {0.2f, 0.2f, 0.2f, 0.8f};
  return s;
}
}  // namespace

GuiSkin& GuiSkin::Current() {
  static GuiSkin skin = MakeDefault();
  return skin;
}

}  // namespace kavo
