/*
 * Makes one picture of a headless run. An offscreen renderer is created first, then a runner plays
 * the script and the requested frames, and the engine's final state is drawn once and written out.
 * Failures before the drawing return through the shared error helper, while script errors still
 * leave a picture and show in the exit status.
 */
#include "screenshot_run.h"

#include <fstream>
#include <iostream>
#include <memory>

#include "art/game_art.h"
#include "platform/desktop/offscreen_renderer.h"
#include "platform/media/particles.h"
#include "sim_runner.h"

namespace desktop_app {

namespace {
using namespace platform::desktop;

int Fail(const std::string& message) {
  std::cerr << "babycare: " << message << "\n";
  return kExitFailure;
}
}  // namespace

int RunScreenshot(const DesktopOptions& options) {
  platform::Status status;
  OffscreenSettings settings;
  settings.width = options.width;
  settings.height = options.height;
  settings.gl = options.gl;
  settings.videoDriver = DisplayAvailable() ? "" : "offscreen";
  const auto gl = OffscreenRenderer::Create(settings, &status);
  if (!gl) return Fail(status.message());
  SceneRenderer& renderer = gl->renderer();
  if (!renderer.fontProblem().empty()) std::cerr << "babycare: no text: " << renderer.fontProblem() << "\n";
  if (platform::Status s = art::InstallGameArt(renderer); !s) return Fail(s.message());

  sim::SimOptions sim;
  sim.prefsFile = options.prefsFile.value_or("");
  sim.visitPort = options.visitPort;
  sim.visitNetwork = options.visitPortGiven;  // as the runner: the network only when asked
  sim.visitAnyAddress = options.visitAnyAddress;
  sim.seed = options.seed.value_or(0);
  sim.platform = options.platform;
  // The same fitted area sizes the engine's screen here and places the drawing below, so the two
  // agree when the picture's shape differs from the game's.
  const GameArea area = FitGameArea({options.width, options.height}, kGameAspect);
  sim.screenWidth = area.size.x;
  sim.screenHeight = area.size.y;
  sim.assetsRoot = options.assetsRoot;
  sim.language = options.language;  // pictures are reproducible: --lang or the game's own, never the system's
  sim::SimRunner runner(sim, std::cout, std::cerr);
  if (platform::Status s = runner.Start(); !s) return Fail(s.message());
  // The engine is taken after Start() has succeeded, and the service is set before the first
  // scripted frame.
  runner.engine().Use<platform::Particles>().SetService(renderer.particleService());
  if (!options.logFile.empty() && !AppendLogTo(runner.engine().log(), options.logFile))
    std::cerr << "babycare: cannot write the log to " << options.logFile << "\n";
  if (!options.script.empty()) {
    std::ifstream in(options.script);
    if (!in) return Fail("cannot read script " + options.script);
    runner.RunScript(in);
  }
  // These frames come on top of those the script has already run.
  runner.RunLine("frames " + std::to_string(options.frames));

  if (platform::Status s = WritePng(gl->Draw(runner.engine(), area), options.screenshot); !s) {
    std::cerr << "babycare: " << s.message() << "\n";
    return kExitNotWritten;
  }
  // Reached with the picture written; a failed write has returned its own status above, even if
  // the script had errors too.
  return runner.errorCount() == 0 ? kExitOk : kExitScriptErrors;
}

}  // namespace desktop_app
