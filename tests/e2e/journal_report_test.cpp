// The report when the service manager hands the program the journal as its
// standard output: each line a message of its own, in UTF-8, with the
// priority that lets an administrator list the runs that did not update.
#include <cstdlib>
#include <string>
#include <vector>

#include "service_fixture.h"

namespace {

const std::string kSquare = "\xE2\x96\xA0 ";
const std::string kInfo = "<6>";
const std::string kError = "<3>";
const std::string kWarning = "<4>";

struct JournalCase {
  const char* what;
  std::string settings;
  Behaviour behaviour;
  std::vector<std::string> after_contacting;  // with their priorities
};

class JournalReport : public ServiceTest {
 protected:
  void SetUp() override {
    if (TargetIsWindows()) GTEST_SKIP() << "the Windows console has no journal";
    ServiceTest::SetUp();
  }

  static std::vector<std::string> JournalLines(const RunResult& result) {
    std::vector<std::string> lines;
    EXPECT_TRUE(SplitLines(result.out, lines, "\n")) << "output does not end with LF";
    EXPECT_EQ(result.out.find('\r'), std::string::npos) << "a CR in the journal's lines";
    return lines;
  }
};

TEST_F(JournalReport, EveryLineHasItsPriorityAndFailuresAreErrors) {
  const std::string contacted = kInfo + kSquare + "Contacted successfully, running CGI";
  const std::string parsing = kInfo + kSquare + "CGI run successfully, parsing return code";
  const std::string done = kInfo + kSquare + "Done.";
  const JournalCase cases[] = {
      {"an update", kDemo, {},
       {contacted, parsing, kInfo + kSquare + "Server returned \"Updated successfully\"", done}},
      {"a record update", kDemo, Canned({{0, Ok("<TITLE>1017</TITLE>\r\n")}}),
       {contacted, parsing, kInfo + kSquare + "Server returned \"Record updated successfully\"", done}},
      {"a wrong password", "username: demo\r\npassword: wrong\r\n", {},
       {contacted, parsing, kError + kSquare + "Server returned \"Incorrect password entered\"", done}},
      {"an unknown code", kDemo, Canned({{0, Ok("<TITLE>1099</TITLE>\r\n")}}),
       {contacted, parsing,
        kError + kSquare + "Server returned \"Unknown return code, check for client updates (1099)\"",
        done}},
      {"an HTTP error", kDemo, Canned({{0, "HTTP/1.0 500 Oops\r\n\r\n"}}),
       {contacted, kError + kSquare + "Server returned HTTP error code 500", done}},
  };
  for (const JournalCase& c : cases) {
    const RunResult result = RunAgainst(c.behaviour, c.settings, {{"127.0.0.1"}, Output::kJournal});
    const std::vector<std::string> lines = JournalLines(result);
    ASSERT_EQ(lines.size(), 5 + c.after_contacting.size()) << c.what << "\n" << result.out;
    EXPECT_EQ(lines[0], kInfo + kBanner) << c.what;
    EXPECT_EQ(lines[1], kInfo) << c.what;
    // The namespace has no interface address: the machine's name gives a
    // loopback one, which no service can reach.
    EXPECT_EQ(lines[2].rfind(kWarning + kSquare + "Running at: ", 0), 0U) << c.what;
    EXPECT_EQ(lines[3], kInfo + kSquare + "Username  : demo") << c.what;
    EXPECT_EQ(lines[4], kInfo + kSquare + "Contacting: 127.0.0.1") << c.what;
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 5, lines.end()), c.after_contacting) << c.what;
    EXPECT_EQ(result.exit_code, 0) << c.what;
  }
}

// Nothing listens in the namespaces of these cases.
#define REQUIRE_POSIX_IN_PRIVATE_NETWORK()                                       \
  if (TargetIsWindows()) GTEST_SKIP() << "the Windows console has no journal"; \
  if (!InPrivateNetwork()) GTEST_SKIP() << "no private network namespace on this machine"

TEST(JournalOutput, AFailedConnectionIsAnError) {
  REQUIRE_POSIX_IN_PRIVATE_NETWORK();
  WorkDirectory directory;
  const RunResult result = RunProgram(directory, {{"127.0.0.1"}, Output::kJournal});
  std::vector<std::string> lines;
  EXPECT_TRUE(SplitLines(result.out, lines, "\n")) << result.out;
  ASSERT_EQ(lines.size(), 7U) << result.out;
  EXPECT_EQ(lines[5], kError + kSquare + "Connection failed (Unable to connect (Connection refused)).");
  EXPECT_EQ(lines[6], kInfo + kSquare + "Done.");
  EXPECT_EQ(result.exit_code, 0);
}

// JOURNAL_STREAM is inherited by every child of a service; a program whose
// output goes elsewhere, or that is given a name it cannot read, writes the
// plain report, byte for byte the same as without it.
TEST(JournalOutput, AStreamNamedForAnotherOutputIsNoJournal) {
  if (!InPrivateNetwork()) GTEST_SKIP() << "no private network namespace on this machine";
  WorkDirectory directory;
  const RunResult plain = RunProgram(directory, {{"127.0.0.1"}});
  ASSERT_EQ(ReportLines(plain).size(), 7U) << plain.out;
  for (const char* named : {"1:2", "0:0", "", "journal", "2049:131:"}) {
    const RunResult result = RunProgram(
        directory, {{"127.0.0.1"}, Output::kPipe, std::chrono::milliseconds(30000),
                    {std::string("JOURNAL_STREAM=") + named}});
    EXPECT_EQ(result.out, plain.out) << "JOURNAL_STREAM=" << named;
  }
  // The Windows console knows no journal: even the stream named for it gets the plain report.
  if (TargetIsWindows()) {
    EXPECT_EQ(RunProgram(directory, {{"127.0.0.1"}, Output::kJournal}).out, plain.out);
  }
}

// The address a run tells the service: one that the internet cannot reach is
// a warning, so that the journal shows the runs of a machine behind a router.
TEST(JournalOutput, AnAddressBehindARouterIsAWarning) {
  REQUIRE_POSIX_IN_PRIVATE_NETWORK();
  if (std::system("ip link add quorval0 type veth peer name quorval1 && ip link set quorval0 up") != 0) {
    GTEST_SKIP() << "cannot add a test interface here";
  }
  struct AddressCase {
    const char* address;
    const std::string& priority;
  };
  const AddressCase cases[] = {
      {"192.0.2.10", kInfo},     {"10.1.2.3", kWarning},     {"172.16.0.1", kWarning},
      {"172.31.255.254", kWarning}, {"172.32.0.1", kInfo},   {"192.168.1.20", kWarning},
      {"100.64.0.1", kWarning},  {"100.127.255.1", kWarning}, {"100.128.0.1", kInfo},
      {"169.254.10.20", kWarning}, {"127.0.0.2", kWarning},  {"11.0.0.1", kInfo},
  };
  WorkDirectory directory;
  for (const AddressCase& c : cases) {
    const std::string set = std::string("ip addr flush dev quorval0 && ip addr add ") + c.address + "/32 dev quorval0";
    ASSERT_EQ(std::system(set.c_str()), 0) << c.address;
    const RunResult result = RunProgram(directory, {{"127.0.0.1"}, Output::kJournal});
    std::vector<std::string> lines;
    SplitLines(result.out, lines, "\n");
    ASSERT_GE(lines.size(), 3U) << result.out;
    EXPECT_EQ(lines[2], c.priority + kSquare + "Running at: " + ReportedHostName() + " (" + c.address + ")");
  }
  EXPECT_EQ(std::system("ip link del quorval0"), 0);
}

}  // namespace
