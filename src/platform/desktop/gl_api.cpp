/*
 * Fills the GlApi table by expanding the header's function list into one lookup per entry.
 */
#include "platform/desktop/gl_api.h"

#include <SDL.h>

#include <string>

namespace platform::desktop {

Status GlApi::Load(void* (*lookup)(const char* name)) {
  // Filled aside and assigned only once every lookup has succeeded, so a failure leaves this table
  // as it was.
  GlApi loaded;
#define BABYCARE_GL_LOAD(ret, name, params)                                            \
  loaded.name = reinterpret_cast<ret(APIENTRY*) params>(lookup("gl" #name));           \
  if (!loaded.name) return Status::Error("the OpenGL context has no gl" #name);
  BABYCARE_GL_FUNCTIONS(BABYCARE_GL_LOAD)
#undef BABYCARE_GL_LOAD
  *this = loaded;
  return Status::Ok();
}

Status GlApi::LoadFromSdl() {
  if (!SDL_GL_GetCurrentContext()) return Status::Error("no current OpenGL context");
  return Load(&SDL_GL_GetProcAddress);
}

}  // namespace platform::desktop
