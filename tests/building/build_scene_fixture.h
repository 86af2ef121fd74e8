#pragma once

#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "building/brick_constructor_manager.h"
#include "building/brick_set_array.h"
#include "building/count_text_field.h"
#include "building/piece.h"
#include "building/search_hint_ui.h"
#include "engagement/daily_quest_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/recording_audio_mixer.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/random.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/shader.h"
#include "platform/scene_services.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "profile/game_data_fixture.h"
#include "profile/game_session.h"
#include "shell/audio_mass.h"
#include "shell/audio_system.h"
#include "shell/object_rotator_local.h"
#include "shell/options.h"
#include "shell/particle_manager.h"
#include "shell/sound_ids.h"

namespace kavo::testing {

// The build scene assembled by hand: a floor inside four walls, the piece camera, an audio
// object with a recording mixer, the effect pool, the heads-up labels, the overlay objects, a
// search marker on an overlay canvas and the controller. Pointer input is scripted frame by frame
// and reaches the pieces through the camera, as a player's taps do.
class BuildSceneTest : public GameDataTest {
 protected:
  // Brick i of a model stands at height i * kBrickStep, so the building order is brick order.
  static constexpr float kBrickStep = 0.3f;

  void SetUp() override {
    GameDataTest::SetUp();
    Random::Seed(1234);
    Input::SetScreen(1080, 1920, 420.0f);
    InstallSceneServices(world());
    UiSystem::Install(world());
    mixer = std::make_shared<RecordingAudioMixer>();
    world().AddSystem(mixer);
    standard = Shader::Find("Standard");
    highlight = std::make_shared<Material>("Highlight", standard);
    brickMesh = Mesh::CreateBox({0.6f, 0.3f, 0.3f}, "Brick1x2");

    auto camObject = GameObject::Create("PieceCamera");
    camObject->SetTag("PieceCamera");
    camObject->transform().SetPosition({0, 9, -7});
    camObject->transform().LookAt({0, 0, 0});
    camera = camObject->AddComponent<Camera>();

    floor = GameObject::Create("Floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({30, 1, 30});
    Wall("WallEast", {4.25f, 1, 0}, {0.5f, 2, 9});
    Wall("WallWest", {-4.25f, 1, 0}, {0.5f, 2, 9});
    Wall("WallNorth", {0, 1, 4.25f}, {9, 2, 0.5f});
    Wall("WallSouth", {0, 1, -4.25f}, {9, 2, 0.5f});
    spawnPoint = GameObject::Create("SpawnPoint");
    rotationPoint = GameObject::Create("RotationPoint");
    rotationPoint->transform().SetPosition({0, 0, 12});
    rotator = rotationPoint->AddComponent<ObjectRotatorLocal>();

    MakeAudio();
    MakeParticles();
    MakeInterface();
  }
  void TearDown() override {
    backend_->SetInputScript({});
    GameDataTest::TearDown();
  }

  void Wall(const std::string& name, glm::vec3 position, glm::vec3 size) {
    auto wall = GameObject::Create(name);
    wall->SetTag("Wall");
    wall->transform().SetPosition(position);
    wall->AddComponent<BoxCollider>()->SetSize(size);
  }

  void MakeAudio() {
    auto object = GameObject::Create("AudioSystem");
    object->SetActive(false);
    auto mass = object->AddComponent<AudioMass>();
    for (int i = 0; i < Sounds::kCount; ++i)
      mass->Soundmass.push_back(
          AudioClip::Create("sound" + std::to_string(i), "sounds/s.wav", 0.1f));
    object->AddComponent<AudioSystem>()->Mass = mass;
    object->SetActive(true);
  }
  static Handle<ParticleSystem> Effect(const std::string& name) {
    auto object = GameObject::CreateTemplate(name);
    auto ps = object->AddComponent<ParticleSystem>();
    ps->main.duration = 0.1f;
    ps->main.startLifetime = 0.2f;
    ps->main.playOnAwake = false;
    ps->emission.rateOverTime = 0.0f;
    ps->emission.bursts = {{0.0f, 4}};
    return ps;
  }
  void MakeParticles() {
    auto object = GameObject::Create("ParticleManager");
    object->SetActive(false);
    particles = object->AddComponent<ParticleManager>();
    particles->entries = {{"stars2", Effect("Stars"), 1}, {"cool2", Effect("Cool"), 1}};
    object->SetActive(true);
  }
  Handle<CountTextField> Counter(const std::string& name) {
    auto object = GameObject::Create(name);
    object->SetActive(false);
    auto label = object->AddComponent<Text>();
    label->raycastTarget = false;
    auto field = object->AddComponent<CountTextField>();
    field->TextFields = {label};
    object->SetActive(true);
    return field;
  }
  // An overlay canvas with the next-colour swatch and a button-sized panel in the top corner,
  // and the search marker.
  void MakeInterface() {
    auto canvasObject = GameObject::Create("Canvas");
    canvas = canvasObject->AddComponent<Canvas>();
    auto panel = GameObject::Create("TopPanel", canvasObject.Get());
    auto panelRect = panel->AddComponent<RectTransform>();
    panelRect->Set({1, 1}, {1, 1}, {1, 1}, {0, 0}, {300, 300});
    colorPiece = panel->AddComponent<Image>();
    auto marker = GameObject::Create("HintMarker", canvasObject.Get());
    hintMarker = marker->AddComponent<RectTransform>();
    hintMarker->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 40});
    marker->AddComponent<Image>()->raycastTarget = false;
    auto hintObject = GameObject::Create("SearchHint");
    hintObject->SetActive(false);
    hint = hintObject->AddComponent<SearchHintUI>();
    hint->hintUI = hintMarker;
    hint->mainCamera = camera;
    hintObject->SetActive(true);

