#include "game_window.h"

#include <SDL.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <random>

#include "app/game_scenes.h"
#include "art/game_art.h"
#include "art/game_sounds.h"
#include "browser_page.h"
#include "desktop_host.h"
#include "dev_overlay.h"
#include "games/jumper/global_var_manager.h"
#include "mute_key.h"
#include "platform/core/engine.h"
#include "platform/desktop/frame_pacing.h"
#include "platform/desktop/input_mapper.h"
#include "platform/desktop/quit_requests.h"
#include "platform/desktop/scene_renderer.h"
#include "platform/desktop/sound_mixer.h"
#include "platform/desktop/window.h"
#include "platform/media/particles.h"
#include "platform/net/peer_link.h"
#include "platform/store/sqlite_preference_store.h"
#include "platform/ui/language.h"
#include "publisher/loader_scene.h"
#include "save_notice.h"

namespace desktop_app {

namespace {

using namespace platform::desktop;

bool EnvSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

class GameWindow {
 public:
  explicit GameWindow(const DesktopOptions& options) : options_(options) {}
  int Run();

 private:
  bool OpenStore();
  bool Start();
  bool Step();
  void IdleWhileAway();
  void HandleEvents();
  void HandleWindowEvent(const SDL_WindowEvent& event);
  void QuitSaving();
  void SetAway(bool away);
  void Frame();
  void Redraw();
  void ReportFrameTimes(std::uint64_t frameStart);
  void Pace(std::uint64_t frameStart);
  void ReportHostCalls();
  void StartSound();
  void ToggleMute();

