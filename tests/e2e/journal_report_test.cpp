// The report when the service manager hands the program the journal as its
// standard output: each line a message of its own, in UTF-8, with the
// priority that lets an administrator list the runs that did not update.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "service_fixture.h"
#include "test_interfaces.h"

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

// Filtering for errors lists exactly the runs that did not update and had
// something to send, a run held back after a refusal among them; filtering
// for warnings adds the notes on standard error. The logger's form keeps a
// run that had nothing to send to one line.
class ScheduledJournal : public OnANetwork<JournalReport> {
 protected:
  // A scheduled run in the journal's form (or, with `log`, the logger's);
  // the lines of its report logged as errors.
  RunResult Run(const std::string& settings, bool sends, bool log = false) {
    work_.WriteSettings(settings);
    RunOptions options{{"127.0.0.1"}, log ? Output::kPipe : Output::kJournal, std::chrono::milliseconds(30000),
                       {"STATE_DIRECTORY=" + state_.Path()}};
    if (log) options.environment.push_back("QUORVAL_REPORT=log");
    RunResult result = sends ? RunIn(work_, {}, options) : RunProgram(work_, options);
    EXPECT_EQ(served_ && sends, sends) << result.out;
    errors_.clear();
    lines_ = JournalLines(result);
    for (const std::string& line : lines_) {
      if (line.rfind(kError, 0) == 0) errors_.push_back(line);
    }
    return result;
  }

  WorkDirectory work_;
  WorkDirectory state_;
  std::vector<std::string> errors_;
};

TEST_F(ScheduledJournal, ErrorsAreTheRunsThatFailedAndWarningsAddTheNotes) {
  const std::string wrong = "username: demo\npassword: wrong\n";
  const RunResult refused = Run(wrong, true);
  EXPECT_EQ(errors_, std::vector<std::string>{kError + kSquare + "Server returned \"Incorrect password entered\""});
  // The first run's note on standard error is a warning.
  EXPECT_EQ(refused.err.rfind(kWarning, 0), 0U) << refused.err;
  EXPECT_NE(refused.err.find(": no state in "), std::string::npos) << refused.err;

  Run(wrong, false);
  ASSERT_EQ(errors_.size(), 1U) << "a run held back after a refusal is an error";
  EXPECT_EQ(errors_[0].rfind(kError + kSquare + "Nothing sent: the service refused the update (\"Incorrect password "
                                                "entered\", return code 1002) at ", 0),
            0U)
      << errors_[0];

  Run(kDemo + "[account]\n", true);
  EXPECT_EQ(errors_, std::vector<std::string>{}) << "an update is no error";
  const RunResult quiet = Run(kDemo + "[account]\n", false);
  EXPECT_EQ(errors_, std::vector<std::string>{}) << "nothing to send is no error";
  ASSERT_EQ(lines_.size(), 6U);
  EXPECT_EQ(lines_[4].rfind(kInfo + kSquare + "Nothing sent: the address is unchanged", 0), 0U) << lines_[4];
  // The line that sets nothing is named at every run, as a warning.
  EXPECT_EQ(quiet.err.rfind(kWarning, 0), 0U) << quiet.err;
  EXPECT_NE(quiet.err.find("quorval.ini line 3 sets nothing"), std::string::npos) << quiet.err;

  // The logger's form: the run with nothing to send is its one line.
  const std::string unchanged = lines_[4].substr(kInfo.size() + kSquare.size());
  const RunResult logged = Run(kDemo + "[account]\n", false, true);
  EXPECT_EQ(logged.out, kInfo + unchanged + "\n");
  // A run that sends writes its whole report, as before.
  std::filesystem::remove(state_.Path() + "/state");
  const RunResult sent = Run(kDemo, true, true);
  ASSERT_EQ(lines_.size(), 9U) << sent.out;
  EXPECT_EQ(lines_[0], kInfo + kBanner);
  EXPECT_EQ(lines_[8], kInfo + "Done.");
}

// In the system log's form (a router's small ring), every run that sends no
// update is its one "Nothing sent" line at its priority: a wrong password
// held back every 10 minutes, a missing account or address, a state folder
// it cannot write. The notes on standard error stay, each at warning.
TEST_F(ScheduledJournal, TheSystemLogKeepsEveryRunThatSendsNothingToOneLine) {
  const std::string wrong = "username: demo\npassword: wrong\n";
  Run(wrong, true, true);
  ASSERT_EQ(lines_.size(), 9U) << "a refusal is told whole";
  struct Case {
    const char* what;
    std::string settings;
    std::string prefix;
    std::string line;  // how the line begins
  };
  const Case cases[] = {
      {"held back after a refusal", wrong, kError, "Nothing sent: the service refused the update (\"Incorrect"},
      {"no account", "password: demo-password\n", kError, "Nothing sent: no account is set: quorval.ini in "},
      {"no address", kDemo + "iface: qv-none\n", kError, "Nothing sent: there is no interface qv-none"},
  };
  for (const Case& c : cases) {
    const RunResult result = Run(c.settings, false, true);
    ASSERT_EQ(lines_.size(), 1U) << c.what << "\n" << result.out;
    EXPECT_EQ(lines_[0].rfind(c.prefix + c.line, 0), 0U) << c.what << ": " << lines_[0];
  }
  // Nothing due, where the address's line is a warning (a reserved address).
  Run(kDemo, true, true);
  Run(kDemo, false, true);
  ASSERT_EQ(lines_.size(), 1U);
  EXPECT_EQ(lines_[0].rfind(kInfo + "Nothing sent: the address is unchanged", 0), 0U) << lines_[0];
  // A state folder that cannot be written, and the note of a stray line, each one line.
  WorkDirectory file;
  file.Write("file", "");
  work_.WriteSettings(kDemo + "[account]\n");
  RunOptions unwritable{{"127.0.0.1"}, Output::kPipe, std::chrono::milliseconds(30000),
                        {"STATE_DIRECTORY=" + file.Path() + "/file/state", "QUORVAL_REPORT=log"}};
  const RunResult result = RunProgram(work_, unwritable);
  EXPECT_EQ(result.out.rfind(kError + "Nothing sent: the state folder " + file.Path() + "/file/state cannot be written (", 0),
            0U)
      << result.out;
  EXPECT_EQ(result.out.find('\n'), result.out.size() - 1) << result.out;
  EXPECT_EQ(result.err.rfind(kWarning, 0), 0U) << result.err;
  EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
}

}  // namespace