    timerText = Counter("Timer");
    pieceText = Counter("Pieces");
    rewardText = Counter("Reward");
    playing = GameObject::Create("PlayingHud");
    overlay = GameObject::Create("CompletionOverlay");
    overlay->SetActive(false);
  }

  // A model of `count` bricks of one mesh. Bricks of the same material key are aliases; by
  // default every brick has its own material.
  std::shared_ptr<KavoSet> MakeModel(int id, int count, std::vector<std::string> materials = {}) {
    auto set = MakeSetWithModel(id, "Set" + std::to_string(id));
    set->totalPieces = count;
    set->rewardPoints = 25;
    set->lvlExperience = 40;
    for (int i = 0; i < count; ++i) {
      const std::string key =
          static_cast<std::size_t>(i) < materials.size() ? materials[i] : "M" + std::to_string(i);
      auto brick = GameObject::Create("Brick" + std::to_string(i), set->modelPrefab.Get());
      brick->transform().SetLocalPosition({0, kBrickStep * static_cast<float>(i), 0});
      brick->AddComponent<MeshFilter>()->SetSharedMesh(brickMesh);
      auto material = std::make_shared<Material>(key, standard);
      material->SetColor({0.1f * static_cast<float>(i % 10), 0.5f, 1.0f, 1.0f});
      brick->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    }
    return set;
  }
  // The controller as the scene data configures it; it comes alive (and clones the model) here.
  Handle<BrickConstructorManager> OpenSet(const std::shared_ptr<KavoSet>& set) {
    GameSession::Current().build.SelectedSet = set;
    auto object = GameObject::Create("BrickConstructor");
    object->SetActive(false);
    auto c = object->AddComponent<BrickConstructorManager>();
    c->highlightMaterial = highlight;
    c->ColorPiece = colorPiece;
    c->SpawnPoint = spawnPoint;
    c->RotationPoint = rotationPoint;
    c->RotatorObject = rotator;
    c->TimerTextField = timerText;
    c->PieceTextField = pieceText;
    c->RewardTexField = rewardText;
    c->ObjectsToDisableOverlay = {playing};
    c->ObjectsToEnableOverlay = {overlay};
    // One camera, as the build scene has.
    c->camera1 = camera;
    object->SetActive(true);
    controller = c;
    return c;
  }

