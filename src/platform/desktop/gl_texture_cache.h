#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include <epoxy/gl.h>

namespace kavo {

struct Texture;

// GPU copies of textures: generated pixels are uploaded as they are, image files are read with
// stb_image on first use. A file that cannot be read is logged once and drawn as white. A
// picture read from a file that has not been drawn between two collections (a set's box once
// the menu moved on) gives its GPU copy back; it is read again the next time it is drawn. A
// picture read from a file is kept no larger than the window can show it: its largest side is
// halved (each texel the mean of four, as the next mipmap level would hold) while it exceeds
// half the window's shorter side, so the levels the window samples stay the same. A scene change
// gives every copy back: the next scene uploads what it draws.
class GlTextureCache {
 public:
  GlTextureCache() = default;
  GlTextureCache(const GlTextureCache&) = delete;
  GlTextureCache& operator=(const GlTextureCache&) = delete;
  ~GlTextureCache();

  GLuint Get(const std::shared_ptr<Texture>& texture);
  GLuint White();
  void Collect();
  // Gives back every GPU copy (a scene change); each is uploaded or read again when drawn next.
  void ReleaseAll();
  // The window's size in pixels; a change of the size pictures are read at reads them again.
  void SetViewSize(int width, int height);

 private:
  struct Entry {
    GLuint id = 0;
    std::weak_ptr<Texture> texture;
    bool fromFile = false;
    bool drawn = true;      // since the last collection
    bool released = false;  // read again when drawn next
  };
  GLuint Upload(int width, int height, const unsigned char* rgba, bool repeat = false);
  std::unordered_map<const Texture*, Entry> entries_;
  int largestSide_ = 0;  // of pictures read from files; 0: as they are
  GLuint white_ = 0;
};

}  // namespace kavo