  const DesktopOptions options_;  // a copy: in the browser the window outlives its caller
  std::unique_ptr<SdlVideo> video_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<platform::Engine> engine_;
  std::unique_ptr<SceneRenderer> renderer_;
  DesktopHost* host_ = nullptr;  // owned by the engine
  std::unique_ptr<platform::PreferenceStore> prefs_;  // until the engine takes it
  DevOverlay overlay_;
  SaveNotice saveNotice_;
  InputMapper input_;
  art::GameSounds sounds_;             // outlives the mixer that asks it for sounds
  std::unique_ptr<SoundMixer> mixer_;  // never null after Start()
  bool running_ = true;
  bool away_ = false;  // paused: minimised or not focused
  bool minimised_ = false, focused_ = true;
  bool heldByPage_ = false;  // the browser page covers the game (browser_page.h)
  bool exposed_ = false;  // the window asked to be drawn again
  std::uint64_t lastTick_ = 0;
  int swapTarget_ = -2;  // target frame rate the swap interval was set for
  std::uint64_t reportStart_ = 0;  // --verbose frame-time report
  long reportFrames_ = 0;
  double workSeconds_ = 0.0;
};

// Before the display: a store that cannot be had ends the run like a bad
// option, window or not.
bool GameWindow::OpenStore() {
  const std::filesystem::path file =
      options_.prefsFile ? std::filesystem::path(*options_.prefsFile) : platform::DefaultStorePath();
  // Saves are written by the store's own thread: a frame that saves does not
  // wait for the disk; the engine waits at a pause, a quit and a scene switch.
  prefs_ = platform::SqlitePreferenceStore::Open(file, std::cerr, {.backgroundWriter = true});
  return prefs_ != nullptr;
}

bool GameWindow::Start() {
  if (!DisplayAvailable()) {
    std::cerr << NoDisplayMessage("DISPLAY and WAYLAND_DISPLAY are unset") << "\n";
    return false;
  }
  // With only an X display, ask for X alone: SDL would try Wayland first and
  // complain, then fall back to an invisible driver if X fails.
  const bool asked = EnvSet("SDL_VIDEODRIVER");
  const bool onlyX = !asked && EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY");
  platform::Status status;
  video_ = SdlVideo::Start(onlyX ? "x11" : "", &status);
  if (!video_) {
    std::cerr << NoDisplayMessage("the display cannot be reached: " + status.message()) << "\n";
    return false;
  }
  // A window nobody sees is no game, unless that driver was asked for.
  if (video_->invisible() && !asked) {
    std::cerr << NoDisplayMessage("the display cannot be reached") << "\n";
    video_.reset();
    return false;
  }
  WindowSettings settings;
  settings.width = options_.width;
  settings.height = options_.height;
  settings.fullscreen = options_.fullscreen;
  settings.gl = options_.gl;
  window_ = Window::Open(settings, &status);
  if (!window_) {
    std::cerr << "babycare: " << status.message() << "\n";
    return false;
  }

  platform::EngineSetup setup;
  setup.prefs = std::move(prefs_);
  WatchStoreFlushes(*setup.prefs);
  setup.clock = std::make_unique<platform::SystemClock>();
  auto host = std::make_unique<DesktopHost>(options_.platform);
  host_ = host.get();
  setup.host = std::move(host);
  setup.assetsRoot = options_.assetsRoot;
  setup.seed = options_.seed ? *options_.seed : (static_cast<std::uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}();
  const GameArea area = FitGameArea(window_->drawableSize(), kGameAspect);
  setup.screenWidth = area.size.x;
  setup.screenHeight = area.size.y;
  engine_ = std::make_unique<platform::Engine>(std::move(setup));
  engine_->Use<platform::PeerLinkSystem>().SetPort(static_cast<std::uint16_t>(options_.visitPort));
  // The language first: the host builds its panels in it.
  engine_->Use<platform::Language>().SetCode(ChooseLanguage(options_, engine_->prefs()));
  engine_->Use<platform::PeerLinkSystem>().SetAcceptAnyAddress(options_.visitAnyAddress);
  UseBrowserPeerLink(*engine_);
  if (video_->driverName() == "x11")
    OnDisplayLost(
        [this] {
          engine_->SendAppQuit();
          std::cerr << "babycare: the display went away; the game saved before closing\n";
        },
        kExitNoDisplay);
  host_->Attach(*engine_);
  host_->SetBoardTitle(std::string(jumper::GlobalVarManager::leaderBoard), "Pillar jumper");
  host_->SetSoundSwitch([this] { ToggleMute(); });  // the M key's switch on screen
  overlay_.Attach(*engine_);
  if (!options_.logFile.empty() && !AppendLogTo(engine_->log(), options_.logFile))
    std::cerr << "babycare: cannot write the log to " << options_.logFile << "\n";
  saveNotice_.Attach(*engine_, std::cerr);
  ExposeToPage(*engine_, *window_);
  WatchPageHold([this](bool held) {
    heldByPage_ = held;
    SetAway(minimised_ || !focused_ || heldByPage_);
  });
  if (!options_.language.empty())  // kept as the setting; a failed save is told by the save notice
    engine_->SavePrefs().IgnoreError();
  engine_->SetSceneList(app::GameScenes());
  if (platform::Status s = engine_->LoadSceneNow(app::kLoaderScene); !s) {
    std::cerr << "babycare: " << s.message() << "\n";
    return false;
  }
  // As the loader's start control would, once the loader has started.
  if (options_.startInRoom) engine_->PostMessage(std::string(publisher::kLoadObject), "MainScene", "");
  renderer_ = SceneRenderer::Create(window_->gl(), window_->flavor(), &status);
  if (!renderer_) {
    std::cerr << "babycare: " << status.message() << "\n";
    return false;
  }
  if (!renderer_->fontProblem().empty()) std::cerr << "babycare: no text: " << renderer_->fontProblem() << "\n";
  if (platform::Status s = art::InstallGameArt(*renderer_); !s) std::cerr << "babycare: " << s.message() << "\n";
  engine_->Use<platform::Particles>().SetService(renderer_->particleService());
  if (options_.verbose)
    std::cerr << "babycare: " << video_->driverName() << ", " << window_->glVersion() << " on " << window_->glRenderer()
              << "\n";
  StartSound();
  return true;
}

int GameWindow::Run() {
  WatchQuitSignals();  // before SDL, so that its own handlers stay out
  if (!OpenStore()) return kExitFailure;
  if (!Start()) return !video_ || !DisplayAvailable() ? kExitNoDisplay : kExitFailure;
  lastTick_ = SDL_GetPerformanceCounter();
  // In the browser the page owns the loop and calls Step() once per animation frame.
  RunMainLoop([this] { return Step(); });
  return kExitOk;
}

// One turn of the loop; false once the game has ended.
bool GameWindow::Step() {
  HandleEvents();
  if (!running_) return false;
  // A visit goes on behind another window (two copies on one computer):
  // while the peer link hosts or is joined, frames run as usual.
  const auto* link = engine_->FindSystem<platform::PeerLinkSystem>();
  if (away_ && !(link && link->busy())) {
    // Paused like a phone app in the background: no frames, little CPU;
    // the last picture is shown again when the window needs it.
    if (exposed_) Redraw();
    IdleWhileAway();
    lastTick_ = SDL_GetPerformanceCounter();
    return true;
  }
  Frame();
  return running_;
}

// On the desktop, sleep until something happens; the browser does not call
// the loop for a hidden page, and a wait here would block its thread.
void GameWindow::IdleWhileAway() {
  if (!kLoopOwnedByPage) SDL_WaitEventTimeout(nullptr, 100);
}

void GameWindow::HandleEvents() {
  SDL_Event event;
  const glm::ivec2 drawable = window_->drawableSize();
  const WindowMetrics metrics{window_->windowSize(), drawable, FitGameArea(drawable, kGameAspect).origin};
  if (TakeQuitSignal() != 0) {
    QuitSaving();
    return;
  }
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) {  // the window closed, or the Wayland connection broke
      QuitSaving();
      return;
    }
    if (event.type == SDL_WINDOWEVENT) {
      HandleWindowEvent(event.window);
      continue;
    }
    if (!away_ && IsMuteToggle(event, *engine_)) {
      ToggleMute();
      continue;
    }
    // F3 and presses on the host's panels stay out of the game's input.
    if (away_ || overlay_.TakesEvent(event) || host_->TakesPointerEvent(event, metrics)) continue;
    input_.Handle(event, *engine_, metrics);
  }
}

