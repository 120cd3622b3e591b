/*
 * Drives a platform::Engine from text: each script line becomes one call on the runner, and what
 * it finds goes out as JSON lines. Start builds the engine and keeps raw pointers to the clock and
 * host it hands over, so it has to succeed before a command runs. RunScript feeds RunLine, which
 * splits a line, finds its row in the Commands table and calls the row's handler. Commands that
 * let time pass go through RunFrames, which moves engine and clock together. Failed commands end
 * in Error, which counts and prints but does not stop the script; only quit_ does.
 */
#include "sim_runner.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>
#include <string_view>
#include <thread>

#include "app/game_scenes.h"
#include "platform/core/json_text.h"
#include "platform/media/camera.h"
#include "platform/net/peer_link.h"
#include "platform/physics/shapes3d.h"
#include "platform/scene/scene_json.h"
#include "platform/store/sqlite_preference_store.h"
#include "platform/ui/language.h"
#include "platform/ui/ui.h"
#include "script.h"

namespace sim {

using platform::Json;

namespace {

// Matches whole lower-case words; these have to stay in step with the usage text of the "key" row.
// An unknown word gives nullopt, which CmdKey turns into an error line.
std::optional<platform::Key> ParseKey(const std::string& word) {
  using platform::Key;
  if (word == "back") return Key::Back;
  if (word == "escape") return Key::Escape;
  if (word == "up") return Key::Up;
  if (word == "down") return Key::Down;
  if (word == "left") return Key::Left;
  if (word == "right") return Key::Right;
  if (word == "space") return Key::Space;
  return std::nullopt;
}

// The type goes out beside the value because the number or text alone would not tell an int 1 from
// a float 1.
Json PrefJson(const platform::PrefValue& v) {
  switch (v.type) {
    case platform::PrefType::Int:
      return {{"type", "int"}, {"value", v.i}};
    case platform::PrefType::Float:
      return {{"type", "float"}, {"value", platform::FloatJson(v.f)}};
    case platform::PrefType::String:
      return {{"type", "string"}, {"value", v.s}};
  }
  // Reached only if the type is none of the three above; the preference then prints as null.
  return nullptr;
}
}  // namespace

// The command language, in the order of the README: what --help lists, how
// a line is dispatched and what a wrong number of words answers.
std::span<const SimRunner::Command> SimRunner::Commands() {
  // The two numbers bound the words after the name, and handlers index their words relying on
  // them. "frames" with 1, 2 means w has 2 or 3 entries, so CmdFrames may read w[1] at once but
  // tests for size 3 before w[2]. Widening a row's range therefore needs a matching test in its
  // handler.
  static constexpr Command kCommands[] = {
      {"load", 1, 1, "load SCENE", "load a scene by build index or name (the run starts in scene 0)",
       &SimRunner::CmdLoad},
      {"frames", 1, 2, "frames N [DT]", "run N frames of DT seconds (default: --dt)", &SimRunner::CmdFrames},
      {"wait", 1, 1, "wait SECONDS",
       "run frames of the default frame time until SECONDS of the game's time have passed (the wall clock is not read: "
       "use wait-real for that)",
       &SimRunner::CmdWait},
      {"wait-real", 1, 1, "wait-real SECONDS",
       "run frames of the default frame time, paced by the wall clock, until SECONDS (0 to 60) of real time have "
       "passed (for a peer in another process)",
       &SimRunner::CmdWaitReal},
      {"tap", 1, 1, "tap OBJECT",
       "press, and a frame later release, where the screen shows the object (interface rect or shape centre)",
       &SimRunner::CmdTap},
      {"tap-at", 2, 2, "tap-at X Y", "press at pixel X Y, run a frame, release, run a frame", &SimRunner::CmdTapAt},
      {"drag", 5, 5, "drag X1 Y1 X2 Y2 FRAMES", "press at X1 Y1, move to X2 Y2 over FRAMES frames, release",
       &SimRunner::CmdDrag},
      {"press", 2, 2, "press X Y", "primary pointer goes down at pixel X Y (origin bottom-left, y up)",
       &SimRunner::CmdPress},
      {"move", 2, 2, "move X Y", "primary pointer moves to pixel X Y", &SimRunner::CmdMove},
      {"release", 0, 0, "release", "primary pointer goes up", &SimRunner::CmdRelease},
      {"key", 1, 2, "key back|escape|up|down|left|right|space [FRAMES]",
       "hold a key for FRAMES frames (default 1), then let go", &SimRunner::CmdKey},
      {"keyboard", 1, 1, "keyboard TEXT", "the open on-screen keyboard receives TEXT and reports done",
       &SimRunner::CmdKeyboard},
      {"host-answer", 1, 1, "host-answer TEXT", "the host answers a rewarded video: ReceiveRewardFromAndroid(TEXT)",
       &SimRunner::CmdHostAnswer},
      {"host-message", 2, 3, "host-message OBJECT METHOD [ARG]", "deliver an engine message from the host to an object",
       &SimRunner::CmdHostMessage},
      {"clock", 1, 1, "clock \"YYYY-MM-DD HH:MM:SS\" | clock +SECONDS", "set or advance the device clock",
       &SimRunner::CmdClock},
      {"pause", 0, 0, "pause", "the application is paused", &SimRunner::CmdPause},
      {"resume", 0, 0, "resume", "the application is resumed", &SimRunner::CmdResume},
      {"quit", 0, 0, "quit", "the application quits (saves flush); the script ends here", &SimRunner::CmdQuit},
      {"set-pref", 3, 3, "set-pref KEY int|float|string VALUE", "write a preference (not flushed)",
       &SimRunner::CmdSetPref},
      {"prefs", 0, 0, "prefs", "print the preference store: {\"prefs\": {KEY: {\"type\", \"value\"}}}",
       &SimRunner::CmdPrefs},
      {"save", 0, 0, "save", "flush the preference store to disk", &SimRunner::CmdSave},
      {"get", 1, 1, "get OBJECT.PART.FIELD",
       "print a field: {\"get\": PATH, \"value\": V}; OBJECT may be * (first carrier of PART)", &SimRunner::CmdGet},
      {"dump", 0, 0, "dump", "print every object: {\"dump\": {\"scene\", \"objects\"}}", &SimRunner::CmdDump},
      {"scene", 0, 0, "scene", "print the active scene: {\"scene\": {\"index\", \"name\"}}", &SimRunner::CmdScene},
      {"log", 0, 0, "log", "print log lines since the last log: {\"log\": [...]}", &SimRunner::CmdLog},
      {"host-calls", 0, 0, "host-calls",
       "print host calls since the last host-calls: {\"host-calls\": [{\"method\", \"args\"}]}",
       &SimRunner::CmdHostCalls},
  };
  // The table has static storage, so the span, and the row pointer RunLine keeps in running_, stay
  // valid after this returns.
  return kCommands;
}

// Static and built from the table alone, so it works without an engine, and a new row shows up
// here with no further edit.
std::string SimRunner::CommandHelp() {
  std::ostringstream text;
  text << "Script language (one command per line; # starts a comment; quote words with blanks):\n";
  for (const Command& c : Commands()) text << "  " << c.usage << "\n      " << c.help << "\n";
  text << "Every output line is one JSON object; errors print {\"error\": TEXT} and make the exit status 1.\n";
  return text.str();
}

// Only stores the options and binds the streams. Both streams are held by reference and have to
// outlive the runner; engine_ stays null until Start.
SimRunner::SimRunner(SimOptions options, std::ostream& out, std::ostream& diagnostics)
    : options_(std::move(options)), out_(out), diagnostics_(diagnostics) {}

SimRunner::~SimRunner() = default;

// Works through the options in order and returns at the first bad one. The store, clock, frame
// time and orientation are settled before the engine is built, the listen address after it, and
// the scene is loaded last.
platform::Status SimRunner::Start() {
  platform::EngineSetup setup;
  if (!options_.prefsFile.empty()) {
    // A store that cannot be had is told in the store's own one line (the
    // file, the reason, what to do) as the reason the run does not start.
    std::ostringstream said;
    // The store's messages are caught in a local stream because their destination depends on the
    // outcome: the returned error on failure, the diagnostics stream on success.
    auto store = platform::SqlitePreferenceStore::Open(options_.prefsFile, said);
    std::string text = said.str();
    if (!store) {
      while (!text.empty() && text.back() == '\n') text.pop_back();
      return platform::Status::Error(text.empty() ? "cannot open the preference store " + options_.prefsFile : text);
    }
    diagnostics_ << text;
    setup.prefs = std::move(store);
  }
  const auto start = platform::DateTime::Parse(options_.clock);
  if (!start) return platform::Status::Error("bad --clock \"" + options_.clock + "\", expected YYYY-MM-DD HH:MM:SS");
  auto clock = std::make_unique<platform::ManualClock>(*start);
  // The raw pointer has to be taken before the move on the next line, which leaves the local
  // unique_ptr null. The host below follows the same pattern.
  clock_ = clock.get();
  setup.clock = std::move(clock);
  auto host = std::make_unique<platform::RecordingHost>();
  host_ = host.get();
  if (options_.platform) host->SetStaticString("platformName", *options_.platform);
  setup.host = std::move(host);
  setup.assetsRoot = options_.assetsRoot;
  setup.seed = options_.seed;
  setup.screenWidth = options_.screenWidth;
  setup.screenHeight = options_.screenHeight;
  // Written as negated comparisons so that NaN, for which every comparison is false, is refused
  // too. Zero has to be refused because CmdWait divides by this value and CmdWaitReal uses it as
  // its step.
  if (!(options_.dt > 0.0) || !(options_.dt <= kMaxFrameSeconds))
    return platform::Status::Error("--dt must be a number of seconds > 0 and <= 3600");

  platform::ScreenOrientation orientation;
  if (!platform::ParseOrientation(options_.orientation.c_str(), &orientation))
    return platform::Status::Error("bad --orientation \"" + options_.orientation +
                                   "\", expected portrait, portrait-upside-down, landscape-left, landscape-right "
                                   "or auto");

  // From here the engine owns the store, clock and host, and setup has been moved from. clock_ and
  // host_ are good only as long as engine_ is.
  engine_ = std::make_unique<platform::Engine>(std::move(setup));
  engine_->Use<platform::PeerLinkSystem>().SetPort(static_cast<std::uint16_t>(options_.visitPort));
  engine_->Use<platform::PeerLinkSystem>().SetAcceptAnyAddress(options_.visitAnyAddress);
  // Only the first end of the pair is kept; the other is dropped, so nothing is there to answer.
  // This is in place before the first scene loads.
  if (!options_.visitNetwork)
    engine_->Use<platform::PeerLinkSystem>().SetTransport(platform::MakeMemoryPeerPair().first);
  // Every peer event goes to the output as it happens:
  // {"peer": {"event": NAME, "bytes": HEX (messages), "detail": TEXT (failures)}}.
  engine_->Use<platform::PeerLinkSystem>().SetObserver([this](const platform::PeerEvent& event) {
    Json peer{{"event", platform::PeerEventName(event.kind)}};
    if (event.kind == platform::PeerEventKind::Message) {
      static constexpr char kHex[] = "0123456789abcdef";
      std::string hex;
      // High half first, two digits a byte: 0xA7 gives 10 and 7, so "a7" is appended.
      for (std::uint8_t b : event.bytes) hex += {kHex[b >> 4], kHex[b & 15]};
      peer["bytes"] = hex;
    }
    if (!event.detail.empty()) peer["detail"] = event.detail;
    Print(Json{{"peer", peer}});
  });
  if (!options_.visitListen.empty()) {
    platform::Ipv4 listen = 0;
    if (!platform::ParseIpv4(options_.visitListen, listen))
      return platform::Status::Error("bad --visit-listen \"" + options_.visitListen + "\", expected an IPv4 address");
    engine_->Use<platform::PeerLinkSystem>().SetListenAddress(listen);
  }
  // Writes to the diagnostics stream and leaves errors_ alone, so this notice does not raise
  // errorCount. A failing save command is reported separately by CmdSave.
  engine_->SetSaveFailureNotice([this](const std::string& reason) {
    diagnostics_ << "babycare-sim: " << reason << " (the run goes on; later failures are only logged)\n";
  });
  // Orientation, language and scene list are set ahead of the load, so the first scene is already
  // built under them and its index can be found.
  engine_->screen().SetOrientation(orientation);
  if (!options_.language.empty()) engine_->Use<platform::Language>().SetCode(options_.language);
  engine_->SetSceneList(app::GameScenes());
  return engine_->LoadSceneNow(app::kLoaderScene);
}

// Ends the line without flushing. RunScript flushes once at its end; a caller that uses RunLine
// directly has to flush the stream itself to see lines at once.
void SimRunner::Print(const Json& line) { out_ << platform::JsonText(line) << '\n'; }

void SimRunner::Error(const std::string& text) {
  ++errors_;
  Print(Json{{"error", text}});
}

// quit_ is tested before the next line is read, so whatever follows quit stays unread in the
// stream.
void SimRunner::RunScript(std::istream& in) {
  std::string line;
  while (!quit_ && std::getline(in, line)) RunLine(line);
  out_.flush();
}

// Each line ends in exactly one way: a split error, nothing to do, a usage error, a handler call
// or an unknown command. A bad line is counted and the next one still runs.
void SimRunner::RunLine(const std::string& line) {
  SplitResult split = SplitScriptLine(line);
  if (!split.error.empty()) return Error(split.error + " in: " + line);
  // Blank lines and pure comments end here, with no output and no error. It also guarantees that
  // w[0] exists below.
  if (split.words.empty()) return;
  const Words& w = split.words;
  for (const Command& c : Commands()) {
    if (c.name != w[0]) continue;
    // The command name is not counted. "tap-at 10" has two words and so one argument, less than
    // the row's 2: the usage line is printed and the handler never runs.
    const int arguments = static_cast<int>(w.size()) - 1;
    if (arguments < c.minArguments || arguments > c.maxArguments) return Error("usage: " + std::string(c.usage));
    // Has to be set before the call, since UsageError reads the usage text through it.
    running_ = &c;
    return (this->*c.run)(w);
  }
  Error("unknown command \"" + w[0] + "\"");
}

// May be called only from a handler started by RunLine; running_ is null before the first command.
void SimRunner::UsageError() { Error("usage: " + std::string(running_->usage)); }

// The clock moves after the frame, so game code sees the time at which its frame began. The engine
// gets dt as a float while the clock adds the full double. A count of 0, or a quit already given,
// runs nothing.
void SimRunner::RunFrames(long count, double dt) {
  for (long i = 0; i < count && !quit_; ++i) {
    engine_->RunFrame(static_cast<float>(dt));
    clock_->Advance(dt);
    ReportUndelivered();
  }
}

// Called after every frame and from nowhere else. A message posted by host-answer or host-message
// is therefore reported during a later command that runs frames, not by the command that posted
// it, and each lost message counts as an error.
void SimRunner::ReportUndelivered() {
  for (const auto& m : engine_->TakeUndeliveredMessages())
    Error("message " + m.method + " for \"" + m.objectName + "\" found no active object handling it");
}

// ---------------------------------------------------------------- commands

void SimRunner::CmdLoad(const Words& w) {
  platform::Status s;
  // A word that reads as an integer is always an index, so a scene with such a name cannot be
  // loaded by name. The range is checked before the cast because a value like 4294967296 would
  // otherwise wrap to 0 and load the first scene.
  if (auto index = ParseInteger(w[1]))
    s = *index >= INT_MIN && *index <= INT_MAX ? engine_->LoadSceneNow(static_cast<int>(*index))
                                               : platform::Status::Error("no scene with build index " + w[1]);
  else {
    // Keeps the index stored in the entry, not its position in the list. If two scenes share a
    // name, the later entry wins.
    int found = -1;
    for (const auto& e : engine_->sceneList())
      if (e.name == w[1]) found = e.index;
    s = found >= 0 ? engine_->LoadSceneNow(found) : platform::Status::Error("no scene named \"" + w[1] + "\"");
  }
  if (!s) Error(s.message());
}

// DT may be 0 here, unlike --dt: "frames 3 0" runs three frames in which no time passes.
void SimRunner::CmdFrames(const Words& w) {
  auto n = ParseInteger(w[1]);
  if (!n || *n < 0 || *n > kMaxFramesPerCommand) return Error("frames: N must be a whole number from 0 to 10000000");
  double dt = options_.dt;
  if (w.size() == 3) {
    auto parsed = ParseNumber(w[2]);
    if (!parsed || *parsed < 0.0 || *parsed > kMaxFrameSeconds)
      return Error("frames: DT must be a number of seconds from 0 to 3600");
    dt = *parsed;
  }
  RunFrames(static_cast<long>(*n), dt);
}

// Turns seconds into a frame count, rounded up so that at least the time asked for passes. With dt
// 1/60, "wait 1" runs 60 frames, and "wait 0.02" is 1.2 frames and so runs 2. "wait 0" runs none.
void SimRunner::CmdWait(const Words& w) {
  auto seconds = ParseNumber(w[1]);
  if (!seconds || *seconds < 0.0) return Error("wait: SECONDS must be a number >= 0");
  // A whisker under a whole frame count still counts as that count.
  const double frames = std::ceil(*seconds / options_.dt - 1e-9);
  // Compared while still a double, because casting a value too large for long is undefined.
  if (frames > kMaxFramesPerCommand) return Error("wait: too long for one command");
  RunFrames(static_cast<long>(frames), options_.dt);
}

// Runs one frame per step until the deadline. With dt 0.05 and quick frames, 0.12 seconds gives
// frames at 0, 0.05 and 0.10, then a last sleep to 0.12. With 0 seconds the deadline has already
// come and no frame runs.
void SimRunner::CmdWaitReal(const Words& w) {
  auto seconds = ParseNumber(w[1]);
  if (!seconds || !(*seconds >= 0.0) || *seconds > 60.0)
    return Error("wait-real: SECONDS must be a number from 0 to 60");
  using Clock = std::chrono::steady_clock;
  const auto until =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(*seconds));
  const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options_.dt));
  // next advances by whole steps from the start, not from the current time, so a slow frame is
  // followed by a shorter sleep, or none, and the pace catches up.
  for (auto next = Clock::now(); Clock::now() < until; next += step) {
    RunFrames(1, options_.dt);
    // Capped at the deadline so that a long frame time cannot make the command overrun by most of
    // a step.
    std::this_thread::sleep_until(std::min(next + step, until));
  }
}

