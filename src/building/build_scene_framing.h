#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/render/bounds.h"
#include "platform/ui/rect_transform.h"

namespace kavo {

class Camera;
class GameObject;
class OrientationLayout;

// Frames the build scene for the window's shape: the tray and the model on its turntable both
// fit the part of the screen the header and the buttons leave free, as big as they can. The
// turntable stands behind the tray or beside it, whichever shows the tray bigger (beside on a
// wide window, behind on a tall one). The camera keeps the direction of the pose the layout
// gives it and only moves; the zoom narrows its view from there.
class BuildSceneFraming : public ComponentT<BuildSceneFraming> {
 public:
  // The interface around the free part of the screen, for one layout: the free part lies below
  // every rectangle of `above`, over every one of `below`, right of `leftOf`, left of `rightOf`.
  struct Edges {
    std::vector<Handle<RectTransform>> above, below, leftOf, rightOf;
  };
  // Where the turntable stands, and which pose of the layout the camera looks along.
  struct Placement {
    glm::vec3 turntable{0.0f};
    bool landscapePose = false;
  };

  Handle<Camera> camera;
  Handle<OrientationLayout> orientation;
  Handle<GameObject> turntable;
  // The walls around the pieces.
  Bounds tray;
  Edges portraitEdges;
  Edges landscapeEdges;
  std::vector<Placement> placements;
  // Room kept free at the bottom for the ad banner, as a share of the window's shorter side
  // (the banner is 56 pixels of every 540).
  float bannerShare = 56.0f / 540.0f;
  // Space between the scene and the interface, as a share of the window's shorter side.
  float gapShare = 0.02f;
  // The floor's looks (boxes of floorMeshSize): moved and stretched under the tray and the
  // turntable, `floorMargin` beyond both.
  std::vector<Handle<GameObject>> floorLooks;
  glm::vec3 floorMeshSize{1.0f};
  float floorMargin = 1.2f;
  // How much farther the floor reaches while the finished model is seen up close (the
  // completion moment): far enough that no background shows under the closer view.
  float wideFloorMargin = 14.0f;
  // Floor left between the walls and the model's reach.
  float clearance = 0.6f;

  void OnLateFrame() override;
  // Frames the scene now, whether or not anything changed.
  void Frame();
  // The free part of the screen in pixels (origin lower left) for the current layout.
  Rect FreeRect() const;
  int PlacementIndex() const { return placement_; }

  // Where the framing puts the camera, before any offset.
  glm::vec3 FramedPosition() const { return framedPosition_; }
  // A move of the camera from the framed position, kept across frames (the view brought to a
  // found piece, or to the finished model); the direction it looks along stays.
  void SetOffset(const glm::vec3& offset);
  glm::vec3 Offset() const { return offset_; }
  // The camera position, looking along the framed direction, that shows the model on its
  // turntable as big as it fits in `region` (screen pixels, origin lower left); the framed
  // position when there is nothing to fit.
  glm::vec3 ModelView(const Rect& region);
  // Lays the floor out to wideFloorMargin (true) or back to floorMargin, at once.
  void SetWideFloor(bool wide);
  bool WideFloor() const { return wideFloor_; }

 private:
  // Reach from the turntable's axis and the height span of what stands on it, measured once
  // per model (the whole model, shown bricks or not, so that the view holds while building).
  void MeasureModel();
  // The same of what stands on `stage`: everything, or only the model (not its stand).
  void MeasureReach(const GameObject& stage, bool modelOnly);
  // How big the tray shows (its projected width in pixels) with the camera fitted for
  // `placement`; writes the camera position.
  // The placement with the turntable moved out until the model clears the walls.
  Placement Clear(Placement placement) const;
  void LayFloor(const glm::vec3& turntableAt);
  float Fit(const Placement& placement, const Rect& free, glm::vec3& position,
            bool withTray = true) const;
  void PlaceCamera();

  float reach_ = 0.0f;
  float bottom_ = 0.0f;
  float top_ = 0.0f;
  const GameObject* measuredChild_ = nullptr;
  int measuredCount_ = -1;
  glm::ivec2 framedScreen_{0};
  bool framedLandscape_ = false;
  Rect framedFree_{};
  int placement_ = -1;
  glm::vec3 framedPosition_{0.0f};
  glm::vec3 offset_{0.0f};
  glm::vec3 turntableAt_{0.0f};
  bool wideFloor_ = false;
};

}  // namespace kavo
