#include "building/brick_constructor_manager.h"
#include "profile/game_session.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>

#include "building/brick_set_array.h"
#include "building/color_pattern_decal.h"
#include "building/color_patterns.h"
#include "building/floor_piece_scale.h"
#include "building/piece.h"
#include "building/search_hint_ui.h"
#include "engagement/daily_quest_manager.h"
#include "platform/log.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/random.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/outline.h"
#include "platform/render/renderer.h"
#include "platform/render/shader.h"
#include "platform/ui/image.h"
#include "profile/event_saving_system.h"
#include "shell/ad_manager.h"
#include "shell/audio_system.h"
#include "shell/game_cover.h"
#include "shell/object_rotator_local.h"
#include "shell/options.h"
#include "shell/particle_manager.h"
#include "shell/sound_ids.h"

namespace kavo {
namespace {

constexpr int kSpawnSound = Sounds::kSpawn;
constexpr int kCompletionSound = Sounds::kFanfare;

// Element `index` of a list of objects, or null when the index is outside it or the slot is empty.
GameObject* At(const std::vector<Handle<GameObject>>& list, std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size())
    return nullptr;
  return list[static_cast<std::size_t>(index)].Get();
}

// Random Euler angles for a scattered piece: turned freely about z, tilted by at most 10 degrees
// about x and y (drawn in that order).
glm::vec3 RandomTilt() {
  const float z = Random::Range(0.0f, 360.0f);
  const float x = Random::Range(-10.0f, 10.0f);
  const float y = Random::Range(-10.0f, 10.0f);
  return {x, y, z};
}

void ApplyPieceBodySettings(Rigidbody& body) {
  body.SetUseGravity(true);
  body.SetMass(10.0f);
  body.SetDrag(1.0f);
  body.SetAngularDrag(1.0f);
  body.SetInterpolation(RigidbodyInterpolation::Interpolate);
  body.SetCollisionDetection(CollisionDetectionMode::Continuous);
}

// Gives the object a convex collider of `mesh` (reusing a collider it has).
void AddConvexCollider(GameObject& object, const std::shared_ptr<Mesh>& mesh) {
  Handle<MeshCollider> collider = object.GetComponent<MeshCollider>();
  if (!collider)
    collider = object.AddComponent<MeshCollider>();
  collider->SetSharedMesh(mesh);
  collider->SetConvex(true);
}

// The first mesh filter on a descendant of `object` (depth first, sibling order), skipping
// every child whose own active flag is off together with what lies below it.
Handle<MeshFilter> FirstMeshBelow(const GameObject& object) {
  for (int i = 0; i < object.ChildCount(); ++i) {
    const GameObject* child = object.Child(i);
    if (!child || !child->ActiveSelf())
      continue;
    if (Handle<MeshFilter> own = child->GetComponent<MeshFilter>())
      return own;
    if (Handle<MeshFilter> deeper = FirstMeshBelow(*child))
      return deeper;
  }
  return {};
}

std::string TwoDigits(std::int32_t value) {
  // As a "D2" format: at least two digits, a minus sign in front of them.
  const long long v = value;
  std::string digits = std::to_string(std::llabs(v));
  if (digits.size() < 2)
    digits.insert(0, 2 - digits.size(), '0');
  return (v < 0 ? "-" : "") + digits;
}

}  // namespace

// ---------------------------------------------------------------- hooks

void BrickConstructorManager::OnCreate() {
  GameSession::Current().build.originalMaterial.reset();
  GameSession::Current().build._instance = Handle<BrickConstructorManager>(this);
  if (!MainMenuMode)
    SpawnRotateSet();
  Handle<BrickConstructorManager> self(this);
  readySubscription_ = BrickSetArray::SubscribeOnBrickArrayReady([self] {
    if (BrickConstructorManager* controller = self.Get())
      controller->StartConfiguringSet();
  });
}

void BrickConstructorManager::OnFirstFrame() {
  if (!MainMenuMode) {
    RepeatEvery(kKeepInPlayInterval, kKeepInPlayInterval, [this] { KeepPiecesInPlay(); });
    // The build scene has a calmer loop of its own; the menu puts its own back.
    AudioSystem::_CallMusic(MusicTracks::kBuild, GameSession::Current().options.MusicVolume, 0.0f,
                            1.0f);
  }
  RenderTheme();
  RenderTextFields();
  RenderTimer();
  ShowBanner();
}

