#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/shader.h"
#include "platform/render/texture.h"

namespace kavo {

// Surface settings of a renderer: a name, a shader, named colour / float / integer / texture
// properties, shader keywords and a render queue. "_Color" is the main colour. A data asset
// shared by every renderer that uses it; a renderer's own instance is a copy (Renderer).
class Material {
 public:
  explicit Material(std::shared_ptr<Shader> shader);
  Material(std::string name, std::shared_ptr<Shader> shader);
  Material(const Material&) = default;
  Material& operator=(const Material&) = default;

  const std::string& Name() const { return name_; }
  void SetName(const std::string& name) {
    name_ = name;
    Touch();
  }

  const std::shared_ptr<Shader>& shader() const { return shader_; }
  // Gives the material another shader; the properties it already has stay, the standard
  // shader's defaults are added where missing.
  void SetShader(std::shared_ptr<Shader> shader);

  // The main colour, "_Color" (transparent black when the material has none).
  glm::vec4 Color() const { return GetColor("_Color"); }
  void SetColor(const glm::vec4& c) { SetColor("_Color", c); }

  bool HasProperty(const std::string& name) const;
  // Value of a colour property; nothing when the material has no such colour.
  std::optional<glm::vec4> FindColor(const std::string& name) const;
  // Value of a colour property, transparent black (logged) when missing.
  glm::vec4 GetColor(const std::string& name) const;
  void SetColor(const std::string& name, const glm::vec4& c) {
    colors_[name] = c;
    Touch();
  }
  // Floats and integers share one namespace: each reads the other when only that one is set.
  float GetFloat(const std::string& name) const;
  void SetFloat(const std::string& name, float v);
  int GetInt(const std::string& name) const;
  void SetInt(const std::string& name, int v);
  std::shared_ptr<Texture> GetTexture(const std::string& name) const;
  void SetTexture(const std::string& name, std::shared_ptr<Texture> texture);

  void EnableKeyword(const std::string& keyword) {
    keywords_.insert(keyword);
    Touch();
  }
  void DisableKeyword(const std::string& keyword) {
    keywords_.erase(keyword);
    Touch();
  }
  bool IsKeywordEnabled(const std::string& keyword) const { return keywords_.count(keyword) > 0; }
  const std::set<std::string>& Keywords() const { return keywords_; }

  // The queue the material draws in: its own, or the shader's when it set none (2000 without
  // a shader).
  int RenderQueue() const;
  // -1 goes back to the shader's queue; other values are clamped to 0..5000.
  void SetRenderQueue(int queue);

  const std::map<std::string, glm::vec4>& Colors() const { return colors_; }
  const std::map<std::string, float>& Floats() const { return floats_; }
  const std::map<std::string, int>& Ints() const { return ints_; }
  const std::map<std::string, std::shared_ptr<Texture>>& Textures() const { return textures_; }

  // Changes with every change of the material (unique across materials): what was drawn with
  // it looks the same as long as the version stays.
  std::uint64_t Version() const { return version_; }

 private:
  void AddShaderDefaults();
  void Touch() { version_ = ++lastVersion_; }
  static inline std::uint64_t lastVersion_ = 0;

  std::string name_;
  std::shared_ptr<Shader> shader_;
  std::map<std::string, glm::vec4> colors_;
  std::map<std::string, float> floats_;
  std::map<std::string, int> ints_;
  std::map<std::string, std::shared_ptr<Texture>> textures_;
  std::set<std::string> keywords_;
  int renderQueue_ = -1;
  std::uint64_t version_ = 0;
};

}  // namespace kavo
