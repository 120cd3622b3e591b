#pragma once
// How a host's address becomes the short code its room shows, and how the
// text a guest types becomes an address to join. Numbers only: nothing here
// looks a name up, so nothing can stall a frame.
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/peer_link.h"

namespace visit {

// The two private-network prefixes a code stands after.
inline constexpr std::string_view kPrefixHome = "192.168.";
inline constexpr std::string_view kPrefixOffice = "10.0.";
// What the address labels show before anything is typed.
inline constexpr std::string_view kAddressPlaceholder = "ex. 0.123";

// "x.y" for 192.168.x.y and 10.0.x.y; the whole address otherwise.
std::string HostCode(platform::Ipv4 address);

// The address to show a code for, from the machine's own: the first under
// one of the two prefixes, else the first one, else 127.0.0.1.
platform::Ipv4 PickOwnAddress(const std::vector<platform::Ipv4>& own);

// The typed text without the spaces (and tabs, line ends) around it.
std::string_view TrimEntry(std::string_view text);

// True when the typed text, trimmed, can start a join: not empty, not the placeholder.
bool IsConnectableEntry(std::string_view text);

// The address that `text` (trimmed) names: a whole IPv4 address as typed, or a code
// "x.y" after the prefix of the guest's own network (`own`; 192.168. when
// `own` is under neither prefix). False for anything else.
bool AddressFromEntry(std::string_view text, platform::Ipv4 own, platform::Ipv4& out);

}  // namespace visit
