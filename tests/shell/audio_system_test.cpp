/*
 * Drives the game's audio object against a mixer that records calls, so the tests can check which
 * clips start, at what volume, and what gets refused. Requests go through static AudioSystem
 * calls, which act on the sources and indices kept in the session's shell state; the tests read
 * that state and the mixer's record side by side. The mixer has to be in the world before the
 * audio object is made, and the options are read when a sound or track is called for. Time
 * advances only through RunFrames, at 60 frames a second.
 */
#include <memory>
#include <string>

#include "engine_fixture.h"
#include "platform/audio/recording_audio_mixer.h"
#include "platform/ui/image.h"
#include "profile/game_session.h"
#include "shell/audio_system.h"
#include "shell/local_audio_controller.h"
#include "shell/options.h"
#include "shell/sound_button.h"

namespace kavo {
namespace {

using Kind = RecordingAudioMixer::Kind;

class AudioSystemTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    mixer = std::make_shared<RecordingAudioMixer>();
    world().AddSystem(mixer);
    system = MakeAudioObject();
  }
  void TearDown() override { EngineTest::TearDown(); }
  // The audio object as a scene configures it: clips set before it comes alive.
  static Handle<AudioSystem> MakeAudioObject() {
    auto object = GameObject::Create("AudioSystem");
    object->SetActive(false);
    auto mass = object->AddComponent<AudioMass>();
    // One music track, index 0, and five sounds, indices 0 to 4. The tests for refused calls rely
    // on these sizes.
    mass->Audiomass = {AudioClip::Create("menu", "sounds/menu.wav", 30.0f)};
    for (int i = 0; i < 5; ++i)
      mass->Soundmass.push_back(
          AudioClip::Create("sound" + std::to_string(i), "sounds/s.wav", 0.2f));
    auto audio = object->AddComponent<AudioSystem>();
    audio->Mass = mass;
    object->SetActive(true);
    return audio;
  }
  // Clips in the order they started. Music starts are recorded under the same kind, so they would
  // appear here as well.
  std::vector<std::string> StartedClips() const {
    std::vector<std::string> out;
    for (auto& c : mixer->CallsOf(Kind::Start))
      out.push_back(c.clip);
    return out;
  }

  std::shared_ptr<RecordingAudioMixer> mixer;
  Handle<AudioSystem> system;
};

TEST_F(AudioSystemTest, CreationMakesThreeSourcesWithTheirPriorities) {
  ASSERT_EQ(GameSession::Current().shell.audiosources.size(), 3u);
  EXPECT_EQ(GameSession::Current().shell.audiosources[0]->Priority(), 0);
  EXPECT_EQ(GameSession::Current().shell.audiosources[1]->Priority(), 128);
  EXPECT_EQ(GameSession::Current().shell.instance.Get(), system.Get());
  // The test that loads another scene depends on this: the object and its playing music have to
  // survive the load.
  EXPECT_TRUE(system->gameObject().KeptAcrossLoads());
}

TEST_F(AudioSystemTest, TheSameSoundWaitsThreeTenthsOfASecondOthersDoNot) {
  // Volumes in the options run on a scale where 100 is full, so 50 reaches the mixer as 0.5.
  GameSession::Current().options.SoundVolume = 50.0f;
  AudioSystem::_CallSound(4);
  AudioSystem::_CallSound(1);  // another index at the same moment plays too
  RunFrames(12);               // 0.2 s
  // If this refused call reset the wait, sound 4 would be held until 0.5 s and the call at 0.3 s
  // below would fail.
  AudioSystem::_CallSound(4);  // held back, and the time is not moved on
  EXPECT_EQ(StartedClips(), (std::vector<std::string>{"sound4", "sound1"}));
  RunFrames(6);  // 0.3 s after the first
  AudioSystem::_CallSound(4);
  auto starts = mixer->CallsOf(Kind::Start);
  ASSERT_EQ(starts.size(), 3u);
  EXPECT_EQ(starts[2].clip, "sound4");
  EXPECT_FLOAT_EQ(starts[0].volume, 0.5f) << "scaled by the sound volume";
}

TEST_F(AudioSystemTest, RefusedSoundsChangeNothing) {
  // This one switch refuses both sounds and music, whatever the index.
  GameSession::Current().shell.enabled1 = false;
  AudioSystem::_CallSound(2);
  EXPECT_FALSE(AudioSystem::_CallMusic(0, 1.0f, 0.0f, 1.0f));
  GameSession::Current().shell.enabled1 = true;
  AudioSystem::_CallSound(9);  // no clip there
  AudioSystem::_CallSound(-1);
  EXPECT_TRUE(StartedClips().empty());
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "no sound clip at index 9"));
  EXPECT_FALSE(AudioSystem::_CallMusic(3, 1.0f, 0.0f, 1.0f));
  // -1 means that no track is playing; a refused index must not be stored as the current one.
  EXPECT_EQ(GameSession::Current().shell.indexMusicNow, -1);
}