void BrickConstructorManager::OnDestroy() {
  BrickSetArray::UnsubscribeOnBrickArrayReady(readySubscription_);
  readySubscription_ = 0;
  HideBanner();
  StopAllRoutines();
  timerRunning_ = false;
}

void BrickConstructorManager::ShowBanner() {
  AdManager::ShowBanner();
}

void BrickConstructorManager::HideBanner() {
  AdManager::HideBanner();
}

// ---------------------------------------------------------------- set-up and spawning

void BrickConstructorManager::SpawnRotateSet() {
  GameObject* model = GameSession::Current().build.SelectedSet
                          ? GameSession::Current().build.SelectedSet->modelPrefab.Get()
                          : nullptr;
  if (!model) {
    Log::Error("BrickConstructorManager: no set selected, or the set has no model");
    return;
  }
  GameObject* turntable = RotationPoint.Get();
  if (!turntable)
    Log::Warning("BrickConstructorManager: RotationPoint is not set; the model stands free");
  // The model keeps, relative to the turntable, the placement its template has in the world.
  const glm::vec3 position = model->transform().Position();
  const glm::quat rotation = model->transform().Rotation();
  Handle<GameObject> copy = GameObject::Clone(*model, turntable, false);
  if (!copy)
    return;
  copy->transform().SetLocalPosition(position);
  copy->transform().SetLocalRotation(rotation);
}

void BrickConstructorManager::StartConfiguringSet() {
  Log::Info("Brick Array Ready (первый и единственный вызов)");
  BrickSetArray::LoadProgress();
  SpawnPiecesPublic(spawnBatchSize);
  DisableBricksFromEndToIndex(GameSession::Current().build.currentPieceIndex);
  RenderTextFields();
  // One timer per controller: a reset restarts it from the set's current time.
  if (timerRunning_)
    StopRoutine(timerRoutine_);
  timerRunning_ = false;
  if (GameSession::Current().build.SelectedSet) {
    timerRoutine_ = StartRoutine(SetTimer(GameSession::Current().build.SelectedSet->currentTime));
    timerRunning_ = true;
  }
}

void BrickConstructorManager::SpawnPiecesPublic(std::int32_t countToSpawn) {
  StartRoutine(SpawnPieces(GameSession::Current().build.BrickArrLocal, countToSpawn));
}

Routine BrickConstructorManager::SpawnPieces(std::vector<Handle<GameObject>> BrickArrLocal,
                                             std::int32_t countToSpawn) {
  if (!SpawnPoint || BrickArrLocal.empty()) {
    Log::Info("❗ SpawnPoint или детали не заданы!");
    co_return;
  }
  const auto length = static_cast<std::int64_t>(BrickArrLocal.size());
  // The batch takes its copies at once: a refill asked for while it is still running starts
  // after them, so no copy is taken twice and the index ends advanced by every copy taken.
  // A negative count takes nothing (it never hands back copies already taken); an index past the
  // end (a progress file saved for more bricks) comes back to the end.
  const std::int64_t start = GameSession::Current().build.currentSpawnIndex;
  const std::int64_t spawnCount =
      std::min<std::int64_t>(std::max<std::int32_t>(countToSpawn, 0), length - start);
  GameSession::Current().build.currentSpawnIndex = static_cast<std::int32_t>(start + spawnCount);

  // Copies taken but not yet on the floor count as remaining for the refill rule, so fast taps
  // during a batch do not start another one. The reservation ends with the routine, however it
  // ends.
  ReservedCopies reserved(Handle<BrickConstructorManager>(this),
                          static_cast<std::int32_t>(std::max<std::int64_t>(spawnCount, 0)));

  AudioSystem::_CallSound(kSpawnSound);
  for (std::int64_t i = 0; i < spawnCount; ++i) {
    const std::int64_t index = start + i;
    if (index >= length)
      break;
    reserved.Release();
    // A negative index (from a damaged progress file) names no copy: skipped like an empty slot.
    GameObject* piece = index < 0 ? nullptr : BrickArrLocal[static_cast<std::size_t>(index)].Get();
    if (!piece)
      continue;
    piece->SetParent(nullptr, true);
    FloorPieceScale::Apply(*piece, floorPieceSize);
    const glm::vec3 offset = GetRendererCenterOffsetAndSize(*piece).first;
    // A spawn point gone in the middle of a batch ends the batch: no piece lands elsewhere.
    if (!SpawnPoint) {
      Log::Info("❗ SpawnPoint или детали не заданы!");
      co_return;
    }
    const glm::vec3 s = SpawnPoint->transform().Position();
    const glm::vec3 scatter = GetRandomOffsetInRadius(scatterRadius);
    piece->transform().SetPosition(
        {s.x + scatter.x - offset.x, s.y + spawnYOffset - offset.y, s.z + scatter.z - offset.z});
    GetRandomRotation(*piece);
    if (colorPatterns)
      ColorPatternDecal::Attach(*piece, *colorPatterns, patternCell);
    AddMeshColliderAndRigidbody(*piece, static_cast<std::int32_t>(index));
    piece->SetActive(true);
    co_await WaitSeconds{kSpawnInterval};
  }
}

