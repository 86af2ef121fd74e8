#pragma once

#include <epoxy/gl.h>

namespace kavo {

// A copy of the window's picture after the scene was drawn and before the interface goes on top
// of it, kept while the scene shows the same thing: a frame in which only the interface changed
// (a clock's text) copies it back instead of drawing the scene again. The copy has the window's
// own pixel format and samples, so putting it back gives exactly the picture drawing would give.
class GlSceneCache {
 public:
  GlSceneCache() = default;
  GlSceneCache(const GlSceneCache&) = delete;
  GlSceneCache& operator=(const GlSceneCache&) = delete;
  ~GlSceneCache() = default;

  // Copies the window's back buffer (width × height pixels). False when the driver cannot make
  // or fill such a copy; then the cache turns itself off for good and the scene is always drawn.
  bool Store(int width, int height);
  // Puts the copy back into the window's back buffer. False when there is no copy of that size.
  bool Restore(int width, int height);
  // Forgets the copy (the scene changed); the memory is kept for the next one.
  void Invalidate() { valid_ = false; }
  bool Valid() const { return valid_; }
  bool Broken() const { return broken_; }
  // Frees the GL objects (the context is about to go).
  void Release();

 private:
  bool Ensure(int width, int height);

  GLuint fbo_ = 0, color_ = 0;
  int width_ = 0, height_ = 0;
  bool valid_ = false;
  bool broken_ = false;
};

}  // namespace kavo
