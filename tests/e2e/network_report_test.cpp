// The report of runs that never reach the service, and the address the
// machine reports, in the test's own network namespace.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "private_network.h"
#include "program_run.h"
#include "report_lines.h"

namespace {

#define REQUIRE_PRIVATE_NETWORK() \
  if (!InPrivateNetwork()) GTEST_SKIP() << "no private network namespace on this machine"

std::vector<std::string> Lines(const RunResult& result) {
  std::vector<std::string> lines;
  EXPECT_TRUE(SplitLines(result.out, lines)) << "output does not end with CR LF";
  return lines;
}

TEST(NetworkReport, ARefusedConnectionPrintsSevenLines) {
  REQUIRE_PRIVATE_NETWORK();
  WorkDirectory directory;
  directory.WriteSettings("username: demo\r\n");
  const RunResult result = RunProgram(directory, {{"127.0.0.1"}});
  const std::vector<std::string> lines = Lines(result);
  ASSERT_EQ(lines.size(), 7U) << result.out;
  EXPECT_EQ(lines[3], kBullet + "Username  : demo");
  EXPECT_EQ(lines[4], kBullet + "Contacting: 127.0.0.1");
  EXPECT_EQ(lines[5], kBullet + "Connection failed (Unable to connect (Connection refused)).");
  EXPECT_EQ(lines[6], kBullet + "Done.");
  EXPECT_EQ(result.exit_code, 0);
}

TEST(NetworkReport, AHostThatDoesNotResolveIsReportedAsSuch) {
  REQUIRE_PRIVATE_NETWORK();
  WorkDirectory directory;
  for (const char* host : {"no-such-host.invalid", "255.255.255.255"}) {
    const RunResult result = RunProgram(directory, {{host}});
    const std::vector<std::string> lines = Lines(result);
    ASSERT_EQ(lines.size(), 7U) << result.out;
    EXPECT_EQ(lines[5].rfind(kBullet + "Connection failed (Unable to get hostname (", 0), 0U)
        << lines[5];
    EXPECT_EQ(lines[5].substr(lines[5].size() - 3), ")).") << lines[5];
    EXPECT_EQ(result.exit_code, 0);
  }
}

// Gives the namespace an interface with two addresses that no test sends
// anything to: the program only reports them.
class InterfaceAddresses : public testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_PRIVATE_NETWORK();
    const int status = std::system(
        "ip link add quorval0 type veth peer name quorval1 && ip link set quorval0 up && "
        "ip addr add 192.0.2.10/24 dev quorval0 && ip addr add 198.51.100.7/24 dev quorval0");
    if (status != 0) GTEST_SKIP() << "cannot add a test interface here";
  }
  void TearDown() override { [[maybe_unused]] const int ignored = std::system("ip link del quorval0 2>/dev/null"); }
};

struct IndexCase {
  const char* settings;
  const char* address;
};

TEST_F(InterfaceAddresses, RunningAtShowsTheInterfaceAddressTheIndexNames) {
  const IndexCase cases[] = {
      {"", "192.0.2.10"},                   // the default index 0
      {"useip#: 1\r\n", "198.51.100.7"},    // the second
      {"useip#: 2\r\n", "0.0.0.0"},         // past the end
      {"useip#: -1\r\n", "0.0.0.0"},
      {"useip#: two\r\n", "192.0.2.10"},    // no number: the first
  };
  for (const IndexCase& c : cases) {
    WorkDirectory directory;
    directory.WriteSettings(c.settings);
    const RunResult result = RunProgram(directory, {{"127.0.0.1"}});
    const std::vector<std::string> lines = Lines(result);
    ASSERT_GE(lines.size(), 3U) << result.out;
    EXPECT_EQ(lines[2], kBullet + "Running at: " + MachineHostName() + " (" + c.address + ")")
        << c.settings;
  }
}

}  // namespace
