// Interfaces of the test's own network namespace, which nothing is ever sent
// to: the program only reports their addresses. Each is one end of a veth
// pair, both ends up (so that it has a carrier), with an address when one
// is given.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// A name of at most 13 bytes: its peer's is two more.
inline bool AddInterface(const std::string& name, const std::string& address = "") {
  std::string command = "ip link add " + name + " type veth peer name " + name + "-p && ip link set " + name +
                        "-p up && ip link set " + name + " up";
  if (!address.empty()) command += " && ip addr add " + address + "/24 dev " + name;
  return std::system(command.c_str()) == 0;
}

inline bool SetInterfaceAddress(const std::string& name, const std::string& address) {
  return std::system(("ip addr flush dev " + name + " && ip addr add " + address + "/24 dev " + name).c_str()) == 0;
}

inline bool RemoveInterface(const std::string& name) {
  return std::system(("ip link del " + name).c_str()) == 0;
}

// A fixture whose machine has an address on a network (quorval0,
// 192.0.2.10), as one whose runs are scheduled has: a scheduled run never
// sends a loopback address.
template <typename Base>
class OnANetwork : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    if (this->IsSkipped()) return;
    if (!AddInterface("quorval0", "192.0.2.10")) GTEST_SKIP() << "cannot add a test interface here";
  }
  void TearDown() override { RemoveInterface("quorval0"); }
};
