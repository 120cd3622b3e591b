#pragma once
// The desktop renderer: draws an engine's scene state with OpenGL 3.3 core
// or OpenGL ES 3.0, reading the components of rendering.h, camera.h and
// ui.h. It changes nothing in the engine.
//
// A frame, Render():
//   1. Every live camera, lowest depth first, clears its viewport to its
//      background colour (an overlay camera, clearColor false, clears only
//      depth) and draws, through its ViewMatrix and
//      ProjectionMatrix:
//      Meshes whose bounding sphere (their mesh's reach around its origin,
//      times the largest axis scale) lies wholly outside the camera's view
//      are left out; anything that may show a pixel is drawn.
//      - opaque meshes: visible Renderers whose colour and picture are opaque,
//        near to far, lit per vertex by up to 2 directional and 4 point
//        Lights plus a sky/ground ambient (no live Light at all: unlit);
//      - blob shadows: an object named "Shadow" or "Shadow_" and more
//        ("Shadow_Bed") (active, not a template,
//        its Renderer visible if it has one) is drawn as a soft dark disc in
//        its local xy plane instead of its mesh;
//      - translucent meshes and 3D text, by sortingOrder (3D text counts as
//        0), then back to front. 3D text faces the camera, turned by its
//        object's own local rotation and sized by its lossy scale.
//      - particles of the bursts game code asked for (particle_system.h),
//        camera-facing, blended without writing depth, those beyond the
//        camera's far plane or behind it left out.
//   2. The interface (UiSystem's draw list) over everything, in screen
//      pixels with the origin bottom-left (each part as its UiFades draw it,
//      ui_fade.h): Images (a picture, or a plain
//      rectangle with rounded corners; fillAmount crops from the left; a
//      pressed Button darkens its Image), ScrollBar handles, Labels (wrapped
//      to their rectangle, scaled with their canvas and local scale).
//      Parts just hidden under a UiFade with outSeconds are drawn last, in
//      their last look, fading out (ui_fade_out.h).
//      A veil (a plain black Image, whole, unclipped, over the whole
//      screen, alone on its object) is not blended: what lies under it, the
//      cameras' pictures and the parts drawn before it, is drawn darker by
//      its alpha instead, which a software rasteriser does at no cost.
//      The pixels are the blend's, but where a translucent surface's blend
//      sums past white, a step brighter.
//   3. The open on-screen keyboard's text box at the top of the screen.
// Hidden objects, templates and disabled components are never drawn. Named
// meshes (Renderer::meshName) are drawn as their primitive `mesh`.
//
// Blend shapes bend a primitive only through morphs the game gives with
// AddMorph (morph_shapes.h): a Renderer whose `blendShapes` name one made
// for its `mesh` is drawn in that morph's form at the shape's weight (its
// first such shape; the others are left out), at weight 0 too. Names with
// no morph leave the primitive as it is.
//
// Pictures come from the painter the game gives (SetPicturePainter; without
// one every name is a labelled placeholder): all that a scene's objects name
// (hidden ones and templates too) when the scene or its object count
// changes, and any other name on first sight; pictures of ui Images are
// sampled at one level, pictures of meshes through their smaller levels
// (texture_cache.h), the level chosen per pixel, or once for the whole mesh
// where that gives every pixel the same level: a quad seen evenly (under
// an orthographic camera, or square to the view), or a box or quad that
// shows no texel smaller than about a pixel (SampledLevel). Blob shadows use the
// renderer's own soft disc. In the steady state a frame
// allocates nothing of its own: every list is a reused buffer.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/core/engine.h"
#include "platform/core/status.h"
#include "platform/desktop/font_atlas.h"
#include "platform/desktop/game_area.h"
#include "platform/desktop/gl_api.h"
#include "platform/desktop/morph_shapes.h"
#include "platform/desktop/particle_system.h"
#include "platform/desktop/quad_batch.h"
#include "platform/desktop/text_layout.h"
#include "platform/desktop/texture_cache.h"
#include "platform/desktop/window.h"
#include "platform/media/rendering.h"
#include "platform/ui/ui_fade_out.h"

namespace platform {
class Camera;
class Renderer;
class Text3D;
}  // namespace platform

