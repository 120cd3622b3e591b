/*
 * Turns quads into six CPU-side vertices each and draws them in the order they were queued, so
 * later quads blend over earlier ones. Add is where the other adders end up; it flushes when a
 * quad cannot share the pending draw, while Begin flushes before changing the matrix. Init must
 * succeed before anything is drawn, and the last quads appear only after a closing Flush.
 * Blending, depth, culling and viewport are left to the caller, who must flush before changing
 * them, since queued quads are drawn with the state in force at the flush.
 */
#include "platform/desktop/quad_batch.h"

#include <algorithm>
#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

#include "platform/desktop/shader_text.h"

namespace platform::desktop {

namespace {

// Shared by both programs. aShape.xy is interpolated into each pixel's offset from the rectangle's
// centre; vParams can be flat because all corners of a quad carry the same radius and mode.
constexpr const char* kVertexShader = R"(
in vec3 aPosition;
in vec2 aUv;
in vec4 aColor;
in vec4 aShape;
in vec2 aParams;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
flat out vec2 vParams;
void main() {
  vUv = aUv;
  vColor = aColor;
  vShape = aShape;
  vParams = aParams;
  gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// Pictures and glyphs: a texture fetch.
constexpr const char* kTexturedFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
flat in vec2 vParams;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  vec4 tex = texture(uTexture, vUv);
  fragColor = vParams.y < 0.5 ? tex * vColor : vColor * tex.r;
}
)";

// Plain rounded rectangles: no texture at all, which a software rasteriser
// would sample for every pixel of a full-screen panel.
constexpr const char* kSolidFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
flat in vec2 vParams;
out vec4 fragColor;
void main() {
  float radius = vParams.x;
  vec2 q = abs(vShape.xy) - vShape.zw + vec2(radius);
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
  fragColor = vColor * clamp(0.5 - d, 0.0, 1.0);
}
)";

}  // namespace

// Needs the GL context still current. Names left at 0 by an Init that stopped early are ignored by
// the GL delete calls.
QuadBatch::~QuadBatch() {
  if (!gl_.DeleteProgram) return;
  for (const Program& p : programs_) gl_.DeleteProgram(p.id);
  gl_.DeleteBuffers(1, &vbo_);
  gl_.DeleteVertexArrays(1, &vao_);
}

Status QuadBatch::Init(const GlApi& gl, GlFlavor flavor) {
  // Stored before anything can fail, so the destructor can delete a first program when building
  // the second fails.
  gl_ = gl;
  const char* fragments[2] = {kTexturedFragmentShader, kSolidFragmentShader};
  for (int i = 0; i < 2; ++i) {
    Program& p = programs_[i];
    if (Status s = BuildProgram(gl, flavor, kVertexShader, fragments[i],
                                {"aPosition", "aUv", "aColor", "aShape", "aParams"}, &p.id);
        !s)
      return s;
    p.matrix = gl.GetUniformLocation(p.id, "uMatrix");
    // The solid shader declares no uTexture, so its location is -1, which Flush takes as "bind no
    // texture".
    p.texture = gl.GetUniformLocation(p.id, "uTexture");
  }
  gl.GenVertexArrays(1, &vao_);
  gl.GenBuffers(1, &vbo_);
  gl.BindVertexArray(vao_);
  // Must be bound before the attribute calls below: each records the current array buffer in the
  // vertex array.
  gl.BindBuffer(GL_ARRAY_BUFFER, vbo_);
  const auto attribute = [&](GLuint index, GLint size, std::size_t offset) {
    gl.EnableVertexAttribArray(index);
    gl.VertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offset));
  };
  // Indices 0 to 4 follow the order of the attribute names passed to BuildProgram.
  attribute(0, 3, offsetof(Vertex, position));
  attribute(1, 2, offsetof(Vertex, uv));
  attribute(2, 4, offsetof(Vertex, color));
  attribute(3, 4, offsetof(Vertex, shape));
  attribute(4, 2, offsetof(Vertex, params));
  gl.BindVertexArray(0);
  vertices_.reserve(6 * 1024);
  return Status::Ok();
}

void QuadBatch::Begin(const glm::mat4& matrix) {
  // Queued positions are still untransformed, so they must be drawn before their matrix is
  // replaced.
  Flush();
  matrix_ = matrix;
}

