// The game's mixer in a browser: the same software voice mixer as on the desktop, fed to the
// page's Web Audio output through SDL's audio device (SDL2_mixer has no web build; the clips
// are WAV files, which SDL reads itself). The browser keeps the output silent until the
// player's first tap, click or key, then starts it: sounds started before play on from there.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "platform/desktop/sdl_audio_mixer.h"
#include "platform/log.h"

namespace kavo {

namespace {
constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kVoices = 32;
// Shared by the whole file rather than held by each mixer; 0 means that no device is open, as SDL
// gives no opened device that id.
SDL_AudioDeviceID device = 0;

// Tries the path as given, then under /assets/. When neither is a file the path comes back
// unchanged, and the load that follows reports the failure.
std::string ResolveFile(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_regular_file(path, ec))
    return path;
  std::string inAssets = "/assets/" + path;
  if (std::filesystem::is_regular_file(inAssets, ec))
    return inAssets;
  return path;
}
}  // namespace

SdlAudioMixer::SdlAudioMixer() = default;

// The device closes before the mixer goes: closing ends the callbacks, and PostMix reads mixer_.
SdlAudioMixer::~SdlAudioMixer() {
  if (device)
    SDL_CloseAudioDevice(device);
  device = 0;
  mixer_.reset();
  if (audioInit_)
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Tries to open the output only once. Later calls just tell whether that attempt left a mixer, so
// a missing device is logged a single time.
bool SdlAudioMixer::Open() {
  if (tried_)
    return mixer_ != nullptr;
  tried_ = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("No audio output (") + SDL_GetError() + "): the game stays silent");
    return false;
  }
  audioInit_ = true;
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = kChannels;
  want.samples = 1024;
  want.callback = &SdlAudioMixer::PostMix;
  want.userdata = this;
  SDL_AudioSpec have{};
  // Only the rate may differ from what was asked; SDL converts other differences itself. The mixer
  // is therefore built from `have`, not from `want`.
  device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (!device) {
    Log::Warning(std::string("No audio output (") + SDL_GetError() + "): the game stays silent");
    return false;
  }
  if (have.format != AUDIO_F32SYS || have.freq <= 0 || have.channels <= 0) {
    Log::Warning("The audio output opened in an unexpected format: the game stays silent");
    SDL_CloseAudioDevice(device);
    device = 0;
    return false;
  }
  mixer_ = std::make_unique<PcmVoiceMixer>(have.channels, have.freq, kVoices);
  mixer_->SetMasterVolume(master_);
  // The device opens paused, so the callback starts only now, when the mixer and its volume are in
  // place.
  SDL_PauseAudioDevice(device, 0);
  return true;
}

// SDL 2 does not clear the stream, so it is zeroed first and plays as silence when there is no
// mixer. A frame is one float per channel: 8192 bytes in stereo are 2048 floats, or 1024 frames.
void SdlAudioMixer::PostMix(void* self, unsigned char* stream, int bytes) {
  std::memset(stream, 0, static_cast<std::size_t>(std::max(bytes, 0)));
  auto* m = static_cast<SdlAudioMixer*>(self);
  if (!m->mixer_ || bytes <= 0)
    return;
  const int frames = bytes / static_cast<int>(sizeof(float)) / std::max(m->mixer_->Channels(), 1);
  m->mixer_->Mix(reinterpret_cast<float*>(stream), frames);
}

// Converts a clip once to the mixer's channels and rate and keeps it under its path, or its name
// when it has no path. Failures are remembered as well, so a bad clip is read and logged once.
// mixer_ must exist by the time a clip is converted.
std::shared_ptr<const PcmBuffer> SdlAudioMixer::Decode(const AudioClip& clip) {
  const std::string& key = clip.Path().empty() ? clip.Name() : clip.Path();
  if (auto it = clips_.find(key); it != clips_.end())
    return it->second;
  if (failed_.count(key))
    return nullptr;
  auto fail = [&](const std::string& why) -> std::shared_ptr<const PcmBuffer> {
    failed_[key] = true;
    Log::Warning("The sound " + key + " could not be read: " + why);
    return nullptr;
  };
  if (clip.Path().empty())
    return fail("no file");
  SDL_AudioSpec wav{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(ResolveFile(clip.Path()).c_str(), &wav, &data, &length))
    return fail(SDL_GetError());
  SDL_AudioCVT cvt{};
  if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_F32SYS,
                        static_cast<Uint8>(mixer_->Channels()), mixer_->Rate()) < 0) {
    SDL_FreeWAV(data);
    return fail(SDL_GetError());
  }
  // SDL converts in place, so the buffer needs room for the largest stage. Mono 16-bit sound
  // turned into stereo floats at the same rate grows fourfold, from 2 bytes a frame to 8.
  std::vector<Uint8> work(static_cast<std::size_t>(length) *
                          static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
  std::memcpy(work.data(), data, length);
  SDL_FreeWAV(data);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(length);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0)
    return fail(SDL_GetError());
  // len_cvt holds the size after a conversion; without one the loaded length stands.
  const std::size_t bytes = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : length;
  auto buffer = std::make_shared<PcmBuffer>();
  buffer->channels = mixer_->Channels();
  buffer->rate = mixer_->Rate();
  buffer->samples.resize(bytes / sizeof(float));
  std::memcpy(buffer->samples.data(), work.data(), buffer->samples.size() * sizeof(float));
  clips_[key] = buffer;
  return buffer;
}

}  // namespace kavo
