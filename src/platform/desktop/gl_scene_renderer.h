#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "platform/desktop/desktop_backend.h"
#include "platform/desktop/gl_mesh_cache.h"
#include "platform/desktop/gl_program.h"
#include "platform/desktop/gl_scene_target.h"
#include "platform/desktop/gl_texture_cache.h"
#include "platform/rect.h"
#include "platform/render/render_list.h"
#include "platform/render/shadow_fit.h"

namespace kavo {

class Camera;
class Outline;

// Draws what the scene's cameras see: lit meshes with a soft shadow from one directional light,
// transparent materials back to front, outlines around marked renderers (also through other
// geometry), sprites and particles. Equal mesh + material pairs are drawn instanced.
class GlSceneRenderer : public DesktopPass {
 public:
  struct Stats {
    int drawCalls = 0;
    int instances = 0;
    int cameras = 0;
    // The scene showed what it showed when last drawn: its kept picture was copied again.
    bool fromCache = false;
  };

  bool Start(SDL_Window* window) override;
  void Draw(World& world, int drawableWidth, int drawableHeight) override;
  void Stop() override;
  // Gives back the textures of the outgoing scene (its box pictures, patterns) and the meshes
  // that are gone; the next scene uploads what it draws.
  void OnSceneUnloaded() override;
  const Stats& LastStats() const { return stats_; }
  // When only the interface changes, the scene's last picture is copied into the window again
  // instead of drawn again (on by default). Off, every frame draws the scene.
  void SetSceneCache(bool on);

 private:
  struct Batch {
    const GlMeshCache::Entry* mesh = nullptr;
    int subMesh = 0;
    const Material* material = nullptr;
    std::vector<glm::mat4> models;
  };

  struct CameraList {
    Camera* camera = nullptr;
    RenderList list;
  };
  std::uint64_t SceneDigest(World& world, const std::vector<CameraList>& lists, int width,
                            int height, bool& cacheable) const;
  void DrawScene(World& world, const std::vector<CameraList>& lists);
  void DrawCamera(World& world, const Camera& camera, const RenderList& list);
  void ShadowPass(const RenderList& list, const glm::mat4& lightViewProjection);
  void DrawBatches(const std::vector<Batch>& batches, bool withMaterials);
  void ApplyMaterial(const Material& material);
  void DrawOutlines(const RenderList& list, const glm::mat4& viewProjection, const Rect& pixels);
  void DrawSprites(const RenderList& list, const glm::mat4& viewProjection);
  void DrawParticles(World& world, const Camera& camera, const glm::mat4& viewProjection);
  void EnsureOutlineTargets(int width, int height);
  std::vector<Batch> MakeBatches(const std::vector<const MeshDrawItem*>& items, bool sortByKey);

  GlProgram lit_, depth_, mask_, dilate_, composite_, quad_;
  GlMeshCache meshes_;
  GlTextureCache textures_;
  GLuint instanceBuffer_ = 0;
  GLuint emptyVao_ = 0;
  GLuint quadVao_ = 0, quadVbo_ = 0;
  GLuint shadowFbo_ = 0, shadowMap_ = 0;
  // Texels on each side of the shadow map. The light's view covers only what casts a shadow
  // in sight (tray and turntable, about 12 x 9 units): texels a little finer than those of the
  // 2048 map that covered the whole floor, at a little over half its memory.
  int shadowSize_ = 1536;
  // Each camera's light view of the frame before, kept while it still fits.
  std::unordered_map<const Camera*, ShadowView> shadowViews_;
  GLuint outlineFbo_[3] = {0, 0, 0}, outlineTex_[3] = {0, 0, 0};
  int outlineW_ = 0, outlineH_ = 0;
  GLuint particleTexture_ = 0;
  GlSceneTarget target_;
  GLuint sceneFbo_ = 0;  // where the scene draws this frame: the target's, or 0 for the window
  bool cacheOn_ = true;
  std::uint64_t targetDigest_ = 0;  // what the target's picture shows
  Stats stats_;
  std::uint64_t framesDrawn_ = 0;
};

}  // namespace kavo