void QuadBatch::Add(GLuint texture, QuadMode mode, const QuadCorner (&corners)[4], glm::vec4 color,
                    const glm::vec2 (&local)[4], glm::vec2 halfSize, float radius) {
  // Pictures and glyphs share program 0: the mode travels in each vertex, so switching between
  // them on one texture forces no flush.
  const int program = mode == QuadMode::RoundedRect ? 1 : 0;
  if (program == 1) texture = 0;  // any texture will do: none is read
  if (texture != texture_ || program != program_) {
    // Flush reads texture_ and program_, so it must run before they are overwritten.
    Flush();
    texture_ = texture;
    program_ = program;
  }
  // Colour (1, 0.5, 0, 0.5) at shade 0.5 is scaled by 0.25 to (0.25, 0.125, 0, 0.5). The shade is
  // baked in here, so changing it needs no flush.
  const glm::vec4 premultiplied(glm::vec3(color) * (color.a * shade_), color.a);
  static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
  for (int i : kOrder) {
    const QuadCorner& c = corners[i];
    vertices_.push_back({{c.position.x, c.position.y, c.position.z},
                         {c.uv.x, c.uv.y},
                         {premultiplied.r, premultiplied.g, premultiplied.b, premultiplied.a},
                         {local[i].x, local[i].y, halfSize.x, halfSize.y},
                         {radius, static_cast<float>(mode)}});
  }
}

void QuadBatch::AddRect(GLuint texture, QuadMode mode, glm::vec2 min, glm::vec2 max, glm::vec4 color,
                        glm::vec2 uvMin, glm::vec2 uvMax) {
  const QuadCorner corners[4] = {{{min.x, min.y, 0.0f}, {uvMin.x, uvMin.y}},
                                 {{max.x, min.y, 0.0f}, {uvMax.x, uvMin.y}},
                                 {{max.x, max.y, 0.0f}, {uvMax.x, uvMax.y}},
                                 {{min.x, max.y, 0.0f}, {uvMin.x, uvMax.y}}};
  Add(texture, mode, corners, color);
}

// The shader's edge ramp is one local unit wide. With half size (50, 20) and radius 8, offset (50,
// 0) gives q = (8, -12), d = 0 and half coverage; offset (49, 0) gives d = -1 and full coverage.
void QuadBatch::AddRoundedRect(GLuint whiteTexture, glm::vec2 min, glm::vec2 max, glm::vec4 color, float radius) {
  const glm::vec2 centre = (min + max) * 0.5f, half = (max - min) * 0.5f;
  const QuadCorner corners[4] = {{{min.x, min.y, 0.0f}, {0, 0}},
                                 {{max.x, min.y, 0.0f}, {1, 0}},
                                 {{max.x, max.y, 0.0f}, {1, 1}},
                                 {{min.x, max.y, 0.0f}, {0, 1}}};
  const glm::vec2 local[4] = {min - centre, glm::vec2(max.x, min.y) - centre, max - centre,
                              glm::vec2(min.x, max.y) - centre};
  Add(whiteTexture, QuadMode::RoundedRect, corners, color, local, half, radius);
}

void QuadBatch::SetShade(float shade) { shade_ = std::clamp(shade, 0.0f, 1.0f); }

void QuadBatch::Flush() {
  // An empty queue touches no GL state and counts no draw call.
  if (vertices_.empty()) return;
  const Program& p = programs_[program_];
  gl_.UseProgram(p.id);
  gl_.UniformMatrix4fv(p.matrix, 1, GL_FALSE, glm::value_ptr(matrix_));
  if (p.texture >= 0) {
    gl_.Uniform1i(p.texture, 0);
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindTexture(GL_TEXTURE_2D, texture_);
  }
  gl_.BindVertexArray(vao_);
  gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_);
  const std::size_t bytes = vertices_.size() * sizeof(Vertex);
  // A new store each flush, so the driver never waits on a draw still using
  // the old one; of the size this flush needs, not the largest ever flushed,
  // since a software driver keeps every store of the frames it has yet to draw.
  gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), vertices_.data(), GL_STREAM_DRAW);
  gl_.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  gl_.BindVertexArray(0);
  // Keeps the vector's capacity, so later batches of similar size allocate nothing.
  vertices_.clear();
  ++drawCalls_;
}

}  // namespace platform::desktop
