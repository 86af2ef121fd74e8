#pragma once

#include <nlohmann/json.hpp>

#include "building/build_camera_zoom.h"
#include "building/build_scene_framing.h"
#include "content/build/floor_builder.h"
#include "platform/game_object.h"
#include "platform/object.h"
#include "platform/render/camera.h"
#include "shell/object_rotator_local.h"
#include "shell/orientation_layout.h"

namespace kavo {

// The build scene's camera and turntable, from the sections "camera", "landscapeCamera",
// "spawnPoint", "rotationPoint" and "zoom" of its file: the camera (tagged "PieceCamera":
// pieces find it by the tag, presses and the turntable go through it), the point the pieces
// come from, and the turntable the model stands on ("RotationPoint", with its stand and its
// rotator), and the camera's zoom within the scene's limits. Once the heads-up display is made,
// Frame gives the camera its framing between the display's edges.
class CameraBuilder {
 public:
  struct Rig {
    Handle<GameObject> cameraObject;
    Handle<Camera> camera;
    Handle<GameObject> spawnPoint;
    Handle<GameObject> turntable;
    Handle<ObjectRotatorLocal> rotator;
    // Wheel, pinch and the display's + and - buttons zoom the camera.
    Handle<BuildCameraZoom> zoom;
    // The camera's poses upright and sideways (the orientation layout's).
    OrientationLayout::CameraPose portrait;
    OrientationLayout::CameraPose landscape;
  };

  static Rig Build(const nlohmann::json& scene);
  // The zoom follows the orientation layout's view, and the framing keeps the tray and the
  // model between the interface's `portrait` and `landscape` edges.
  static Handle<BuildSceneFraming> Frame(const Rig& rig, const nlohmann::json& scene,
                                         const Handle<OrientationLayout>& orientation,
                                         const FloorBuilder::Floor& floor,
                                         const BuildSceneFraming::Edges& portrait,
                                         const BuildSceneFraming::Edges& landscape);
};

}  // namespace kavo
