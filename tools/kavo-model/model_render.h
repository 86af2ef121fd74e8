#pragma once

#include <string>

namespace kavo {

struct RenderOptions {
  int width = 512;
  int height = 512;
  float background[3] = {0.86f, 0.9f, 0.96f};
};

// Draws the model file in a window of the given size with the game's renderer and writes the
// frame as a PNG. Status 0 when written, 1 otherwise (message on stderr).
int RenderModel(const std::string& modelPath, const std::string& pngPath,
                const RenderOptions& options);

}  // namespace kavo
