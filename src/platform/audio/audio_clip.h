#pragma once

#include <memory>
#include <string>

namespace kavo {

// A sound or a music track. The backend that plays it loads the file; everyone else sees its
// name, path and length in seconds (0 when unknown). A data asset shared through
// std::shared_ptr<const AudioClip>.
class AudioClip {
 public:
  // A clip whose length the content states.
  static std::shared_ptr<AudioClip> Create(std::string name, std::string path, float length);
  // A clip read from a file: the length comes from the header of a WAV file or the pages of an
  // Ogg Vorbis file. Null (and logged) when the file cannot be read; a file of another kind
  // gives a clip of unknown length (logged).
  static std::shared_ptr<AudioClip> Load(const std::string& path);
  // The length of a WAV or Ogg Vorbis file's content; 0 when it cannot be told.
  static float LengthOfFileContent(const std::string& bytes);

  const std::string& Name() const { return name_; }
  const std::string& Path() const { return path_; }
  float Length() const { return length_; }

 private:
  std::string name_;
  std::string path_;
  float length_ = 0.0f;
};

}  // namespace kavo
