/*
 * Builds the floor, its light and dark looks and the walls round it, and returns what the camera's
 * framing needs: the size, the two looks and the bounds of the walls. Collision and looks are
 * separate: StaticBox gives an object its collider, AddBoxLook gives one its mesh and material.
 * The floor keeps them on different objects so that it can have two looks over one collider, while
 * a wall carries both.
 */
#include "content/build/floor_builder.h"

#include <string>

#include "building/floor_tap_assist.h"
#include "content/build/build_scene_file.h"
#include "content/content_loader.h"
#include "content/theme_palette.h"
#include "platform/log.h"
#include "platform/physics/box_collider.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

namespace kavo {
namespace {

using nlohmann::json;

// A box of the scene the pieces collide with.
Handle<GameObject> StaticBox(const std::string& name, const glm::vec3& center,
                             const glm::vec3& size) {
  auto object = GameObject::Create(name);
  object->transform().SetPosition(center);
  object->AddComponent<BoxCollider>()->SetSize(size);
  return object;
}

}  // namespace

// The size goes into the mesh and not into the object's scale, so the object's children and
// collider are not stretched by it.
void FloorBuilder::AddBoxLook(GameObject& object, const glm::vec3& size,
                              const std::string& material, const glm::vec4& color) {
  object.AddComponent<MeshFilter>()->SetSharedMesh(Mesh::CreateBox(size, object.Name()));
  object.AddComponent<MeshRenderer>()->SetSharedMaterial(
      ContentLoader::ColorMaterial(material, color));
}

FloorBuilder::Floor FloorBuilder::Build(const json& scene) {
  Floor floor;
  // The floor and its two looks, one per theme.
  const json section = BuildSceneFile::Section(scene, "floor");
  floor.size = BuildSceneFile::Vec3(section, "size", {9, 0.2f, 12});
  floor.center = BuildSceneFile::Vec3(section, "center", {0, -0.1f, 1.5f});
  StaticBox("Floor", floor.center, floor.size)->AddComponent<FloorTapAssist>();
  const glm::vec4 lightColor = ThemePalette::Get().light.background;
  const glm::vec4 darkColor = ThemePalette::Get().dark.background;
  floor.lightLook = GameObject::Create("LightTheme");
  floor.lightLook->transform().SetPosition(floor.center);
  AddBoxLook(*floor.lightLook, floor.size, "Floor Light",
             BuildSceneFile::Vec4(section, "color", lightColor));
  floor.darkLook = GameObject::Create("DarkTheme");
  floor.darkLook->transform().SetPosition(floor.center);
  // The section's "color" reaches only the light look. The dark one is the theme's background
  // times 1.6, so a channel of 0.1 becomes 0.16.
  AddBoxLook(*floor.darkLook, floor.size, "Floor Dark", darkColor * 1.6f);
  // The floor is the lowest thing in sight: the shadows fall on it, and nothing lies under it
  // for its own to fall on.
  for (GameObject* look : {floor.lightLook.Get(), floor.darkLook.Get()})
    if (auto renderer = look->GetComponent<MeshRenderer>())
      renderer->SetCastsShadows(false);

  // The walls round the scatter area.
  auto walls = scene.find("walls");
  // The floor made so far is still returned, with `walled` and `tray` unset; CameraBuilder::Frame
  // then uses a tray of its own. An empty list gives the same result without the log.
  if (walls == scene.end() || !walls->is_array()) {
    Log::Error(std::string("[Content] ") + BuildSceneFile::kFile +
               ": \"walls\" must be a list; the floor has no walls");
    return floor;
  }
  for (const json& w : *walls) {
    if (!w.is_object())
      continue;
    const glm::vec3 center = BuildSceneFile::Vec3(w, "center", {0, 0.5f, 0});
    const glm::vec3 size = BuildSceneFile::Vec3(w, "size", {1, 1, 1});
    // `walled` spans the walls' centres and `tray` their whole boxes: walls 0.2 thick centred at x
    // = -3 and 3 give -3 to 3 and -3.1 to 3.1. Both start from the first wall, so the origin is
    // not drawn in by default.
    if (floor.walled)
      floor.walled->Encapsulate(center);
    else
      floor.walled = Bounds(center, glm::vec3(0.0f));
    const Bounds box(center, size);
    if (floor.tray)
      floor.tray->Encapsulate(box);
    else
      floor.tray = box;
    auto wall = StaticBox(BuildSceneFile::Text(w, "name", "Wall"), center, size);
    wall->SetTag("Wall");
    AddBoxLook(*wall, size, "Wall", {0.7f, 0.72f, 0.75f, 1});
  }
  return floor;
}

}  // namespace kavo
