#pragma once
// Shaders written once in the subset of GLSL shared by OpenGL 3.3 core and
// OpenGL ES 3.0 ("in"/"out", texture(), one fragment output); only the
// header differs between the two.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/status.h"
#include "platform/desktop/gl_api.h"
#include "platform/desktop/window.h"

namespace platform::desktop {

enum class ShaderStage { Vertex, Fragment };

// The complete source of a shader of either stage for `flavor`:
// "#version 330 core", or "#version 300 es" with high default precisions,
// then `body`.
std::string ShaderText(GlFlavor flavor, std::string_view body);

// Compiles and links a program from two bodies, binding `attributes` to
// locations 0, 1, 2... in order. An error carries the compiler's log.
Status BuildProgram(const GlApi& gl, GlFlavor flavor, std::string_view vertexBody, std::string_view fragmentBody,
                    const std::vector<const char*>& attributes, GLuint* program);

}  // namespace platform::desktop
