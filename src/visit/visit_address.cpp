/*
 * Turns IPv4 numbers into short room codes and typed text back into numbers. HostCode drops the
 * first two octets under a known prefix; AddressFromEntry puts them back, choosing the prefix from
 * the guest's own address. Both entry checks trim first, so raw field text can be passed in.
 */
#include "visit/visit_address.h"

namespace visit {

namespace {

bool UnderHome(platform::Ipv4 a) { return (a >> 16) == 0xC0A8; }    // 192.168.
bool UnderOffice(platform::Ipv4 a) { return (a >> 16) == 0x0A00; }  // 10.0.

}  // namespace

std::string HostCode(platform::Ipv4 a) {
  if (UnderHome(a) || UnderOffice(a)) return std::to_string((a >> 8) & 255) + "." + std::to_string(a & 255);
  return platform::FormatIpv4(a);
}

platform::Ipv4 PickOwnAddress(const std::vector<platform::Ipv4>& own) {
  for (platform::Ipv4 a : own)
    if (UnderHome(a) || UnderOffice(a)) return a;
  return own.empty() ? 0x7F000001 : own.front();
}

std::string_view TrimEntry(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsConnectableEntry(std::string_view text) {
  text = TrimEntry(text);
  return !text.empty() && text != kAddressPlaceholder;
}

bool AddressFromEntry(std::string_view text, platform::Ipv4 own, platform::Ipv4& out) {
  text = TrimEntry(text);
  // 15 characters is the longest dotted address, as in 255.255.255.255.
  if (!IsConnectableEntry(text) || text.size() > 15) return false;
  if (platform::ParseIpv4(text, out)) return true;
  const std::string prefix(UnderOffice(own) ? kPrefixOffice : kPrefixHome);
  return platform::ParseIpv4(prefix + std::string(text), out);
}

}  // namespace visit