// Feeds the input and runs no frame, as do move and release. A script puts frames commands between
// them to shape a gesture that tap and drag do not cover.
void SimRunner::CmdPress(const Words& w) {
  auto x = ParseNumber(w[1]);
  auto y = ParseNumber(w[2]);
  if (!x || !y) return UsageError();
  engine_->input().FeedPointerDown({static_cast<float>(*x), static_cast<float>(*y)});
}

void SimRunner::CmdMove(const Words& w) {
  auto x = ParseNumber(w[1]);
  auto y = ParseNumber(w[2]);
  if (!x || !y) return UsageError();
  engine_->input().FeedPointerMove({static_cast<float>(*x), static_cast<float>(*y)});
}

void SimRunner::CmdRelease(const Words&) { engine_->input().FeedPointerUp(); }

void SimRunner::CmdKey(const Words& w) {
  auto key = ParseKey(w[1]);
  if (!key) return Error("key: unknown key \"" + w[1] + "\"");
  long frames = 1;
  if (w.size() == 3) {
    auto n = ParseInteger(w[2]);
    if (!n || *n < 1 || *n > kMaxFramesPerCommand) return Error("key: FRAMES must be a whole number >= 1");
    frames = static_cast<long>(*n);
  }
  // The key goes up after the last frame, and no further frame is run here; frames that follow the
  // release have to come from a later command.
  engine_->input().FeedKeyDown(*key);
  RunFrames(frames, options_.dt);
  engine_->input().FeedKeyUp(*key);
}

