/*
 * Drives an AudioSource in a small engine world and checks the calls it makes on a mixer that
 * records them instead of playing sound. Time passes only through RunFrames, at 60 frames a
 * second, so clip lengths turn into exact frame counts. A separate test builds a WAV file in
 * memory to check how a clip's length is read.
 */
#include <string>

#include "engine_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/recording_audio_mixer.h"

namespace kavo {
namespace {

class AudioSourceTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    mixer = std::make_shared<RecordingAudioMixer>();
    world().AddSystem(mixer);
    source = GameObject::Create("AudioSystem")->AddComponent<AudioSource>();
  }
  std::shared_ptr<RecordingAudioMixer> mixer;
  Handle<AudioSource> source;
};

TEST_F(AudioSourceTest, OneShotsOverlapAndEndAfterTheirLength) {
  auto click = AudioClip::Create("click", "sounds/click.wav", 0.5f);
  source->SetVolume(0.8f);
  source->PlayOneShot(click, 0.5f);
  RunFrames(12);  // 0.2 s
  source->PlayOneShot(click, 1.0f);
  auto starts = mixer->CallsOf(RecordingAudioMixer::Kind::Start);
  ASSERT_EQ(starts.size(), 2u);
  // The mixer receives the product of source volume and one-shot scale: 0.8 * 0.5 = 0.4, then 0.8
  // * 1.0 = 0.8.
  EXPECT_FLOAT_EQ(starts[0].volume, 0.4f);
  EXPECT_FLOAT_EQ(starts[1].volume, 0.8f);
  EXPECT_TRUE(mixer->CallsOf(RecordingAudioMixer::Kind::Stop).empty()) << "nothing cut";
  EXPECT_EQ(source->OneShotCount(), 2);
  RunFrames(24);  // 0.6 s: the first has ended, the second plays on
  EXPECT_EQ(source->OneShotCount(), 1);
  source->SetVolume(0.5f);  // follows into the one-shot still playing, with its scale
  auto vol = mixer->CallsOf(RecordingAudioMixer::Kind::SetVolume);
  // The first SetVolume came before any voice existed and the first one-shot has ended, so just
  // one call is recorded.
  ASSERT_EQ(vol.size(), 1u);
  EXPECT_EQ(vol[0].voice, starts[1].voice);
  EXPECT_FLOAT_EQ(vol[0].volume, 0.5f);
}

TEST_F(AudioSourceTest, MainClipPlaysLoopsSeeksAndStops) {
  auto music = AudioClip::Create("menu", "music/menu.ogg", 2.0f);
  source->clip = music;
  source->SetLoop(true);
  source->SetPitch(1.5f);
  source->SetPriority(-5);
  source->Play();
  source->SetTime(1.0f);
  source->SetTime(99.0f);  // kept within the clip
  EXPECT_FLOAT_EQ(source->Time(), 2.0f);
  // The priority of -5 was raised to the lowest allowed value, 0.
  EXPECT_EQ(source->Priority(), 0);
  auto start = mixer->CallsOf(RecordingAudioMixer::Kind::Start).at(0);
  EXPECT_EQ(start.clip, "menu");
  EXPECT_TRUE(start.loop);
  EXPECT_FLOAT_EQ(start.pitch, 1.5f);
  EXPECT_EQ(mixer->CallsOf(RecordingAudioMixer::Kind::Seek).size(), 2u);
  RunFrames(120);
  EXPECT_TRUE(source->IsPlaying()) << "a looping clip plays on";
  // A second voice is started so that Stop has to end both kinds.
  source->PlayOneShot(music);
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(mixer->CallsOf(RecordingAudioMixer::Kind::Stop).size(), 2u) << "main and one-shot";

  source->SetLoop(false);
  // At pitch 1 the two-second clip takes 120 frames; 125 leaves a small margin.
  source->SetPitch(1.0f);
  source->Play();
  RunFrames(125);
  EXPECT_FALSE(source->IsPlaying()) << "ended by itself after two seconds";

  source->clip = nullptr;
  source->Play();
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "no clip to play"));
}

TEST(AudioClipTest, LengthFromWavHeader) {
  // 8000 Hz mono 16-bit: 16000 bytes per second; 8000 bytes of data = 0.5 s.
  std::string wav = "RIFF....WAVEfmt ";
  // WAV numbers are little-endian: 8000 is 0x1F40 and becomes the bytes 40 1F 00 00.
  auto u32 = [](std::uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
      s[static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
  };
  // The explicit length 4 matters, since a string built from the bare literal would stop at its
  // first zero byte.
  wav += u32(16) + std::string("\x01\x00\x01\x00", 4) + u32(8000) + u32(16000) +
         std::string("\x02\x00\x10\x00", 4) + "data" + u32(8000) + std::string(8000, '\0');
  EXPECT_FLOAT_EQ(AudioClip::LengthOfFileContent(wav), 0.5f);
  // Thirty bytes end inside the byte rate, which starts at offset 28, so no length can be worked
  // out.
  EXPECT_FLOAT_EQ(AudioClip::LengthOfFileContent(wav.substr(0, 30)), 0.0f) << "cut short";
  EXPECT_FLOAT_EQ(AudioClip::LengthOfFileContent("not a sound"), 0.0f);
}

}  // namespace
}  // namespace kavo