  // --- pointer input, one state per frame ---
  void Pointer(glm::vec2 position, bool held) {
    auto queue = pointerQueue;
    if (!scriptInstalled) {
      backend_->SetInputScript([queue](std::uint64_t) {
        if (queue->empty())
          return;
        Input::ScriptPointer(queue->front().first, queue->front().second);
        queue->pop_front();
      });
      scriptInstalled = true;
    }
    queue->push_back({position, held});
    RunFrames(1);
  }
  glm::vec2 ScreenOf(const glm::vec3& world) const {
    return glm::vec2(camera->WorldToScreenPoint(world));
  }
  // Where a piece lies alone, in front of the others as the camera sees them.
  static constexpr glm::vec3 kTapSpot{0.0f, 0.15f, -2.6f};
  // Moves the piece to the tap spot (at rest) and checks that the camera's ray meets it there.
  bool Isolate(GameObject& piece) {
    // A piece dropped at the spot earlier is put aside first.
    for (const auto& h : GameSession::Current().build.BrickArrLocal) {
      GameObject* other = h.Get();
      if (!other || other == &piece || !other->ActiveInHierarchy())
        continue;
      const glm::vec3 p = other->transform().Position();
      if (std::hypot(p.x - kTapSpot.x, p.z - kTapSpot.z) < 1.0f)
        other->transform().SetPosition({3.0f, 0.2f, 3.0f - 0.8f * static_cast<float>(parked++)});
    }
    piece.transform().SetPositionAndRotation(kTapSpot, glm::quat(1, 0, 0, 0));
    if (auto body = piece.GetComponent<Rigidbody>()) {
      body->SetVelocity(glm::vec3(0.0f));
      body->SetAngularVelocity(glm::vec3(0.0f));
    }
    RaycastHit hit;
    return Physics::Raycast(camera->ScreenPointToRay(ScreenOf(kTapSpot)), hit) &&
           hit.gameObject.Get() == &piece;
  }
  // Press on the piece, release `releaseOffset` pixels away the next frame.
  void Tap(GameObject& piece, glm::vec2 releaseOffset = {0, 0}) {
    ASSERT_TRUE(Isolate(piece)) << piece.Name() << " is not the first thing under the pointer";
    const glm::vec2 p = ScreenOf(kTapSpot);
    Pointer(p, true);
    Pointer(p + releaseOffset, false);
  }
  // Taps the working copy of the brick the model needs now.
  void PlaceCurrent() {
    GameObject* copy = Copy(GameSession::Current().build.currentPieceIndex);
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(copy->ActiveInHierarchy()) << copy->Name() << " is not on the floor";
    Tap(*copy);
  }
  // Frames enough for a whole batch of ten to land.
  void SettleBatch() { RunFrames(40); }

  static GameObject* Copy(int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= GameSession::Current().build.BrickArrLocal.size())
      return nullptr;
    return GameSession::Current().build.BrickArrLocal[static_cast<std::size_t>(i)].Get();
  }
  static GameObject* Brick(int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= GameSession::Current().build.BrickArr.size())
      return nullptr;
    return GameSession::Current().build.BrickArr[static_cast<std::size_t>(i)].Get();
  }
  static std::vector<int> ActiveCopies() {
    std::vector<int> out;
    for (std::size_t i = 0; i < GameSession::Current().build.BrickArrLocal.size(); ++i)
      if (GameObject* c = GameSession::Current().build.BrickArrLocal[i].Get();
          c && c->ActiveInHierarchy())
        out.push_back(static_cast<int>(i));
    return out;
  }
  static std::string TextOf(const Handle<CountTextField>& field) {
    return field->TextFields.front()->text;
  }
  int SoundsStarted(int index) const {
    int n = 0;
    for (const auto& call : mixer->CallsOf(RecordingAudioMixer::Kind::Start))
      if (call.clip == "sound" + std::to_string(index))
        ++n;
    return n;
  }

  // Kept here as well as in the world, so that tests can read the recorded calls.
  std::shared_ptr<RecordingAudioMixer> mixer;
  std::shared_ptr<Shader> standard;
  std::shared_ptr<Material> highlight;
  std::shared_ptr<Mesh> brickMesh;
  Handle<Camera> camera;
  Handle<GameObject> floor, spawnPoint, rotationPoint, playing, overlay;
  Handle<ObjectRotatorLocal> rotator;
  Handle<ParticleManager> particles;
  Handle<Canvas> canvas;
  Handle<Image> colorPiece;
  Handle<RectTransform> hintMarker;
  Handle<SearchHintUI> hint;
  Handle<CountTextField> timerText, pieceText, rewardText;
  Handle<BrickConstructorManager> controller;

  std::shared_ptr<std::deque<std::pair<glm::vec2, bool>>> pointerQueue =
      std::make_shared<std::deque<std::pair<glm::vec2, bool>>>();
  bool scriptInstalled = false;
  // Grows with each piece put aside during the test and picks the next free place for it.
  int parked = 0;
};

}  // namespace kavo::testing