// TEXT replaces what the keyboard held and is not appended. Clearing active means a second
// keyboard command fails until the game opens a keyboard again.
void SimRunner::CmdKeyboard(const Words& w) {
  auto keyboard = engine_->input().keyboard();
  if (!keyboard || !keyboard->active) return Error("keyboard: no on-screen keyboard is open");
  keyboard->text = w[1];
  keyboard->done = true;
  keyboard->active = false;
}

void SimRunner::CmdHostAnswer(const Words& w) {
  engine_->PostMessage(app::kHostAnswerReceiver, "ReceiveRewardFromAndroid", w[1]);
}

void SimRunner::CmdHostMessage(const Words& w) {
  // Size 4 counts the command word too. Without ARG the message carries an empty string.
  engine_->PostMessage(w[1], w[2], w.size() == 4 ? w[3] : std::string());
}

void SimRunner::CmdClock(const Words& w) {
  // The leading sign alone decides between an offset and a full date, so a minus sign is read as
  // an offset as well. Neither form runs a frame.
  if (!w[1].empty() && (w[1][0] == '+' || w[1][0] == '-')) {
    auto seconds = ParseNumber(w[1]);
    if (!seconds) return Error("clock: bad number of seconds \"" + w[1] + "\"");
    clock_->Advance(*seconds);
    return;
  }
  auto when = platform::DateTime::Parse(w[1]);
  if (!when) return Error("clock: expected \"YYYY-MM-DD HH:MM:SS\", got \"" + w[1] + "\"");
  clock_->Set(*when);
}

