// babycare: the game in a desktop window, or a screenshot of a scripted run.
#include "desktop_options.h"
#include "game_window.h"
#include "screenshot_run.h"

int main(int argc, char** argv) {
  desktop_app::DesktopOptions options;
  options.assetsRoot = BABYCARE_ASSETS_DIR;
  if (auto exit = desktop_app::ParseOptions(argc, argv, &options)) return *exit;
  return options.screenshot.empty() ? desktop_app::RunGameWindow(options) : desktop_app::RunScreenshot(options);
}
