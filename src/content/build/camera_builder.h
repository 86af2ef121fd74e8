#pragma once

#include <nlohmann/json.hpp>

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
// rotator). Once the heads-up display is made, Frame gives the camera its zoom and its
// framing between the display's edges.
class CameraBuilder {
 public:
  struct Rig {
    Handle<GameObject> cameraObject;
    Handle<Camera> camera;
    Handle<GameObject> spawnPoint;
    Handle<GameObject> turntable;
    Handle<ObjectRotatorLocal> rotator;
    // The camera's poses upright and sideways (the orientation layout's).
    OrientationLayout::CameraPose portrait;
    OrientationLayout::CameraPose landscape;
  };

  static Rig Build(const nlohmann::json& scene);
  // Wheel and pinch zoom within the scene's limits, and the framing that keeps the tray and the
  // model between the interface's `portrait` and `landscape` edges.
  static void Frame(const Rig& rig, const nlohmann::json& scene,
                    const Handle<OrientationLayout>& orientation, const FloorBuilder::Floor& floor,
                    const BuildSceneFraming::Edges& portrait,
                    const BuildSceneFraming::Edges& landscape);
};

}  // namespace kavo
