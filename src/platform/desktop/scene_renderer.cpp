#include "platform/desktop/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat2x2.hpp>

#include "platform/desktop/morph_shapes.h"
#include "platform/desktop/picture_painter.h"
#include "platform/desktop/primitive_meshes.h"
#include "platform/desktop/shader_text.h"
#include "platform/media/camera.h"
#include "platform/media/rendering.h"
#include "platform/media/scene_tint.h"
#include "platform/ui/ui.h"

namespace platform::desktop {

namespace {

constexpr std::string_view kShadowObject = "Shadow";
// The strength of a shadow at full opacity; DrawShadows multiplies it by the alpha of the object's
// own material.
constexpr float kShadowAlpha = 0.5f;
const glm::vec3 kAmbientSky{0.52f, 0.53f, 0.58f};
const glm::vec3 kAmbientGround{0.36f, 0.33f, 0.31f};
const glm::vec4 kNoCameraColor{0.08f, 0.08f, 0.10f, 1.0f};

// Lit per vertex: the scenes are boxes, spheres and capsules under soft
// room light, and a software rasteriser then spends its time on pictures,
// not on light loops for every pixel. A morphed mesh moves each vertex by
// uMorph (weight / 100) of its change; plain meshes leave the morph
// attributes disabled, which reads them as zero.
constexpr const char* kMeshVertexShader = R"(
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
in vec3 aMorphPosition;
in vec3 aMorphNormal;
uniform float uMorph;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform float uLit;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform int uDirCount;
uniform vec3 uToLight[2];
uniform vec3 uDirColor[2];
uniform int uPointCount;
uniform vec3 uPointPos[4];
uniform vec3 uPointColor[4];
uniform float uPointRange[4];
out vec3 vLight;
out vec2 vUv;
void main() {
  vec4 world = uModel * vec4(aPosition + uMorph * aMorphPosition, 1.0);
  vec3 normal = aNormal + uMorph * aMorphNormal;
  if (dot(normal, normal) < 1e-8) normal = aNormal;
  vec3 n = normalize(uNormalMatrix * normal);
  vec3 light = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  for (int i = 0; i < 2; ++i) {
    if (i >= uDirCount) break;
    light += uDirColor[i] * max(dot(n, uToLight[i]), 0.0);
  }
  for (int i = 0; i < 4; ++i) {
    if (i >= uPointCount) break;
    vec3 d = uPointPos[i] - world.xyz;
    float dist = length(d);
    float fade = clamp(1.0 - dist / uPointRange[i], 0.0, 1.0);
    light += uPointColor[i] * fade * fade * max(dot(n, d / max(dist, 0.0001)), 0.0);
  }
  vLight = mix(vec3(1.0), light, uLit);
  vUv = aUv;
  gl_Position = uViewProjection * world;
}
)";

// uShade: the veils the interface lays over the whole screen, folded in
// (scene_renderer.h). A drawn colour is clamped to 1 before a veil drawn
// over it would darken it, so it is clamped here before the shade too.
constexpr const char* kMeshFragmentShader = R"(
in vec3 vLight;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform float uShade;
out vec4 fragColor;
void main() {
  vec4 base = texture(uTexture, vUv) * vec4(uColor.rgb * uColor.a, uColor.a);
  fragColor = vec4(min(base.rgb * vLight, vec3(1.0)) * uShade, base.a);
}
)";

// "Shadow", or a name of its own after "Shadow_" (a scene with many).
bool IsShadowName(std::string_view name) {
  // "Shadow_a" matches, but "Shadows" does not, nor does "Shadow_" with nothing after it.
  return name == kShadowObject || (name.size() > kShadowObject.size() + 1 && name.starts_with(kShadowObject) &&
                                   name[kShadowObject.size()] == '_');
}

// The clamp keeps a kind outside the table from indexing past its ends.
int MeshIndex(MeshKind kind) { return std::clamp(static_cast<int>(kind), 0, kMeshKinds - 1); }

// The camera's pixel rectangle as whole pixels covering it.
glm::ivec4 PixelBox(const Camera& camera) {
  // The rectangle is (x, y, width, height). An x of 10.4 with width 20.2 ends at 30.6, so it
  // covers pixels 10 to 31, a width of 21. The size is at least one pixel.
  const glm::vec4 r = camera.pixelRect();
  const int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
  const int x1 = static_cast<int>(std::ceil(r.x + r.z)), y1 = static_cast<int>(std::ceil(r.y + r.w));
  return {x0, y0, std::max(x1 - x0, 1), std::max(y1 - y0, 1)};
}

// A black disc fading out from the centre: the alpha of a blob shadow.
Picture SoftDisc() {
  // The radius is half the picture, so alpha reaches zero at the borders and the quad's square
  // outline does not show.
  PicturePainter p(64, 64);
  p.RadialGradient({32, 32}, 32, glm::vec4(0, 0, 0, 1), glm::vec4(0, 0, 0, 0));
  return p.Finish();
}

// The six planes bounding what a camera's clip space holds (-w <= x, y, z <= w),
// each as (normal, offset) in world space with a unit normal: a point p lies
// inside all of them when dot(normal, p) + offset >= 0 for each.
struct Frustum {
  glm::vec4 planes[6];
};

