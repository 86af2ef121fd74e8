/*
 * Draws what the enabled cameras see into an offscreen target and copies that into the window.
 * Draw builds a render list per camera and hashes them all; once two frames running have the same
 * hash, the picture stays in the target and later frames only copy it. For a camera the shadow map
 * comes first, then solid meshes, see-through ones, sprites, particles and outlines, each relying
 * on GL state set by DrawCamera. When a canvas stands in the scene, the copy waits for
 * FinishScene, which must follow the interface's drawing. Start and Stop need the GL context
 * current.
 */
#include "platform/desktop/gl_scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/desktop/gl_shaders.h"
#include "platform/log.h"
#include "platform/particles/particle_system.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/outline.h"
#include "platform/render/renderer.h"
#include "platform/render/shader.h"
#include "platform/render/shadow_fit.h"
#include "platform/render/sprite.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"
#include "platform/visual_hash.h"
#include "platform/world.h"

namespace kavo {

namespace {

// Towards the light: high, from the front left, so that studs throw a short shadow.
const glm::vec3 kLightDirection = glm::normalize(glm::vec3(-0.45f, 1.0f, -0.6f));
// Queues above this are see-through. 2500 itself still counts as solid: it is drawn in the opaque
// pass, gives its bounds to the shadow view and may cast a shadow.
constexpr int kTransparentQueue = 2500;

// Maps a material's blend number to the GL factor; a number outside 0 to 10 gives the caller's
// fallback. The pair 5 and 10, for example, is ordinary alpha blending.
GLenum BlendFactor(int engineFactor, GLenum fallback) {
  switch (engineFactor) {
    case 0:
      return GL_ZERO;
    case 1:
      return GL_ONE;
    case 2:
      return GL_DST_COLOR;
    case 3:
      return GL_SRC_COLOR;
    case 4:
      return GL_ONE_MINUS_DST_COLOR;
    case 5:
      return GL_SRC_ALPHA;
    case 6:
      return GL_ONE_MINUS_SRC_COLOR;
    case 7:
      return GL_DST_ALPHA;
    case 8:
      return GL_ONE_MINUS_DST_ALPHA;
    case 9:
      return GL_SRC_ALPHA_SATURATE;
    case 10:
      return GL_ONE_MINUS_SRC_ALPHA;
    default:
      return fallback;
  }
}

// Which way the front faces of a closed mesh (wound outward) turn on screen. Every projection
// turns space inside out, as the camera's flip of its forward axis and a mirrored object do;
// the faces run counter-clockwise when an odd number of these act.
GLenum FrontFaceOf(float viewDeterminant, const glm::mat4& model) {
  // Only the sign matters. With a view determinant of -2, an unmirrored object (determinant 1)
  // gives -2 and counter-clockwise fronts; one mirrored on a single axis (determinant -1) gives +2
  // and clockwise fronts.
  return viewDeterminant * glm::determinant(glm::mat3(model)) < 0.0f ? GL_CCW : GL_CW;
}

// The layout is mirrored by the attribute pointers in Start: nine floats, 36 bytes, with the
// position at byte 0, the uv at 12 and the colour at 20. A change here must be made there too.
struct QuadVertex {
  float x, y, z, u, v, r, g, b, a;
};

// Appends two triangles that share the diagonal from corner 0 to corner 2, so the corners must go
// round the quad in order. Each call adds six vertices, all in the one colour.
void PushQuad(std::vector<QuadVertex>& out, const glm::vec3 corners[4], const glm::vec2 uv[4],
              const glm::vec4& c) {
  const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int i : order)
    out.push_back({corners[i].x, corners[i].y, corners[i].z, uv[i].x, uv[i].y, c.r, c.g, c.b, c.a});
}

}  // namespace

// Builds the programs first and returns false if one fails, before any buffer or texture is made.
// A GPU that cannot render to the shadow map is no failure: shadowFbo_ stays 0 and DrawCamera then
// leaves shadows out.
bool GlSceneRenderer::Start(SDL_Window*) {
  // The textured program: the same source with its picture switched on under the version line.
  std::string textured = shaders::kLitFragment;
  // The define goes after the first line break because GLSL wants the version line first, and
  // ShaderSourceForTarget later swaps exactly that first line for the target's own.
  textured.insert(textured.find('\n') + 1, "#define TEXTURED\n");
  if (!lit_.Build("lit", shaders::kLitVertex, shaders::kLitFragment) ||
      !litTextured_.Build("lit textured", shaders::kLitVertex, textured.c_str()) ||
      !depth_.Share("depth", shaders::kDepthVertex, shaders::kMaskFragment) ||
      !mask_.Share("mask", shaders::kDepthVertex, shaders::kMaskFragment) ||
      !dilate_.Build("dilate", shaders::kScreenVertex, shaders::kDilateFragment) ||
      !composite_.Build("outline", shaders::kScreenVertex, shaders::kOutlineCompositeFragment) ||
      !quad_.Share("quad", shaders::kQuadVertex, shaders::kQuadFragment))
    return false;
  glGenBuffers(1, &instanceBuffer_);
  // Full-screen triangles take no vertex attributes, but a core profile still refuses to draw
  // without a vertex array bound.
  glGenVertexArrays(1, &emptyVao_);

  glGenVertexArrays(1, &quadVao_);
  glBindVertexArray(quadVao_);
  glGenBuffers(1, &quadVbo_);
  // An attribute pointer records the buffer bound at the time of the call, so the buffer is bound
  // before the pointers are set. Later uploads refill this same buffer, which keeps the vertex
  // array good.
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  const GLsizei stride = sizeof(QuadVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(5 * sizeof(float)));
  glBindVertexArray(0);

  glGenTextures(1, &shadowMap_);
  glBindTexture(GL_TEXTURE_2D, shadowMap_);
  // 16-bit depth: the lit shader's bias (at least three texels' worth, some hundredths of the
  // light's depth range) is a hundred times coarser than a 16-bit step, so the shadows are the
  // same at half the memory.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, shadowSize_, shadowSize_, 0,
               GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Sampling compares a given depth with the stored one and yields the result, 1 where it is less
  // or equal. With linear filtering the results of neighbouring texels are blended, which softens
  // the shadow's edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
  // The framebuffer has depth only, so colour writing and reading are switched off; some drivers
  // would otherwise call it incomplete.
  glDrawBuffers(0, nullptr);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::Warning("No shadow map on this GPU; drawing without shadows");
    glDeleteFramebuffers(1, &shadowFbo_);
    shadowFbo_ = 0;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);

  // A soft round spark for particles.
  const int n = 64;
  std::vector<unsigned char> px(static_cast<std::size_t>(n * n * 4));
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      // Pixel centres run from just above -1 to just below 1, so r is the distance from the middle
      // in half widths. At r = 0.5 the smooth curve gives 0.5 and an alpha byte of 127; from r = 1
      // outward, as in the corners, alpha is 0.
      float dx = (static_cast<float>(x) + 0.5f) / n * 2.0f - 1.0f;
      float dy = (static_cast<float>(y) + 0.5f) / n * 2.0f - 1.0f;
      float r = std::sqrt(dx * dx + dy * dy);
      float a = std::clamp(1.0f - r, 0.0f, 1.0f);
      a = a * a * (3.0f - 2.0f * a);
      auto* p = &px[static_cast<std::size_t>((y * n + x) * 4)];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<unsigned char>(a * 255.0f);
    }
  }
  glGenTextures(1, &particleTexture_);
  glBindTexture(GL_TEXTURE_2D, particleTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, n, n, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  // The texture has a single level. GL's default minifying filter expects mipmaps and would treat
  // the texture as incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  return true;
}

