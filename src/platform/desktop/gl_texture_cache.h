#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/desktop/gl_api.h"

namespace kavo {

struct Texture;

// GPU copies of textures: generated pixels are uploaded as they are, image files are read with
// stb_image on first use. A file that cannot be read is logged once and drawn as white. A
// picture read from a file that has not been drawn between two collections (a set's box once
// the menu moved on) gives its GPU copy back; it is read again the next time it is drawn. A
// picture read from a file is kept no larger than the window can show it: its largest side is
// halved (each texel the mean of four, as the next mipmap level would hold) while it exceeds
// half the window's shorter side, so the levels the window samples stay the same. Pictures read
// from files hold at most kFileBudget bytes of GPU copies: past it, the one drawn longest ago
// (never one drawn in this frame) gives its copy back, so paging quickly through the collection
// keeps a few boxes, not all of them. A scene change gives every copy back: the next scene
// uploads what it draws.
class GlTextureCache {
 public:
  static constexpr std::size_t kFileBudget = 1u << 20;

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
  // Bytes of the GPU copies of pictures read from files, mipmaps included.
  std::size_t FileBytes() const { return fileBytes_; }

 private:
  struct Entry {
    GLuint id = 0;
    std::weak_ptr<Texture> texture;
    bool fromFile = false;
    bool drawn = true;      // since the last collection
    bool released = false;  // read again when drawn next
    std::size_t bytes = 0;  // of a picture read from a file, while it has a copy
    std::uint64_t lastUse = 0;
    std::uint64_t lastFrame = 0;
  };
  GLuint Upload(int width, int height, const unsigned char* rgba, bool repeat = false);
  // Gives back the copy of a picture read from a file; read again when drawn next.
  void ReleaseFile(Entry& e);
  // Gives back the copies of pictures read from files drawn longest ago while over the budget.
  void KeepFilesInBudget();
  std::unordered_map<const Texture*, Entry> entries_;
  int largestSide_ = 0;  // of pictures read from files; 0: as they are
  std::size_t fileBytes_ = 0;
  std::uint64_t uses_ = 0;
  GLuint white_ = 0;
};

}  // namespace kavo
