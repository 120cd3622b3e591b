#pragma once
// How the game window lives in a browser page (the WebAssembly build), and
// the plain desktop behaviour elsewhere. In the browser the page owns the
// loop: the program may not block or sleep, and the stored file must be
// copied into IndexedDB to outlive the page (apps/web/index.html does it).
#include <functional>

namespace platform {
class Engine;
class PreferenceStore;
}  // namespace platform

namespace platform::desktop {
class Window;
}  // namespace platform::desktop

namespace desktop_app {

#ifdef __EMSCRIPTEN__
inline constexpr bool kLoopOwnedByPage = true;
#else
inline constexpr bool kLoopOwnedByPage = false;
#endif

// Runs `step` until it returns false. On the desktop a plain loop. In the
// browser the page calls it once per animation frame and this never returns
// (the program, its stack included, stays alive for the page); once `step`
// returns false the loop stops and the page is told the game has closed.
void RunMainLoop(std::function<bool()> step);

// In the browser, asks the page to copy the store into IndexedDB after every
// successful flush of `store` (which must outlive the program). Nothing on
// the desktop.
void WatchStoreFlushes(platform::PreferenceStore& store);

// In the browser, lets the page's scripts read the running game (the
// functions below, for the browser tests); `engine` and `window` (the
// canvas) must outlive the page. Nothing on the desktop.
//   babycare_inspect(PATH)  {"value": V} or {"error": TEXT}; PATH as the
//                           runner's `get` takes it (OBJECT.PART.FIELD)
//   babycare_locate(OBJECT) {"x": X, "y": Y, "width": W, "height": H,
//                           "left": L, "bottom": B, "drawableWidth": DW,
//                           "drawableHeight": DH}: where the screen shows the
//                           object, as the runner's `tap` finds it, in the
//                           engine's screen pixels (origin bottom-left of the
//                           game area), and the screen's size; the game
//                           area's bottom-left corner in the canvas's
//                           drawable pixels (y up) and the drawable's size
//                           (game_area.h: the bands beside the area are
//                           black). Or {"error": TEXT}
//   babycare_prefs()        {KEY: VALUE, ...}: the store as the game holds it
//   babycare_pump()         one turn of the loop at once (the page calls it
//                           when it is hidden and gets no animation frames)
void ExposeToPage(platform::Engine& engine, const platform::desktop::Window& window);

// In the browser, gives the visit its link: WebRTC between two pages that
// meet through the page's own server by a room code
// (platform/net/webrtc_peer_transport.h). Nothing on the desktop (ENet).
void UseBrowserPeerLink(platform::Engine& engine);

}  // namespace desktop_app
