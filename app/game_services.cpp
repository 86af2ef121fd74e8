#include "game_services.h"

#include <memory>

#include "content/game_settings.h"
#include "platform/application.h"
#include "platform/audio/recording_audio_mixer.h"
#include "platform/preference_store_flusher.h"
#include "platform/scene_services.h"
#include "platform/services/file_notification_service.h"
#include "platform/services/simulated_ad_service.h"
#include "platform/ui/ui_system.h"
#include "platform/world.h"
#ifdef KAVO_HAVE_DESKTOP
#include "platform/desktop/desktop_backend.h"
#ifndef __EMSCRIPTEN__
#include "platform/desktop/gl_imgui_pass.h"
#endif
#include "platform/desktop/gl_ui_renderer.h"
#include "platform/desktop/scene_change_relay.h"
#include "platform/desktop/sdl_audio_mixer.h"
#endif

namespace kavo {

void InstallGameServices(World& world, Backend& backend, const LaunchOptions& options) {
  InstallSceneServices(world);
  UiSystem::Install(world);
  world.AddSystem(std::make_shared<PreferenceStoreFlusher>());
  world.AddSystem(std::make_shared<FileNotificationService>(Application::PersistentDataPath()));
  // Readiness and revenues of the stand-in ad provider are settings, so a run can pick its case.
  SimulatedAdService::Settings ads = GameSettings::SimulatedAds();
  bool mixerInstalled = false;
#ifdef KAVO_HAVE_DESKTOP
  if (auto* desktop = dynamic_cast<DesktopBackend*>(&backend)) {
    desktop->AddPass(std::make_unique<GlUiRenderer>());
#ifndef __EMSCRIPTEN__
    // The developer's debug panel is left out of a browser build.
    desktop->AddPass(std::make_unique<GlImguiPass>());
#endif
    world.AddSystem(std::make_shared<SceneChangeRelay>(*desktop));
    world.AddSystem(std::make_shared<SdlAudioMixer>());
    mixerInstalled = true;
    ads.autoClose = false;  // the player closes the card
  }
#else
  (void)backend;
#endif
  (void)options;
  if (!mixerInstalled)
    world.AddSystem(std::make_shared<RecordingAudioMixer>());
  world.AddSystem(std::make_shared<SimulatedAdService>(ads));
}

}  // namespace kavo
