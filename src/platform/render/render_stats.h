#pragma once

#include <cstdint>
#include <string>

namespace kavo {

// What the window renderer drew in its last frame, pass by pass: draw calls and triangles. The
// renderer publishes it after every frame it draws; a frame shown again from the scene's kept
// picture leaves the figures of the frame that drew it. Headless runs draw nothing: all zero.
struct RenderStats {
  struct Pass {
    int drawCalls = 0;
    std::int64_t triangles = 0;
    void Add(std::int64_t tris) {
      ++drawCalls;
      triangles += tris;
    }
  };
  Pass shadow;       // the shadow map
  Pass opaque;       // solid meshes
  Pass transparent;  // see-through meshes, back to front
  Pass outline;      // silhouettes and the outline rings
  Pass effects;      // sprites and particles
  Pass interface;    // the interface's canvases
  std::uint64_t frame = 0;

  Pass Total() const;
  // One line per pass, "shadow: 3 draws, 12345 triangles".
  std::string Describe() const;

  static const RenderStats& Last();
  static void Publish(const RenderStats& stats);
};

}  // namespace kavo
