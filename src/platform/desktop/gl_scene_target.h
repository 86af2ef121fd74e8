#pragma once

#include <epoxy/gl.h>

namespace kavo {

// The picture the scene pass draws into: a framebuffer of the drawable's size, 4× multisampled
// where the driver can, resolved into the window's (single-sampled) back buffer each frame before
// the interface goes on top. The window itself then needs no samples of its own, and the
// framebuffer still holds the scene's last picture in the next frame: a frame in which only the
// interface changed (a clock's text) resolves it again instead of drawing the scene again.
class GlSceneTarget {
 public:
  static constexpr int kSamples = 4;

  GlSceneTarget() = default;
  GlSceneTarget(const GlSceneTarget&) = delete;
  GlSceneTarget& operator=(const GlSceneTarget&) = delete;
  ~GlSceneTarget() = default;

  // Makes the framebuffer for a width × height drawable, or keeps the one it has. With no
  // multisampled framebuffer it makes a plain one; with none at all (or after a failed resolve)
  // it returns false for good, and the scene draws straight into the window.
  bool Ensure(int width, int height);
  // The framebuffer to draw the scene into: 0 (the window) when there is none.
  GLuint Framebuffer() const { return fbo_; }
  int Samples() const { return samples_; }
  // Copies the picture into the window's back buffer, and its depth too when something drawn
  // after the scene (a canvas standing in the world) must be hidden by it. Leaves the window
  // bound. False when the driver refused; then the target turns itself off for good.
  bool Resolve(bool withDepth);
  // Whether the framebuffer holds a picture of the scene that may be shown again.
  bool Valid() const { return valid_; }
  void SetValid(bool valid) { valid_ = valid && fbo_ != 0; }
  bool Broken() const { return broken_; }
  // Frees the GL objects (the context is about to go).
  void Release();

 private:
  bool Make(int width, int height, int samples);
  void GiveUp(const char* why);

  GLuint fbo_ = 0, color_ = 0, depth_ = 0;
  GLenum colorFormat_ = GL_RGBA8;
  int width_ = 0, height_ = 0, samples_ = 0;
  bool valid_ = false;
  bool broken_ = false;
  bool plainLogged_ = false;
};

}  // namespace kavo
