#pragma once

#include "platform/desktop/gl_api.h"

namespace kavo {

// The picture the scene is drawn into: four samples a pixel with its own depth, at the window's
// drawable size, resolved into the window's back buffer before the interface goes on top at one
// sample a pixel. Between frames it still holds the last scene drawn, so a frame in which only
// the interface changed resolves it again instead of drawing the scene.
//
// A driver that refuses four samples gets one (said once in the log); one that refuses any
// framebuffer of ours leaves the target unusable, and the scene is drawn straight into the
// window. Whether the driver took a copy is asked on the first copy out of each picture made:
// asking every frame would make a browser wait each frame until its drawing is done.
class GlSceneTarget {
 public:
  GlSceneTarget() = default;
  GlSceneTarget(const GlSceneTarget&) = delete;
  GlSceneTarget& operator=(const GlSceneTarget&) = delete;
  ~GlSceneTarget() = default;

  // Whether this driver makes the scene a framebuffer of its own at all, at one sample (asked
  // once the window's context is current).
  static bool Available();
  // Makes (or remakes, after a resize) the framebuffer for width × height pixels. False when no
  // framebuffer can be had here; then it stays off for good.
  bool Ensure(int width, int height);
  // Binds the framebuffer for drawing and reading.
  void Bind() const;
  // Copies the picture into the window's back buffer and binds the window again. False when the
  // driver refused the copy; the target then steps down (four samples to one, one to none) and
  // the caller draws the frame again.
  bool ResolveToWindow();
  bool Usable() const { return !broken_; }
  GLuint Framebuffer() const { return fbo_; }
  int Samples() const { return samples_; }
  // Frees the GL objects (the context is about to go).
  void Release();

 private:
  bool Make(int width, int height, int samples);
  void StepDown();

  GLuint fbo_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
  int samples_ = 0;
  int wantedSamples_ = 4;
  bool broken_ = false;
  // The first copy out of the picture made last was asked about.
  bool copyChecked_ = false;
};

}  // namespace kavo