glm::vec3 BrickConstructorManager::GetRandomOffsetInRadius(float radius) {
  const glm::vec2 u = Random::InsideUnitCircle();
  return {u.x * radius, 0.0f, u.y * radius};
}

std::pair<glm::vec3, glm::vec3> BrickConstructorManager::GetRendererCenterOffsetAndSize(
    const GameObject& obj) {
  const auto renderers = obj.GetComponentsInChildren<Renderer>(false);
  if (renderers.empty())
    return {glm::vec3(0.0f), glm::vec3(0.0f)};
  Bounds box = renderers.front()->WorldBounds();
  for (const auto& renderer : renderers)
    if (renderer)
      box.Encapsulate(renderer->WorldBounds());
  return {box.center - obj.transform().Position(), box.Size()};
}

void BrickConstructorManager::GetRandomRotation(GameObject& piece) {
  if (piece.GetComponent<MeshFilter>())
    piece.transform().SetLocalEulerAngles(RandomTilt());
  for (const auto& filter : piece.GetComponentsInChildren<MeshFilter>(true)) {
    if (!filter || &filter->gameObject() == &piece)
      continue;
    filter->transform().SetLocalEulerAngles(RandomTilt());
  }
}

void BrickConstructorManager::AddMeshColliderAndRigidbody(GameObject& piece, std::int32_t id) {
  if (Handle<MeshFilter> own = piece.GetComponent<MeshFilter>()) {
    AddConvexCollider(piece, own->SharedMesh());
  } else {
    // The copy itself is still inactive when a batch takes it, so "active in the hierarchy"
    // says nothing here: only children switched off themselves are skipped.
    Handle<MeshFilter> found = FirstMeshBelow(piece);
    if (found) {
      GameObject& holder = found->gameObject();
      AddConvexCollider(holder, found->SharedMesh());
      if (!holder.GetComponent<Rigidbody>())
        ApplyPieceBodySettings(*holder.AddComponent<Rigidbody>());
      if (!holder.GetComponent<Piece>())
        holder.AddComponent<Piece>()->PieceId = id;
    } else {
      Log::Warning("❗ MeshFilter не найден у детали " + piece.Name() +
                   " (ни у объекта, ни у детей)");
    }
  }
  Handle<Rigidbody> body = piece.GetComponent<Rigidbody>();
  if (!body)
    body = piece.AddComponent<Rigidbody>();
  ApplyPieceBodySettings(*body);
  if (!piece.GetComponent<Piece>())
    piece.AddComponent<Piece>()->PieceId = id;
}

BrickConstructorManager::ReservedCopies::ReservedCopies(Handle<BrickConstructorManager> owner,
                                                        std::int32_t count)
    : owner_(std::move(owner)), left_(count) {
  if (BrickConstructorManager* c = owner_.Get())
    c->reservedCopies_ += left_;
}

BrickConstructorManager::ReservedCopies::~ReservedCopies() {
  if (BrickConstructorManager* c = owner_.Get())
    c->reservedCopies_ -= left_;
}

