// Quit requests from outside the window: signals noted for the loop, and
// Xlib's handler for a broken connection, which saves and ends the process.
#include "platform/desktop/quit_requests.h"

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include <gtest/gtest.h>

namespace platform::desktop {
namespace {

// Runs `body` in a child process and returns its wait status, so a test may
// raise signals and end the process without touching the test runner.
template <class Body>
int InChild(Body body) {
  const pid_t child = fork();
  if (child == 0) {
    body();
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

// Each signal is noted once and then taken; a second one of the same kind
// (the save hangs) ends the process as it would have without the watch.
TEST(QuitRequests, EachSignalIsNotedOnceAndASecondEndsTheProcess) {
  for (const int signal : {SIGHUP, SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    const int status = InChild([signal] {
      WatchQuitSignals();
      raise(signal);
      if (TakeQuitSignal() != signal) _exit(10);
      if (TakeQuitSignal() != 0) _exit(11);
      raise(signal);  // the default again: the process ends here
      _exit(12);
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status)
                                     << " (10: not noted, 11: noted twice, 12: lived on)";
    EXPECT_EQ(WTERMSIG(status), signal);
  }
}

// Xlib is loaded with SDL; the handler it is given runs the last words and
// ends with the status asked for, instead of Xlib's exit(1).
TEST(QuitRequests, ALostDisplayRunsTheLastWordsAndEndsWithItsStatus) {
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!xlib) GTEST_SKIP() << "no Xlib in this process";
  using Handler = int (*)(void*);
  auto set = reinterpret_cast<Handler (*)(Handler)>(dlsym(xlib, "XSetIOErrorHandler"));
  ASSERT_TRUE(set);
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  const int status = InChild([&] {
    OnDisplayLost([&] { (void)!write(pipeEnds[1], "saved", 5); }, 42);
    // What Xlib would call on a broken connection: the handler now in place.
    const Handler installed = set(nullptr);
    if (installed) installed(nullptr);
    _exit(10);
  });
  close(pipeEnds[1]);
  char said[8] = {};
  (void)!read(pipeEnds[0], said, sizeof said - 1);
  close(pipeEnds[0]);
  dlclose(xlib);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 42) << "10: no handler was installed";
  EXPECT_STREQ(said, "saved");
}

}  // namespace
}  // namespace platform::desktop
