#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/rect.h"
#include "platform/ui/camera_view.h"

namespace kavo {

class Canvas;
class GameObject;
class RectTransform;

// What the pointer can hit, kept between frames: every element that may catch the pointer, in
// draw order, with its world-to-local matrix, its screen bounds and the scroll viewports that
// clip it. It is rebuilt only when the scene's structure, a transform, a canvas's camera view or
// the screen changed, so a hit test is a walk over screen bounds with the full test for the few
// elements under the point. Flags that are plain fields (raycastTarget, enabled) are read at hit
// time.
class UiHitIndex {
 public:
  // The top-most element at a screen point over the given canvases (in draw order), or null.
  RectTransform* HitTest(const std::vector<Canvas*>& canvases, glm::vec2 screen);
  // Every element that catches the pointer now, bottom first.
  std::vector<RectTransform*> Targets(const std::vector<Canvas*>& canvases);

  // True when the object carries a graphic with raycastTarget, a button, a slider, an input
  // field or a scroll view (enabled ones).
  static bool CatchesPointer(const GameObject& o);

 private:
  struct Area {
    const RectTransform* rt;
    glm::mat4 inverse;
    Rect rect;
    Rect screen;  // bounds on screen
    int view;     // index into views_, -1 for screen pixels
    bool valid;
  };
  struct Target {
    RectTransform* rt;
    Area area;
    int clipBegin, clipEnd;  // into clipRefs_
  };

  void Rebuild(const std::vector<Canvas*>& canvases);
  void Walk(GameObject& o, const glm::mat4& parent, int view, std::vector<int>& clips);
  Area MakeArea(const RectTransform& rt, const glm::mat4& world, int view) const;
  bool Contains(const Area& a, glm::vec2 screen) const;

  std::vector<Target> targets_;
  std::vector<Area> clips_;
  std::vector<int> clipRefs_;
  std::vector<std::optional<CameraView>> views_;
  std::vector<Canvas*> canvases_;
  std::uint64_t structure_ = 0, transforms_ = 0;
  int screenW_ = 0, screenH_ = 0;
};

}  // namespace kavo
