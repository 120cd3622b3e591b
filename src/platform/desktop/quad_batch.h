#pragma once
// Batched, unlit quads for the interface, text and blob shadows: one
// dynamic vertex buffer, flushed whenever the texture, the kind of quad
// (textured or plain) or the matrix changes. Colours are premultiplied by alpha; pictures are uploaded so.
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/status.h"
#include "platform/desktop/gl_api.h"
#include "platform/desktop/window.h"

namespace platform::desktop {

// How a quad's pixels are coloured.
enum class QuadMode {
  Texture = 0,      // the texture (premultiplied) times the colour
  Glyph = 1,        // the colour, covered by the texture's red channel (the font atlas)
  RoundedRect = 2,  // the colour alone inside a rounded rectangle
};

// One corner of a quad.
struct QuadCorner {
  glm::vec3 position{0.0f};
  glm::vec2 uv{0.0f};
};

class QuadBatch {
 public:
  QuadBatch() = default;
  ~QuadBatch();
  QuadBatch(const QuadBatch&) = delete;
  QuadBatch& operator=(const QuadBatch&) = delete;

  // Builds the program and buffers in the current context.
  Status Init(const GlApi& gl, GlFlavor flavor);

  // Starts drawing with `matrix` (positions to clip space); flushes what was queued.
  void Begin(const glm::mat4& matrix);
  // Queues a quad: corners in order bottom-left, bottom-right, top-right,
  // top-left (any winding: culling is off). `color` is straight RGBA; for
  // RoundedRect, `halfSize` is half the rectangle's size and `radius` its
  // corner radius, both in the units of `local`, the corners' offsets from
  // the rectangle's centre.
  void Add(GLuint texture, QuadMode mode, const QuadCorner (&corners)[4], glm::vec4 color,
           const glm::vec2 (&local)[4] = kNoLocal, glm::vec2 halfSize = glm::vec2(0.0f), float radius = 0.0f);
  // An axis-aligned rectangle in the matrix's xy plane, uv 0..1 from its bottom-left
  // (or `uvMin`..`uvMax`).
  void AddRect(GLuint texture, QuadMode mode, glm::vec2 min, glm::vec2 max, glm::vec4 color,
               glm::vec2 uvMin = glm::vec2(0.0f), glm::vec2 uvMax = glm::vec2(1.0f));
  // A plain rounded rectangle [min, max) with corner radius `radius`.
  void AddRoundedRect(GLuint whiteTexture, glm::vec2 min, glm::vec2 max, glm::vec4 color, float radius);
  // Multiplies the colour of the quads queued from now on by `shade`
  // (0..1, clamped; alpha kept): what a black veil drawn over them later
  // would do, so the veil itself need not be drawn. 1 until changed.
  void SetShade(float shade);
  // Draws what is queued.
  void Flush();
  int drawCalls() const { return drawCalls_; }
  void ResetCounters() { drawCalls_ = 0; }

 private:
  struct Vertex {
    float position[3];
    float uv[2];
    float color[4];
    float shape[4];   // offset from the rectangle centre, half size
    float params[2];  // corner radius, mode
  };
  static constexpr glm::vec2 kNoLocal[4] = {};

  struct Program {
    GLuint id = 0;
    GLint matrix = -1, texture = -1;
  };

  GlApi gl_;
  Program programs_[2];  // textured (pictures, glyphs), solid (rounded rectangles)
  int program_ = 0;      // of the queued quads
  GLuint vao_ = 0, vbo_ = 0;
  std::vector<Vertex> vertices_;
  GLuint texture_ = 0;
  glm::mat4 matrix_{1.0f};
  float shade_ = 1.0f;
  int drawCalls_ = 0;
};

}  // namespace platform::desktop
