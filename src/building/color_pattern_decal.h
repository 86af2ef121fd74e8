#pragma once

#include <memory>

#include "platform/game_object.h"
#include "platform/render/mesh.h"

namespace kavo {

class ColorPatterns;

// The colour's pattern on a loose piece's top: a child object that draws the piece's up-facing
// faces (the top and the studs' caps) a hair above them, with the pattern repeated once per stud
// cell. It has no collider: taps and the piece's physics go on as before.
class ColorPatternDecal {
 public:
  static constexpr const char* kObjectName = "ColorPattern";
  // How far the faces are lifted, in mesh units: enough for the depth buffer to tell them from
  // the top below, too little to see from the side.
  static constexpr float kLift = 0.002f;

  // The up-facing faces of a mesh, lifted, with texture coordinates counting cells of `cell`
  // mesh units from the mesh's lowest corner (a stud's centre falls in a tile's middle). Made
  // once per mesh; null for a missing mesh, a cell not above 0 or a mesh without such faces.
  static std::shared_ptr<Mesh> TopOf(const std::shared_ptr<Mesh>& mesh, float cell);
  // Lays the pattern of the piece's colour (the name of its material) on its top; a piece that
  // has it already keeps that one, put straight. False when nothing lies on the piece: no mesh,
  // no material or a colour without a pattern.
  static bool Attach(GameObject& piece, const ColorPatterns& patterns, float cell);
  // The pattern object of a piece; null when it has none.
  static GameObject* Find(const GameObject& piece);
};

}  // namespace kavo
