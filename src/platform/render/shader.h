#pragma once

#include <memory>
#include <string>

namespace kavo {

// A shader known to the renderers, looked up by name. "Standard" is the lit shader of opaque
// scene geometry; the others are unlit colour, unlit transparent, sprites and interface.
class Shader {
 public:
  Shader(std::string name, int renderQueue, bool lit)
      : name_(std::move(name)), renderQueue_(renderQueue), lit_(lit) {}

  // The shader of that name, or null (logged) when there is none.
  static std::shared_ptr<Shader> Find(const std::string& name);

  const std::string& Name() const { return name_; }
  // Queue materials of this shader draw in unless they set their own (2000 opaque, 3000
  // transparent).
  int RenderQueue() const { return renderQueue_; }
  bool IsLit() const { return lit_; }

 private:
  std::string name_;
  int renderQueue_;
  bool lit_;
};

}  // namespace kavo
