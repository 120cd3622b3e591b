/*
 * Checks how a visitor's typed entry becomes an IPv4 address and how an address is shortened back
 * to a code. Literals go through ParseIpv4 first, so the packed values handed to HostCode,
 * PickOwnAddress and AddressFromEntry depend on the parser, which the last test pins on its own.
 * The entry table runs each text through both the button check and the address step, because the
 * two may disagree.
 */
#include "visit/visit_address.h"

#include <gtest/gtest.h>

namespace visit {
namespace {

// A failed parse is reported with its text but does not stop the test, which goes on with whatever
// value is left in the result.
platform::Ipv4 Ip(const char* text) {
  platform::Ipv4 a = 0;
  EXPECT_TRUE(platform::ParseIpv4(text, a)) << text;
  return a;
}

TEST(VisitAddress, HostCodeIsTheLastTwoNumbersOnAPrivateNetwork) {
  EXPECT_EQ(HostCode(Ip("192.168.0.123")), "0.123");
  EXPECT_EQ(HostCode(Ip("10.0.4.5")), "4.5");
  EXPECT_EQ(HostCode(Ip("172.16.3.9")), "172.16.3.9");
  EXPECT_EQ(HostCode(Ip("10.1.2.3")), "10.1.2.3");
}

TEST(VisitAddress, OwnAddressPrefersAPrivateNetwork) {
  // The private address is listed second, so simply taking the first element would fail here.
  EXPECT_EQ(PickOwnAddress({Ip("172.17.0.1"), Ip("192.168.1.20")}), Ip("192.168.1.20"));
  EXPECT_EQ(PickOwnAddress({Ip("172.17.0.1")}), Ip("172.17.0.1"));
  EXPECT_EQ(PickOwnAddress({}), Ip("127.0.0.1"));
}

TEST(VisitAddress, EntryTable) {
  const platform::Ipv4 home = Ip("192.168.7.7"), office = Ip("10.0.9.9"), other = Ip("172.16.0.2");
  const struct {
    const char* text;
    platform::Ipv4 own;
    bool connectable;     // the connect button shows
    const char* address;  // what it joins; null: nothing
  } cases[] = {
      {"", home, false, nullptr},
      {"ex. 0.123", home, false, nullptr},
      {"0.123", home, true, "192.168.0.123"},
      {"0.123", office, true, "10.0.0.123"},
      {"0.123", other, true, "192.168.0.123"},
      {"127.0.0.1", home, true, "127.0.0.1"},
      {"10.0.3.4", home, true, "10.0.3.4"},
      {"hello", home, true, nullptr},  // shows the button; names no address
      {"1.2.3", home, true, nullptr},
      {"0.256", home, true, nullptr},
      {"0.12 ", home, true, "192.168.0.12"},  // spaces around the entry are trimmed
      {" 127.0.0.1", home, true, "127.0.0.1"},
      {"\t0.5\n", office, true, "10.0.0.5"},
      {"   ", home, false, nullptr},
      {" ex. 0.123 ", home, false, nullptr},
      {"0. 12", home, true, nullptr},  // a space inside is no address
      {"-1.5", home, true, nullptr},
      {"localhost", home, true, nullptr},  // never a name lookup
      {"1..2", home, true, nullptr},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsConnectableEntry(c.text), c.connectable) << c.text;
    platform::Ipv4 out = 0;
    const bool formed = AddressFromEntry(c.text, c.own, out);
    EXPECT_EQ(formed, c.address != nullptr) << c.text;
    // A null address must not reach the string comparison, and the result is read only when one
    // was formed.
    if (c.address && formed) {
      EXPECT_EQ(platform::FormatIpv4(out), c.address) << c.text;
    }
  }
}

TEST(VisitAddress, ParseIpv4TakesFourNumbersOnly) {
  platform::Ipv4 a = 0;
  for (const char* bad : {"", "1.2.3.4.", ".1.2.3", "1.2.3.4.5", "1.2.3.x", "1.2.3.1000", "1.2.3.+4", "1.2.3. 4"})
    EXPECT_FALSE(platform::ParseIpv4(bad, a)) << bad;
  ASSERT_TRUE(platform::ParseIpv4("255.0.10.1", a));
  // The first number sits in the highest byte: 255, 0, 10, 1 become FF, 00, 0A, 01.
  EXPECT_EQ(a, 0xFF000A01u);
}

}  // namespace
}  // namespace visit