// Must run while the GL context is still current. The handles are tested because Start may have
// returned before making them, and the outline targets exist only once an outline has been drawn.
void GlSceneRenderer::Stop() {
  shadowKept_ = false;
  target_.Release();
  // The kept picture and a pending copy both live in the target just released, so neither flag may
  // outlive it.
  kept_ = resolvePending_ = false;
  if (instanceBuffer_)
    glDeleteBuffers(1, &instanceBuffer_);
  if (emptyVao_)
    glDeleteVertexArrays(1, &emptyVao_);
  if (quadVbo_)
    glDeleteBuffers(1, &quadVbo_);
  if (quadVao_)
    glDeleteVertexArrays(1, &quadVao_);
  if (shadowFbo_)
    glDeleteFramebuffers(1, &shadowFbo_);
  if (shadowMap_)
    glDeleteTextures(1, &shadowMap_);
  for (int i = 0; i < 3; ++i) {
    if (outlineFbo_[i])
      glDeleteFramebuffers(1, &outlineFbo_[i]);
    if (outlineTex_[i])
      glDeleteTextures(1, &outlineTex_[i]);
  }
  if (particleTexture_)
    glDeleteTextures(1, &particleTexture_);
  instanceBuffer_ = emptyVao_ = quadVbo_ = quadVao_ = shadowFbo_ = shadowMap_ = 0;
  particleTexture_ = 0;
}

// Switching off drops the kept picture. Digests go on being recorded meanwhile, so a scene already
// at rest is kept again from the first frame drawn after switching on.
void GlSceneRenderer::SetSceneCache(bool on) {
  cacheOn_ = on;
  if (!on)
    kept_ = false;
}

// Meshes and materials enter by address and version, not by content, so a change to one shows only
// if its version moves. Sets cacheable to false when a world-space canvas exists; the digest
// itself is returned either way.
std::uint64_t GlSceneRenderer::SceneDigest(World& world, const std::vector<CameraList>& lists,
                                           int width, int height, bool& cacheable) const {
  // What this pass draws, item by item: two frames with the same digest show the same scene.
  VisualHash hash;
  // The size is part of the digest, so after a resize the picture of the old size does not match.
  hash.Add(width);
  hash.Add(height);
  auto addMatrix = [&](const glm::mat4& m) {
    for (int i = 0; i < 4; ++i)
      hash.Add(m[i]);
  };
  auto addMaterial = [&](const std::shared_ptr<Material>& material) {
    hash.Add(static_cast<const void*>(material.get()));
    if (material)
      hash.Add(material->Version());
  };
  // List lengths are hashed ahead of their items, here and below, so that an item moving from one
  // list to the next cannot leave the same sequence of values.
  hash.Add(static_cast<std::uint64_t>(lists.size()));
  for (const CameraList& entry : lists) {
    const Camera& camera = *entry.camera;
    hash.Add(static_cast<const void*>(&camera));
    addMatrix(camera.ProjectionMatrix());
    addMatrix(camera.ViewMatrix());
    const Rect px = camera.PixelRect();
    hash.Add(glm::vec4(px.x, px.y, px.width, px.height));
    hash.Add(camera.BackgroundColor());
    hash.Add(static_cast<int>(camera.ClearFlags()));
    // Particles are drawn as squares spanned by these two axes.
    hash.Add(camera.transform().Right());
    hash.Add(camera.transform().Up());
    hash.Add(static_cast<std::uint64_t>(entry.list.meshes.size()));
    for (const MeshDrawItem& item : entry.list.meshes) {
      hash.Add(static_cast<const void*>(item.mesh.get()));
      if (item.mesh)
        hash.Add(item.mesh->Version());
      hash.Add(item.subMesh);
      addMaterial(item.material);
      addMatrix(item.model);
      hash.Add(item.queue);
      hash.Add(item.castsShadow);
      hash.Add(static_cast<const void*>(item.outline));
      // The outline's settings are hashed by value, since its address stays the same when its
      // colour or width is changed.
      if (item.outline) {
        hash.Add(item.outline->OutlineColor());
        hash.Add(item.outline->OutlineWidth());
        hash.Add(static_cast<int>(item.outline->OutlineMode()));
      }
    }
    hash.Add(static_cast<std::uint64_t>(entry.list.sprites.size()));
    for (const SpriteDrawItem& item : entry.list.sprites) {
      hash.Add(static_cast<const void*>(item.sprite.get()));
      if (item.sprite) {
        hash.Add(static_cast<const void*>(item.sprite->texture.get()));
        const Rect& r = item.sprite->rect;
        hash.Add(glm::vec4(r.x, r.y, r.width, r.height));
      }
      addMaterial(item.material);
      hash.Add(item.color);
      addMatrix(item.model);
      hash.Add(item.flipX);
      hash.Add(item.flipY);
      hash.Add(item.queue);
    }
  }
  // Sparks move by themselves.
  for (auto& handle : world.FindComponents<ParticleSystem>()) {
    const ParticleSystem* ps = handle.Get();
    if (!ps || !ps->IsActiveAndEnabled())
      continue;
    hash.Add(static_cast<std::uint64_t>(ps->Particles().size()));
    for (const Particle& p : ps->Particles()) {
      hash.Add(p.position);
      hash.Add(p.size);
      hash.Add(p.color);
    }
  }
  // A canvas standing in the scene is hidden by what lies in front of it: the interface pass
  // draws it into the scene's own picture, against its depth, so that picture is not the
  // scene's alone and cannot be shown again.
  cacheable = true;
  // Without a UI system there is no canvas to find, and the scene stays cacheable.
  if (auto ui = world.GetSystem<UiSystem>())
    for (const Canvas* canvas : ui->Canvases())
      if (canvas && canvas->renderMode == RenderMode::WorldSpace)
        cacheable = false;
  return hash.Digest();
}