void SimRunner::CmdPause(const Words&) { engine_->SendAppPause(true); }

void SimRunner::CmdResume(const Words&) { engine_->SendAppPause(false); }

void SimRunner::CmdQuit(const Words&) {
  // The engine is told first, while it is still whole; the flag then ends RunScript's loop and
  // makes any later RunFrames do nothing.
  engine_->SendAppQuit();
  quit_ = true;
}

void SimRunner::CmdSetPref(const Words& w) {
  auto& prefs = engine_->prefs();
  if (w[2] == "int") {
    auto v = ParseInteger(w[3]);
    // Checked before the cast, so 2147483648 is an error line and not a wrapped negative number in
    // the store.
    if (!v || *v < INT32_MIN || *v > INT32_MAX) return Error("set-pref: \"" + w[3] + "\" is not a 32-bit integer");
    prefs.SetInt(w[1], static_cast<int>(*v));
  } else if (w[2] == "float") {
    auto v = ParseNumber(w[3]);
    if (!v) return Error("set-pref: \"" + w[3] + "\" is not a number");
    prefs.SetFloat(w[1], static_cast<float>(*v));
  } else if (w[2] == "string") {
    prefs.SetString(w[1], w[3]);
  } else {
    Error("set-pref: type must be int, float or string");
  }
}

