// Display smoke test: opens the game in a real window (under a virtual display in CI), builds the
// first set through scripted taps for 120 frames, writes a screenshot and checks that the model's
// part of the picture holds more than the background colour. Then checks that a frame which
// copies back the resting scene's kept picture shows exactly what drawing the scene shows.
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "backend_factory.h"
#include "building/brick_catalog.h"
#include "building/brick_constructor_manager.h"
#include "building/brick_set_array.h"
#include "content/build_scene_builder.h"
#include "content/menu/menu_scene_builder.h"
#include "content/scripted_player.h"
#include "game_services.h"
#include "platform/application.h"
#include "platform/desktop/desktop_backend.h"
#include "platform/desktop/gl_scene_renderer.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/preference_store.h"
#include "platform/random.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/ui/text.h"
#include "profile/game_session.h"

using namespace kavo;

namespace {

// Plays like a person who always finds the piece: one decision at the start of each frame,
// after the window's own input was read.
class PlayerSystem : public EngineSystem {
 public:
  ScriptedPlayer player;
  void OnFrameBegin() override { player.Step(); }
};

int Fail(const std::string& why) {
  std::fprintf(stderr, "display smoke: %s\n", why.c_str());
  return 1;
}

// The same frame drawn twice, once drawing the scene and once copying its kept picture back:
// the two screenshots must be equal to the byte. Empty when they are, else what went wrong.
std::string SceneCacheFault(Engine& engine, const std::string& shotBase) {
  auto* desktop = engine.BackendAs<DesktopBackend>();
  auto* scene = desktop ? desktop->FindPass<GlSceneRenderer>() : nullptr;
  if (!scene)
    return "the window has no scene renderer";
  const std::string drawn = shotBase + ".drawn.png", kept = shotBase + ".kept.png";
  scene->SetSceneCache(false);
  desktop->CaptureFrameTo(drawn);
  desktop->Render(engine.world());
  if (scene->LastStats().fromCache)
    return "the scene was copied back with its kept picture turned off";
  scene->SetSceneCache(true);
  desktop->Render(engine.world());  // the same as the frame before: its picture is kept
  desktop->CaptureFrameTo(kept);
  desktop->Render(engine.world());
  if (!scene->LastStats().fromCache)
    return "a resting scene was drawn again instead of copied back";

  int w[2] = {0, 0}, h[2] = {0, 0}, n = 0;
  unsigned char* a = stbi_load(drawn.c_str(), &w[0], &h[0], &n, 4);
  unsigned char* b = stbi_load(kept.c_str(), &w[1], &h[1], &n, 4);
  std::string fault;
  if (!a || !b) {
    fault = "the two screenshots could not be read";
  } else if (w[0] != w[1] || h[0] != h[1]) {
    fault = "the two screenshots differ in size";
  } else {
    long differing = 0;
    for (long i = 0; i < static_cast<long>(w[0]) * h[0]; ++i)
      if (std::memcmp(a + i * 4, b + i * 4, 4) != 0)
        ++differing;
    if (differing > 0)
      fault = "the kept picture differs from the drawn one in " + std::to_string(differing) +
              " pixels (" + drawn + ", " + kept + ")";
  }
  stbi_image_free(a);
  stbi_image_free(b);
  if (!fault.empty())
    return fault;

  // A change of the interface alone copies the kept picture back; anything the scene shows
  // differently draws it again.
  auto cameras = Camera::AllEnabled();
  Camera* camera = cameras.empty() ? nullptr : cameras.front();
  if (!camera)
    return "the build scene has no camera";
  Text* label = nullptr;
  for (auto& t : engine.world().FindComponents<Text>())
    if (t.Get() && t->IsActiveAndEnabled())
      label = t.Get();
  std::shared_ptr<Material> brickMaterial;
  for (auto& brick : GameSession::Current().build.BrickArr)
    if (brick && brick->ActiveInHierarchy())
      if (auto r = brick->GetComponent<Renderer>())
        brickMaterial = r->SharedMaterial();
  if (!label || !brickMaterial)
    return "the build scene shows no label or no brick";
  const glm::vec3 at = camera->transform().Position();
  const glm::vec4 color = brickMaterial->Color();
  const std::string text = label->text;
  struct Case {
    const char* what;
    std::function<void()> change;
    bool kept;
  };
  const Case cases[] = {
      {"a label's text", [&] { label->text = text + " 1"; }, true},
      {"the camera's move",
       [&] { camera->transform().SetPosition(at + glm::vec3(0.0f, 0.01f, 0.0f)); }, false},
      {"a brick's colour", [&] { brickMaterial->SetColor(color * 0.5f); }, false},
  };
  for (const Case& c : cases) {
    desktop->Render(engine.world());
    desktop->Render(engine.world());  // at rest again: the picture is kept
    c.change();
    desktop->Render(engine.world());
    const bool copied = scene->LastStats().fromCache;
    label->text = text;
    camera->transform().SetPosition(at);
    brickMaterial->SetColor(color);
    if (copied != c.kept)
      return std::string("after ") + c.what + " the scene was " +
             (copied ? "copied back instead of drawn" : "drawn instead of copied back");
  }
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3)
    return Fail("usage: kavo_display_smoke SCREENSHOT.png DATA_DIR [FRAMES]");
  // 120 frames unless told otherwise (more frames show the set completed).
  const int frames = argc > 3 ? std::max(2, std::atoi(argv[3])) : 120;
  const std::string shot = argv[1];
  const std::string dataDir = argv[2];
  Files::Delete(shot);
  // A fresh profile every run, so the set always starts from its first brick.
  std::error_code ignored;
  std::filesystem::remove_all(dataDir, ignored);
  Application::SetPersistentDataPath(dataDir);
  PreferenceStore::Open(dataDir);
  Random::Seed(7);