TEST_F(AudioSystemTest, MusicDoesNotRestartTheTrackThatPlays) {
  GameSession::Current().options.MusicVolume = 80.0f;
  LocalAudioController front;
  // A plain local works here because the controller only passes its settings on: StartWith becomes
  // the position in the track and speed the pitch.
  front.StartWith = 2.0f;
  front.speed = 1.5f;
  front.CallMusic(0);
  auto* music = GameSession::Current().shell.audiosources[0].Get();
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_TRUE(music->Loop());
  EXPECT_FLOAT_EQ(music->Pitch(), 1.5f);
  EXPECT_FLOAT_EQ(music->Volume(), 0.8f);
  EXPECT_NEAR(music->Time(), 2.0f, 1e-4f);
  EXPECT_EQ(GameSession::Current().shell.indexMusicNow, 0);
  EXPECT_EQ(GameSession::Current().shell.ThisMusic, 0);

  // Track 0 is already playing, so the call is refused although it asks for another speed and
  // start position; the mixer still has just one start.
  EXPECT_FALSE(AudioSystem::_CallMusic(0, 1.0f, 0.0f, 1.0f));
  EXPECT_EQ(mixer->CallsOf(Kind::Start).size(), 1u);
  AudioSystem::_StopMusic();
  // Stopping clears the current index, yet the resume below still knows what to play, so it does
  // not depend on this value.
  EXPECT_EQ(GameSession::Current().shell.indexMusicNow, -1);
  EXPECT_FALSE(music->IsPlaying());
  AudioSystem::_ResumeMusic();
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_FLOAT_EQ(music->Pitch(), 1.0f) << "resumed from the start at normal speed";
  // Resuming counts as a new start in the mixer, not as the continuation of a paused one.
  EXPECT_EQ(mixer->CallsOf(Kind::Start).size(), 2u);
}

TEST_F(AudioSystemTest, VolumesFollowTheOptionsAndZeroSilences) {
  GameSession::Current().options.MusicVolume = 50.0f;
  GameSession::Current().options.SoundVolume = 25.0f;
  AudioSystem::UpdateVolumeFromOptions();
  EXPECT_TRUE(Log::Contains(LogLevel::Info, "[AudioSystem] music volume 0.5, sound volume 0.25"));
  EXPECT_FLOAT_EQ(GameSession::Current().shell.audiosources[2]->Volume(), 0.25f);

  // UpdateVolumeFromOptions is not called after this change. The zero volumes below show that
  // _CallSound and _CallMusic read the options themselves.
  GameSession::Current().options.SoundVolume = 0.0f;
  GameSession::Current().options.MusicVolume = 0.0f;
  AudioSystem::_CallSound(4);
  AudioSystem::_CallMusic(0, 1.0f, 0.0f, 1.0f);
  auto starts = mixer->CallsOf(Kind::Start);
  // Zero volume does not skip playback: both clips still start, only silently.
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_FLOAT_EQ(starts[0].volume, 0.0f) << "the sound";
  EXPECT_FLOAT_EQ(GameSession::Current().shell.audiosources[0]->Volume(), 0.0f) << "the music";
  EXPECT_FLOAT_EQ(mixer->CallsOf(Kind::SetVolume).back().volume, 0.0f);

  auto button = GameObject::Create("SoundButton");
  auto image = button->AddComponent<Image>();
  image->color = {0.2f, 0.4f, 0.6f, 1.0f};
  button->AddComponent<SoundButton>()->img = image;
  // The button needs this frame to start and take its look from the options. A sound volume of 0
  // halves the alpha and leaves the colour as it was.
  RunFrames(1);
  EXPECT_FLOAT_EQ(image->color.a, 0.5f);
  EXPECT_FLOAT_EQ(image->color.r, 0.2f);
  GameSession::Current().options.SoundVolume = 10.0f;
  // The button is told to look again after the option changed; no frame runs in between.
  button->GetComponent<SoundButton>()->CheckSound();
  EXPECT_FLOAT_EQ(image->color.a, 1.0f);
}

TEST_F(AudioSystemTest, SmoothVolumeChangeStepsAndStopsShortOfTheTarget) {
  auto* sound = GameSession::Current().shell.audiosources[1].Get();
  sound->SetVolume(0.5f);
  // The arguments are the target volume, the index of the source and whether to change smoothly.
  system->ChangeVolume(0.55f, 1, true);
  EXPECT_TRUE(Log::Contains("im i in"));
  RunFrames(30);
  EXPECT_GT(sound->Volume(), 0.5f);
  // After half a second the volume has moved but is still below the target, so callers cannot
  // count on the exact value after a smooth change.
  EXPECT_LT(sound->Volume(), 0.55f);
  system->ChangeVolume(0.2f, 1, false);
  // Without smoothing the value is exact at once, with no frame needed.
  EXPECT_FLOAT_EQ(sound->Volume(), 0.2f);
  // Only indices 0 to 2 exist; any other is reported and otherwise ignored.
  system->ChangeVolume(0.2f, 7, false);  // no such source
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "no audio source 7"));
}

TEST_F(AudioSystemTest, ASecondAudioObjectFromANewSceneRemovesItself) {
  AudioSystem::_CallMusic(0, 1.0f, 0.0f, 1.0f);
  // The new scene brings its own audio object, as happens when each scene is set up to work alone.
  SceneManager::Register(1, [] { MakeAudioObject(); });
  SceneManager::LoadScene(1);
  RunFrames(2);
  // The handle from SetUp must still be valid: the newcomer goes, not the object that holds the
  // playing music.
  ASSERT_TRUE(system);
  EXPECT_EQ(GameSession::Current().shell.instance.Get(), system.Get());
  EXPECT_EQ(world().FindComponents<AudioSystem>().size(), 1u);
  EXPECT_TRUE(GameSession::Current().shell.audiosources[0]->IsPlaying());
  EXPECT_TRUE(mixer->CallsOf(Kind::Stop).empty()) << "the music plays on";
}

}  // namespace
}  // namespace kavo