void BrickConstructorManager::ReservedCopies::Release() {
  if (left_ <= 0)
    return;
  --left_;
  if (BrickConstructorManager* c = owner_.Get())
    --c->reservedCopies_;
}

std::int32_t BrickConstructorManager::KeepPiecesInPlay() {
  GameObject* spawn = SpawnPoint.Get();
  if (!spawn)
    return 0;
  const glm::vec3 s = spawn->transform().Position();
  const bool checkArea = playArea.extents.x > 0.0f && playArea.extents.z > 0.0f;
  const glm::vec3 lo = playArea.Min();
  const glm::vec3 hi = playArea.Max();
  const float lowest = checkArea ? std::min(lo.y, s.y - kLostBelowFloor) : s.y - kLostBelowFloor;
  const auto& copies = GameSession::Current().build.BrickArrLocal;
  const std::size_t spawned = std::min<std::size_t>(
      copies.size(),
      static_cast<std::size_t>(std::max(0, GameSession::Current().build.currentSpawnIndex)));
  std::int32_t putBack = 0;
  for (std::size_t i = 0; i < spawned; ++i) {
    GameObject* piece = copies[i].Get();
    if (!piece || !piece->ActiveInHierarchy())
      continue;
    if (Handle<Piece> own = piece->GetComponent<Piece>(); own && own->isDragging)
      continue;
    const glm::vec3 p = piece->transform().Position();
    const bool outside = checkArea && (p.x < lo.x || p.x > hi.x || p.z < lo.z || p.z > hi.z);
    if (!outside && std::isfinite(p.y) && p.y >= lowest)
      continue;
    const glm::vec3 offset = GetRendererCenterOffsetAndSize(*piece).first;
    const glm::vec3 scatter = GetRandomOffsetInRadius(scatterRadius * 0.5f);
    piece->transform().SetPosition(
        {s.x + scatter.x - offset.x, s.y + spawnYOffset - offset.y, s.z + scatter.z - offset.z});
    for (const auto& body : piece->GetComponentsInChildren<Rigidbody>(true)) {
      if (!body)
        continue;
      body->SetVelocity(glm::vec3(0.0f));
      body->SetAngularVelocity(glm::vec3(0.0f));
    }
    Log::Info("BrickConstructorManager: piece " + piece->Name() +
              " left the floor and is put back at the spawn point");
    ++putBack;
  }
  return putBack;
}

std::int32_t BrickConstructorManager::CountRemainingBricks() {
  std::int32_t count = 0;
  for (const auto& copy : GameSession::Current().build.BrickArrLocal)
    if (const GameObject* o = copy.Get(); o && o->ActiveInHierarchy())
      ++count;
  return count;
}

void BrickConstructorManager::SetCompleted() {
  ShowOverlay();
  if (DailyQuestManager* quests = DailyQuestManager::Instance())
    quests->UpdateSets();
  if (const auto& set = GameSession::Current().build.selectedSet) {
    EventSavingSystem::UpdateCoins(set->rewardPoints);
    EventSavingSystem::UpdateGamePassExperience(set->lvlExperience);
  } else {
    Log::Error("BrickConstructorManager: the completed model has no set; no reward granted");
  }
}

void BrickConstructorManager::ResetSet() {
  BrickSetArray::ResetProgress();
  StartConfiguringSet();
}

// ---------------------------------------------------------------- next-piece highlight

void BrickConstructorManager::DisableBricksFromEndToIndex(std::int32_t currentPieceIndex) {
  const auto& bricks = GameSession::Current().build.BrickArr;
  if (bricks.empty())
    return;
  const auto count = static_cast<std::int64_t>(bricks.size());
  // Down to brick 0 at most: a negative index hides the whole model.
  const std::int64_t first = std::max<std::int64_t>(0, std::int64_t{currentPieceIndex} + 1);
  for (std::int64_t j = count - 1; j >= first; --j)
    if (GameObject* brick = bricks[static_cast<std::size_t>(j)].Get())
      brick->SetActive(false);
  if (GameObject* next = At(bricks, currentPieceIndex))
    HighlightPiece(next);
}

