/*
 * Makes the build scene's camera, spawn point and turntable from the scene's JSON, in two steps.
 * Build creates the objects and hands them back as handles in a Rig, with the camera in its
 * portrait pose. Frame is called later with that Rig, once the floor, the orientation layout and
 * the screen edges exist, and adds the framing component to the camera's object. It also ties the
 * zoom and the framing together, so each can reach what it needs.
 */
#include "content/build/camera_builder.h"

#include <string>

#include "content/build/build_scene_file.h"
#include "platform/physics/box_collider.h"

namespace kavo {

using nlohmann::json;

CameraBuilder::Rig CameraBuilder::Build(const json& scene) {
  Rig rig;
  const json camSpec = BuildSceneFile::Section(scene, "camera");
  rig.portrait = {BuildSceneFile::Vec3(camSpec, "position", {0, 9, -5}),
                  BuildSceneFile::Vec3(camSpec, "lookAt", {0, 0, 1}),
                  BuildSceneFile::Number(camSpec, "fieldOfView", 60.0f)};
  const json sideways = BuildSceneFile::Section(scene, "landscapeCamera");
  // Each landscape value falls back to the portrait one on its own, so portrait must be read
  // first. A "landscapeCamera" with only a "position" keeps the portrait's lookAt and field of
  // view.
  rig.landscape = {BuildSceneFile::Vec3(sideways, "position", rig.portrait.position),
                   BuildSceneFile::Vec3(sideways, "lookAt", rig.portrait.lookAt),
                   BuildSceneFile::Number(sideways, "fieldOfView", rig.portrait.fieldOfView)};
  rig.cameraObject = GameObject::Create("PieceCamera");
  rig.cameraObject->SetTag("PieceCamera");
  rig.cameraObject->transform().SetPosition(rig.portrait.position);
  rig.cameraObject->transform().LookAt(rig.portrait.lookAt);
  rig.camera = rig.cameraObject->AddComponent<Camera>();
  rig.camera->SetFieldOfView(rig.portrait.fieldOfView);
  rig.camera->SetClearFlags(CameraClearFlags::SolidColor);
  // Wheel, pinch and the + and - buttons zoom the build camera within the scene's limits; a
  // double tap on the floor brings the view back.
  const json zoomSpec = BuildSceneFile::Section(scene, "zoom");
  rig.zoom = rig.cameraObject->AddComponent<BuildCameraZoom>();
  rig.zoom->camera = rig.camera;
  // The component's own initial values serve as the defaults here, so a limit missing from the
  // file leaves the zoom as it was constructed.
  rig.zoom->minZoom = BuildSceneFile::Number(zoomSpec, "min", rig.zoom->minZoom);
  rig.zoom->maxZoom = BuildSceneFile::Number(zoomSpec, "max", rig.zoom->maxZoom);
  rig.zoom->buttonStep = BuildSceneFile::Number(zoomSpec, "buttonStep", rig.zoom->buttonStep);

  rig.spawnPoint = GameObject::Create("SpawnPoint");
  rig.spawnPoint->transform().SetPosition(BuildSceneFile::Vec3(scene, "spawnPoint", {0, 0, 0}));

  // The turntable: the model goes under it; a drag that starts on it turns it.
  const json rp = BuildSceneFile::Section(scene, "rotationPoint");
  rig.turntable = GameObject::Create("RotationPoint");
  GameObject& turntable = *rig.turntable;
  // Switched off while it is put together and on again at the end, so that it is not active before
  // its collider, stand and rotator settings are in place.
  turntable.SetActive(false);
  turntable.transform().SetPosition(BuildSceneFile::Vec3(rp, "position", {0, 0, 4.4f}));
  // Scaling the turntable scales the model and, through it, the pieces taken from it.
  turntable.transform().SetLocalScale(BuildSceneFile::Vec3(rp, "scale", {1, 1, 1}));
  const glm::vec3 tableSize = BuildSceneFile::Vec3(rp, "turntableSize", {2.4f, 3.4f, 2.4f});
  auto table = turntable.AddComponent<BoxCollider>();
  table->SetSize(tableSize);
  // The collider is raised by half its height so that it stands on the turntable's origin: the
  // default height of 3.4 gives a centre of 1.7 and a box from 0 to 3.4, before the turntable's
  // scale.
  table->SetCenter({0, tableSize.y * 0.5f, 0});
  // A low disc-like stand under the model, turning with it.
  const glm::vec3 standSize = BuildSceneFile::Vec3(rp, "standSize", {3.2f, 0.08f, 3.2f});
  auto stand = GameObject::Create("Turntable", &turntable);
  // Lowered by half its thickness, 0.04 for the default 0.08, so that a box centred here has its
  // top level with the turntable's origin.
  stand->transform().SetLocalPosition({0, -standSize.y * 0.5f, 0});
  FloorBuilder::AddBoxLook(*stand, standSize, "Turntable",
                           BuildSceneFile::Vec4(rp, "standColor", {0.32f, 0.35f, 0.4f, 1}));
  rig.rotator = turntable.AddComponent<ObjectRotatorLocal>();
  rig.rotator->startRotation = BuildSceneFile::Number(rp, "startRotation", -38.0f);
  rig.rotator->idleRotationSpeed = BuildSceneFile::Number(rp, "idleRotationSpeed", 10.0f);
  turntable.SetActive(true);
  return rig;
}

Handle<BuildSceneFraming> CameraBuilder::Frame(const Rig& rig, const json& scene,
                                               const Handle<OrientationLayout>& orientation,
                                               const FloorBuilder::Floor& floor,
                                               const BuildSceneFraming::Edges& portrait,
                                               const BuildSceneFraming::Edges& landscape) {
  // Without a camera object there is nothing to carry the framing, so the caller gets an empty
  // handle and must check it.
  if (!rig.cameraObject)
    return {};
  if (BuildCameraZoom* zoom = rig.zoom.Get())
    zoom->orientation = orientation;

  // The tray and the model fit between the header and the buttons, the turntable behind the
  // tray or beside it.
  const json rp = BuildSceneFile::Section(scene, "rotationPoint");
  auto framing = rig.cameraObject->AddComponent<BuildSceneFraming>();
  framing->camera = rig.camera;
  framing->orientation = orientation;
  framing->turntable = rig.turntable;
  // The tray is unset when the floor has no walls. The stand-by is a box of 6 x 1 x 6 resting on y
  // = 0, reaching from -3 to 3 in x and z.
  framing->tray = floor.tray.value_or(Bounds({0, 0.5f, 0}, {6, 1, 6}));
  framing->floorLooks = {floor.lightLook, floor.darkLook};
  framing->floorMeshSize = floor.size;
  // The first place is the same "position", with the same default, that Build gave the turntable;
  // change both defaults together or the turntable's first place and its framing differ.
  framing->placements = {{BuildSceneFile::Vec3(rp, "position", {0, 0, 4.4f}), false},
                         {BuildSceneFile::Vec3(rp, "besidePosition", {5.6f, 0.1f, 0}), true}};
  framing->portraitEdges = portrait;
  framing->landscapeEdges = landscape;
  // The zoom can only be given the framing now that the component exists; its orientation was set
  // above.
  if (BuildCameraZoom* zoom = rig.zoom.Get())
    zoom->framing = framing;
  return framing;
}

}  // namespace kavo
