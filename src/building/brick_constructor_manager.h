#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "building/count_text_field.h"
#include "building/kavo_set.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/game_object.h"
#include "platform/object.h"
#include "platform/render/bounds.h"
#include "platform/routine.h"

namespace kavo {

class Camera;
class ColorPatterns;
class Image;
class Material;
class ObjectRotatorLocal;

// Runs the build scene: puts a copy of the selected set's model on the turntable, waits for its
// piece arrays, restores the progress, scatters the working copies on the floor in batches,
// gives each scattered piece physics and a Piece, refills the floor as pieces are used, keeps
// the model's view on the next brick, draws the heads-up display and completes the set.
class BrickConstructorManager : public ComponentT<BrickConstructorManager> {
 public:
  // --- spawning ---
  std::int32_t spawnBatchSize = 10;
  // A refill starts when this many pieces or fewer remain on the floor.
  std::int32_t refillThreshold = 5;
  // In the menu the controller makes no model copy.
  bool MainMenuMode = false;
  std::shared_ptr<Material> highlightMaterial;
  // Shows the colour of the next brick.
  Handle<Image> ColorPiece;
  // With the colour patterns on: the pattern of each colour, laid on the top of every piece as
  // it lands on the floor (cells of patternCell units). Null: plain pieces.
  std::shared_ptr<const ColorPatterns> colorPatterns;
  float patternCell = 0.2f;
  Handle<GameObject> SpawnPoint;
  // Parent of the model copy; the completion effect plays here.
  Handle<GameObject> RotationPoint;
  Handle<ObjectRotatorLocal> RotatorObject;
  float scatterRadius = 2.0f;
  float spawnYOffset = 0.5f;
  // Smallest longest side, in world units, of a piece on the floor: the pieces of a model shown
  // smaller on its turntable are brought up to it as they land, so that a finger can take them.
  // 0 leaves every piece at its model's size.
  float floorPieceSize = 0.0f;
  // Where a piece may lie, in world space (x and z; y only below): a copy found outside (thrown
  // over a wall, fallen through a gap) is put back at the spawn point. A box of zero size
  // checks only for copies more than kLostBelowFloor under the spawn point.
  Bounds playArea;
  // --- heads-up display ---
  Handle<CountTextField> TimerTextField;
  Handle<CountTextField> PieceTextField;
  Handle<CountTextField> RewardTexField;
  std::vector<Handle<GameObject>> ObjectsToDisableOverlay;
  std::vector<Handle<GameObject>> ObjectsToEnableOverlay;
  // What the overlay hid: closing it shows again only those (a control that was hidden for its
  // own reason, such as the auto-build offer beside the auto-build button, stays hidden).
  std::vector<Handle<GameObject>> hiddenByOverlay;
  Handle<GameObject> LightThemeObject;
  Handle<GameObject> DarkThemeObject;
  // Cameras whose background follows the theme. A scene sets those it has (the build scene
  // has one); the others stay empty and are passed over.
  Handle<Camera> camera1, camera2, camera3;

  // The set to build, the last highlight's material and the live controller are the session's
  // (`build.SelectedSet`, `build.originalMaterial`, `build._instance`).

  // Density used for the tap test on screens that do not report theirs.
  static constexpr float kFallbackDpi = 160.0f;
  // Seconds between two pieces of a spawn batch.
  static constexpr float kSpawnInterval = 0.05f;
  // How far under the spawn point a copy counts as fallen off the floor.
  static constexpr float kLostBelowFloor = 1.0f;
  // Game seconds between two looks for copies that left the floor.
  static constexpr float kKeepInPlayInterval = 0.25f;
  // Drag speed of the turntable once the set is complete.
  static constexpr float kCompletedRotationSpeed = 0.4f;

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;

  // --- set-up and spawning ---
  void StartConfiguringSet();
  void SpawnRotateSet();
  void SpawnPiecesPublic(std::int32_t countToSpawn);
  Routine SpawnPieces(std::vector<Handle<GameObject>> BrickArrLocal, std::int32_t countToSpawn);
  static glm::vec3 GetRandomOffsetInRadius(float radius);
  // Centre of the renderers' world box relative to the object, and the box's size.
  static std::pair<glm::vec3, glm::vec3> GetRendererCenterOffsetAndSize(const GameObject& obj);
  static void AddMeshColliderAndRigidbody(GameObject& piece, std::int32_t id);
  static void GetRandomRotation(GameObject& piece);
  // Working copies that exist and are active in the scene.
  static std::int32_t CountRemainingBricks();
  // Puts every scattered copy that has left the play area back at the spawn point, so that no
  // copy is ever lost to the set. Returns how many were put back.
  std::int32_t KeepPiecesInPlay();
  // Copies that running spawn batches have taken but not yet put on the floor.
  std::int32_t ReservedCopyCount() const { return reservedCopies_; }
  void SetCompleted();
  void ResetSet();

  // --- next-piece highlight ---
  void DisableBricksFromEndToIndex(std::int32_t currentPieceIndex);
  static void HighlightPiece(GameObject* piece);
  static void HighlightNextPiece();
  static void SetPieceToDefaultMaterial(GameObject* piece);
  // Keeps the set's build time as its best time when it beats the one recorded.
  static void RecordBestTime();

  // --- heads-up display ---
  void RenderTheme();
  void ChangeTheme();
  static void RenderTextFields();
  static void RenderTimer();
  void ShowOverlay();
  void HideOverlay();
  Routine SetTimer(std::int32_t startTime);
  // "{0:D2}:{1:D2}" of minutes and seconds.
  static std::string FormatTime(std::int32_t seconds);

  // --- search hint ---
  void SearchHint();

 private:
  static void ShowBanner();
  static void HideBanner();

  // Copies of running spawn batches that are taken but not yet on the floor, for as long as
  // the batch that took them runs.
  class ReservedCopies {
   public:
    ReservedCopies(Handle<BrickConstructorManager> owner, std::int32_t count);
    ~ReservedCopies();
    ReservedCopies(const ReservedCopies&) = delete;
    ReservedCopies& operator=(const ReservedCopies&) = delete;
    // One copy has been dealt with (put on the floor or skipped).
    void Release();

   private:
    Handle<BrickConstructorManager> owner_;
    std::int32_t left_;
  };

  SubscriptionId readySubscription_ = 0;
  std::int32_t reservedCopies_ = 0;
  RoutineId timerRoutine_ = 0;
  bool timerRunning_ = false;
};

}  // namespace kavo