// Reads the planes off the matrix: clip x >= -w means row 3 plus row 0, applied to the point, is
// >= 0, and x <= w means row 3 minus row 0. The same holds for y and z.
Frustum FrustumOf(const glm::mat4& viewProjection) {
  const glm::mat4 m = glm::transpose(viewProjection);  // rows of the matrix as columns
  Frustum f;
  for (int axis = 0; axis < 3; ++axis) {
    f.planes[2 * axis] = m[3] + m[axis];
    f.planes[2 * axis + 1] = m[3] - m[axis];
  }
  for (glm::vec4& plane : f.planes) {
    // Dividing by the normal's length makes the plane's result a distance in world units, which
    // Outside can compare with a radius.
    const float length = glm::length(glm::vec3(plane));
    // A degenerate plane (a broken matrix) culls nothing.
    plane = length > 1e-20f && std::isfinite(length) ? plane / length : glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
  }
  return f;
}

// Whether the sphere at `centre` of `radius` lies wholly outside `frustum`.
// Not a number anywhere compares false: such a thing is drawn.
bool Outside(const Frustum& frustum, glm::vec3 centre, float radius) {
  // A sphere of radius 1 whose centre is 0.5 beyond a plane is kept, one 1.5 beyond is culled. A
  // sphere near a corner may pass all six planes and still be out of view; it is then drawn
  // needlessly, never dropped wrongly.
  for (const glm::vec4& plane : frustum.planes)
    if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius) return true;
  return false;
}

// The largest length an axis of `model`'s linear part stretches a unit by.
float LargestScale(const glm::mat4& model) {
  // The first three columns are where the unit axes land, so a scale of (1, 3, 2) gives 3.
  // Comparing squares leaves one square root.
  return std::sqrt(
      std::max({glm::dot(glm::vec3(model[0]), glm::vec3(model[0])), glm::dot(glm::vec3(model[1]), glm::vec3(model[1])),
                glm::dot(glm::vec3(model[2]), glm::vec3(model[2]))}));
}

// Lowest depth first, so higher cameras draw over it. The strict comparison keeps cameras of equal
// depth in the order Collect found them.
void SortCameras(std::vector<const Camera*>& cameras) {
  // Insertion sort: stable without the scratch buffer std::stable_sort allocates.
  for (std::size_t i = 1; i < cameras.size(); ++i)
    for (std::size_t j = i; j > 0 && cameras[j]->depth < cameras[j - 1]->depth; --j) std::swap(cameras[j], cameras[j - 1]);
}

}  // namespace

// Returns null on failure, with the reason in `error` when that is given. The half-built renderer
// is destroyed on the way out, so its destructor must cope with an Init that stopped early.
std::unique_ptr<SceneRenderer> SceneRenderer::Create(const GlApi& gl, GlFlavor flavor, Status* error) {
  std::unique_ptr<SceneRenderer> renderer(new SceneRenderer());
  if (Status s = renderer->Init(gl, flavor); !s) {
    if (error) *error = s;
    return nullptr;
  }
  return renderer;
}

SceneRenderer::~SceneRenderer() {
  if (!gl_.DeleteProgram) return;
  gl_.DeleteProgram(meshProgram_);
  gl_.DeleteSamplers(1, &oneLevelSampler_);
  for (GpuMesh& m : meshes_) DeleteMesh(m);
  for (Morph& m : morphs_) DeleteMesh(m.gpu);
  gl_.DeleteTextures(1, &atlasTexture_);
  gl_.DeleteTextures(1, &shadowTexture_.id);
}

void SceneRenderer::SetPicturePainter(PicturePaint paint) {
  textures_.SetPainter(std::move(paint));
  // Render compares this with the active scene and calls Prepare when they differ.
  preparedScene_ = -2;  // the scene's names are painted again before the next frame
}

