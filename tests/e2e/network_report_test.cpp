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

TEST(NetworkReport, ARefusedConnectionPrintsSevenLines) {
  REQUIRE_PRIVATE_NETWORK();
  WorkDirectory directory;
  directory.WriteSettings("username: demo\r\n");
  const RunResult result = RunProgram(directory, {{"127.0.0.1"}});
  const std::vector<std::string> lines = ReportLines(result);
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
    const std::vector<std::string> lines = ReportLines(result);
    ASSERT_EQ(lines.size(), 7U) << result.out;
    EXPECT_EQ(lines[5].rfind(kBullet + "Connection failed (Unable to get hostname (", 0), 0U)
        << lines[5];
    EXPECT_EQ(lines[5].substr(lines[5].size() - 3), ")).") << lines[5];
    EXPECT_EQ(result.exit_code, 0);
  }
}

// Gives the namespace two interfaces with an address each, which no test sends
// anything to: the program only reports them. One address per interface,
// because wine lists only the first address of each adapter for the machine's
// own name, where Windows and POSIX list them all.
class InterfaceAddresses : public testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_PRIVATE_NETWORK();
    const int status = std::system(
        "ip link add quorval0 type veth peer name quorval1 && ip link set quorval0 up && "
        "ip addr add 192.0.2.10/24 dev quorval0 && "
        "ip link add quorval2 type veth peer name quorval3 && ip link set quorval2 up && "
        "ip addr add 198.51.100.7/24 dev quorval2");
    if (status != 0) GTEST_SKIP() << "cannot add test interfaces here";
  }
  void TearDown() override {
    if (std::system("ip link del quorval0 2>/dev/null; ip link del quorval2 2>/dev/null") != 0) {
      ADD_FAILURE() << "test interfaces left behind";
    }
  }
};

// The address a run with these settings reports on its "Running at" line.
std::string ReportedAddress(const std::string& settings) {
  WorkDirectory directory;
  directory.WriteSettings(settings);
  const RunResult result = RunProgram(directory, {{"127.0.0.1"}});
  const std::vector<std::string> lines = ReportLines(result);
  const std::string prefix = kBullet + "Running at: " + ReportedHostName() + " (";
  if (lines.size() < 3 || lines[2].rfind(prefix, 0) != 0) return "no running-at line: " + result.out;
  return lines[2].substr(prefix.size(), lines[2].size() - prefix.size() - 1);
}

TEST_F(InterfaceAddresses, RunningAtShowsTheInterfaceAddressTheIndexNames) {
  const std::string first = ReportedAddress("");  // the default index 0
  const std::string second = ReportedAddress("useip#: 1\r\n");
  if (TargetIsWindows()) {
    // The order of the adapters is the system's own; wine's differs from the
    // order of the interfaces. Both addresses are listed, each once.
    EXPECT_TRUE((first == "192.0.2.10" && second == "198.51.100.7") ||
                (first == "198.51.100.7" && second == "192.0.2.10")) << first << ", " << second;
  } else {
    EXPECT_EQ(first, "192.0.2.10");
    EXPECT_EQ(second, "198.51.100.7");
  }
  EXPECT_EQ(ReportedAddress("useip#: 2\r\n"), "0.0.0.0");     // past the end
  EXPECT_EQ(ReportedAddress("useip#: -1\r\n"), "0.0.0.0");
  EXPECT_EQ(ReportedAddress("useip#: 1000\r\n"), "0.0.0.0");  // taken as 250
  EXPECT_EQ(ReportedAddress("useip#: two\r\n"), first);       // no number: the first
}

}  // namespace
