/*
 * One table of OpenGL entry points drives everything here: each row gives a return type, a name
 * and a parameter list, and a macro passed in as X decides what the row turns into. GlApi expands
 * the table into a struct of function pointers, so a row and its member can't drift apart. A new
 * GlApi holds only nulls; one of its two load calls has to succeed, with the context current,
 * before the first draw call goes through it. After that, renderer code calls gl.Clear(mask) where
 * plain OpenGL would have glClear(mask). The table macro stays defined after the header, so code
 * that includes it can expand the same rows again.
 */
#pragma once
// The OpenGL functions the desktop renderer uses, loaded at run time from the
// current context (SDL_GL_GetProcAddress), so one binary runs on desktop
// OpenGL 3.3 core and on OpenGL ES 3.0 alike. Only the subset common to both
// is listed.
//
// Lifetime: a GlApi is valid while the context it was loaded from is
// current; load one per context.
#include <SDL_opengl.h>

#include "platform/core/status.h"

namespace platform::desktop {

// X(return type, name without the "gl" prefix, parameter list)
#define BABYCARE_GL_FUNCTIONS(X)                                                                                       \
  X(void, ActiveTexture, (GLenum texture))                                                                             \
  X(void, AttachShader, (GLuint program, GLuint shader))                                                               \
  X(void, BindAttribLocation, (GLuint program, GLuint index, const GLchar* name))                                      \
  X(void, BindBuffer, (GLenum target, GLuint buffer))                                                                  \
  X(void, BindFramebuffer, (GLenum target, GLuint framebuffer))                                                        \
  X(void, BindRenderbuffer, (GLenum target, GLuint renderbuffer))                                                      \
  X(void, BindSampler, (GLuint unit, GLuint sampler))                                                                  \
  X(void, BindTexture, (GLenum target, GLuint texture))                                                                \
  X(void, BindVertexArray, (GLuint array))                                                                             \
  X(void, BlendFuncSeparate, (GLenum srcRGB, GLenum dstRGB, GLenum srcAlpha, GLenum dstAlpha))                         \
  X(void, BufferData, (GLenum target, GLsizeiptr size, const void* data, GLenum usage))                                \
  X(void, BufferSubData, (GLenum target, GLintptr offset, GLsizeiptr size, const void* data))                          \
  X(GLenum, CheckFramebufferStatus, (GLenum target))                                                                   \
  X(void, Clear, (GLbitfield mask))                                                                                    \
  X(void, ClearColor, (GLfloat r, GLfloat g, GLfloat b, GLfloat a))                                                    \
  X(void, CompileShader, (GLuint shader))                                                                              \
  X(GLuint, CreateProgram, (void))                                                                                     \
  X(GLuint, CreateShader, (GLenum type))                                                                               \
  X(void, CullFace, (GLenum mode))                                                                                     \
  X(void, DeleteBuffers, (GLsizei n, const GLuint* buffers))                                                           \
  X(void, DeleteFramebuffers, (GLsizei n, const GLuint* framebuffers))                                                 \
  X(void, DeleteProgram, (GLuint program))                                                                             \
  X(void, DeleteRenderbuffers, (GLsizei n, const GLuint* renderbuffers))                                               \
  X(void, DeleteSamplers, (GLsizei n, const GLuint* samplers))                                                         \
  X(void, DeleteShader, (GLuint shader))                                                                               \
  X(void, DeleteTextures, (GLsizei n, const GLuint* textures))                                                         \
  X(void, DeleteVertexArrays, (GLsizei n, const GLuint* arrays))                                                       \
  X(void, DepthFunc, (GLenum func))                                                                                    \
  X(void, DepthMask, (GLboolean flag))                                                                                 \
  X(void, Disable, (GLenum cap))                                                                                       \
  X(void, DrawArrays, (GLenum mode, GLint first, GLsizei count))                                                       \
  X(void, DrawElements, (GLenum mode, GLsizei count, GLenum type, const void* indices))                                \
  X(void, Enable, (GLenum cap))                                                                                        \
  X(void, EnableVertexAttribArray, (GLuint index))                                                                     \
  X(void, Finish, (void))                                                                                              \
  X(void, Flush, (void))                                                                                               \
  X(void, FramebufferRenderbuffer, (GLenum target, GLenum attachment, GLenum rbTarget, GLuint rb))                     \
  X(void, FrontFace, (GLenum mode))                                                                                    \
  X(void, GenBuffers, (GLsizei n, GLuint * buffers))                                                                   \
  X(void, GenFramebuffers, (GLsizei n, GLuint * framebuffers))                                                         \
  X(void, GenRenderbuffers, (GLsizei n, GLuint * renderbuffers))                                                       \
  X(void, GenSamplers, (GLsizei n, GLuint * samplers))                                                                 \
  X(void, GenTextures, (GLsizei n, GLuint * textures))                                                                 \
  X(void, GenVertexArrays, (GLsizei n, GLuint * arrays))                                                               \
  X(GLenum, GetError, (void))                                                                                          \
  X(void, GetIntegerv, (GLenum pname, GLint * data))                                                                   \
  X(void, GetProgramInfoLog, (GLuint program, GLsizei size, GLsizei * length, GLchar * log))                           \
  X(void, GetProgramiv, (GLuint program, GLenum pname, GLint * value))                                                 \
  X(void, GetShaderInfoLog, (GLuint shader, GLsizei size, GLsizei * length, GLchar * log))                             \
  X(void, GetShaderiv, (GLuint shader, GLenum pname, GLint * value))                                                   \
  X(const GLubyte*, GetString, (GLenum name))                                                                          \
  X(GLint, GetUniformLocation, (GLuint program, const GLchar* name))                                                   \
  X(void, LinkProgram, (GLuint program))                                                                               \
  X(void, PixelStorei, (GLenum pname, GLint param))                                                                    \
  X(void, PolygonOffset, (GLfloat factor, GLfloat units))                                                              \
  X(void, ReadPixels, (GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, void* px))                  \
  X(void, RenderbufferStorage, (GLenum target, GLenum format, GLsizei w, GLsizei h))                                   \
  X(void, SamplerParameteri, (GLuint sampler, GLenum pname, GLint param))                                              \
  X(void, Scissor, (GLint x, GLint y, GLsizei w, GLsizei h))                                                           \
  X(void, ShaderSource, (GLuint shader, GLsizei count, const GLchar* const* text, const GLint* len))                   \
  X(void, TexImage2D,                                                                                                  \
    (GLenum target, GLint level, GLint internalFormat, GLsizei w, GLsizei h, GLint border, GLenum format, GLenum type, \
     const void* pixels))                                                                                              \
  X(void, TexParameteri, (GLenum target, GLenum pname, GLint param))                                                   \
  X(void, TexSubImage2D,                                                                                               \
    (GLenum target, GLint level, GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type,                   \
     const void* pixels))                                                                                              \
  X(void, Uniform1i, (GLint location, GLint v))                                                                        \
  X(void, Uniform1f, (GLint location, GLfloat v))                                                                      \
  X(void, Uniform1fv, (GLint location, GLsizei count, const GLfloat* v))                                               \
  X(void, Uniform2f, (GLint location, GLfloat x, GLfloat y))                                                           \
  X(void, Uniform3fv, (GLint location, GLsizei count, const GLfloat* v))                                               \
  X(void, Uniform4fv, (GLint location, GLsizei count, const GLfloat* v))                                               \
  X(void, UniformMatrix3fv, (GLint location, GLsizei count, GLboolean transpose, const GLfloat* m))                    \
  X(void, UniformMatrix4fv, (GLint location, GLsizei count, GLboolean transpose, const GLfloat* m))                    \
  X(void, UseProgram, (GLuint program))                                                                                \
  X(void, VertexAttribPointer,                                                                                         \
    (GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride, const void* offset))                 \
  X(void, Viewport, (GLint x, GLint y, GLsizei w, GLsizei h))

// A plain value type: copying it copies the addresses and neither owns nor releases anything in
// the driver. OffscreenTarget relies on this and keeps a GlApi member of its own instead of a
// reference. A copy is a snapshot, so one taken before loading stays null even when the source is
// loaded later, and a copy is bound to the same context as its source. Nothing checks a member at
// the call, and calling through a null pointer is undefined behaviour, so the Status of a load has
// to be looked at before the struct is passed on.
struct GlApi {
// Turns one row into one member. The row (void, Clear, (GLbitfield mask)) becomes a pointer named
// Clear to a function taking a GLbitfield and returning void, set to nullptr. The parameter list
// is passed in its own parentheses, so its commas don't split it into further macro arguments, and
// it is pasted straight after the pointer as the function's signature. APIENTRY is the calling
// convention of OpenGL functions; on 32-bit Windows it differs from the default, and a pointer
// type without it would leave the stack unbalanced after a call.
#define BABYCARE_GL_MEMBER(ret, name, params) ret(APIENTRY* name) params = nullptr;
  // Declares the members in row order. To make another OpenGL function available, add a row to the
  // table: the member follows from it, and the name must be the exact OpenGL name minus its
  // prefix, since lookup works by name. Every row but the last ends in a backslash; a row without
  // one ends the macro early and leaves the rest as stray text. A row for a function that only one
  // of the two supported OpenGL flavours has would make loading fail on the other, because a
  // single absent function is an error. The helper macro is undefined right after, so it doesn't
  // leak into including files.
  BABYCARE_GL_FUNCTIONS(BABYCARE_GL_MEMBER)
#undef BABYCARE_GL_MEMBER

  // Fills every member through `lookup` ("glClear" -> address); an error
  // naming the first function the context lacks. Members stay null on error.
  Status Load(void* (*lookup)(const char* name));
  // Loads from the current SDL GL context.
  Status LoadFromSdl();
};

}  // namespace platform::desktop
