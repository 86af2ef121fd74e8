#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "building/kavo_set.h"
#include "platform/event.h"
#include "platform/game_object.h"

namespace kavo {

class BrickConstructorManager;
class Camera;
class Material;
class SearchHintUI;

// The build's shared state in one game: the set chosen to build, the model being built (its
// bricks in building order, their working copies, the two indexes) and the collection's
// published catalog. One model is built at a time.
struct BuildState {
  using SetList = std::vector<std::shared_ptr<KavoSet>>;

  // --- the collection (BrickCatalog) ---
  // The published catalog; empty until the menu's catalog has published it.
  std::optional<SetList> catalog;
  // The position last selected in the collection browser.
  std::int32_t SelectedId = 0;

  // --- the set to build (BrickConstructorManager) ---
  // Written by the menu (or by the start-up's set choice) before the build scene loads.
  std::shared_ptr<KavoSet> SelectedSet;
  // The material the last highlighted brick had before (read by the next colour's name).
  std::shared_ptr<Material> originalMaterial;
  // The live controller; the static operations reach its highlight material and colour image
  // through it.
  Handle<BrickConstructorManager> _instance;

  // --- the pieces on the floor (Piece, SearchHintUI) ---
  // The camera pieces are seen and dragged through (tagged "PieceCamera"), shared by all.
  Handle<Camera> pieceCamera;
  // The live search hint (`SearchHintUI::Instance()`).
  Handle<SearchHintUI> searchHint;

  // --- the model being built (BrickSetArray) ---
  // The set of the model clone made last: the one whose progress is saved and loaded.
  std::shared_ptr<KavoSet> selectedSet;
  // Next working copy to scatter, and next brick to place (= bricks placed).
  std::int32_t currentSpawnIndex = 0;
  std::int32_t currentPieceIndex = 0;
  // The model's bricks in building order, and their working copies at the same indexes (an
  // empty handle where the brick is missing).
  std::vector<Handle<GameObject>> BrickArr;
  std::vector<Handle<GameObject>> BrickArrLocal;
  // Raised when the arrays are ready.
  Event<> OnBrickArrayReady;
  // Groups of interchangeable bricks, as indexes into BrickArr.
  std::vector<std::vector<std::int32_t>> BrickAliasGroups;
};

}  // namespace kavo