// The game saves as a phone app does when it is closed.
void GameWindow::QuitSaving() {
  engine_->SendAppQuit();
  running_ = false;
}

void GameWindow::HandleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      minimised_ = true;
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
      minimised_ = false;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      focused_ = false;
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      focused_ = true;
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      exposed_ = true;
      return;
    default:
      return;
  }
  SetAway(minimised_ || !focused_ || heldByPage_);
}

void GameWindow::SetAway(bool away) {
  if (away == away_) return;
  away_ = away;
  if (away) input_.ReleaseAll(*engine_);
  engine_->SendAppPause(away);
  if (mixer_) mixer_->SetPaused(away);
}

void GameWindow::Frame() {
  const std::uint64_t now = SDL_GetPerformanceCounter();
  const double seconds = static_cast<double>(now - lastTick_) / static_cast<double>(SDL_GetPerformanceFrequency());
  lastTick_ = now;

  const GameArea area = FitGameArea(window_->drawableSize(), kGameAspect);
  engine_->screen().SetSize(area.size.x, area.size.y);
  engine_->RunFrame(static_cast<float>(ClampFrameSeconds(seconds)));
  if (engine_->quitRequested()) running_ = false;  // the game has saved and quit itself
  if (auto* audio = engine_->FindSystem<platform::Audio>()) mixer_->Apply(audio->TakeEvents());
  overlay_.Update(seconds);
  saveNotice_.Update(seconds);
  engine_->TakeUndeliveredMessages();  // the headless runner reports these; here nobody would read them
  ReportHostCalls();
  input_.SyncTextInput(*engine_);

  Redraw();
  if (options_.verbose) ReportFrameTimes(now);
  Pace(now);
}

