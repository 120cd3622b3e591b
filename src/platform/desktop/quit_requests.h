#pragma once
// Quit requests that come from outside the window: a signal (the terminal
// closed, a shutdown, Ctrl+C) or the display going away. The desktop loop
// turns each into the same end as closing the window, so the game saves
// before it leaves.
//
// Signals: WatchQuitSignals() takes SIGHUP, SIGTERM and SIGINT. Its handler
// only notes the signal (nothing else is safe inside one); the loop asks
// TakeQuitSignal() every turn and quits as for SDL's quit event. Each
// handler is one-shot: a second signal of the same kind, while the save is
// under way, ends the process as it would without the handler. Watch before
// SDL starts: SDL then keeps its own handlers out of the way. In the
// browser there are no signals and both calls do nothing.
//
// A lost display: SDL reports a broken Wayland connection as its quit event,
// but Xlib ends the process (exit 1) when the X connection breaks, from
// inside whichever call noticed. OnDisplayLost() sets Xlib's I/O error
// handler to run `last` (the save) and then end the process with `status`;
// `last` must not draw or touch the window. Call it once the video driver
// is "x11"; elsewhere it does nothing. A later call replaces `last`.
#include <functional>

namespace platform::desktop {

void WatchQuitSignals();
// The signal noted since the last call (SIGHUP, SIGTERM, SIGINT), or 0.
int TakeQuitSignal();

void OnDisplayLost(std::function<void()> last, int status);

}  // namespace platform::desktop