void SimRunner::CmdPrefs(const Words&) {
  // Made an object explicitly so that an empty store prints as {} and not as null. CmdHostCalls
  // does the same with an array.
  Json all = Json::object();
  for (const auto& [key, value] : engine_->prefs().Entries()) all[key] = PrefJson(value);
  Print(Json{{"prefs", std::move(all)}});
}

void SimRunner::CmdSave(const Words&) {
  if (platform::Status s = engine_->SavePrefs(); !s) Error("save: " + s.message());
}

// The resolver explains a failure through error, which goes out together with the path. A found
// value is moved into the line after the requested path.
void SimRunner::CmdGet(const Words& w) {
  std::string error;
  auto value = platform::ResolveFieldPath(*engine_, w[1], error);
  if (!value) return Error("get " + w[1] + ": " + error);
  Print(Json{{"get", w[1]}, {"value", std::move(*value)}});
}

void SimRunner::CmdDump(const Words&) { Print(Json{{"dump", platform::DescribeScene(*engine_)}}); }

void SimRunner::CmdScene(const Words&) {
  Print(Json{{"scene", {{"index", engine_->activeSceneIndex()}, {"name", engine_->activeSceneName()}}}});
}

void SimRunner::CmdLog(const Words&) { Print(Json{{"log", engine_->log().TakeLines()}}); }

