// The browser page's RtcBridge: the functions of platform/web/webrtc_link.js,
// which the browser build links as an emscripten JS library.
#include "platform/net/webrtc_peer_transport.h"

#if defined(__EMSCRIPTEN__)
extern "C" {
void babycare_rtc_host();
void babycare_rtc_join(const char* code, int timeoutMilliseconds);
int babycare_rtc_send(const std::uint8_t* bytes, int length, int reliable);
void babycare_rtc_close();
// The oldest event: its kind (the order of RtcBridge::EventKind) with at most
// `capacity` of its bytes or text at `buffer` and their count at `*length`;
// -1 when there is none.
int babycare_rtc_next(std::uint8_t* buffer, int capacity, int* length);
}
#endif

namespace platform {

#if defined(__EMSCRIPTEN__)
namespace {

// A message with its sequence number; texts are shorter.
constexpr int kEventCapacity = static_cast<int>(kMaxPeerMessageBytes) + 4;

class BrowserRtcBridge : public RtcBridge {
 public:
  void Host() override { babycare_rtc_host(); }
  void Join(const std::string& code, int timeoutMilliseconds) override {
    babycare_rtc_join(code.c_str(), timeoutMilliseconds);
  }
  bool Send(const std::vector<std::uint8_t>& bytes, bool reliable) override {
    return babycare_rtc_send(bytes.data(), static_cast<int>(bytes.size()), reliable ? 1 : 0) != 0;
  }
  void Close() override { babycare_rtc_close(); }
  bool Next(Event& out) override {
    buffer_.resize(kEventCapacity);
    int length = 0;
    const int kind = babycare_rtc_next(buffer_.data(), kEventCapacity, &length);
    if (kind < 0 || kind > static_cast<int>(EventKind::RoomEnded)) return false;
    if (length < 0 || length > kEventCapacity) length = 0;
    out.kind = static_cast<EventKind>(kind);
    out.bytes.assign(buffer_.begin(), buffer_.begin() + length);
    out.text.assign(buffer_.begin(), buffer_.begin() + length);
    return true;
  }

 private:
  std::vector<std::uint8_t> buffer_;
};

}  // namespace

std::unique_ptr<RtcBridge> MakeBrowserRtcBridge() { return std::make_unique<BrowserRtcBridge>(); }

#else

std::unique_ptr<RtcBridge> MakeBrowserRtcBridge() { return nullptr; }

#endif

}  // namespace platform
