/*
 * Turns Texture objects into GL textures on demand and decides when the copies are given back. Get
 * looks an entry up by the object's address, builds it from memory pixels or from a file, then
 * trims file pictures to the budget. Collect is meant to run between draws and uses the drawn flag
 * that Get sets. fileBytes_ must stay the sum of the entries' bytes, so whatever drops or replaces
 * an entry adjusts it. The GL context has to be current for these calls, the destructor included.
 */
#include "platform/desktop/gl_texture_cache.h"

#include "platform/desktop/halve_picture.h"

#include <stb_image.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/render/texture.h"
#include "platform/time.h"

namespace kavo {

GlTextureCache::~GlTextureCache() {
  for (auto& [key, e] : entries_)
    if (e.id)
      glDeleteTextures(1, &e.id);
  if (white_)
    glDeleteTextures(1, &white_);
}

GLuint GlTextureCache::Upload(int width, int height, const unsigned char* rgba, bool repeat) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  // Rows are tightly packed; the alignment is set here in case other code left a different one.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return id;
}

GLuint GlTextureCache::White() {
  if (!white_) {
    const unsigned char px[4] = {255, 255, 255, 255};
    white_ = Upload(1, 1, px);
  }
  return white_;
}

// An address can be reused by a new Texture once the old one is gone, so a hit counts only while
// the weak pointer is alive. A failed read stays as an entry with id 0 that is not released: it
// returns white without reading the file again.
GLuint GlTextureCache::Get(const std::shared_ptr<Texture>& texture) {
  if (!texture)
    return White();
  auto it = entries_.find(texture.get());
  if (it != entries_.end() && !it->second.texture.expired() && !it->second.released) {
    it->second.drawn = true;
    it->second.lastUse = ++uses_;
    it->second.lastFrame = Time::FrameCount();
    return it->second.id ? it->second.id : White();
  }
  Entry e;
  e.texture = texture;
  e.lastUse = ++uses_;
  e.lastFrame = Time::FrameCount();
  // Negative sizes count as 0, and the product is formed in size_t: 64 x 32 expects 8192 bytes.
  const std::size_t expected = static_cast<std::size_t>(std::max(texture->width, 0)) *
                               static_cast<std::size_t>(std::max(texture->height, 0)) * 4u;
  if (!texture->rgba.empty() && texture->rgba.size() == expected && expected > 0) {
    e.id = Upload(texture->width, texture->height, texture->rgba.data(), texture->repeat);
  } else if (!texture->path.empty()) {
    int w = 0, h = 0, n = 0;
    stbi_set_flip_vertically_on_load(1);  // rows bottom to top, as the engine keeps them
    // Read through the engine's file reader, which refuses anything but a regular file.
    std::vector<std::uint8_t> bytes;
    unsigned char* data =
        Files::ReadAllBytes(texture->path, bytes) && !bytes.empty() &&
                bytes.size() <= static_cast<std::size_t>(std::numeric_limits<int>::max())
            ? stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4)
            : nullptr;
    e.fromFile = true;
    if (data) {
      if (largestSide_ > 0 && std::max(w, h) > largestSide_ && w % 2 == 0 && h % 2 == 0) {
        std::vector<unsigned char> rgba(
            data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u);
        stbi_image_free(data);
        // Stops at the limit, or when a halving leaves the width unchanged, which would otherwise
        // loop forever. With a limit of 360, 1024 x 512 goes to 512 x 256 and then 256 x 128,
        // counted as 174762 bytes with mipmaps.
        for (int before = 0; std::max(w, h) > largestSide_ && w != before;) {
          before = w;
          HalvePicture(rgba, w, h);
        }
        e.id = Upload(w, h, rgba.data(), texture->repeat);
      } else {
        e.id = Upload(w, h, data, texture->repeat);
        stbi_image_free(data);
      }
      // With its mipmaps, a third more.
      e.bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u * 4u / 3u;
    } else {
      Log::Warning("The picture " + texture->path + " could not be read; drawn white");
    }
  }
  if (it != entries_.end()) {
    if (it->second.id)
      glDeleteTextures(1, &it->second.id);
    // The old entry's bytes leave the sum before the entry is overwritten, or they would be
    // counted for good.
    fileBytes_ -= it->second.bytes;
  }
  entries_[texture.get()] = e;
  fileBytes_ += e.bytes;
  const GLuint id = e.id;
  if (e.bytes > 0)
    KeepFilesInBudget();
  return id ? id : White();
}

// Keeps the entry but marks it released, which is what tells Get to build it again instead of
// taking id 0 for a failed read.
void GlTextureCache::ReleaseFile(Entry& e) {
  if (e.id)
    glDeleteTextures(1, &e.id);
  e.id = 0;
  e.released = true;
  fileBytes_ -= e.bytes;
  e.bytes = 0;
}

// Each round clears one id, so the loop ends even if many entries must go. Pictures used in this
// frame are spared, as their ids may already be in use for drawing; the total can therefore stay
// above the budget for a while.
void GlTextureCache::KeepFilesInBudget() {
  const std::uint64_t frame = Time::FrameCount();
  while (fileBytes_ > kFileBudget) {
    Entry* oldest = nullptr;
    for (auto& [key, e] : entries_)
      if (e.fromFile && e.id && e.lastFrame != frame && (!oldest || e.lastUse < oldest->lastUse))
        oldest = &e;
    if (!oldest)
      return;  // everything is on screen now
    ReleaseFile(*oldest);
  }
}

void GlTextureCache::Collect() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    Entry& e = it->second;
    if (e.texture.expired()) {
      if (e.id)
        glDeleteTextures(1, &e.id);
      fileBytes_ -= e.bytes;
      it = entries_.erase(it);
      continue;
    }
    // New entries start as drawn, so a picture goes only after a whole interval between two
    // collections without a Get.
    if (e.fromFile && !e.drawn && e.id)
      ReleaseFile(e);
    e.drawn = false;
    ++it;
  }
}

}  // namespace kavo

namespace kavo {

// Clearing the entries also forgets failed reads, so those files are tried again. The white
// texture stays.
void GlTextureCache::ReleaseAll() {
  for (auto& [key, e] : entries_)
    if (e.id)
      glDeleteTextures(1, &e.id);
  entries_.clear();
  fileBytes_ = 0;
}

// A 1280 x 720 window gives 360; very small or minimized windows stop at 64. Changing only the
// longer side keeps the copies.
void GlTextureCache::SetViewSize(int width, int height) {
  const int side = std::max(std::min(width, height) / 2, 64);
  if (side == largestSide_)
    return;
  largestSide_ = side;
  for (auto& [key, e] : entries_)
    if (e.fromFile && e.id)
      ReleaseFile(e);
}

}  // namespace kavo
