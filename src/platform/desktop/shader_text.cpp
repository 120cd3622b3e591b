/*
 * Turns shader bodies into a linked GL program. BuildProgram compiles both stages through Compile,
 * which puts the flavor's header in front with ShaderText, and then links them. A failure at
 * either step deletes the GL objects made so far and returns an error with the driver's log,
 * leaving the caller's output unwritten.
 */
#include "platform/desktop/shader_text.h"

namespace platform::desktop {

namespace {

std::string InfoLog(const GlApi& gl, GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram)
    gl.GetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    gl.GetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // GL's length counts the closing NUL. At least one byte is kept, so the call below has room to
  // write even when there is no log.
  std::string log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
  if (isProgram)
    gl.GetProgramInfoLog(object, static_cast<GLsizei>(log.size()), nullptr, log.data());
  else
    gl.GetShaderInfoLog(object, static_cast<GLsizei>(log.size()), nullptr, log.data());
  while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
  return log;
}

Status Compile(const GlApi& gl, GlFlavor flavor, ShaderStage stage, std::string_view body, GLuint* out) {
  const std::string text = ShaderText(flavor, body);
  const GLuint shader = gl.CreateShader(stage == ShaderStage::Vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
  const GLchar* source = text.c_str();
  gl.ShaderSource(shader, 1, &source, nullptr);
  gl.CompileShader(shader);
  GLint ok = GL_FALSE;
  gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    // The log belongs to the shader, so it is read before the shader is deleted.
    const std::string log = InfoLog(gl, shader, false);
    gl.DeleteShader(shader);
    return Status::Error(std::string(stage == ShaderStage::Vertex ? "vertex" : "fragment") +
                         " shader does not compile: " + log);
  }
  *out = shader;
  return Status::Ok();
}

}  // namespace

std::string ShaderText(GlFlavor flavor, std::string_view body) {
  // GLSL wants the version line ahead of everything else, so a body must not bring its own.
  std::string text = flavor == GlFlavor::Es30 ? "#version 300 es\n" : "#version 330 core\n";
  // ES has no default float precision in fragment shaders. Interface
  // rectangles reach thousands of pixels, past what mediump holds exactly,
  // and every ES 3 device has highp in both stages.
  if (flavor == GlFlavor::Es30) text += "precision highp float;\nprecision highp int;\n";
  text += body;
  return text;
}

Status BuildProgram(const GlApi& gl, GlFlavor flavor, std::string_view vertexBody, std::string_view fragmentBody,
                    const std::vector<const char*>& attributes, GLuint* program) {
  GLuint vs = 0, fs = 0;
  if (Status s = Compile(gl, flavor, ShaderStage::Vertex, vertexBody, &vs); !s) return s;
  if (Status s = Compile(gl, flavor, ShaderStage::Fragment, fragmentBody, &fs); !s) {
    gl.DeleteShader(vs);
    return s;
  }
  const GLuint p = gl.CreateProgram();
  gl.AttachShader(p, vs);
  gl.AttachShader(p, fs);
  // Locations bound here take effect at the next link, so this has to come before LinkProgram.
  for (std::size_t i = 0; i < attributes.size(); ++i) gl.BindAttribLocation(p, static_cast<GLuint>(i), attributes[i]);
  gl.LinkProgram(p);
  // Shaders still attached are only marked for deletion; GL frees them along with the program.
  gl.DeleteShader(vs);
  gl.DeleteShader(fs);
  GLint ok = GL_FALSE;
  gl.GetProgramiv(p, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    const std::string log = InfoLog(gl, p, true);
    gl.DeleteProgram(p);
    return Status::Error("shader program does not link: " + log);
  }
  *program = p;
  return Status::Ok();
}

}  // namespace platform::desktop