// The lists hold plain camera pointers, so they are built anew for each use and not stored between
// frames.
std::vector<GlSceneRenderer::CameraList> GlSceneRenderer::ListsOf() {
  std::vector<CameraList> lists;
  for (Camera* camera : Camera::AllEnabled())
    if (camera)
      lists.push_back({camera, RenderList::Build(*camera)});
  return lists;
}

// Either copies the kept picture into the window or draws the scene. For a scene that comes to
// rest with digest A, the first frame draws and records A, the second draws, finds A again and
// keeps the picture, and the third only copies it.
void GlSceneRenderer::Draw(World& world, int drawableWidth, int drawableHeight) {
  stats_ = Stats{};
  // A copy still pending from the frame before is dropped, as this frame makes its own picture;
  // the world pointer goes with it.
  resolvePending_ = false;
  pendingWorld_ = nullptr;
  textures_.SetViewSize(drawableWidth, drawableHeight);
  // Every 120th call frees GPU copies whose meshes or textures are gone. It happens before the
  // lists are built and drawn, so no batch holds an entry while it is removed.
  if (++framesDrawn_ % 120 == 0) {
    meshes_.Collect();
    textures_.Collect();
  }
  const std::vector<CameraList> lists = ListsOf();
  bool alone = false;  // no canvas stands in the scene
  const std::uint64_t digest = SceneDigest(world, lists, drawableWidth, drawableHeight, alone);
  const bool framed = target_.Ensure(drawableWidth, drawableHeight);
  const bool cacheable = alone && cacheOn_ && framed;
  // The picture from the frame before is still in the scene's framebuffer: put it in the window.
  if (cacheable && kept_ && digest == cacheDigest_) {
    if (target_.ResolveToWindow()) {
      stats_.fromCache = true;
      lastDigest_ = digest;
      haveLast_ = true;
      return;
    }
  }
  // Drawing is about to overwrite the target, so the old picture no longer counts, even if this
  // frame ends up going straight into the window.
  kept_ = false;
  DrawAndResolve(world, lists, drawableWidth, drawableHeight, !alone);
  RenderStats published = stats_.passes;
  // This pass does not measure the interface, so its last published figures are carried over
  // instead of being overwritten with zeros.
  published.interface = RenderStats::Last().interface;
  published.frame = framesDrawn_;
  RenderStats::Publish(published);
  // A scene that showed the same in two frames running has come to rest: its picture stays for
  // the frames in which only the interface changes.
  if (cacheable && target_.Usable() && haveLast_ && digest == lastDigest_) {
    kept_ = true;
    cacheDigest_ = digest;
  }
  lastDigest_ = digest;
  haveLast_ = true;
}

// Each round starts the counters afresh, so a repeated drawing is not counted twice. With canvases
// in the scene it returns before the copy and notes what FinishScene needs; otherwise it ends with
// the scene in the window.
void GlSceneRenderer::DrawAndResolve(World& world, const std::vector<CameraList>& lists, int width,
                                     int height, bool inSceneCanvases) {
  // A driver that refuses the copy into the window gets the scene drawn again at one sample,
  // then straight into the window: never a frame without it.
  while (target_.Ensure(width, height)) {
    stats_ = Stats{};
    target_.Bind();
    // The shadow and outline passes bind framebuffers of their own and use sceneFbo_ to come back,
    // so it has to be set before DrawScene.
    sceneFbo_ = target_.Framebuffer();
    DrawScene(world, lists);
    if (inSceneCanvases) {
      resolvePending_ = true;
      pendingWorld_ = &world;
      pendingWidth_ = width;
      pendingHeight_ = height;
      return;
    }
    if (target_.ResolveToWindow())
      return;
  }
  stats_ = Stats{};
  sceneFbo_ = 0;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  DrawScene(world, lists);
}

// Does nothing unless Draw left a copy pending, so it may be called every frame. The world given
// to Draw must still exist, because a refused copy draws it again.
void GlSceneRenderer::FinishScene() {
  if (!resolvePending_)
    return;
  // Cleared before the copy is tried, so a second call in the same frame does nothing.
  resolvePending_ = false;
  World* world = pendingWorld_;
  pendingWorld_ = nullptr;
  if (target_.ResolveToWindow() || !world)
    return;
  // Refused: the scene again, without what stood in it, rather than an empty window.
  kept_ = false;
  // Passing false makes this drawing copy itself into the window at once, so no new pending copy
  // arises.
  DrawAndResolve(*world, ListsOf(), pendingWidth_, pendingHeight_, false);
}

