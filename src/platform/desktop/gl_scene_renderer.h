#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include "platform/desktop/gl_api.h"

#include "platform/desktop/desktop_backend.h"
#include "platform/desktop/gl_mesh_cache.h"
#include "platform/desktop/gl_program.h"
#include "platform/desktop/gl_scene_target.h"
#include "platform/desktop/gl_texture_cache.h"
#include "platform/rect.h"
#include "platform/render/render_list.h"
#include "platform/render/render_stats.h"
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
    // The scene showed what it showed in the frame before: its last picture was resolved into
    // the window again, without drawing.
    bool fromCache = false;
    // Draws and triangles of each pass.
    RenderStats passes;
  };

  bool Start(SDL_Window* window) override;
  void Draw(World& world, int drawableWidth, int drawableHeight) override;
  void FinishScene() override;
  void Stop() override;
  // Gives back the textures of the outgoing scene (its box pictures, patterns) and the meshes
  // that are gone; the next scene uploads what it draws.
  void OnSceneUnloaded() override;
  const Stats& LastStats() const { return stats_; }
  // When only the interface changes, the scene's last picture is put into the window again
  // instead of drawn again (on by default). Off, every frame draws the scene.
  void SetSceneCache(bool on);

 private:
  struct Batch {
    const GlMeshCache::Entry* mesh = nullptr;
    int subMesh = 0;
    const Material* material = nullptr;
    // How front faces wind on screen when the back faces are left out (a closed mesh in a solid
    // pass); 0 when every face is drawn.
    GLenum frontFace = 0;
    // Indexes drawn from the sub-mesh's start: fewer than all where the viewer cannot see the
    // last ones (Mesh::Facing).
    std::uint32_t count = 0;
    std::vector<glm::mat4> models;
  };

  struct CameraList {
    Camera* camera = nullptr;
    RenderList list;
  };
  std::uint64_t SceneDigest(World& world, const std::vector<CameraList>& lists, int width,
                            int height, bool& cacheable) const;
  void DrawScene(World& world, const std::vector<CameraList>& lists);
  // Draws the scene into its own picture and puts that into the window (or, with in-scene
  // canvases to come, leaves it bound for them); straight into the window without one.
  void DrawAndResolve(World& world, const std::vector<CameraList>& lists, int width, int height,
                      bool inSceneCanvases);
  // Builds the cameras' lists of what they see this frame.
  static std::vector<CameraList> ListsOf();
  void DrawCamera(World& world, const Camera& camera, const RenderList& list);
  void ShadowPass(const RenderList& list, const glm::mat4& lightViewProjection);
  void DrawBatches(const std::vector<Batch>& batches, bool withMaterials, RenderStats::Pass& pass);
  void ApplyMaterial(const Material& material);
  void DrawOutlines(const RenderList& list, const glm::mat4& viewProjection, const Rect& pixels);
  void DrawSprites(const RenderList& list, const glm::mat4& viewProjection);
  void DrawParticles(World& world, const Camera& camera, const glm::mat4& viewProjection);
  void EnsureOutlineTargets(int width, int height);
  // Batches of equal mesh, sub-mesh and material (and winding). With `viewProjection`, closed
  // meshes are drawn without their back faces as seen through it; with `viewer` (the eye, w = 1,
  // or toward the light, w = 0), without the triangles at their end that it cannot see.
  std::vector<Batch> MakeBatches(const std::vector<const MeshDrawItem*>& items, bool sortByKey,
                                 const glm::mat4* viewProjection = nullptr,
                                 const glm::vec4* viewer = nullptr);

  // The lit meshes' program, the one of those with a picture, and the one in use.
  GlProgram lit_, litTextured_;
  const GlProgram* litInUse_ = nullptr;
  GlProgram depth_, mask_, dilate_, composite_, quad_;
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
  // The shadow map holds what the casters of this digest cast (any camera's), so a frame with the
  // same casters and light view draws no new one.
  bool shadowKept_ = false;
  std::uint64_t shadowDigest_ = 0;
  // Each camera's light view of the frame before, kept while it still fits.
  std::unordered_map<const Camera*, ShadowView> shadowViews_;
  GLuint outlineFbo_[3] = {0, 0, 0}, outlineTex_[3] = {0, 0, 0};
  int outlineW_ = 0, outlineH_ = 0;
  GLuint particleTexture_ = 0;
  GlSceneTarget target_;
  bool cacheOn_ = true;
  // The target holds a picture of a scene at rest, which a later frame may show again.
  bool kept_ = false;
  // The target waits for the canvases standing in the scene before it goes into the window.
  bool resolvePending_ = false;
  World* pendingWorld_ = nullptr;
  int pendingWidth_ = 0, pendingHeight_ = 0;
  // The framebuffer the scene draws into this frame: its own picture's, or the window's (0).
  GLuint sceneFbo_ = 0;
  std::uint64_t cacheDigest_ = 0;  // what the kept picture shows
  std::uint64_t lastDigest_ = 0;   // what the frame before showed
  bool haveLast_ = false;
  Stats stats_;
  std::uint64_t framesDrawn_ = 0;
};

}  // namespace kavo
