#include "net/local_address.h"

#include <gtest/gtest.h>

#include <cstring>

#include "net/machine_addresses.h"

namespace {

Ipv4Address Octets(unsigned char a, unsigned char b, unsigned char c, unsigned char d) {
  const unsigned char octets[4] = {a, b, c, d};
  Ipv4Address address = 0;
  std::memcpy(&address, octets, sizeof address);
  return address;
}

AddressList ListOf(int count) {
  AddressList list;
  for (int i = 0; i < count; ++i) list.Add(Octets(10, 0, static_cast<unsigned char>(i / 256), static_cast<unsigned char>(i % 256)));
  return list;
}

struct IndexCase {
  std::int32_t index;
  int list_size;
  const char* expected;
};

TEST(LocalAddress, TheIndexSelectsFromTheList) {
  const IndexCase cases[] = {
      {0, 3, "10.0.0.0"},       {2, 3, "10.0.0.2"},
      {1, 1, "0.0.0.0"},        // past the end of a one-address list
      {-1, 3, "0.0.0.0"},       // below 0
      {1000, 3, "0.0.0.0"},     // taken as 250
      {1000, 251, "10.0.0.250"},
      {250, 251, "10.0.0.250"},
      {249, 250, "10.0.0.249"},
      {0, 0, "0.0.0.0"},        // no address at all
  };
  for (const IndexCase& c : cases) {
    EXPECT_EQ(AddressToText(SelectAddress(ListOf(c.list_size), c.index)).View(), c.expected)
        << "index " << c.index << " of " << c.list_size;
  }
}

TEST(LocalAddress, AListKeepsNoMoreThanAnIndexCanReach) {
  EXPECT_EQ(ListOf(300).count, 251);
}

TEST(LocalAddress, WritesDottedQuads) {
  EXPECT_EQ(AddressToText(0).View(), "0.0.0.0");
  EXPECT_EQ(AddressToText(Octets(192, 168, 1, 20)).View(), "192.168.1.20");
  EXPECT_EQ(AddressToText(Octets(10, 0, 0, 255)).View(), "10.0.0.255");
  EXPECT_EQ(AddressToText(Octets(255, 255, 255, 255)).View(), "255.255.255.255");
}

TEST(LocalAddress, PrivateReservedAndNoNetworkRanges) {
  struct Case {
    Ipv4Address address;
    bool is_public;
    bool no_network;
  };
  const Case cases[] = {
      {Octets(0, 0, 0, 0), false, true},          {Octets(0, 1, 2, 3), false, true},
      {Octets(127, 0, 0, 1), false, true},        {Octets(127, 255, 255, 255), false, true},
      {Octets(10, 0, 0, 1), false, false},        {Octets(100, 64, 0, 1), false, false},
      {Octets(100, 127, 255, 255), false, false}, {Octets(100, 128, 0, 1), true, false},
      {Octets(100, 63, 255, 255), true, false},   {Octets(169, 254, 1, 1), false, false},
      {Octets(172, 16, 0, 1), false, false},      {Octets(172, 31, 255, 255), false, false},
      {Octets(172, 32, 0, 1), true, false},       {Octets(172, 15, 255, 255), true, false},
      {Octets(192, 168, 1, 20), false, false},    {Octets(192, 169, 0, 1), true, false},
      {Octets(1, 0, 0, 1), true, false},          {Octets(203, 0, 113, 7), true, false},
      {Octets(126, 255, 255, 255), true, false},  {Octets(128, 0, 0, 1), true, false},
      // One byte off a range that no one reaches stays public.
      {Octets(8, 254, 0, 1), true, false},        {Octets(169, 1, 2, 3), true, false},
      {Octets(169, 253, 255, 255), true, false},  {Octets(169, 255, 0, 1), true, false},
      {Octets(254, 169, 0, 1), false, false},     {Octets(198, 17, 255, 255), true, false},
      {Octets(198, 20, 0, 1), true, false},       {Octets(198, 18, 0, 1), false, false},
      {Octets(223, 255, 255, 255), true, false},  {Octets(224, 0, 0, 1), false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsPublicAddress(c.address), c.is_public) << AddressToText(c.address).View();
    EXPECT_EQ(IsNoNetworkAddress(c.address), c.no_network) << AddressToText(c.address).View();
  }
}

TEST(LocalAddress, AnInterfaceThatIsNotThereGivesNoAddress) {
  Ipv4Address address = Octets(1, 2, 3, 4);
  EXPECT_EQ(InterfaceAddress("quorval-no-such-interface", address), InterfaceFinding::kNoInterface);
  EXPECT_EQ(InterfaceAddress("", address), InterfaceFinding::kNoInterface);
  EXPECT_EQ(address, Octets(1, 2, 3, 4));
}

}  // namespace