void GlSceneRenderer::DrawScene(World& world, const std::vector<CameraList>& lists) {
  // Clears obey the scissor box, and one left by an earlier pass would limit them to part of the
  // picture.
  glDisable(GL_SCISSOR_TEST);
  // With no camera nothing else would clear the target, so it gets a plain dark colour instead of
  // its old contents.
  if (lists.empty()) {
    glClearColor(0.08f, 0.08f, 0.1f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  for (const CameraList& entry : lists) {
    ++stats_.cameras;
    DrawCamera(world, *entry.camera, entry.list);
  }
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

// Turns draw items into instanced draws. Only neighbours can merge, so sortByKey brings equal ones
// together; without it the given order holds. Without viewProjection no faces are culled, and
// without viewer each sub-mesh is drawn whole. The batches point to materials owned by the items,
// so the render list must outlive them.
std::vector<GlSceneRenderer::Batch> GlSceneRenderer::MakeBatches(
    const std::vector<const MeshDrawItem*>& items, bool sortByKey, const glm::mat4* viewProjection,
    const glm::vec4* viewer) {
  const float viewDeterminant = viewProjection ? glm::determinant(*viewProjection) : 0.0f;
  std::vector<const MeshDrawItem*> sorted = items;
  if (sortByKey) {
    // Queue decides first; the rest compares addresses, which has no meaning as an order but puts
    // equal materials and meshes side by side. Ten equal bricks scattered through the list can so
    // become one draw of ten instances.
    std::stable_sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) {
      return std::tie(a->queue, a->material, a->mesh, a->subMesh) <
             std::tie(b->queue, b->material, b->mesh, b->subMesh);
    });
  }
  std::vector<Batch> batches;
  for (const MeshDrawItem* item : sorted) {
    const GlMeshCache::Entry* entry = meshes_.Get(item->mesh);
    // An item without a GPU mesh, with a sub-mesh number out of range or without a material is
    // skipped; the code below indexes and dereferences all three unchecked.
    if (!entry || item->subMesh < 0 ||
        item->subMesh >= static_cast<int>(entry->indexCount.size()) || !item->material)
      continue;
    // 0 stands for drawing both sides. Culling needs a closed mesh, since an open one may show its
    // back faces.
    const GLenum frontFace = viewDeterminant != 0.0f && item->mesh->Closed()
                                 ? FrontFaceOf(viewDeterminant, item->model)
                                 : 0;
    std::uint32_t count = entry->indexCount[static_cast<std::size_t>(item->subMesh)];
    // The viewer is brought into the mesh's own space by the inverse model matrix. Its w tells a
    // point (1, the eye) from a direction (0, the light), which the object's position does not
    // shift. The draw then stops after the indices that can be seen.
    if (viewer && item->mesh->Facing())
      count = std::min(
          count, item->mesh->IndicesSeenFrom(item->subMesh, glm::inverse(item->model) * *viewer));
    if (count == 0)
      continue;
    // Face direction and index count belong to the whole draw call, so a mirrored brick, or one
    // seen from another side with fewer indices, starts a new batch even with the same mesh and
    // material.
    if (!batches.empty() && batches.back().mesh == entry &&
        batches.back().subMesh == item->subMesh &&
        batches.back().material == item->material.get() && batches.back().frontFace == frontFace &&
        batches.back().count == count) {
      batches.back().models.push_back(item->model);
      continue;
    }
    batches.push_back(
        {entry, item->subMesh, item->material.get(), frontFace, count, {item->model}});
  }
  return batches;
}

// Sets the uniforms that differ between materials; those of the camera must already be in both lit
// programs. Without the named properties a material is white, and it glows only with the emission
// keyword on. One without a shader counts as lit.
void GlSceneRenderer::ApplyMaterial(const Material& material) {
  auto texture = material.GetTexture("_MainTex");
  const GlProgram& program = texture ? litTextured_ : lit_;
  // litInUse_ saves switching programs between batches. It holds only while no other program is
  // used in between, which is why DrawCamera sets it again after the shadow pass.
  if (litInUse_ != &program) {
    program.Use();
    litInUse_ = &program;
  }
  glm::vec4 color = material.FindColor("_Color").value_or(glm::vec4(1.0f));
  glUniform4fv(program.Uniform("uColor"), 1, glm::value_ptr(color));
  glm::vec3 emission(0.0f);
  if (material.IsKeywordEnabled("_EMISSION"))
    emission = glm::vec3(material.FindColor("_EmissionColor").value_or(glm::vec4(0.0f)));
  glUniform3fv(program.Uniform("uEmission"), 1, glm::value_ptr(emission));
  const bool lit = !material.shader() || material.shader()->IsLit();
  glUniform1i(program.Uniform("uLit"), lit ? 1 : 0);
  if (texture) {
    // Unit 1 holds the shadow map during the mesh passes, so the picture must go to unit 0.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures_.Get(texture));
  }
}

// Draws each batch with one instanced call. With withMaterials false the caller's program and
// blend and depth state stay as they are, as the shadow and outline passes need; with it true they
// are set per batch and may be left changed, so the caller resets them.
void GlSceneRenderer::DrawBatches(const std::vector<Batch>& batches, bool withMaterials,
                                  RenderStats::Pass& pass) {
  // Follows the GL culling state, 0 meaning off, so that calls are made only when it changes
  // between batches.
  GLenum culling = 0;
  glDisable(GL_CULL_FACE);
  for (const Batch& b : batches) {
    if (b.frontFace != culling) {
      if (b.frontFace == 0) {
        glDisable(GL_CULL_FACE);
      } else {
        if (culling == 0)
          glEnable(GL_CULL_FACE);
        glFrontFace(b.frontFace);
      }
      culling = b.frontFace;
    }
    if (withMaterials) {
      ApplyMaterial(*b.material);
      if (b.material->RenderQueue() > kTransparentQueue) {
        GLenum src = BlendFactor(b.material->GetInt("_SrcBlend"), GL_SRC_ALPHA);
        GLenum dst = BlendFactor(b.material->GetInt("_DstBlend"), GL_ONE_MINUS_SRC_ALPHA);
        // Source one and destination zero would overwrite what lies behind, so a see-through
        // material with that pair is blended by its alpha instead.
        if (src == GL_ONE && dst == GL_ZERO) {
          src = GL_SRC_ALPHA;
          dst = GL_ONE_MINUS_SRC_ALPHA;
        }
        glEnable(GL_BLEND);
        glBlendFunc(src, dst);
        // See-through things leave the depth alone unless the material asks for it, so that others
        // behind or within them can still be drawn.
        glDepthMask(b.material->HasProperty("_ZWrite") && b.material->GetInt("_ZWrite") == 1
                        ? GL_TRUE
                        : GL_FALSE);
        // A see-through thing lying on a solid one (a ghost brick on the one below it) shares
        // its faces' depth: pulled a little toward the camera it wins them all, instead of
        // striping where the two fight.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.0f, -2.0f);
      } else {
        // Solid batches put back all that a see-through batch before them may have set.
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glDisable(GL_POLYGON_OFFSET_FILL);
      }
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // The buffer is refilled for each batch, with 64 bytes per model matrix: three instances take
    // 192 bytes.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.models.size() * sizeof(glm::mat4)),
                 b.models.data(), GL_STREAM_DRAW);
    meshes_.BindInstanceBuffer(*b.mesh, instanceBuffer_);
    const auto sub = static_cast<std::size_t>(b.subMesh);
    glDrawElementsInstanced(
        GL_TRIANGLES, static_cast<GLsizei>(b.count), GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(static_cast<std::size_t>(b.mesh->firstIndex[sub]) *
                                      sizeof(std::uint32_t)),
        static_cast<GLsizei>(b.models.size()));
    ++stats_.drawCalls;
    stats_.instances += static_cast<int>(b.models.size());
    // Counts triangles over all instances: 36 indices and 5 models add 12 × 5 = 60.
    pass.Add(static_cast<std::int64_t>(b.count / 3) * static_cast<std::int64_t>(b.models.size()));
  }
  // Culling is left off and the winding at GL's default, because sprites, particles and
  // full-screen triangles are drawn without setting either.
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
}

// Fills the one shadow map for the camera about to be drawn. Cameras share it, so this has to run
// just before that camera's meshes; when their light views differ, each redraws it. An unchanged
// digest leaves both the map and the bound framebuffer as they are.
void GlSceneRenderer::ShadowPass(const RenderList& list, const glm::mat4& lightViewProjection) {
  // Each solid thing casts with its stand-in where it has one (a merged model's coarser mesh);
  // room for all of them up front, so that the casters' pointers into it stay valid.
  std::vector<MeshDrawItem> standIns;
  standIns.reserve(list.meshes.size());
  std::vector<const MeshDrawItem*> casters;
  // What the map shows: the same casters in the same places, seen by the same light, give the
  // same map, which then stays as it is (a scene at rest, a build waiting for the next tap).
  VisualHash hash;
  for (int i = 0; i < 4; ++i)
    hash.Add(lightViewProjection[i]);
  hash.Add(shadowSize_);
  for (const auto& item : list.meshes)
    if (item.queue <= kTransparentQueue && item.castsShadow) {
      const MeshDrawItem* standIn = nullptr;
      if (item.shadowMesh) {
        // The copy keeps the item's place and sub-mesh number and changes only the mesh, so the
        // coarser mesh is drawn with the same sub-mesh number.
        standIns.push_back(item);
        standIns.back().mesh = item.shadowMesh;
        standIn = &standIns.back();
      }
      const MeshDrawItem& caster = standIn ? *standIn : item;
      casters.push_back(&caster);
      hash.Add(static_cast<const void*>(caster.mesh.get()));
      if (caster.mesh)
        hash.Add(caster.mesh->Version());
      hash.Add(caster.subMesh);
      for (int i = 0; i < 4; ++i)
        hash.Add(caster.model[i]);
    }
  const std::uint64_t digest = hash.Digest();
  if (shadowKept_ && digest == shadowDigest_)
    return;
  shadowKept_ = true;
  shadowDigest_ = digest;
  // Seen from the light, a closed caster's nearest faces are those turned toward it, and the
  // parts that face away from it lie behind them.
  const glm::vec4 towardLight(kLightDirection, 0.0f);
  auto batches = MakeBatches(casters, true, &lightViewProjection, &towardLight);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  // The camera before may have left its scissor box on, which would cut both the clearing and the
  // casters.
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth away from the light, more on faces seen at a slant, so that a surface
  // does not shade itself in stripes.
  glPolygonOffset(1.5f, 2.0f);
  // depth_ and mask_ are shared programs made from the same two sources, so both may be one GL
  // program with one set of uniforms. The matrix is therefore set on every use, here and for the
  // outlines.
  depth_.Use();
  glUniformMatrix4fv(depth_.Uniform("uViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(lightViewProjection));
  DrawBatches(batches, false, stats_.passes.shadow);
  glDisable(GL_POLYGON_OFFSET_FILL);
  // Only the framebuffer is put back; DrawCamera sets its own viewport and scissor afterwards.
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
}

// The order is fixed: the shadow map before the meshes that read it, solid things before
// see-through ones so that depth hides what is covered, and sprites, particles and outlines on top
// of them. Blending is off and depth writing on at the end, ready for the next camera's clear.
void GlSceneRenderer::DrawCamera(World& world, const Camera& camera, const RenderList& list) {
  Rect px = camera.PixelRect();
  const auto x = static_cast<GLint>(px.x), y = static_cast<GLint>(px.y);
  // At least one pixel each way, so a collapsed camera rectangle still gives a valid viewport.
  const auto w = static_cast<GLsizei>(std::max(1.0f, px.width));
  const auto h = static_cast<GLsizei>(std::max(1.0f, px.height));

  const glm::mat4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();

  // The light's view covers what the camera can see a shadow on, at a texel size that holds
  // while the model turns and the camera zooms.
  std::vector<Bounds> opaqueBounds;
  for (const auto& item : list.meshes)
    if (item.queue <= kTransparentQueue)
      opaqueBounds.push_back(item.worldBounds);
  std::optional<ShadowView> shadowView;
  if (shadowFbo_ && !opaqueBounds.empty()) {
    const auto previous = shadowViews_.find(&camera);
    // The view used for this camera last time is passed in, so that the fit can hold on to it.
    // Without a framebuffer or without solid things there is no view, and the shaders are told so
    // through uHasShadow.
    shadowView = FitShadowView({kLightDirection, viewProjection, opaqueBounds, shadowSize_},
                               previous == shadowViews_.end() ? nullptr : &previous->second);
  }
  // The clearing comes after the fit, which reads the old entry by pointer, and before the new
  // view is stored, so this camera's own view survives. Other live cameras merely lose their
  // previous view and are fitted afresh.
  if (shadowViews_.size() > 8)
    shadowViews_.clear();  // cameras of scenes gone
  glm::mat4 lightViewProjection(1.0f);
  glm::vec2 shadowBias(0.0f);
  const bool shadows = shadowView.has_value();
  if (shadowView) {
    shadowViews_[&camera] = *shadowView;
    lightViewProjection = shadowView->viewProjection;
    // The depth bias grows with the texel: a few texels' worth of the light's depth range where
    // a surface faces the light, more where it turns away.
    const float texel = std::max(shadowView->texelSize.x, shadowView->texelSize.y);
    // With a texel of 0.02 and a depth range of 10, for example, the two values are 0.0066 and
    // 0.02 of the range.
    shadowBias = glm::vec2(3.3f, 10.0f) * texel / shadowView->depthRange;
    ShadowPass(list, lightViewProjection);
  }

  glViewport(x, y, w, h);
  glScissor(x, y, w, h);
  // A viewport does not limit glClear; the scissor does, so a camera covering part of the window
  // clears only its own rectangle.
  glEnable(GL_SCISSOR_TEST);
  glm::vec4 bg = camera.BackgroundColor();
  switch (camera.ClearFlags()) {
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor:
      glClearColor(bg.r, bg.g, bg.b, 1.0f);
      // Depth is cleared only while depth writing is on.
      glDepthMask(GL_TRUE);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Depth:
      glDepthMask(GL_TRUE);
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Nothing:
      break;
  }

  glEnable(GL_DEPTH_TEST);
  // Less or equal lets a surface at exactly the depth already stored still be drawn.
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  const glm::vec3 cameraPos = camera.transform().Position();
  // Both programs get the camera's values up front, so ApplyMaterial can switch between them
  // freely. A uniform a program does not use has location -1, which GL ignores, so one loop can
  // serve both.
  for (const GlProgram* program : {&litTextured_, &lit_}) {
    program->Use();
    glUniformMatrix4fv(program->Uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    glUniformMatrix4fv(program->Uniform("uLightViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(lightViewProjection));
    glUniform3fv(program->Uniform("uCameraPos"), 1, glm::value_ptr(cameraPos));
    glUniform3fv(program->Uniform("uLightDir"), 1, glm::value_ptr(kLightDirection));
    glUniform1i(program->Uniform("uTexture"), 0);
    glUniform1i(program->Uniform("uShadowMap"), 1);
    glUniform1i(program->Uniform("uHasShadow"), shadows ? 1 : 0);
    glUniform2f(program->Uniform("uShadowTexel"), 1.0f / static_cast<float>(shadowSize_),
                1.0f / static_cast<float>(shadowSize_));
    glUniform2fv(program->Uniform("uShadowBias"), 1, glm::value_ptr(shadowBias));
  }
  // The loop ends with lit_ in use, and the note must agree with that: otherwise ApplyMaterial
  // could skip a switch it needs. Changing the loop's order means changing this line.
  litInUse_ = &lit_;
  glActiveTexture(GL_TEXTURE1);
  // Bound for every camera, because drawing outlines puts another texture on unit 1.
  glBindTexture(GL_TEXTURE_2D, shadowMap_);
  glActiveTexture(GL_TEXTURE0);

  std::vector<const MeshDrawItem*> opaque, transparent;
  for (const auto& item : list.meshes)
    (item.queue > kTransparentQueue ? transparent : opaque).push_back(&item);
  const glm::vec4 eye(cameraPos, 1.0f);
  // The eye has w = 1, a point, so each object is judged from where the camera stands relative to
  // it.
  DrawBatches(MakeBatches(opaque, true, &viewProjection, &eye), true, stats_.passes.opaque);

  // Transparent things back to front, one by one.
  std::stable_sort(transparent.begin(), transparent.end(), [&](auto* a, auto* b) {
    if (a->queue != b->queue)
      return a->queue < b->queue;
    float da = glm::length(glm::vec3(a->model[3]) - cameraPos);
    float db = glm::length(glm::vec3(b->model[3]) - cameraPos);
    return da > db;
  });
  for (const MeshDrawItem* item : transparent)
    DrawBatches(MakeBatches({item}, false), true, stats_.passes.transparent);
  glDisable(GL_BLEND);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);

  DrawSprites(list, viewProjection);
  DrawParticles(world, camera, viewProjection);
  DrawOutlines(list, viewProjection, px);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

// Makes three one-channel textures of the view's size, each with a framebuffer: 0 for the
// silhouette, 1 for it grown across, 2 for it grown both ways. They are kept between frames and
// given new storage when the size changes, so two cameras of different sizes with outlines resize
// them in turn.
void GlSceneRenderer::EnsureOutlineTargets(int width, int height) {
  if (width == outlineW_ && height == outlineH_ && outlineFbo_[0])
    return;
  for (int i = 0; i < 3; ++i) {
    if (!outlineTex_[i])
      glGenTextures(1, &outlineTex_[i]);
    glBindTexture(GL_TEXTURE_2D, outlineTex_[i]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (!outlineFbo_[i])
      glGenFramebuffers(1, &outlineFbo_[i]);
    glBindFramebuffer(GL_FRAMEBUFFER, outlineFbo_[i]);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, outlineTex_[i], 0);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  outlineW_ = width;
  outlineH_ = height;
}

// Draws a coloured ring around the items of each outline effect, one effect after another through
// the same three textures. Items sharing an effect form one silhouette, so no line appears where
// they overlap or touch. The depth test is off for the ring, which therefore shows through
// whatever stands in front.
void GlSceneRenderer::DrawOutlines(const RenderList& list, const glm::mat4& viewProjection,
                                   const Rect& pixels) {
  // Group the marked renderers by their outline effect.
  std::vector<std::pair<const Outline*, std::vector<const MeshDrawItem*>>> groups;
  for (const auto& item : list.meshes) {
    if (!item.outline)
      continue;
    // A plain search keeps the groups in the order their effects first appear, and so also the
    // order in which overlapping rings are painted.
    auto it = std::find_if(groups.begin(), groups.end(),
                           [&](auto& g) { return g.first == item.outline; });
    if (it == groups.end()) {
      groups.push_back({item.outline, {}});
      it = groups.end() - 1;
    }
    it->second.push_back(&item);
  }
  if (groups.empty())
    return;
  const int w = std::max(1, static_cast<int>(pixels.width));
  const int h = std::max(1, static_cast<int>(pixels.height));
  EnsureOutlineTargets(w, h);
  glDisable(GL_SCISSOR_TEST);
  for (auto& [outline, items] : groups) {
    // Rounded to whole pixels and held between 1 and 10: a width of 2.6 becomes 3, and 0 still
    // gives a ring of one pixel.
    const int radius = std::clamp(static_cast<int>(std::lround(outline->OutlineWidth())), 1, 10);
    // The ring lies within the width of the silhouette's box on screen: the growing and the
    // ring are worked out there only, not over the whole view.
    int x0 = 0, y0 = 0, x1 = w, y1 = h;
    bool boxed = true;
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const MeshDrawItem* item : items) {
      const glm::vec3 c = item->worldBounds.center, e = item->worldBounds.extents;
      for (int corner = 0; corner < 8 && boxed; ++corner) {
        // The three bits of the corner number choose the signs: 5, binary 101, is +x, -y, +z.
        const glm::vec3 p =
            c + e * glm::vec3(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
        const glm::vec4 clip = viewProjection * glm::vec4(p, 1.0f);
        // Dividing by a w near zero or below it would throw the corner far off or to the wrong
        // side, and the box would be wrong.
        if (clip.w <= 1e-4f) {
          boxed = false;  // partly behind the camera: the whole view
          break;
        }
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        // From the -1 to 1 range to pixels of this view: 0 in a view 800 wide is 400.
        const glm::vec2 at = (ndc * 0.5f + 0.5f) * glm::vec2(w, h);
        lo = glm::min(lo, at);
        hi = glm::max(hi, at);
      }
    }
    if (boxed) {
      // Radius 3 gives a margin of 8, so a box whose left edge is at 100.4 starts at 92. That
      // leaves room for the growth and some pixels to spare.
      const int margin = 2 * radius + 2;
      x0 = std::clamp(static_cast<int>(std::floor(lo.x)) - margin, 0, w);
      y0 = std::clamp(static_cast<int>(std::floor(lo.y)) - margin, 0, h);
      x1 = std::clamp(static_cast<int>(std::ceil(hi.x)) + margin, 0, w);
      y1 = std::clamp(static_cast<int>(std::ceil(hi.y)) + margin, 0, h);
      if (x1 <= x0 || y1 <= y0)
        continue;  // off the view
    }
    // 1. The silhouette, also where other geometry covers it.
    glClearColor(0, 0, 0, 0);
    // Whole textures are cleared while the scissor is off, so nothing of the group before remains
    // around the new box. Counting down leaves framebuffer 0 bound, the one the silhouette is
    // drawn into next.
    for (int i = 2; i >= 0; --i) {
      glBindFramebuffer(GL_FRAMEBUFFER, outlineFbo_[i]);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    glViewport(0, 0, w, h);
    // Without the depth test, parts hidden behind other things are in the silhouette too.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    mask_.Use();
    glUniformMatrix4fv(mask_.Uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    // Whole meshes with both sides, and no materials, so that mask_ stays the program in use.
    DrawBatches(MakeBatches(items, true), false, stats_.passes.outline);
    // 2. Grow it by the width, across then up.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, x1 - x0, y1 - y0);
    glBindVertexArray(emptyVao_);
    dilate_.Use();
    glUniform1i(dilate_.Uniform("uMask"), 0);
    glUniform1i(dilate_.Uniform("uRadius"), radius);
    glActiveTexture(GL_TEXTURE0);
    glBindFramebuffer(GL_FRAMEBUFFER, outlineFbo_[1]);
    // Each step reads one texture and writes another, since a texture cannot be sampled while it
    // is drawn into: 0 to 1 across, then 1 to 2 up.
    glBindTexture(GL_TEXTURE_2D, outlineTex_[0]);
    // One texel along the axis being grown: in a view 800 wide the step is 0.00125 across and 0
    // up.
    glUniform2f(dilate_.Uniform("uStep"), 1.0f / static_cast<float>(w), 0.0f);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindFramebuffer(GL_FRAMEBUFFER, outlineFbo_[2]);
    glBindTexture(GL_TEXTURE_2D, outlineTex_[1]);
    glUniform2f(dilate_.Uniform("uStep"), 0.0f, 1.0f / static_cast<float>(h));
    glDrawArrays(GL_TRIANGLES, 0, 3);
    stats_.drawCalls += 2;
    stats_.passes.outline.Add(1);
    stats_.passes.outline.Add(1);
    // 3. The ring between the grown silhouette and the silhouette goes into the scene.
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glViewport(static_cast<GLint>(pixels.x), static_cast<GLint>(pixels.y), w, h);
    // The box was worked out within the view, so the view's own corner is added to place it in the
    // whole picture.
    glScissor(static_cast<GLint>(pixels.x) + x0, static_cast<GLint>(pixels.y) + y0, x1 - x0,
              y1 - y0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    composite_.Use();
    glUniform1i(composite_.Uniform("uMask"), 0);
    glUniform1i(composite_.Uniform("uGrown"), 1);
    glm::vec4 c = outline->OutlineColor();
    glUniform4fv(composite_.Uniform("uColor"), 1, glm::value_ptr(c));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, outlineTex_[2]);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, outlineTex_[0]);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    stats_.passes.outline.Add(1);
    // Off again for the next group, whose clears must reach the whole textures.
    glDisable(GL_SCISSOR_TEST);
  }
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
}

// Draws sprites in list order, one call each, since each may have its own texture. Depth is tested
// but not written: solid things hide sprites, while among sprites the later one covers the
// earlier.
void GlSceneRenderer::DrawSprites(const RenderList& list, const glm::mat4& viewProjection) {
  if (list.sprites.empty())
    return;
  quad_.Use();
  glUniformMatrix4fv(quad_.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform1i(quad_.Uniform("uTexture"), 0);
  glUniform1i(quad_.Uniform("uMode"), 1);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glBindVertexArray(quadVao_);
  for (const auto& item : list.sprites) {
    if (!item.sprite)
      continue;
    std::vector<QuadVertex> v;
    // The model matrix carries the unit square, from (0, 0) to (1, 1), to the sprite's place in
    // the world.
    glm::vec3 corners[4] = {glm::vec3(item.model * glm::vec4(0, 0, 0, 1)),
                            glm::vec3(item.model * glm::vec4(1, 0, 0, 1)),
                            glm::vec3(item.model * glm::vec4(1, 1, 0, 1)),
                            glm::vec3(item.model * glm::vec4(0, 1, 0, 1))};
    const auto& tex = item.sprite->texture;
    float tw = tex && tex->width > 0 ? static_cast<float>(tex->width) : 1.0f;
    float th = tex && tex->height > 0 ? static_cast<float>(tex->height) : 1.0f;
    const Rect& r = item.sprite->rect;
    // From the pixel rectangle to texture coordinates: x 64 and width 32 in a texture 256 wide
    // give u from 0.25 to 0.375.
    glm::vec2 u0(r.x / tw, r.y / th), u1((r.x + r.width) / tw, (r.y + r.height) / th);
    // Without a texture or with an empty rectangle the full 0 to 1 range is used.
    if (!tex || r.width <= 0 || r.height <= 0)
      u0 = {0, 0}, u1 = {1, 1};
    // Exchanging the two edges mirrors the picture while the corners stay where they are.
    if (item.flipX)
      std::swap(u0.x, u1.x);
    if (item.flipY)
      std::swap(u0.y, u1.y);
    glm::vec2 uv[4] = {{u0.x, u0.y}, {u1.x, u0.y}, {u1.x, u1.y}, {u0.x, u1.y}};
    PushQuad(v, corners, uv, item.color);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures_.Get(tex));
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(QuadVertex)), v.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
    ++stats_.drawCalls;
    stats_.passes.effects.Add(static_cast<std::int64_t>(v.size() / 3));
  }
  glDepthMask(GL_TRUE);
}

// Gathers the particles of all active systems into one buffer and draws them with one call: 100
// particles make 600 vertices and 200 triangles. They can share it because they use one texture,
// and adding light gives the same sum in whatever order they are drawn.
void GlSceneRenderer::DrawParticles(World& world, const Camera& camera,
                                    const glm::mat4& viewProjection) {
  std::vector<QuadVertex> v;
  const glm::vec3 right = camera.transform().Right();
  const glm::vec3 up = camera.transform().Up();
  for (auto& handle : world.FindComponents<ParticleSystem>()) {
    ParticleSystem* ps = handle.Get();
    if (!ps || !ps->IsActiveAndEnabled())
      continue;
    for (const Particle& p : ps->Particles()) {
      // Half the size along the camera's own axes each way, so the square always faces the camera
      // and size is its full edge.
      glm::vec3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
      glm::vec3 corners[4] = {p.position - r - u, p.position + r - u, p.position + r + u,
                              p.position - r + u};
      glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      PushQuad(v, corners, uv, p.color);
    }
  }
  if (v.empty())
    return;
  quad_.Use();
  glUniformMatrix4fv(quad_.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform1i(quad_.Uniform("uTexture"), 0);
  glUniform1i(quad_.Uniform("uMode"), 1);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);  // sparks add light
  // Sparks are hidden by solid things but leave no depth, so one does not cut a square hole into
  // another.
  glDepthMask(GL_FALSE);
  glBindVertexArray(quadVao_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, particleTexture_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(QuadVertex)), v.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
  ++stats_.drawCalls;
  stats_.passes.effects.Add(static_cast<std::int64_t>(v.size() / 3));
  glDepthMask(GL_TRUE);
}

// Called between scenes. The shadow map must be drawn anew, because its digest knows meshes by
// address and a new mesh may get the address of a freed one. Textures are all released, while
// meshes lose only the copies whose owners are gone.
void GlSceneRenderer::OnSceneUnloaded() {
  shadowKept_ = false;
  meshes_.Collect();
  textures_.ReleaseAll();
}

}  // namespace kavo
