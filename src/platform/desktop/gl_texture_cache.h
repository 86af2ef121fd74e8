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
// the menu moved on) gives its GPU copy back; it is read again the next time it is drawn.
class GlTextureCache {
 public:
  GlTextureCache() = default;
  GlTextureCache(const GlTextureCache&) = delete;
  GlTextureCache& operator=(const GlTextureCache&) = delete;
  ~GlTextureCache();

  GLuint Get(const std::shared_ptr<Texture>& texture);
  GLuint White();
  void Collect();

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
  GLuint white_ = 0;
};

}  // namespace kavo
