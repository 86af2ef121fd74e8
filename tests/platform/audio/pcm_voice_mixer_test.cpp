#include "platform/audio/pcm_voice_mixer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kavo {
namespace {

// Mono at 10 frames a second, so that seconds and frames are easy to tell apart.
std::shared_ptr<PcmBuffer> Ramp(int frames) {
  auto b = std::make_shared<PcmBuffer>();
  b->channels = 1;
  b->rate = 10;
  for (int i = 0; i < frames; ++i)
    b->samples.push_back(static_cast<float>(i) / 100.0f);
  return b;
}

std::vector<float> Mix(PcmVoiceMixer& m, int frames) {
  std::vector<float> out(static_cast<std::size_t>(frames), 0.0f);
  m.Mix(out.data(), frames);
  return out;
}

TEST(PcmVoiceMixerTest, PlaysFromTheStartPositionAtItsVolumeAndEnds) {
  PcmVoiceMixer m(1, 10);
  VoiceId v = m.Start(Ramp(10), 0.5f, 1.0f, false, 128, 0.5f);  // from frame 5
  ASSERT_NE(v, 0u);
  auto out = Mix(m, 8);
  EXPECT_FLOAT_EQ(out[0], 0.025f);
  EXPECT_FLOAT_EQ(out[4], 0.045f);
  EXPECT_FLOAT_EQ(out[5], 0.0f);  // ended after the last frame
  EXPECT_FALSE(m.IsPlaying(v));
  EXPECT_EQ(m.VoiceCount(), 0);
}

TEST(PcmVoiceMixerTest, LoopsSeeksAndChangesPitch) {
  PcmVoiceMixer m(1, 10);
  VoiceId v = m.Start(Ramp(4), 1.0f, 1.0f, true, 0, 0.0f);
  auto out = Mix(m, 6);
  EXPECT_FLOAT_EQ(out[4], 0.0f);  // back at the start
  EXPECT_FLOAT_EQ(out[5], 0.01f);
  EXPECT_TRUE(m.IsPlaying(v));
  m.Seek(v, 0.3f);
  EXPECT_FLOAT_EQ(Mix(m, 1)[0], 0.03f);
  m.Seek(v, 0.0f);
  m.SetPitch(v, 0.5f);
  out = Mix(m, 3);
  EXPECT_FLOAT_EQ(out[1], 0.005f);  // halfway between two frames
  EXPECT_FLOAT_EQ(out[2], 0.01f);
  m.SetLoop(v, false);
  m.Seek(v, 99.0f);  // past the end of a voice that no longer loops
  Mix(m, 1);
  EXPECT_FALSE(m.IsPlaying(v));
}

TEST(PcmVoiceMixerTest, OverlappingVoicesAddUpAndStayInRange) {
  PcmVoiceMixer m(1, 10);
  auto loud = std::make_shared<PcmBuffer>(PcmBuffer{std::vector<float>(10, 0.7f), 1, 10});
  VoiceId a = m.Start(loud, 1.0f, 1.0f, false, 128, 0.0f);
  VoiceId b = m.Start(loud, 1.0f, 1.0f, false, 128, 0.0f);
  EXPECT_NE(a, b);
  EXPECT_FLOAT_EQ(Mix(m, 1)[0], 1.0f);
  m.SetVolume(b, 0.0f);
  m.SetMasterVolume(0.5f);
  EXPECT_FLOAT_EQ(Mix(m, 1)[0], 0.35f);
  m.Stop(a);
  EXPECT_EQ(m.VoiceCount(), 1);
}

TEST(PcmVoiceMixerTest, RefusesWhatCannotPlayAndDropsTheLeastImportantVoice) {
  PcmVoiceMixer m(1, 10, 2);
  EXPECT_EQ(m.Start(nullptr, 1, 1, false, 128, 0), 0u);
  EXPECT_EQ(m.Start(std::make_shared<PcmBuffer>(), 1, 1, false, 128, 0), 0u);
  auto stereo = std::make_shared<PcmBuffer>(PcmBuffer{{0.1f, 0.1f}, 2, 10});
  EXPECT_EQ(m.Start(stereo, 1, 1, false, 128, 0), 0u);

  VoiceId music = m.Start(Ramp(10), 1, 1, true, 0, 0);
  VoiceId sound = m.Start(Ramp(10), 1, 1, false, 128, 0);
  VoiceId lesser = m.Start(Ramp(10), 1, 1, false, 200, 0);
  EXPECT_EQ(lesser, 0u);  // both voices matter more
  VoiceId next = m.Start(Ramp(10), 1, 1, false, 128, 0);
  EXPECT_NE(next, 0u);
  EXPECT_TRUE(m.IsPlaying(music));
  EXPECT_FALSE(m.IsPlaying(sound));
  // Nonsense values keep the voice playing as it was.
  m.SetVolume(next, NAN);
  m.SetPitch(next, INFINITY);
  m.Seek(next, NAN);
  EXPECT_TRUE(std::isfinite(Mix(m, 1)[0]));
}

}  // namespace
}  // namespace kavo
