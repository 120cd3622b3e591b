#include "screenshot_run.h"

#include <fstream>
#include <iostream>
#include <memory>

#include "game_morphs.h"
#include "platform/desktop/frame_capture.h"
#include "platform/desktop/scene_renderer.h"
#include "platform/desktop/window.h"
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
  const auto video = SdlVideo::Start(DisplayAvailable() ? "" : "offscreen", &status);
  if (!video) return Fail(status.message());
  WindowSettings settings;
  settings.width = options.width;
  settings.height = options.height;
  settings.hidden = true;
  settings.resizable = false;
  settings.gl = options.gl;
  const auto window = Window::Open(settings, &status);
  if (!window) return Fail(status.message());
  const auto target = OffscreenTarget::Create(window->gl(), options.width, options.height, &status);
  if (!target) return Fail(status.message());
  const auto renderer = SceneRenderer::Create(window->gl(), window->flavor(), &status);
  if (!renderer) return Fail(status.message());
  if (!renderer->fontProblem().empty()) std::cerr << "babycare: no text: " << renderer->fontProblem() << "\n";
  if (platform::Status s = RegisterGameMorphs(*renderer); !s) return Fail(s.message());

  sim::SimOptions sim;
  sim.prefsFile = options.prefsFile.value_or("");
  sim.seed = options.seed.value_or(0);
  sim.platform = options.platform;
  sim.screenWidth = options.width;
  sim.screenHeight = options.height;
  sim.assetsRoot = options.assetsRoot;
  sim::SimRunner runner(sim, std::cout, std::cerr);
  if (platform::Status s = runner.Start(); !s) return Fail(s.message());
  if (options.verbose) runner.engine().log().SetEcho([](const std::string& line) { std::cerr << "log: " << line << "\n"; });
  if (!options.script.empty()) {
    std::ifstream in(options.script);
    if (!in) return Fail("cannot read script " + options.script);
    runner.RunScript(in);
  }
  runner.RunLine("frames " + std::to_string(options.frames));

  target->Bind();
  renderer->Render(runner.engine(), options.width, options.height);
  if (platform::Status s = WritePng(target->Read(), options.screenshot); !s) return Fail(s.message());
  return runner.errorCount() == 0 ? kExitOk : kExitScriptErrors;
}

}  // namespace desktop_app