void BrickConstructorManager::HighlightPiece(GameObject* piece) {
  if (!piece)
    return;
  Handle<Renderer> renderer = piece->GetComponent<Renderer>();
  piece->AddComponent<Outline>();
  BrickConstructorManager* controller = GameSession::Current().build._instance.Get();
  if (renderer) {
    if (Image* image = controller ? controller->ColorPiece.Get() : nullptr) {
      // A material without a main colour leaves the colour image as it was.
      if (const auto& material = renderer->SharedMaterial())
        if (auto color = material->FindColor("_Color"))
          image->color = *color;
    }
    GameSession::Current().build.originalMaterial = renderer->SharedMaterial();
    renderer->SetSharedMaterial(controller ? controller->highlightMaterial : nullptr);
  }
  piece->SetActive(true);
}

void BrickConstructorManager::HighlightNextPiece() {
  const auto& bricks = GameSession::Current().build.BrickArr;
  if (bricks.empty())
    return;
  const std::int32_t i = GameSession::Current().build.currentPieceIndex;
  if (i < 0 || static_cast<std::size_t>(i) >= bricks.size()) {
    Log::Error("HighlightNextPiece: piece index " + std::to_string(i) + " is outside the model");
    return;
  }
  GameObject* brick = bricks[static_cast<std::size_t>(i)].Get();
  GameObject* twin = At(GameSession::Current().build.BrickArrLocal, i);
  if (brick) {
    // Every outline this brick was given goes (a reset highlights the same brick again).
    for (const auto& outline : brick->GetComponents<Outline>())
      Destroy(outline);
    Handle<Renderer> renderer = brick->GetComponent<Renderer>();
    Handle<Renderer> twinRenderer = twin ? twin->GetComponent<Renderer>() : Handle<Renderer>();
    if (renderer && twinRenderer)
      renderer->SetSharedMaterial(twinRenderer->SharedMaterial());
    brick->SetActive(true);
  }
  GameSession::Current().build.currentPieceIndex = i + 1;

  BrickConstructorManager* controller = GameSession::Current().build._instance.Get();
  if (controller &&
      CountRemainingBricks() + controller->reservedCopies_ <= controller->refillThreshold &&
      static_cast<std::size_t>(std::max(0, GameSession::Current().build.currentSpawnIndex)) <
          GameSession::Current().build.BrickArrLocal.size())
    controller->SpawnPiecesPublic(controller->spawnBatchSize);

  if (GameObject* next = At(bricks, GameSession::Current().build.currentPieceIndex))
    HighlightPiece(next);
  const bool completed =
      static_cast<std::size_t>(GameSession::Current().build.currentPieceIndex) >= bricks.size();
  if (completed)
    RecordBestTime();
  BrickSetArray::SaveProgress();
  if (completed && controller)
    controller->SetCompleted();
  RenderTextFields();
}

void BrickConstructorManager::RecordBestTime() {
  // The set's time when its last brick goes in; 0 stands for "no best time yet".
  const auto& set = GameSession::Current().build.selectedSet;
  if (!set)
    return;
  const std::int32_t time = std::max<std::int32_t>(0, set->currentTime);
  if (set->bestTime <= 0 || time < set->bestTime)
    set->bestTime = time;
}

void BrickConstructorManager::SetPieceToDefaultMaterial(GameObject* piece) {
  if (!piece)
    return;
  const std::shared_ptr<Shader> standard = Shader::Find("Standard");
  for (const auto& renderer : piece->GetComponentsInChildren<Renderer>(false)) {
    if (!renderer)
      continue;
    for (const auto& material : renderer->GetMaterials()) {
      if (!material)
        continue;
      material->SetShader(standard);
      material->SetFloat("_Mode", 0.0f);
      material->SetInt("_SrcBlend", 1);
      material->SetInt("_DstBlend", 0);
      material->SetInt("_ZWrite", 1);
      material->DisableKeyword("_ALPHATEST_ON");
      material->DisableKeyword("_ALPHABLEND_ON");
      material->DisableKeyword("_ALPHAPREMULTIPLY_ON");
      material->SetRenderQueue(2000);
      material->SetColor(glm::vec4(1.0f));
      material->DisableKeyword("_EMISSION");
    }
  }
}

// ---------------------------------------------------------------- heads-up display