namespace platform::desktop {

// How many MeshKinds there are (None included): the renderer keeps a mesh for each.
inline constexpr int kMeshKinds = static_cast<int>(MeshKind::Bead) + 1;

// What the last frame drew.
struct RenderStats {
  int cameras = 0;
  int meshes = 0;
  int shadows = 0;
  int texts3d = 0;
  int interfaceParts = 0;
  int drawCalls = 0;
  int morphed = 0;  // meshes drawn in a morph's form
  int oneLevel = 0;  // meshes whose picture was sampled at one level chosen for the whole mesh
  int particles = 0;
};

class SceneRenderer {
 public:
  // Builds shaders, meshes and the font atlas in the current context. Null
  // with `error` set when the shaders or buffers cannot be made. A missing
  // font is no error: text is then left out and fontProblem() says why.
  static std::unique_ptr<SceneRenderer> Create(const GlApi& gl, GlFlavor flavor, Status* error);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Draws `engine`'s scene into the bound framebuffer of `width` x `height`
  // pixels (keep engine.screen() at that size, so cameras, pointer and
  // interface agree). Sizes below 1 are taken as 1.
  void Render(Engine& engine, int width, int height);
  // Draws into the game area `area` of a framebuffer of `drawable` pixels
  // (keep engine.screen() at the area's size), the bands around it black.
  void Render(Engine& engine, glm::ivec2 drawable, const GameArea& area);

  // Gives the blend shape `name` its form on the primitive `def.mesh` from
  // the next frame on, replacing an earlier morph of that name and mesh.
  // An error, and nothing changes, for an empty name or a def CheckMorph
  // refuses. Call with this renderer's context current (it makes buffers);
  // once at start: each call builds the mesh anew.
  Status AddMorph(std::string_view name, const MorphDef& def);

  // Paints every picture name from now on with `paint` (empty: labelled
  // placeholders); pictures made before are painted anew. Call with this
  // renderer's context current.
  void SetPicturePainter(PicturePaint paint);

  // The bursts this renderer draws. Install particleService() as the
  // engine's particle service (platform::Particles::SetService) to show
  // what the game asks for; the game defines its effects here.
  ParticleSystem& particles() { return *particles_; }
  std::shared_ptr<ParticleSystem> particleService() { return particles_; }

  const RenderStats& lastFrame() const { return stats_; }
  const std::string& fontProblem() const { return fontProblem_; }
  // Named pictures made so far.
  std::size_t textureCount() const { return textures_.size(); }

 private:
  SceneRenderer() = default;
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    // Every vertex lies within this distance of the local origin, local units
    // (for a morph: at every weight), so a camera can leave out what it cannot see.
    float radius = 0.0f;
  };
  struct VertexAttribute {
    GLuint index;        // shader location
    GLint size;          // floats
    std::size_t offset;  // bytes into a vertex
  };
  struct Morph {
    std::string name;  // the blend shape it forms
    MeshKind mesh = MeshKind::None;
    GpuMesh gpu;
  };
  struct Lights {
    int directional = 0, point = 0;
    glm::vec3 toLight[2], dirColor[2];
    glm::vec3 pointPos[4], pointColor[4];
    float pointRange[4] = {};
  };
  // A translucent thing of the current camera: a Renderer or a Text3D.
  struct Layered {
    const Renderer* renderer = nullptr;
    const Text3D* text = nullptr;
    int order = 0;
    float depth = 0.0f;
  };

  Status Init(const GlApi& gl, GlFlavor flavor);
  Status InitMeshes();
  void UploadMesh(GpuMesh& mesh, const void* vertices, std::size_t vertexBytes, std::size_t stride,
                  const std::vector<std::uint16_t>& indices, std::initializer_list<VertexAttribute> layout,
                  float radius);
  void DeleteMesh(GpuMesh& mesh);
  // The mesh to draw `renderer` with, and its morph weight 0..1 (0 for a plain primitive).
  const GpuMesh& MeshFor(const Renderer& renderer, float* morph);
  void Prepare(Engine& engine);
  void Collect(Engine& engine);
  void DrawCamera(const Camera& camera);
  // `tint`: the camera's SceneTint (TintOf), times the ambient light and every light's colour.
  void SetMeshPipeline(const glm::mat4& viewProjection, glm::vec3 tint);
  static glm::vec3 TintOf(const Camera& camera);
  // The camera being drawn, as SampledLevel needs it.
  struct View {
    glm::mat4 viewProjection{1.0f};
    glm::vec2 pixels{1.0f};  // the viewport's size
    glm::vec3 eye{0.0f}, forward{0.0f, 0.0f, 1.0f};
    bool orthographic = false;
    float pixelsPerUnit = 1.0f;  // orthographic: per world unit; perspective: per world unit at depth 1
  };
  // The one level of `texture` to sample all of `renderer`'s mesh at (its
  // world matrix `model`, reach `radius` local units) where a level chosen
  // per pixel would be that level everywhere: a picture shown no smaller
  // than itself (level 0), or a flat quad facing an orthographic camera
  // (the level its even stretch gives). -1: chosen per pixel.
  int SampledLevel(const Renderer& renderer, const GpuTexture& texture, const glm::mat4& model, float radius) const;
  void DrawMesh(const Renderer& renderer, const GpuTexture& texture);
  void DrawShadows(const glm::mat4& viewProjection);
  void DrawText3D(const Text3D& text, const Camera& camera);
  void DrawParticles(const Camera& camera, const glm::mat4& viewProjection);
  bool IsTranslucent(const Renderer& renderer);
  void UploadAtlasIfNeeded();

