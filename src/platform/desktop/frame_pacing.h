#pragma once
// Frame timing of the desktop loop: real frame times fed to the engine, and
// how vsync (or a wait) holds the game's target frame rate.
namespace platform::desktop {

// The longest frame handed to the engine, in seconds. After a stall (a
// dragged window, a debugger, a slow disk) the measured time would arrive as
// one huge step: physics would tunnel and every timer fire at once. Time
// spent away while paused or minimised reaches the game through the device
// clock when it resumes, as on a phone.
inline constexpr double kMaxFrameSeconds = 0.1;

// `seconds` limited to 0..kMaxFrameSeconds; negative and not-finite values give 0.
double ClampFrameSeconds(double seconds);

// The swap interval that holds `targetFps` (FrameTime::targetFrameRate())
// on a display refreshing at `refreshHz`: every refresh (1) for "platform
// default" (-1 or 0) or a target at or above the refresh rate, else the
// whole number of refreshes per frame nearest to it (60 Hz, 30 fps: 2).
int SwapIntervalFor(int targetFps, int refreshHz);

// Seconds one frame should last where vsync does not pace the loop (a
// refused swap interval, an invisible driver): 1 / targetFps, or 1/60 for
// "platform default".
double FrameBudgetSeconds(int targetFps);

}  // namespace platform::desktop
