#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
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

// In a child with a host name of its own (user and UTS namespaces): whether
// LocalHostName gives `expected` for the name `name`; 77 when the
// namespaces cannot be made here.
int HostNameCase(const std::string& name, std::string_view expected) {
  const pid_t child = fork();
  if (child == 0) {
    if (unshare(CLONE_NEWUSER | CLONE_NEWUTS) != 0 || sethostname(name.data(), name.size()) != 0) _exit(77);
    _exit(LocalHostName().View() == expected ? 0 : 1);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(LocalHostName, IsTheMachinesNameOrAmnesiacWhenItHasNone) {
  const int named = HostNameCase("quorval-test-host", "quorval-test-host");
  if (named == 77) GTEST_SKIP() << "no user and UTS namespace here";
  EXPECT_EQ(named, 0);
  EXPECT_EQ(HostNameCase("", "amnesiac"), 0);
  EXPECT_EQ(HostNameCase(std::string(64, 'h'), std::string(64, 'h')), 0);  // the longest name Linux keeps
}

}  // namespace
