#pragma once

#include "platform/game_object.h"

namespace kavo {

// Pieces of a big model are shown smaller on its turntable, and their working copies would lie
// on the floor just as small: a castle's one-stud plate would be a few pixels across on a
// phone. On the floor every piece is brought up to a smallest size (its longest side, in world
// units), evenly on all three axes so that its shape still tells it apart; pieces already that
// big keep their size.
class FloorPieceScale {
 public:
  // The longest side of the piece's own mesh (or of the first mesh below it, for a piece whose
  // mesh sits on a child) as it stands in the world; 0 without a mesh.
  static float LongestSide(const GameObject& piece);
  // Scales a piece lying loose in the world (a root object) up to `smallest`; returns the factor
  // it was scaled by (1 when it was big enough, had no mesh, or `smallest` is no size).
  static float Apply(GameObject& piece, float smallest);
};

}  // namespace kavo