  // Gathers the interface parts to draw (live, then fading out) and folds
  // every black veil over the whole screen into the shade of what lies
  // under it (sceneShade_ for the cameras), so no veil costs a full-screen
  // blend.
  void PrepareInterface(Engine& engine, int width, int height);
  void DrawInterface(int width, int height);
  // `object` drawn as `faded`; `lingering`: a hidden part fading out, whose
  // enabled parts are drawn though none is live.
  void DrawPartAs(SceneObject& object, const FadedRect& faded, bool lingering, int width, int height);
  // Draws queued quads and sets the scissor box to `wanted` when it differs from `*clip`.
  void ClipTo(const std::optional<Rect>& wanted, std::optional<Rect>* clip);
  void DrawLabel(const Label& label, const Rect& rect, float canvasScale, glm::vec2 localScale, float alpha);
  void DrawKeyboardBox(Engine& engine, int width, int height);
  void AddText(std::string_view text, int pixelSize, bool bold, glm::vec2 topLeft, glm::vec2 box, TextAlign align,
               glm::vec2 scale, glm::vec4 color, float wrapWidth);

  GlApi gl_;
  GlFlavor flavor_ = GlFlavor::Core33;
  GLuint meshProgram_ = 0;
  struct {
    GLint model = -1, morph = -1, viewProjection = -1, normalMatrix = -1, color = -1, texture = -1, lit = -1,
          shade = -1;
    GLint ambientSky = -1, ambientGround = -1;
    GLint dirCount = -1, toLight = -1, dirColor = -1;
    GLint pointCount = -1, pointPos = -1, pointColor = -1, pointRange = -1;
  } meshUniforms_;
  GpuMesh meshes_[kMeshKinds];
  GLuint oneLevelSampler_ = 0;  // bilinear in the texture's base level, for pictures sampled at one level
  View view_;
  std::vector<Morph> morphs_;
  TextureCache textures_;
  GpuTexture shadowTexture_;  // the soft disc of blob shadows
  std::shared_ptr<ParticleSystem> particles_ = std::make_shared<ParticleSystem>();
  double now_ = 0.0;  // the engine's game time of the frame being drawn
  QuadBatch quads_;
  std::unique_ptr<FontAtlas> font_;
  std::string fontProblem_;
  GLuint atlasTexture_ = 0;
  int atlasTextureSize_ = 0;
  TextLayout layout_;
  std::string keyboardText_;
  UiFadeOuts fadeOuts_;
  // An interface part of the frame, in draw order.
  struct UiPart {
    SceneObject* object = nullptr;
    FadedRect look;
    std::optional<Rect> clip;
    bool lingering = false;
    bool veil = false;   // folded into the shades below it: not drawn
    float shade = 1.0f;  // the veils over it, multiplied: its colour's factor
  };
  std::vector<UiPart> uiParts_;
  float sceneShade_ = 1.0f;  // the veils over the cameras' pictures

  int preparedScene_ = -2;          // the scene, and its object count, whose pictures were made
  std::size_t preparedObjects_ = 0;

  // Per frame, reused.
  std::vector<const Camera*> cameras_;
  std::vector<const Renderer*> renderers_;
  std::vector<const Text3D*> texts_;
  std::vector<const SceneObject*> shadows_;
  glm::ivec2 origin_{0, 0};  // the game area's corner: added to every viewport and scissor box
  std::vector<Layered> layered_;
  std::vector<Layered> opaque_;
  Lights lights_;
  RenderStats stats_;
};

}  // namespace platform::desktop