  LaunchOptions options;
  options.screenshot = shot;
  auto backend = MakeBackend(options);
  if (!backend)
    return Fail("no window backend in this build");
  Engine engine(std::move(backend));
  InstallGameServices(engine.world(), engine.backend(), options);
  auto players = std::make_shared<PlayerSystem>();
  engine.world().AddSystem(players);
  SceneManager::Register(0, [] { MenuSceneBuilder::Build(); });
  SceneManager::Register(1, [] { BuildSceneBuilder::Build(); });
  if (!engine.Start(0))
    return Fail("the window did not open");
  GameSession::Current().build.SelectedSet = BrickCatalog::GetById(0);
  if (!GameSession::Current().build.SelectedSet)
    return Fail("the catalog has no set 0");
  SceneManager::LoadScene(1);

  engine.Run(static_cast<std::uint64_t>(frames - 1));
  CaptureNextFrame(engine.backend());
  engine.RunFrame();

  // Where the model stands on screen: its visible bricks' bounds, seen by the pieces' camera.
  Camera* camera = Camera::PointerCamera();
  if (!camera)
    return Fail("the build scene has no camera");
  bool any = false;
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (auto& brick : GameSession::Current().build.BrickArr) {
    if (!brick || !brick->ActiveInHierarchy())
      continue;
    auto renderer = brick->GetComponent<Renderer>();
    if (!renderer)
      continue;
    Bounds b = renderer->WorldBounds();
    for (int i = 0; i < 8; ++i) {
      glm::vec3 corner =
          b.center + b.extents * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
      glm::vec3 s = camera->WorldToScreenPoint(corner);
      if (s.z <= 0)
        continue;
      lo = glm::min(lo, glm::vec2(s));
      hi = glm::max(hi, glm::vec2(s));
      any = true;
    }
  }
  const int placed = GameSession::Current().build.currentPieceIndex;
  const int taps = players->player.Taps();
  const glm::vec4 background = camera->BackgroundColor();
  const std::string cacheFault = SceneCacheFault(engine, shot);
  engine.Shutdown();
  PreferenceStore::Close();
  if (!any)
    return Fail("no brick of the model is shown");
  if (taps < 1 || placed < 1)
    return Fail("the scripted taps placed nothing (taps " + std::to_string(taps) + ")");

  int w = 0, h = 0, n = 0;
  unsigned char* pixels = stbi_load(shot.c_str(), &w, &h, &n, 3);
  if (!pixels)
    return Fail("no screenshot at " + shot);
  // Screen points have y up; the picture's rows go down.
  const int x0 = std::max(0, static_cast<int>(lo.x)), x1 = std::min(w - 1, static_cast<int>(hi.x));
  const int y0 = std::max(0, h - 1 - static_cast<int>(hi.y));
  const int y1 = std::min(h - 1, h - 1 - static_cast<int>(lo.y));
  int total = 0, differing = 0;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const unsigned char* p = pixels + (static_cast<std::size_t>(y) * w + x) * 3;
      float d = std::abs(p[0] / 255.0f - background.r) + std::abs(p[1] / 255.0f - background.g) +
                std::abs(p[2] / 255.0f - background.b);
      ++total;
      if (d > 0.15f)
        ++differing;
    }
  }
  stbi_image_free(pixels);
  std::printf(
      "display smoke: %d taps, %d bricks placed, model region %dx%d, %d of %d pixels drawn\n", taps,
      placed, x1 - x0 + 1, y1 - y0 + 1, differing, total);
  if (total == 0 || differing * 2 < total)
    return Fail("the model's region shows mostly background");
  if (!cacheFault.empty())
    return Fail(cacheFault);
  if (Log::Count(LogLevel::Error) > 0)
    return Fail("errors were logged");
  return 0;
}
