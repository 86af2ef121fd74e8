/*
 * Stores shader properties in one map per type and stamps a new version on each change through
 * Touch. Floats and integers act as one set of names: writing one type erases the other's entry,
 * and reading falls back to it with a conversion. Colours and textures have maps of their own, so
 * the same name may exist there too. Version numbers come from one counter shared by all
 * materials, and a copy keeps its source's number until either is changed.
 */
#include "platform/render/material.h"

#include <algorithm>

#include "platform/log.h"

namespace kavo {

Material::Material(std::shared_ptr<Shader> shader) : Material("New Material", std::move(shader)) {}

Material::Material(std::string name, std::shared_ptr<Shader> shader)
    : name_(std::move(name)), shader_(std::move(shader)) {
  AddShaderDefaults();
}

void Material::SetShader(std::shared_ptr<Shader> shader) {
  shader_ = std::move(shader);
  AddShaderDefaults();
}

void Material::AddShaderDefaults() {
  // Comes before the null check because removing the shader is a change too.
  Touch();
  if (!shader_)
    return;
  // Every shader of ours tints by "_Color"; the standard shader's blend set-up is opaque.
  colors_.emplace("_Color", glm::vec4(1.0f));
  // emplace leaves existing entries alone, so values set under an earlier shader survive a switch.
  if (shader_->Name() == "Standard") {
    floats_.emplace("_Mode", 0.0f);
    floats_.emplace("_Glossiness", 0.5f);
    floats_.emplace("_Metallic", 0.0f);
    ints_.emplace("_SrcBlend", 1);
    ints_.emplace("_DstBlend", 0);
    ints_.emplace("_ZWrite", 1);
    colors_.emplace("_EmissionColor", glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
  }
}

bool Material::HasProperty(const std::string& name) const {
  return colors_.count(name) || floats_.count(name) || ints_.count(name) || textures_.count(name);
}

std::optional<glm::vec4> Material::FindColor(const std::string& name) const {
  auto it = colors_.find(name);
  if (it == colors_.end())
    return std::nullopt;
  return it->second;
}

glm::vec4 Material::GetColor(const std::string& name) const {
  // Tests the optional, not the colour, so a stored transparent black is returned without a
  // warning.
  if (auto c = FindColor(name))
    return *c;
  Log::Warning("Material '" + name_ + "' has no colour property '" + name + "'");
  return glm::vec4(0.0f);
}

float Material::GetFloat(const std::string& name) const {
  if (auto it = floats_.find(name); it != floats_.end())
    return it->second;
  if (auto it = ints_.find(name); it != ints_.end())
    return static_cast<float>(it->second);
  return 0.0f;
}

void Material::SetFloat(const std::string& name, float v) {
  floats_[name] = v;
  // Without this, GetInt would go on returning the older integer, since it looks in ints_ first.
  ints_.erase(name);
  Touch();
}

int Material::GetInt(const std::string& name) const {
  if (auto it = ints_.find(name); it != ints_.end())
    return it->second;
  if (auto it = floats_.find(name); it != floats_.end()) {
    float f = it->second;
    // Out-of-range and NaN values read as 0 rather than overflowing the conversion.
    if (!(f > -2147483648.0f && f < 2147483648.0f))
      return 0;
    // The fraction is cut off towards zero: 2.7 reads as 2 and -2.7 as -2.
    return static_cast<int>(f);
  }
  return 0;
}

void Material::SetInt(const std::string& name, int v) {
  ints_[name] = v;
  floats_.erase(name);
  Touch();
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& name) const {
  auto it = textures_.find(name);
  // Null means either no entry or an entry set to null; HasProperty tells them apart.
  return it == textures_.end() ? nullptr : it->second;
}

void Material::SetTexture(const std::string& name, std::shared_ptr<Texture> texture) {
  textures_[name] = std::move(texture);
  Touch();
}

int Material::RenderQueue() const {
  if (renderQueue_ >= 0)
    return renderQueue_;
  return shader_ ? shader_->RenderQueue() : 2000;
}

void Material::SetRenderQueue(int queue) {
  // Any negative value becomes -1, the mark for using the shader's queue, while 0 is a real queue
  // of the material's own.
  renderQueue_ = queue < 0 ? -1 : std::min(queue, 5000);
  Touch();
}

}  // namespace kavo
