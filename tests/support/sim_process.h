#pragma once
// A babycare-sim process run by a test: a free loopback UDP port for its
// visit, and its JSON output lines read back once it has finished.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sim_process {

// A UDP port that was free a moment ago on 127.0.0.1 (bound to port 0, read back, closed).
inline int FreeLoopbackPort() {
  const int s = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  socklen_t n = sizeof a;
  int port = 0;
  if (s >= 0 && bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0)
    port = ntohs(a.sin_port);
  if (s >= 0) close(s);
  return port;
}

// The output's JSON lines; `get` results by path, in order.
struct Output {
  std::vector<nlohmann::json> lines;
  std::vector<nlohmann::json> Gets(const std::string& path) const {
    std::vector<nlohmann::json> out;
    for (const auto& l : lines)
      if (l.contains("get") && l["get"] == path) out.push_back(l["value"]);
    return out;
  }
  int Peer(const std::string& event) const {
    int n = 0;
    for (const auto& l : lines) n += l.contains("peer") && l["peer"]["event"] == event;
    return n;
  }
  std::string Errors() const {
    std::string out;
    for (const auto& l : lines)
      if (l.contains("error") || l.is_null()) out += l.dump() + "\n";
    return out;
  }
};

// Reads the process's output to its end and closes it.
inline Output Finish(FILE* f) {
  Output out;
  char buffer[4096];
  std::string text;
  while (fgets(buffer, sizeof buffer, f)) text += buffer;
  pclose(f);
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    out.lines.push_back(nlohmann::json::parse(line, nullptr, false));
    if (out.lines.back().is_discarded()) out.lines.back() = nlohmann::json();
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return out;
}

}  // namespace sim_process
