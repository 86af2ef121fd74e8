#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/render/mesh.h"

namespace kavo {

enum class BrickKind { Brick, Plate };

// Meshes of bricks and plates: a W x D block with one stud per cell on top. The origin is the
// centre of the bottom face; x spans the width, z the depth, y goes up. Underneath, a rim round
// a hollow with tubes, as a real brick has. Face normals on every flat side and radial normals
// round the studs and tubes, so lit shading shows the shape. Meshes of one
// shape are shared (and are the same object) so that alike bricks can be told apart cheaply.
class BrickMeshGenerator {
 public:
  // World size of one stud cell, the height of a brick and of a plate, and of a stud.
  static constexpr float kCell = 0.2f;
  static constexpr float kBrickHeight = 0.24f;
  static constexpr float kPlateHeight = 0.08f;
  static constexpr float kStudRadius = 0.06f;
  static constexpr float kStudHeight = 0.04f;
  static constexpr int kStudSegments = 12;
  // Studs seen smaller than this many pixels across are drawn (merged) with kStudFewSegments
  // sides, and below kStudFlatBelowPixels as their flat top alone.
  static constexpr float kStudFewerSidesBelowPixels = 4.0f;
  static constexpr float kStudFlatBelowPixels = 2.0f;
  static constexpr int kStudFewSegments = 6;
  // Thickness of the walls round the open underside.
  static constexpr float kWallThickness = 0.025f;
  // Widest shape generated, on each side.
  static constexpr int kMaxStuds = 16;

  // A new mesh; null (logged) when a side is below 1 or above kMaxStuds.
  static std::shared_ptr<Mesh> Create(int width, int depth, BrickKind kind);
  // The shared mesh of this shape, made on first use; null for a refused shape.
  static std::shared_ptr<Mesh> Shared(int width, int depth, BrickKind kind);
  // "Brick 2x4", "Plate 1x1".
  static std::string ShapeName(int width, int depth, BrickKind kind);
  static float BodyHeight(BrickKind kind) {
    return kind == BrickKind::Brick ? kBrickHeight : kPlateHeight;
  }
  // Forgets the shared meshes.
  static void ClearCache();
};

}  // namespace kavo