// Every five seconds: frames drawn and the average time one took, drawing
// included, waiting for vsync or the frame budget excluded.
void GameWindow::ReportFrameTimes(std::uint64_t frameStart) {
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  const std::uint64_t now = SDL_GetPerformanceCounter();
  workSeconds_ += static_cast<double>(now - frameStart) / frequency;
  ++reportFrames_;
  if (reportStart_ == 0) reportStart_ = frameStart;
  const double span = static_cast<double>(now - reportStart_) / frequency;
  if (span < 5.0) return;
  std::cerr << "frames: " << reportFrames_ << " in " << span << " s (" << reportFrames_ / span << " fps), "
            << 1000.0 * workSeconds_ / reportFrames_ << " ms of work each, scene " << engine_->activeSceneName() << "\n";
  reportFrames_ = 0;
  workSeconds_ = 0.0;
  reportStart_ = now;
}

void GameWindow::Redraw() {
  const glm::ivec2 drawable = window_->drawableSize();
  renderer_->Render(*engine_, drawable, FitGameArea(drawable, kGameAspect));
  window_->Swap();
  exposed_ = false;
}

// Vsync paces the loop at the target rate where the driver honours the
// interval. Some drivers accept it and still return at once (a virtual X
// server, a software renderer), so a wait also caps the rate; with working
// vsync the frame has used up its time by then and the wait is nil.
void GameWindow::Pace(std::uint64_t frameStart) {
  const int target = engine_->time().targetFrameRate();
  if (target != swapTarget_) {
    swapTarget_ = target;
    if (!video_->invisible()) window_->SetSwapInterval(SwapIntervalFor(target, window_->refreshRate()));
  }
  const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) /
                       static_cast<double>(SDL_GetPerformanceFrequency());
  const double rest = FrameBudgetSeconds(target) - spent;
  if (rest >= 0.001 && !kLoopOwnedByPage) SDL_Delay(static_cast<std::uint32_t>(rest * 1000.0));
}

void GameWindow::ReportHostCalls() {
  for (const platform::HostCall& call : host_->TakeCalls()) {
    if (!options_.verbose) continue;
    std::cerr << "host: " << call.method << "(";
    for (std::size_t i = 0; i < call.args.size(); ++i) std::cerr << (i ? ", " : "") << '"' << call.args[i] << '"';
    std::cerr << ")\n";
  }
}

void GameWindow::StartSound() {
  MixerSettings settings;
  settings.verbose = options_.verbose;
  settings.muted = engine_->prefs().GetInt(kMutedPref, 0) == 1;
  mixer_ = SoundMixer::Open(sounds_.Provider(), settings,
                            [](const std::string& line) { std::cerr << "babycare: " << line << "\n"; });
  host_->ShowSound(mixer_->muted());
  if (!mixer_->hasDevice()) return;
  sounds_.PrepareAll();  // no sound is built in the middle of play
  if (options_.verbose)
    std::cerr << "babycare: sound through " << mixer_->driverName() << ", " << mixer_->sampleRate() << " Hz\n";
}

// The switch outlives the run; saved at once, as the player expects of a setting.
void GameWindow::ToggleMute() {
  const bool muted = !mixer_->muted();
  mixer_->SetMuted(muted);
  host_->ShowSound(muted);
  engine_->prefs().SetInt(kMutedPref, muted ? 1 : 0);
  engine_->SavePrefs().IgnoreError();  // a failure is told once, by the save-failure notice
  if (options_.verbose) std::cerr << "babycare: sound " << (muted ? "muted" : "on") << "\n";
}

}  // namespace

int RunGameWindow(const DesktopOptions& options) {
  if (kLoopOwnedByPage) {
    // The page goes on calling the loop after the stack below has unwound
    // (browser_page.h): the window lives on the heap for good.
    return (new GameWindow(options))->Run();
  }
  GameWindow window(options);
  return window.Run();
}

}  // namespace desktop_app