void BrickConstructorManager::RenderTheme() {
  // Drawn step by step; a missing theme object ends the drawing there. A camera the scene
  // does not have is passed over.
  try {
    const bool dark = GameSession::Current().options.DarkTheme;
    const glm::vec4 color = dark ? GameSession::Current().options.DarkThemeColor
                                 : GameSession::Current().options.LightThemeColor;
    (dark ? DarkThemeObject : LightThemeObject)->SetActive(true);
    (dark ? LightThemeObject : DarkThemeObject)->SetActive(false);
    for (const Handle<Camera>* camera : {&camera1, &camera2, &camera3})
      if (Camera* present = camera->Get())
        present->SetBackgroundColor(color);
  } catch (const MissingObjectError&) {
  }
}

void BrickConstructorManager::ChangeTheme() {
  Options::ChangeTheme();
  RenderTheme();
}

void BrickConstructorManager::RenderTextFields() {
  // Before the first model has its piece arrays the counters keep what they show.
  try {
    BrickConstructorManager& controller = *GameSession::Current().build._instance;
    if (GameSession::Current().build.BrickArr.empty())
      return;
    controller.PieceTextField->RenderTexts(
        std::to_string(GameSession::Current().build.currentPieceIndex) + "/" +
        std::to_string(GameSession::Current().build.BrickArr.size()));
    if (!GameSession::Current().build.selectedSet)
      return;
    std::string reward = "+";
    reward += std::to_string(GameSession::Current().build.selectedSet->rewardPoints);
    controller.RewardTexField->RenderTexts(reward);
  } catch (const MissingObjectError&) {
  }
}

std::string BrickConstructorManager::FormatTime(std::int32_t seconds) {
  return TwoDigits(seconds / 60) + ":" + TwoDigits(seconds % 60);
}

void BrickConstructorManager::RenderTimer() {
  try {
    if (!GameSession::Current().build.SelectedSet)
      return;
    GameSession::Current().build._instance->TimerTextField->RenderTexts(
        FormatTime(GameSession::Current().build.SelectedSet->currentTime));
  } catch (const MissingObjectError&) {
  }
}

void BrickConstructorManager::ShowOverlay() {
  AudioSystem::_CallSound(kCompletionSound);
  if (GameObject* point = RotationPoint.Get())
    ParticleManager::Play("cool2", point->transform().Position(), 0.0f, true);
  if (ObjectRotatorLocal* rotator = RotatorObject.Get()) {
    rotator->autoRotate = true;
    rotator->rotationSpeed = kCompletedRotationSpeed;
  }
  HideBanner();
  for (const auto& o : ObjectsToDisableOverlay)
    if (GameObject* object = o.Get(); object && object->ActiveSelf()) {
      object->SetActive(false);
      hiddenByOverlay.push_back(o);
    }
  for (const auto& o : ObjectsToEnableOverlay)
    if (GameObject* object = o.Get())
      object->SetActive(true);
}

void BrickConstructorManager::HideOverlay() {
  for (const auto& o : std::exchange(hiddenByOverlay, {}))
    if (GameObject* object = o.Get())
      object->SetActive(true);
  for (const auto& o : ObjectsToEnableOverlay)
    if (GameObject* object = o.Get())
      object->SetActive(false);
}

Routine BrickConstructorManager::SetTimer(std::int32_t startTime) {
  std::int32_t totalSeconds = startTime;
  for (;;) {
    // The clock holds still while a question or an ad covers the game.
    co_await GameCover::WaitUncoveredSeconds(1.0f);
    if (totalSeconds < std::numeric_limits<std::int32_t>::max())
      ++totalSeconds;
    if (GameSession::Current().build.SelectedSet)
      GameSession::Current().build.SelectedSet->currentTime = totalSeconds;
    RenderTimer();
  }
}

// ---------------------------------------------------------------- search hint

void BrickConstructorManager::SearchHint() {
  // Without a working copy at the index (the set is complete, or the brick is missing) the
  // button does nothing: a marker already shown stays.
  SearchHintUI* hint = SearchHintUI::Instance();
  GameObject* copy = At(GameSession::Current().build.BrickArrLocal,
                        GameSession::Current().build.currentPieceIndex);
  if (!hint || !copy)
    return;
  hint->Show(copy);
}

}  // namespace kavo