void SimRunner::CmdHostCalls(const Words&) {
  Json calls = Json::array();
  for (const auto& call : host_->TakeCalls()) calls.push_back({{"method", call.method}, {"args", call.args}});
  Print(Json{{"host-calls", std::move(calls)}});
}

// The press gets a frame of its own before the release, and the release gets one before the next
// command, so a tap always costs two frames of game time.
void SimRunner::TapPixel(glm::vec2 pixel) {
  engine_->input().FeedPointerDown(pixel);
  RunFrames(1, options_.dt);
  engine_->input().FeedPointerUp();
  RunFrames(1, options_.dt);
}

// The pixel at which a live camera sees `world` within its view and depth
// range: overlay cameras (drawn later, higher depth) first, as a touch tries them.
void SimRunner::CmdTap(const Words& w) {
  // The pixel is worked out once, before the press. If the object moves during the pressed frame,
  // the pointer does not follow it.
  platform::SceneObject* object = engine_->FindAny(w[1]);
  if (!object) return Error("tap: no object \"" + w[1] + "\"");
  std::string error;
  const std::optional<glm::vec2> pixel = platform::ScreenPointOf(*engine_, *object, w[1], error);
  if (!pixel) return Error("tap: " + error);
  TapPixel(*pixel);
}

void SimRunner::CmdTapAt(const Words& w) {
  auto x = ParseNumber(w[1]);
  auto y = ParseNumber(w[2]);
  if (!x || !y) return UsageError();
  TapPixel({static_cast<float>(*x), static_cast<float>(*y)});
}