Status SceneRenderer::Init(const GlApi& gl, GlFlavor flavor) {
  gl_ = gl;
  flavor_ = flavor;
  if (Status s = BuildProgram(gl, flavor, kMeshVertexShader, kMeshFragmentShader, {"aPosition", "aNormal", "aUv", "aMorphPosition", "aMorphNormal"},
                              &meshProgram_);
      !s)
    return s;
  const auto at = [&](const char* name) { return gl.GetUniformLocation(meshProgram_, name); };
  meshUniforms_.model = at("uModel");
  meshUniforms_.morph = at("uMorph");
  meshUniforms_.viewProjection = at("uViewProjection");
  meshUniforms_.normalMatrix = at("uNormalMatrix");
  meshUniforms_.color = at("uColor");
  meshUniforms_.texture = at("uTexture");
  meshUniforms_.lit = at("uLit");
  meshUniforms_.shade = at("uShade");
  meshUniforms_.ambientSky = at("uAmbientSky");
  meshUniforms_.ambientGround = at("uAmbientGround");
  meshUniforms_.dirCount = at("uDirCount");
  meshUniforms_.toLight = at("uToLight");
  meshUniforms_.dirColor = at("uDirColor");
  meshUniforms_.pointCount = at("uPointCount");
  meshUniforms_.pointPos = at("uPointPos");
  meshUniforms_.pointColor = at("uPointColor");
  meshUniforms_.pointRange = at("uPointRange");
  if (Status s = quads_.Init(gl, flavor); !s) return s;
  if (Status s = InitMeshes(); !s) return s;
  textures_.Init(gl);
  gl.GenSamplers(1, &oneLevelSampler_);
  gl.SamplerParameteri(oneLevelSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl.SamplerParameteri(oneLevelSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl.SamplerParameteri(oneLevelSampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl.SamplerParameteri(oneLevelSampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  shadowTexture_ = textures_.Upload(SoftDisc(), TextureUse::Scene);

  Status fontStatus;
  font_ = FontAtlas::OpenDefault(&fontStatus);
  if (!font_) fontProblem_ = fontStatus.message();
  gl.GenTextures(1, &atlasTexture_);
  layout_.quads.reserve(256);
  layout_.lines.reserve(16);
  if (gl.GetError() != GL_NO_ERROR) return Status::Error("OpenGL reported an error while setting up the renderer");
  return Status::Ok();
}

Status SceneRenderer::InitMeshes() {
  for (MeshKind kind :
       {MeshKind::Box, MeshKind::Sphere, MeshKind::Capsule, MeshKind::Quad, MeshKind::Cylinder, MeshKind::Bead}) {
    const MeshData data = BuildPrimitiveMesh(kind);
    float radius = 0.0f;
    // The farthest vertex from the local origin, for culling: a unit box gives sqrt(0.75), about
    // 0.866.
    for (const MeshVertex& v : data.vertices) radius = std::max(radius, glm::length(v.position));
    UploadMesh(meshes_[MeshIndex(kind)], data.vertices.data(), data.vertices.size() * sizeof(MeshVertex),
               sizeof(MeshVertex), data.indices,
               {{0, 3, offsetof(MeshVertex, position)},
                {1, 3, offsetof(MeshVertex, normal)},
                {2, 2, offsetof(MeshVertex, uv)}},
               radius);
  }
  return Status::Ok();
}

// Fills `mesh` with new GL objects, overwriting the names it held, so a mesh in use must go
// through DeleteMesh first. `radius` is the bounding sphere about the local origin, before
// scaling.
void SceneRenderer::UploadMesh(GpuMesh& mesh, const void* vertices, std::size_t vertexBytes, std::size_t stride,
                               const std::vector<std::uint16_t>& indices, std::initializer_list<VertexAttribute> layout,
                               float radius) {
  gl_.GenVertexArrays(1, &mesh.vao);
  gl_.GenBuffers(1, &mesh.vbo);
  gl_.GenBuffers(1, &mesh.ibo);
  gl_.BindVertexArray(mesh.vao);
  gl_.BindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
  gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), vertices, GL_STATIC_DRAW);
  // The index buffer binding is stored in the bound vertex array, so it must be made while
  // mesh.vao is bound; DrawMesh then binds only the vertex array.
  gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
  gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
  for (const VertexAttribute& a : layout) {
    gl_.EnableVertexAttribArray(a.index);
    gl_.VertexAttribPointer(a.index, a.size, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                            reinterpret_cast<const void*>(a.offset));
  }
  gl_.BindVertexArray(0);
  mesh.indexCount = static_cast<GLsizei>(indices.size());
  mesh.radius = radius;
}

// Resetting the names to their defaults keeps a later delete from freeing objects that GL has
// since given the same names.
void SceneRenderer::DeleteMesh(GpuMesh& mesh) {
  gl_.DeleteVertexArrays(1, &mesh.vao);
  gl_.DeleteBuffers(1, &mesh.vbo);
  gl_.DeleteBuffers(1, &mesh.ibo);
  mesh = {};
}

// Stores a morph under its name and mesh kind. The definition is checked before anything changes,
// so a rejected one leaves the existing morph in place.
Status SceneRenderer::AddMorph(std::string_view name, const MorphDef& def) {
  if (name.empty()) return Status::Error("a morph needs the name of a blend shape");
  if (Status s = CheckMorph(def); !s) return Status::Error("morph \"" + std::string(name) + "\": " + s.message());
  const MorphMeshData data = BuildMorphMesh(def);
  // Weight 0 and full weight bound every weight between: a sphere holds the segment between two of its points.
  float radius = 0.0f;
  for (const MorphVertex& v : data.vertices)
    radius = std::max({radius, glm::length(v.position), glm::length(v.position + v.positionDelta)});
  // The same name on another mesh kind is a separate morph; only a match on both is replaced.
  auto same = std::find_if(morphs_.begin(), morphs_.end(),
                           [&](const Morph& m) { return m.name == name && m.mesh == def.mesh; });
  if (same == morphs_.end()) {
    // push_back may move the vector's storage, so the iterator is taken again afterwards.
    morphs_.push_back({std::string(name), def.mesh, {}});
    same = morphs_.end() - 1;
  } else {
    // Frees the old buffers, whose names UploadMesh is about to overwrite.
    DeleteMesh(same->gpu);
  }
  UploadMesh(same->gpu, data.vertices.data(), data.vertices.size() * sizeof(MorphVertex), sizeof(MorphVertex),
             data.indices,
             {{0, 3, offsetof(MorphVertex, position)},
              {1, 3, offsetof(MorphVertex, normal)},
              {2, 2, offsetof(MorphVertex, uv)},
              {3, 3, offsetof(MorphVertex, positionDelta)},
              {4, 3, offsetof(MorphVertex, normalDelta)}},
             radius);
  if (gl_.GetError() != GL_NO_ERROR) return Status::Error("OpenGL reported an error while storing morph \"" + std::string(name) + "\"");
  return Status::Ok();
}

// Picks the mesh to draw and sets `morph` to its weight. The first of the renderer's blend shapes
// that has a stored morph for this mesh kind wins, even at weight 0, and others are ignored.
// Weights are cut to 0..100 and scaled: 25 gives 0.25, 150 gives 1. Without a match the plain mesh
// is returned with weight 0. The reference may dangle once AddMorph adds another morph.
const SceneRenderer::GpuMesh& SceneRenderer::MeshFor(const Renderer& renderer, float* morph) {
  *morph = 0.0f;
  if (!morphs_.empty())
    for (std::size_t i = 0; i < renderer.blendShapes.size(); ++i)
      for (const Morph& m : morphs_)
        if (m.mesh == renderer.mesh && m.name == renderer.blendShapes[i]) {
          *morph = std::clamp(renderer.GetBlendShapeWeight(static_cast<int>(i)), 0.0f, 100.0f) / 100.0f;
          return m.gpu;
        }
  return meshes_[MeshIndex(renderer.mesh)];
}

// ---------------------------------------------------------------- frame

void SceneRenderer::Render(Engine& engine, glm::ivec2 drawable, const GameArea& area) {
  // A clear obeys the scissor box and the depth mask, so both are reset to let it reach the whole
  // drawable. What lies outside the game area stays black.
  gl_.Disable(GL_SCISSOR_TEST);
  gl_.Viewport(0, 0, std::max(drawable.x, 1), std::max(drawable.y, 1));
  gl_.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  gl_.DepthMask(GL_TRUE);
  gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  // Shifts the viewports and scissors of the inner Render to the game area, and is put back
  // afterwards so that a direct call draws from the corner.
  origin_ = area.origin;
  Render(engine, area.size.x, area.size.y);
  origin_ = {0, 0};
}

void SceneRenderer::Render(Engine& engine, int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  stats_ = {};
  quads_.ResetCounters();
  if (engine.activeSceneIndex() != preparedScene_ || engine.objects().size() != preparedObjects_) Prepare(engine);
  Collect(engine);
  now_ = engine.time().timeSinceStart();
  particles_->Expire(now_);
  PrepareInterface(engine, width, height);
  quads_.SetShade(sceneShade_);

  gl_.Disable(GL_SCISSOR_TEST);
  gl_.Viewport(origin_.x, origin_.y, width, height);
  // What no camera covers shows a dark backdrop; a full-screen camera clears it anyway.
  const bool covered = std::any_of(cameras_.begin(), cameras_.end(), [&](const Camera* c) {
    const glm::ivec4 box = PixelBox(*c);
    return c->clearColor && box.x <= 0 && box.y <= 0 && box.x + box.z >= width && box.y + box.w >= height;
  });
  if (!covered) {
    gl_.Enable(GL_SCISSOR_TEST);  // the game area only
    gl_.Scissor(origin_.x, origin_.y, width, height);
    gl_.ClearColor(kNoCameraColor.r * sceneShade_, kNoCameraColor.g * sceneShade_, kNoCameraColor.b * sceneShade_,
                   kNoCameraColor.a);
    gl_.DepthMask(GL_TRUE);
    gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    gl_.Disable(GL_SCISSOR_TEST);
  }
  gl_.BlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (const Camera* camera : cameras_) DrawCamera(*camera);

  gl_.Viewport(origin_.x, origin_.y, width, height);
  gl_.Disable(GL_SCISSOR_TEST);
  DrawInterface(width, height);
  quads_.SetShade(1.0f);
  DrawKeyboardBox(engine, width, height);
  quads_.Flush();
  stats_.cameras = static_cast<int>(cameras_.size());
  stats_.drawCalls += quads_.drawCalls();
}

// Rebuilds the frame's lists from the objects that are active, not templates and not being
// removed. The pointers are borrowed from the engine, so nothing may remove an object or component
// until the frame is drawn.
void SceneRenderer::Collect(Engine& engine) {
  cameras_.clear();
  renderers_.clear();
  texts_.clear();
  shadows_.clear();
  lights_ = {};
  for (const auto& owned : engine.objects()) {
    const SceneObject& object = *owned;
    if (object.isTemplate() || object.isBeingRemoved() || !object.activeInHierarchy()) continue;
    const bool isShadow = IsShadowName(object.name());
    bool shadowHidden = false;
    for (const auto& component : object.components()) {
      if (!component->isLive()) {
        // Switching off the Renderer of a shadow object hides its shadow. A shadow object without
        // a Renderer still gets one.
        if (isShadow && dynamic_cast<const Renderer*>(component.get())) shadowHidden = true;
        continue;
      }
      const Component* c = component.get();
      if (const auto* renderer = dynamic_cast<const Renderer*>(c)) {
        // A shadow object's own mesh is not drawn; DrawShadows puts a soft blob in its place.
        if (!isShadow && renderer->mesh != MeshKind::None) renderers_.push_back(renderer);
      } else if (const auto* text = dynamic_cast<const Text3D*>(c)) {
        texts_.push_back(text);
      } else if (const auto* camera = dynamic_cast<const Camera*>(c)) {
        cameras_.push_back(camera);
      } else if (const auto* light = dynamic_cast<const Light*>(c)) {
        // A negative intensity counts as zero, so a light cannot darken the scene.
        const glm::vec3 color = light->color * std::max(light->intensity, 0.0f);
        // The limits of two directional and four point lights are the sizes of the shader's
        // arrays. Lights beyond them are ignored, in the order of the engine's objects.
        if (light->kind == LightKind::Directional && lights_.directional < 2) {
          // The light shines along the object's forward axis; the shader wants the direction back
          // towards it.
          lights_.toLight[lights_.directional] = -glm::normalize(object.transform().forward());
          lights_.dirColor[lights_.directional++] = color;
        } else if (light->kind == LightKind::Point && lights_.point < 4) {
          lights_.pointPos[lights_.point] = object.transform().position();
          // The shader divides by the range, so it must not be zero.
          lights_.pointRange[lights_.point] = std::max(light->range, 0.001f);
          lights_.pointColor[lights_.point++] = color;
        }
      }
    }
    // Added after the component loop, once it is known whether a Renderer was switched off, and
    // once per object.
    if (isShadow && !shadowHidden) shadows_.push_back(&object);
  }
  SortCameras(cameras_);
}

// Makes the pictures every object names now, hidden ones and templates
// included, so that showing one later costs no painting mid-game.
void SceneRenderer::Prepare(Engine& engine) {
  // Remembered so that Render skips this work until the scene or its object count changes.
  preparedScene_ = engine.activeSceneIndex();
  preparedObjects_ = engine.objects().size();
  for (const auto& object : engine.objects())
    for (const auto& component : object->components()) {
      // Asks with the same texture use that DrawMesh passes, so that the later lookup is for the
      // same picture.
      if (const auto* renderer = dynamic_cast<const Renderer*>(component.get()))
        textures_.Get(renderer->material.mainTexture, TextureUse::Scene);
      else if (const auto* image = dynamic_cast<const Image*>(component.get()))
        textures_.Get(image->sprite, TextureUse::Interface);
    }
}

// Decides the pass: translucent meshes are sorted and blended, others write depth. An alpha of
// 0.999 or more counts as opaque, which leaves room for rounding.
bool SceneRenderer::IsTranslucent(const Renderer& renderer) {
  return renderer.material.color.a < 0.999f ||
         textures_.Get(renderer.material.mainTexture, TextureUse::Scene).translucent;
}

void SceneRenderer::DrawCamera(const Camera& camera) {
  const glm::ivec4 box = PixelBox(camera);
  gl_.Viewport(origin_.x + box.x, origin_.y + box.y, box.z, box.w);
  gl_.Enable(GL_SCISSOR_TEST);
  gl_.Scissor(origin_.x + box.x, origin_.y + box.y, box.z, box.w);
  const glm::vec3 bg = glm::vec3(camera.backgroundColor) * sceneShade_;
  gl_.ClearColor(bg.r, bg.g, bg.b, 1.0f);
  gl_.DepthMask(GL_TRUE);
  // Stencil goes with depth: nothing uses it, and clearing depth alone out of
  // a packed depth-stencil buffer costs a software rasteriser a pass that
  // keeps every stencil byte.
  gl_.Clear((camera.clearColor ? GL_COLOR_BUFFER_BIT : 0) | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

  const glm::mat4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
  const glm::vec3 eye = camera.transform().position();
  const glm::vec3 forward = camera.transform().forward();
  view_.viewProjection = viewProjection;
  view_.pixels = glm::vec2(box.z, box.w);
  view_.eye = eye;
  view_.forward = forward;
  view_.orthographic = camera.orthographic;
  view_.pixelsPerUnit =
      camera.orthographic
          ? box.w / (2.0f * std::max(camera.orthographicSize, 1e-6f))
          : box.w / (2.0f * std::tan(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)) * 0.5f));

  // Opaque meshes, writing depth.
  gl_.Enable(GL_DEPTH_TEST);
  gl_.DepthFunc(GL_LEQUAL);
  gl_.Disable(GL_BLEND);
  gl_.Enable(GL_CULL_FACE);
  gl_.CullFace(GL_BACK);
  SetMeshPipeline(viewProjection, TintOf(camera));
  layered_.clear();
  opaque_.clear();
  const Frustum frustum = FrustumOf(viewProjection);
  for (const Renderer* renderer : renderers_) {
    float morph = 0.0f;
    const glm::mat4 model = renderer->transform().localToWorld();
    const glm::vec3 centre(model[3]);
    if (Outside(frustum, centre, MeshFor(*renderer, &morph).radius * LargestScale(model))) continue;
    const float depth = glm::dot(centre - eye, forward);
    if (IsTranslucent(*renderer))
      layered_.push_back({renderer, nullptr, renderer->sortingOrder, depth});
    else
      opaque_.push_back({renderer, nullptr, 0, depth});
  }
  // Near to far, so the depth test spares shading hidden pixels.
  std::sort(opaque_.begin(), opaque_.end(), [](const Layered& a, const Layered& b) {
    return a.depth != b.depth ? a.depth < b.depth : a.renderer < b.renderer;
  });
  for (const Layered& item : opaque_)
    DrawMesh(*item.renderer, textures_.Get(item.renderer->material.mainTexture, TextureUse::Scene));
  for (const Text3D* text : texts_)
    layered_.push_back({nullptr, text, text->sortingOrder, glm::dot(text->transform().position() - eye, forward)});

  // Shadows and translucent things, blended over the opaque scene without writing depth.
  gl_.Enable(GL_BLEND);
  gl_.DepthMask(GL_FALSE);
  DrawShadows(viewProjection);
  std::sort(layered_.begin(), layered_.end(), [](const Layered& a, const Layered& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth > b.depth;
    return (a.renderer ? static_cast<const void*>(a.renderer) : a.text) <
           (b.renderer ? static_cast<const void*>(b.renderer) : b.text);
  });
  quads_.Begin(viewProjection);
  for (const Layered& item : layered_) {
    if (item.renderer) {
      quads_.Flush();
      gl_.Enable(GL_CULL_FACE);
      DrawMesh(*item.renderer, textures_.Get(item.renderer->material.mainTexture, TextureUse::Scene));
    } else {
      gl_.Disable(GL_CULL_FACE);
      DrawText3D(*item.text, camera);
    }
  }
  quads_.Flush();
  DrawParticles(camera, viewProjection);
  gl_.DepthMask(GL_TRUE);
  gl_.Disable(GL_DEPTH_TEST);
  gl_.Disable(GL_CULL_FACE);
  gl_.Disable(GL_SCISSOR_TEST);
}

// The first live SceneTint on the camera's object; none: no tint.
glm::vec3 SceneRenderer::TintOf(const Camera& camera) {
  for (const auto& c : camera.object().components())
    if (const auto* tint = dynamic_cast<const SceneTint*>(c.get()); tint && tint->isLive()) return tint->safeColor();
  return glm::vec3(1.0f);
}

void SceneRenderer::SetMeshPipeline(const glm::mat4& viewProjection, glm::vec3 tint) {
  gl_.UseProgram(meshProgram_);
  gl_.UniformMatrix4fv(meshUniforms_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  gl_.Uniform1i(meshUniforms_.texture, 0);
  gl_.Uniform1f(meshUniforms_.shade, sceneShade_);
  const bool lit = lights_.directional + lights_.point > 0;
  gl_.Uniform1f(meshUniforms_.lit, lit ? 1.0f : 0.0f);
  // The tint is the camera's and costs no vertex work: it scales the light colours uploaded.
  const glm::vec3 sky = kAmbientSky * tint, ground = kAmbientGround * tint;
  glm::vec3 dirColor[2], pointColor[4];
  for (int i = 0; i < lights_.directional; ++i) dirColor[i] = lights_.dirColor[i] * tint;
  for (int i = 0; i < lights_.point; ++i) pointColor[i] = lights_.pointColor[i] * tint;
  gl_.Uniform3fv(meshUniforms_.ambientSky, 1, glm::value_ptr(sky));
  gl_.Uniform3fv(meshUniforms_.ambientGround, 1, glm::value_ptr(ground));
  gl_.Uniform1i(meshUniforms_.dirCount, lights_.directional);
  gl_.Uniform1i(meshUniforms_.pointCount, lights_.point);
  if (lights_.directional > 0) {
    gl_.Uniform3fv(meshUniforms_.toLight, lights_.directional, glm::value_ptr(lights_.toLight[0]));
    gl_.Uniform3fv(meshUniforms_.dirColor, lights_.directional, glm::value_ptr(dirColor[0]));
  }
  if (lights_.point > 0) {
    gl_.Uniform3fv(meshUniforms_.pointPos, lights_.point, glm::value_ptr(lights_.pointPos[0]));
    gl_.Uniform3fv(meshUniforms_.pointColor, lights_.point, glm::value_ptr(pointColor[0]));
    gl_.Uniform1fv(meshUniforms_.pointRange, lights_.point, lights_.pointRange);
  }
}

int SceneRenderer::SampledLevel(const Renderer& renderer, const GpuTexture& texture, const glm::mat4& model,
                                float radius) const {
  if (!texture.levels) return 0;  // one level is all it has
  const int top = static_cast<int>(std::floor(std::log2(static_cast<float>(std::max(texture.size.x, texture.size.y)))));
  const glm::vec3 across = glm::cross(glm::vec3(model[0]), glm::vec3(model[1]));
  const float facing =
      glm::dot(across, across) > 1e-12f ? std::abs(glm::dot(glm::normalize(across), view_.forward)) : 0.0f;
  if (renderer.mesh == MeshKind::Quad && renderer.blendShapes.empty() && (view_.orthographic || facing > 0.9999f)) {
    // Flat and seen without perspective, or square to the view (all at one
    // depth): texture coordinates change evenly over the screen, so the
    // level chosen per pixel is one level. The quad's unit sides in pixels,
    // then texels per pixel along the screen's axes.
    const float w = (view_.viewProjection * model[3]).w;
    if (!(w > 1e-6f)) return -1;
    const glm::vec2 half = view_.pixels * 0.5f / w;
    const glm::mat2 sides(glm::vec2(view_.viewProjection * model[0]) * half,
                          glm::vec2(view_.viewProjection * model[1]) * half);
    if (!(std::abs(glm::determinant(sides)) > 1e-6f)) return -1;
    const glm::mat2 texels =
        glm::mat2(static_cast<float>(texture.size.x), 0.0f, 0.0f, static_cast<float>(texture.size.y)) *
        glm::inverse(sides);
    const float rho = std::max(glm::length(glm::vec2(texels[0])), glm::length(glm::vec2(texels[1])));
    // The level the nearest-level rule picks: 0 up to half a level past it.
    const float lambda = std::log2(std::max(rho, 1e-6f));
    return lambda <= 0.5f ? 0 : std::min(static_cast<int>(std::ceil(lambda + 0.5f)) - 1, top);
  }
  // A box or quad, each face showing the whole picture over its sides:
  // level 0 when on every face the camera sees, even at its farthest and
  // most slanted corner, a texel spans no less than 1/sqrt(2) pixel (where
  // the nearest-level rule picks level 0 anyway). A face under a pixel
  // across (a thin box's edge) does not count. (Round meshes crowd their
  // picture at the poles: chosen per pixel.)
  if ((renderer.mesh != MeshKind::Box && renderer.mesh != MeshKind::Quad) || !renderer.blendShapes.empty()) return -1;
  const glm::mat3 linear(model);
  const glm::vec3 centre(model[3]);
  const float texels = static_cast<float>(std::max(texture.size.x, texture.size.y));
  const bool quad = renderer.mesh == MeshKind::Quad;
  for (int face = quad ? 5 : 0; face < 6; ++face) {
    const int k = face / 2;  // the face's normal axis; the quad's is -z
    const float side = face % 2 == 0 ? 0.5f : -0.5f;
    const glm::vec3 u = linear[(k + 1) % 3], v = linear[(k + 2) % 3];
    const glm::vec3 out = glm::cross(u, v);
    if (!(glm::dot(out, out) > 1e-12f)) return -1;
    const glm::vec3 normal = glm::normalize(out) * (glm::dot(out, linear[k] * side) >= 0.0f || quad ? 1.0f : -1.0f);
    const glm::vec3 middle = centre + (quad ? glm::vec3(0.0f) : linear[k] * side);
    const glm::vec3 toEye = view_.orthographic ? -view_.forward : view_.eye - middle;
    if (!quad && glm::dot(toEye, normal) <= 0.0f) continue;  // turned away (a quad shows either side)
    const float shortSide = std::sqrt(std::min(glm::dot(u, u), glm::dot(v, v)));
    float nearest = std::numeric_limits<float>::max(), farthest = 0.0f, slant = 1.0f;
    for (const glm::vec2 corner :
         {glm::vec2(-0.5f, -0.5f), glm::vec2(0.5f, -0.5f), glm::vec2(0.5f, 0.5f), glm::vec2(-0.5f, 0.5f)}) {
      const glm::vec3 at = middle + u * corner.x + v * corner.y;
      const glm::vec3 ray = view_.orthographic ? view_.forward : at - view_.eye;
      const float depth = view_.orthographic ? 1.0f : glm::dot(ray, view_.forward);
      nearest = std::min(nearest, depth);
      farthest = std::max(farthest, depth);
      const float length = glm::length(ray);
      slant = std::min(slant, length > 1e-6f ? std::abs(glm::dot(ray, normal)) / length : 0.0f);
    }
    if (!(nearest > 1e-6f)) return -1;  // reaches behind the eye
    if (shortSide * view_.pixelsPerUnit / nearest <= 1.0f) continue;
    const float texelsPerPixel = texels / shortSide * farthest / (view_.pixelsPerUnit * std::max(slant, 1e-6f));
    if (!(texelsPerPixel <= 1.41421356f)) return -1;
  }
  (void)radius;
  return 0;
}

void SceneRenderer::DrawMesh(const Renderer& renderer, const GpuTexture& texture) {
  float morph = 0.0f;
  const GpuMesh& mesh = MeshFor(renderer, &morph);
  if (mesh.indexCount == 0) return;
  if (&mesh != &meshes_[MeshIndex(renderer.mesh)]) ++stats_.morphed;
  const Transform& transform = renderer.transform();
  const glm::mat4 model = transform.localToWorld();
  const int level = SampledLevel(renderer, texture, model, mesh.radius);
  const glm::mat3 linear(model);
  const float det = glm::determinant(linear);
  // A flattened object (a zero scale) has no inverse: light it by its rotation alone.
  const glm::mat3 normalMatrix =
      std::abs(det) > 1e-12f ? glm::inverseTranspose(linear) : glm::mat3_cast(transform.rotation());
  // The view mirrors z (camera.h); a mirroring scale mirrors once more.
  gl_.FrontFace(det < 0.0f ? GL_CCW : GL_CW);
  gl_.UseProgram(meshProgram_);
  gl_.UniformMatrix4fv(meshUniforms_.model, 1, GL_FALSE, glm::value_ptr(model));
  gl_.Uniform1f(meshUniforms_.morph, morph);
  gl_.UniformMatrix3fv(meshUniforms_.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
  gl_.Uniform4fv(meshUniforms_.color, 1, glm::value_ptr(renderer.material.color));
  gl_.ActiveTexture(GL_TEXTURE0);
  gl_.BindTexture(GL_TEXTURE_2D, texture.id);
  // Sampling one level leaves out the per-pixel choice of level, a large
  // share of a software rasteriser's time on a textured surface.
  const bool oneLevel = texture.levels && level >= 0;
  if (oneLevel) {
    gl_.BindSampler(0, oneLevelSampler_);
    if (level > 0) gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, level);
    ++stats_.oneLevel;
  }
  gl_.BindVertexArray(mesh.vao);
  gl_.DrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr);
  gl_.BindVertexArray(0);
  if (oneLevel) {
    gl_.BindSampler(0, 0);
    if (level > 0) gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
  }
  ++stats_.meshes;
  ++stats_.drawCalls;
}

// Draws a soft disc for each shadow object, stretched over a unit square in the object's own xy
// plane, so its transform sets the place, size and tilt.
void SceneRenderer::DrawShadows(const glm::mat4& viewProjection) {
  if (shadows_.empty()) return;
  const GpuTexture& blob = shadowTexture_;
  gl_.Disable(GL_CULL_FACE);
  gl_.Enable(GL_POLYGON_OFFSET_FILL);
  // Pulls the shadows slightly towards the viewer in depth, so that they do not flicker against
  // the floor they lie on.
  gl_.PolygonOffset(-1.0f, -4.0f);
  quads_.Begin(viewProjection);
  for (const SceneObject* shadow : shadows_) {
    const glm::mat4 model = shadow->transform().localToWorld();
    const auto corner = [&](float x, float y) { return glm::vec3(model * glm::vec4(x, y, 0.0f, 1.0f)); };
    float alpha = kShadowAlpha;
    // A material alpha of 0.6 gives 0.5 * 0.6 = 0.3; without a Renderer it stays 0.5.
    if (const Renderer* r = shadow->Get<Renderer>()) alpha *= std::clamp(r->material.color.a, 0.0f, 1.0f);
    const QuadCorner corners[4] = {{corner(-0.5f, -0.5f), {0, 0}},
                                   {corner(0.5f, -0.5f), {1, 0}},
                                   {corner(0.5f, 0.5f), {1, 1}},
                                   {corner(-0.5f, 0.5f), {0, 1}}};
    // The picture is black, so the white colour adds no light and only its alpha counts.
    quads_.Add(blob.id, QuadMode::Texture, corners, glm::vec4(1.0f, 1.0f, 1.0f, alpha));
    ++stats_.shadows;
  }
  // The offset applies when the quads are drawn, so they must go out before it is switched off.
  quads_.Flush();
  gl_.Disable(GL_POLYGON_OFFSET_FILL);
}

// Queues a text's glyphs as quads turned towards the camera. The caller must have begun the batch
// with this camera's matrix.
void SceneRenderer::DrawText3D(const Text3D& text, const Camera& camera) {
  // Written as a negated comparison so that a size that is not a number is rejected too.
  if (!font_ || text.text.empty() || !(text.characterSize > 0.0f)) return;
  const Transform& transform = text.transform();
  const glm::vec3 position = transform.position();
  const glm::vec3 scale = transform.lossyScale();
  const glm::vec3 eye = camera.transform().position();
  const float depth = glm::dot(position - eye, camera.transform().forward());
  // Skips text level with or behind the camera, where the perspective height below would be zero
  // or negative, and text scaled to nothing on both axes.
  if (depth <= 0.0f || (std::abs(scale.x) < 1e-6f && std::abs(scale.y) < 1e-6f)) return;

  // Raster at about the size the text shows at, in steps of 8 pixels.
  const float viewHeight = camera.orthographic
                               ? 2.0f * std::max(camera.orthographicSize, 0.0001f)
                               : 2.0f * depth * std::tan(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)) * 0.5f);
  // World size over the visible world height, times the camera's height in pixels. An orthographic
  // size of 5 shows 10 units, so a character size of 1 at 720 pixels shows at 72.
  const float shownPixels =
      text.characterSize * std::max(std::abs(scale.x), std::abs(scale.y)) * camera.pixelRect().w / viewHeight;
  // Those 72 pixels give 72 / 1.4 / 8 = 6.4, rounded to 6, so 48. The steps let texts of similar
  // size share glyphs and keep small camera moves from asking for new ones.
  const int pixelSize = std::clamp(static_cast<int>(std::lround(shownPixels / 1.4f / 8.0f)) * 8, 8, 128);

  UploadAtlasIfNeeded();
  LayoutText(*font_, text.text, pixelSize, false, 0.0f, glm::vec2(0.0f), text.anchor, layout_);
  // Layout may have made the atlas dirty, and the texture must be current before the quads queued
  // below are drawn.
  UploadAtlasIfNeeded();
  // Makes one line of text characterSize units tall whatever pixel size was chosen: a size of 1
  // with a line height of 60 gives 1/60 unit per pixel.
  const float unitsPerPixel = text.characterSize / font_->LineHeight(pixelSize);
  // Starts from the camera's rotation, so text with no local rotation faces the viewer and any it
  // has turns it from there.
  const glm::quat facing = camera.transform().rotation() * transform.localRotation();
  const glm::vec3 right = facing * glm::vec3(unitsPerPixel * scale.x, 0.0f, 0.0f);
  // Layout y grows downward while the camera's up is positive, hence the minus.
  const glm::vec3 down = facing * glm::vec3(0.0f, -unitsPerPixel * scale.y, 0.0f);
  for (const GlyphQuad& q : layout_.quads) {
    const auto at = [&](float x, float y) { return position + right * x + down * y; };
    // Starts at the bottom-left, which is max.y in layout terms, to match the corner order Add
    // expects.
    const QuadCorner corners[4] = {{at(q.min.x, q.max.y), {q.uvMin.x, q.uvMax.y}},
                                   {at(q.max.x, q.max.y), {q.uvMax.x, q.uvMax.y}},
                                   {at(q.max.x, q.min.y), {q.uvMax.x, q.uvMin.y}},
                                   {at(q.min.x, q.min.y), {q.uvMin.x, q.uvMin.y}}};
    quads_.Add(atlasTexture_, QuadMode::Glyph, corners, text.color);
  }
  ++stats_.texts3d;
}

// Copies the glyph atlas to its texture if it has changed since the last upload; without a font it
// does nothing.
void SceneRenderer::UploadAtlasIfNeeded() {
  if (!font_ || !font_->dirty()) return;
  // Quads queued so far still point at the old atlas content: draw them first.
  quads_.Flush();
  gl_.BindTexture(GL_TEXTURE_2D, atlasTexture_);
  // Rows are one byte per pixel, so GL must not assume they are padded to four bytes.
  gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const int size = font_->size();
  // A new size needs new storage, and the first upload sets the filters too. At an unchanged size
  // the pixels are replaced within the existing storage.
  if (size != atlasTextureSize_) {
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, font_->pixels().data());
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    atlasTextureSize_ = size;
  } else {
    gl_.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size, size, GL_RED, GL_UNSIGNED_BYTE, font_->pixels().data());
  }
  font_->MarkUploaded();
}

}  // namespace platform::desktop
