// Fuzz target: what the host sends. The first byte picks the scene the
// messages meet (its build index modulo the scene count); each further line
// is either "OBJECT<TAB>METHOD<TAB>ARG" (an engine message; ARG may be
// absent) or, without a tab, a host answer to a rewarded video
// (ReceiveRewardFromAndroid to the ad facade). A frame runs after each line
// and the figures are checked.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/game_scenes.h"
#include "fuzz_support.h"
#include "invariants.h"
#include "publisher/ad_empty.h"

namespace {

constexpr std::size_t kMaxLines = 200;

void Deliver(platform::Engine& engine, const std::string& line) {
  const std::size_t tab = line.find('\t');
  if (tab == std::string::npos) {
    engine.PostMessage(app::kHostAnswerReceiver, std::string(publisher::AdEmpty::kAnswerMethod), line);
    return;
  }
  const std::size_t tab2 = line.find('\t', tab + 1);
  const std::string object = line.substr(0, tab);
  const std::string method = line.substr(tab + 1, tab2 == std::string::npos ? std::string::npos : tab2 - tab - 1);
  const std::string arg = tab2 == std::string::npos ? std::string() : line.substr(tab2 + 1);
  engine.PostMessage(object, method, arg);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return -1;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (harness::IsKnownFault("invalid-utf8") && !harness::IsValidUtf8(text)) return -1;
  const std::vector<std::string> lines = harness::SplitLines(text);
  if (lines.size() > kMaxLines) return -1;

  harness::FreshRunner fresh;
  platform::Engine& engine = fresh.runner->engine();
  const int scenes = static_cast<int>(engine.sceneList().size());
  const int scene = scenes > 0 ? data[0] % scenes : 0;
  engine.RunFrame(1.0f / 60.0f);  // the facade settles in the loader first
  if (scene != app::kLoaderScene) (void)engine.LoadSceneNow(scene);
  engine.RunFrame(1.0f / 60.0f);
  for (const auto& line : lines) {
    Deliver(engine, line);
    engine.RunFrame(1.0f / 60.0f);
    (void)engine.TakeUndeliveredMessages();
    harness::RequireFigures(engine, text);
  }
  return 0;
}
