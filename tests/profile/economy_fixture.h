#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game_data_fixture.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/recording_audio_mixer.h"
#include "platform/particles/particle_system.h"
#include "profile/canvas_coin_manager.h"
#include "profile/game_session.h"
#include "profile/packs_manager.h"
#include "profile/reward.h"
#include "profile/reward_manager.h"
#include "shell/ad_manager.h"
#include "shell/audio_mass.h"
#include "shell/audio_system.h"
#include "shell/options.h"
#include "shell/particle_manager.h"
#include "shell/sound_ids.h"

namespace kavo::testing {

// The game's data in a temporary folder plus the economy's statics reset, and small makers for
// rewards and the services the economy plays through.
class EconomyTest : public GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    EventSavingSystem::ClearProfile();
  }
  void TearDown() override { GameDataTest::TearDown(); }

  static std::shared_ptr<Reward> MakeReward(RewardType type, int amount,
                                            std::shared_ptr<KavoSet> set = nullptr) {
    auto reward = std::make_shared<Reward>();
    reward->type = type;
    reward->amount = amount;
    reward->set = std::move(set);
    return reward;
  }

  // A particle pool with "cool1" and "cool2", one instance of each made in advance.
  void MakeParticles() {
    auto object = GameObject::Create("ParticleManager");
    // Kept inactive while the entries are filled, so the manager has its full list when it is
    // activated.
    object->SetActive(false);
    auto manager = object->AddComponent<ParticleManager>();
    for (const char* key : {"cool1", "cool2"}) {
      auto effect = GameObject::CreateTemplate(key);
      auto ps = effect->AddComponent<ParticleSystem>();
      ps->main.duration = 0.1f;
      ps->main.startLifetime = 0.3f;
      // Instances made in advance must stay still until they are asked to play, or Playing would
      // count effects nobody started.
      ps->main.playOnAwake = false;
      ps->emission.bursts = {{0.0f, 5}};
      manager->entries.push_back({key, ps, 1});
    }
    object->SetActive(true);
  }
  // Effects with this key playing now.
  int Playing(const std::string& key) {
    int n = 0;
    for (auto& ps : world().FindComponents<ParticleSystem>())
      if (ps->gameObject().Name().rfind(key, 0) == 0)
        ++n;
    return n;
  }

  // The menu's audio object with a clip for every sound the game plays.
  void MakeAudio() {
    world().AddSystem(std::make_shared<RecordingAudioMixer>());
    auto object = GameObject::Create("AudioSystem");
    object->SetActive(false);
    auto mass = object->AddComponent<AudioMass>();
    mass->Audiomass = {AudioClip::Create("menu", "sounds/menu.wav", 30.0f)};
    for (int i = 0; i < Sounds::kCount; ++i)
      mass->Soundmass.push_back(AudioClip::Create("s" + std::to_string(i), "sounds/s.wav", 0.2f));
    object->AddComponent<AudioSystem>()->Mass = mass;
    object->SetActive(true);
    GameSession::Current().options.SoundVolume = 50.0f;
  }
  static bool SoundPlayed(int index) {
    return GameSession::Current().shell.lastPlayedTimes.count(index) > 0;
  }
};

}  // namespace kavo::testing