// Reads every argument before feeding any input, so a bad line leaves the pointer as it was. A
// full drag takes FRAMES + 2 frames: one after the press, one per move and one after the release.
void SimRunner::CmdDrag(const Words& w) {
  std::optional<double> v[4];
  // w[0] is the command name, so the coordinates are words 1 to 4 and FRAMES is word 5.
  for (int i = 0; i < 4; ++i) v[i] = ParseNumber(w[i + 1]);
  auto frames = ParseInteger(w[5]);
  if (!v[0] || !v[1] || !v[2] || !v[3]) return Error("drag: coordinates must be numbers");
  if (!frames || *frames < 1 || *frames > kMaxFramesPerCommand) return Error("drag: FRAMES must be a whole number >= 1");
  const glm::vec2 from(static_cast<float>(*v[0]), static_cast<float>(*v[1]));
  const glm::vec2 to(static_cast<float>(*v[2]), static_cast<float>(*v[3]));
  engine_->input().FeedPointerDown(from);
  RunFrames(1, options_.dt);
  for (long long i = 1; i <= *frames && !quit_; ++i) {
    // Counting from 1 makes the first move leave the pressed point and the last one use the ratio
    // 1. From x 0 to 100 over 4 frames the pointer goes to 25, 50, 75 and 100.
    engine_->input().FeedPointerMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(*frames)));
    RunFrames(1, options_.dt);
  }
  engine_->input().FeedPointerUp();
  RunFrames(1, options_.dt);
}

}  // namespace sim
