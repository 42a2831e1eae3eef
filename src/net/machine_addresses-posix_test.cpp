#include <gtest/gtest.h>

#include <string>

#include "net/local_address.h"
#include "net/machine_addresses.h"

namespace {

// Every Linux machine has its loopback interface, under that name.
TEST(InterfaceAddress, TheLoopbackInterfaceByItsName) {
  Ipv4Address address = 0;
  ASSERT_EQ(InterfaceAddress("lo", address), InterfaceFinding::kAddress);
  EXPECT_EQ(AddressToText(address).View(), "127.0.0.1");
  EXPECT_EQ(InterfaceAddress("Lo", address), InterfaceFinding::kNoInterface);  // names are case-sensitive
  EXPECT_EQ(InterfaceAddress(std::string("lo\0", 3), address), InterfaceFinding::kNoInterface);
  EXPECT_EQ(InterfaceAddress("lo ", address), InterfaceFinding::kNoInterface);
}

}  // namespace
