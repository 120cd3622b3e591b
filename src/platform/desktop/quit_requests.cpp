#include "platform/desktop/quit_requests.h"

#include <csignal>
#include <cstdlib>
#include <utility>

#if !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

namespace platform::desktop {

namespace {

volatile std::sig_atomic_t noted = 0;

}  // namespace

#if defined(__EMSCRIPTEN__)
void WatchQuitSignals() {}
void OnDisplayLost(std::function<void()>, int) {}
#else
namespace {
extern "C" void NoteQuitSignal(int signal) { noted = signal; }

// What the lost display's handler runs, and the status it ends with.
std::function<void()>& LastWords() {
  static std::function<void()> last;
  return last;
}
int lostStatus = 1;

// Xlib's handler type: int (*)(Display*). The display is not used.
using IoErrorHandler = int (*)(void*);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);

extern "C" int DisplayWentAway(void*) {
  // Xlib calls this once; returning would let it exit without the save.
  if (LastWords()) LastWords()();
  std::_Exit(lostStatus);
}
}  // namespace

void WatchQuitSignals() {
  struct sigaction action {};
  action.sa_handler = NoteQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  for (const int signal : {SIGHUP, SIGTERM, SIGINT}) sigaction(signal, &action, nullptr);
}

void OnDisplayLost(std::function<void()> last, int status) {
  // SDL has Xlib loaded already; asking for it again finds that copy and
  // loads nothing when the game runs without X.
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!xlib) return;
  auto set = reinterpret_cast<SetIoErrorHandler>(dlsym(xlib, "XSetIOErrorHandler"));
  if (set) {
    LastWords() = std::move(last);
    lostStatus = status;
    set(&DisplayWentAway);
  }
  dlclose(xlib);  // still loaded by SDL: the handler stays valid
}
#endif

int TakeQuitSignal() {
  const int signal = noted;
  noted = 0;
  return signal;
}

}  // namespace platform::desktop
