// Interfaces of the test's own network namespace, which nothing is ever sent
// to: the program only reports their addresses. Each is one end of a veth
// pair, both ends up (so that it has a carrier), with an address when one
// is given.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// Its peer named `peer`, or the name and "-p" (a name of at most 13 bytes
// then). The kernel tells of the carrier a moment later (its link watch runs
// deferred, longer on a busy machine): it returns once the link shows up.
inline bool AddInterface(const std::string& name, const std::string& address = "", const std::string& peer = "") {
  const std::string other = peer.empty() ? name + "-p" : peer;
  std::string command = "ip link add " + name + " type veth peer name " + other + " && ip link set " + other +
                        " up && ip link set " + name + " up";
  if (!address.empty()) command += " && ip addr add " + address + (address.find('/') == std::string::npos ? "/24" : "") + " dev " + name;
  command += " && for i in $(seq 100); do ip -o link show " + name + " | grep -q 'state UP' && exit 0; sleep 0.05; done; exit 1";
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
