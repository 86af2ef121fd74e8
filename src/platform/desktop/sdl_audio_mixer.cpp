/*
 * Opens the sound device on first use, decodes clips into sample buffers and fills the device's
 * output from a software voice mixer. Open makes one attempt per object; when it succeeds it
 * builds mixer_ and registers PostMix, through which SDL_mixer hands over each output block on its
 * audio thread. Decode needs a successful Open before it, because it labels buffers with the
 * mixer's channels and rate, and it remembers both results and failures.
 */
#include "platform/desktop/sdl_audio_mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <vector>

#include "platform/content_dir.h"
#include "platform/files.h"
#include "platform/log.h"

namespace kavo {

namespace {
constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kVoices = 32;

// Tries the path as given, then as the content folder resolves it. When neither is a regular file
// the path comes back unchanged, so the read that follows fails and the clip is reported.
std::string ResolveFile(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_regular_file(path, ec))
    return path;
  std::string inAssets = ContentDir::Resolve(path);
  if (std::filesystem::is_regular_file(inAssets, ec))
    return inAssets;
  return path;
}
}  // namespace

SdlAudioMixer::SdlAudioMixer() = default;

SdlAudioMixer::~SdlAudioMixer() {
  if (mixer_) {
    // The callback holds a pointer to this object, so it is unhooked and the device closed before
    // mixer_ is freed; otherwise the audio thread could mix through freed memory.
    Mix_SetPostMix(nullptr, nullptr);
    Mix_CloseAudio();
    Mix_Quit();
  }
  mixer_.reset();
  if (audioInit_)
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioMixer::Open() {
  if (tried_)
    return mixer_ != nullptr;
  // Set before the attempt, so a failed open is not repeated for each sound and its warning
  // appears once.
  tried_ = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("No audio device (") + SDL_GetError() + "): the game stays silent");
    return false;
  }
  audioInit_ = true;
  Mix_Init(MIX_INIT_OGG);
  // Float samples at a fixed rate: SDL converts to whatever the device wants.
  if (Mix_OpenAudioDevice(kRate, AUDIO_F32SYS, kChannels, 1024, nullptr, 0) != 0) {
    Log::Warning(std::string("No audio device (") + Mix_GetError() + "): the game stays silent");
    return false;
  }
  int rate = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  if (format != AUDIO_F32SYS || rate <= 0 || channels <= 0) {
    Log::Warning("The audio device opened in an unexpected format: the game stays silent");
    Mix_CloseAudio();
    return false;
  }
  mixer_ = std::make_unique<PcmVoiceMixer>(channels, rate, kVoices);
  // Applies a master volume that was set while no mixer existed yet.
  mixer_->SetMasterVolume(master_);
  Mix_SetPostMix(&SdlAudioMixer::PostMix, this);
  return true;
}

void SdlAudioMixer::PostMix(void* self, unsigned char* stream, int bytes) {
  auto* m = static_cast<SdlAudioMixer*>(self);
  if (!m->mixer_ || bytes <= 0)
    return;
  // A frame is one float per channel: 8192 bytes in stereo are 2048 floats, thus 1024 frames.
  const int frames = bytes / static_cast<int>(sizeof(float)) / std::max(m->mixer_->Channels(), 1);
  m->mixer_->Mix(reinterpret_cast<float*>(stream), frames);
}

std::shared_ptr<const PcmBuffer> SdlAudioMixer::Decode(const AudioClip& clip) {
  const std::string& key = clip.Path().empty() ? clip.Name() : clip.Path();
  if (auto it = clips_.find(key); it != clips_.end())
    return it->second;
  if (failed_.count(key))
    return nullptr;
  // Read through the engine's file reader, which refuses anything but a regular file.
  std::vector<std::uint8_t> bytes;
  Mix_Chunk* chunk = nullptr;
  // The memory stream reads `bytes` in place, so the vector must live until the load returns. The
  // stream takes its size as an int, hence the upper bound.
  if (!clip.Path().empty() && Files::ReadAllBytes(ResolveFile(clip.Path()), bytes) &&
      !bytes.empty() && bytes.size() <= static_cast<std::size_t>(std::numeric_limits<int>::max()))
    chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
  if (!chunk) {
    failed_[key] = true;
    Log::Warning(
        "The sound " + (clip.Path().empty() ? clip.Name() : clip.Path()) + " could not be read" +
        (clip.Path().empty() ? std::string(" (no file)") : ": " + std::string(Mix_GetError())));
    return nullptr;
  }
  auto buffer = std::make_shared<PcmBuffer>();
  buffer->channels = mixer_->Channels();
  buffer->rate = mixer_->Rate();
  // The loader has already converted the clip to the device's format, so its raw bytes are copied
  // as floats.
  buffer->samples.resize(chunk->alen / sizeof(float));
  std::memcpy(buffer->samples.data(), chunk->abuf, buffer->samples.size() * sizeof(float));
  Mix_FreeChunk(chunk);
  clips_[key] = buffer;
  return buffer;
}

}  // namespace kavo
