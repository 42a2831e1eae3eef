// Runs given a state folder, as the timer and cron start them: the first
// sends, and the next ones send only when something changed, a refresh is
// due or a back-off has passed; a run that sends nothing says why, and no
// connection of it reaches the service.
#include <sys/stat.h>

#include <algorithm>
#include <csignal>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <ctime>

#include "service_fixture.h"
#include "state_file.h"
#include "test_interfaces.h"

namespace {

namespace fs = std::filesystem;

// The spans of a scheduled run's rules, as its documentation gives them.
constexpr std::int64_t kMinute = 60;
constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kRefreshAfter = 28 * kDay;
constexpr std::int64_t kFirstBackoff = 30 * kMinute;

// A time as the report writes it: "2026-12-23 20:21:07 UTC".
std::string UtcTextOf(std::int64_t seconds) {
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm parts{};
  gmtime_r(&time, &parts);
  char text[32];
  if (std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &parts) == 0) return "";
  return text;
}

// Written with Unix line ends, as most users write it.
const std::string kDemoUnix = "username: demo\npassword: demo-password\n";

class ScheduledRun : public OnANetwork<ServiceTest> {
 protected:

  RunOptions Options(const std::string& host = "127.0.0.1") const {
    return {{host},
            Output::kPipe,
            std::chrono::milliseconds(30000),
            {"STATE_DIRECTORY=" + NamedForProgram(state_.Path())}};
  }

  // A run that must reach the service, and one that must not.
  RunResult Sends(const std::string& settings, const Behaviour& behaviour = {},
                  const std::string& host = "127.0.0.1") {
    work_.WriteSettings(settings);
    RunResult result = RunIn(work_, behaviour, Options(host));
    EXPECT_TRUE(served_) << "the run did not reach the service\n" << result.out;
    return result;
  }
  RunResult SendsNothing(const std::string& settings) {
    work_.WriteSettings(settings);
    RunResult result = RunProgram(work_, Options());
    SplitLines(result.out, lines_);
    EXPECT_FALSE(service_.ConnectionWaiting()) << "a run that sends nothing reached the service";
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.err, "");
    return result;
  }

  // Standard error of a run that found no state in the folder: one line that
  // says why it sends.
  static void ExpectFirstRunNote(const RunResult& run, const std::string& folder) {
    const std::string note = ": no state in " + NamedForProgram(folder) +
                             " yet (a new or empty folder): this run sends, and the next ones send only "
                             "when something changed\n";
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_EQ(run.err.find(note), run.err.size() - note.size()) << run.err;
  }

  StateFile State() const {
    StateFile state;
    EXPECT_TRUE(ReadStateFile(state_.Path() + "/state", state)) << "no state kept";
    return state;
  }
  // The remembered times moved back, as if the runs had been that long ago.
  void MoveBack(std::int64_t seconds) const {
    EXPECT_TRUE(MoveStateBack(state_.Path() + "/state", seconds)) << "no state to move back";
  }

  // The report of a run that sent nothing: the opening, the reason, "Done.".
  void ExpectNothingSent(const std::string& reason_start) const {
    ASSERT_EQ(lines_.size(), 6U);
    EXPECT_EQ(lines_[3], kBullet + "Username  : demo");
    EXPECT_EQ(lines_[4].rfind(kBullet + "Nothing sent: " + reason_start, 0), 0U) << lines_[4];
    EXPECT_EQ(lines_[5], kDone);
  }
  std::string Answer() const { return lines_.size() > 7 ? lines_[7] : ""; }

  WorkDirectory work_;
  WorkDirectory state_;
};

TEST_F(ScheduledRun, TheSecondRunSendsNothingAndSaysUntilWhen) {
  const RunResult first = Sends(kDemoUnix);
  ASSERT_EQ(lines_.size(), 9U) << first.out;
  EXPECT_EQ(Answer(), kBullet + "Server returned \"Updated successfully\"");
  ExpectFirstRunNote(first, state_.Path());
  const std::int64_t updated = State().Number("updated");
  const RunResult second = SendsNothing(kDemoUnix);
  ExpectNothingSent("the address is unchanged");
  EXPECT_EQ(lines_[4], kBullet + "Nothing sent: the address is unchanged since the update at " +
                           UtcTextOf(updated) + "; a refresh is due at " +
                           UtcTextOf(updated + kRefreshAfter))
      << second.out;
  // The opening is the sending run's, byte for byte.
  EXPECT_EQ(second.out.substr(0, second.out.find(kBullet + "Nothing")),
            first.out.substr(0, first.out.find(kBullet + "Contacting")));
  // The folder holds the state and its salt, the owner's alone, and no byte
  // run of the password.
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(state_.Path())) {
    files.push_back(entry.path().filename().string());
    EXPECT_EQ(FileContents(entry.path().string()).find("demo-pass"), std::string::npos) << entry.path();
    struct stat status {};
    ASSERT_EQ(::stat(entry.path().c_str(), &status), 0);
    if (!TargetIsWindows()) {
      EXPECT_EQ(status.st_mode & 0777, 0600U) << entry.path();
    }
  }
  std::sort(files.begin(), files.end());
  // The state, its salt, and the empty file whose lock one run at a time holds.
  EXPECT_EQ(files, (std::vector<std::string>{"lock", "salt", "state"}));
  // In the journal, a run that sends nothing is information, not an error.
  if (TargetIsWindows()) return;
  RunOptions journal = Options();
  journal.output = Output::kJournal;
  const RunResult logged = RunProgram(work_, journal);
  std::vector<std::string> lines;
  ASSERT_TRUE(SplitLines(logged.out, lines, "\n")) << logged.out;
  ASSERT_EQ(lines.size(), 6U) << logged.out;
  EXPECT_EQ(lines[4].rfind("<6>\xE2\x96\xA0 Nothing sent: the address is unchanged", 0), 0U)
      << lines[4];
  EXPECT_EQ(lines[5], "<6>\xE2\x96\xA0 Done.");
}

TEST_F(ScheduledRun, AnotherAccountPasswordOrServerOrAnOldUpdateSendsAgain) {
  accounts_.Add("other", "other-password");
  Sends(kDemoUnix);
  SendsNothing(kDemoUnix);
  Sends(kDemoUnix, {}, "localhost");  // another server host
  EXPECT_EQ(lines_[4], kBullet + "Contacting: localhost");
  Sends(kDemoUnix);  // and back
  SendsNothing(kDemoUnix);
  Sends("username: other\npassword: other-password\n");
  EXPECT_EQ(Answer(), kBullet + "Server returned \"Updated successfully\"");
  Sends(kDemoUnix);
  SendsNothing(kDemoUnix);
  MoveBack(kRefreshAfter - 60);
  SendsNothing(kDemoUnix);
  MoveBack(60);
  Sends(kDemoUnix);  // 28 days after the update: a refresh
  SendsNothing(kDemoUnix);
  Sends("username: demo\npassword: demo-password\nuseip#: 00\n");  // the same address, by other
                                                                   // settings
  EXPECT_EQ(request_, ExpectedRequest("demo", "demo-password"));
}

TEST_F(ScheduledRun, ARefusalAndAnHttpErrorBackOffForHalfAnHour) {
  const std::string wrong = "username: demo\npassword: wrong\n";
  Sends(wrong);
  EXPECT_EQ(Answer(), kBullet + "Server returned \"Incorrect password entered\"");
  SendsNothing(wrong);
  ExpectNothingSent("the service refused the update (return code ");
  MoveBack(29 * kMinute);
  SendsNothing(wrong);
  MoveBack(kMinute);
  Sends(wrong);  // the back-off has passed; it is twice as long now
  EXPECT_EQ(State().Number("backoff"), 2 * kFirstBackoff);
  Sends(kDemoUnix);  // the password mended: sent at once
  EXPECT_EQ(Answer(), kBullet + "Server returned \"Updated successfully\"");

  const Behaviour failing = Canned({{0, "HTTP/1.0 500 Oops\r\n\r\n"}});
  MoveBack(kRefreshAfter);
  Sends(kDemoUnix, failing);
  ASSERT_EQ(lines_.size(), 8U);
  SendsNothing(kDemoUnix);
  ExpectNothingSent("the service answered HTTP error code 500 at ");
  MoveBack(kFirstBackoff);
  Sends(kDemoUnix);
}

// The back-off doubles after each refusal up to a day, and a day it stays:
// the state with the longest back-off reads back, so that a run within that
// day sends nothing.
TEST_F(ScheduledRun, TheBackoffDoublesUpToADayAndStaysThere) {
  const std::string wrong = "username: demo\npassword: wrong\n";
  Sends(wrong);
  std::int64_t expected = 1800;  // half an hour
  for (const std::int64_t next : {3600, 7200, 14400, 28800, 57600, 86400, 86400}) {
    EXPECT_EQ(State().Number("backoff"), expected);
    MoveBack(expected);
    Sends(wrong);
    expected = next;
  }
  EXPECT_EQ(State().Number("backoff"), 86400);
  MoveBack(86400 - 60);
  SendsNothing(wrong);
  ExpectNothingSent("the service refused the update (return code ");
  MoveBack(60);
  Sends(wrong);
}

// A clock set ahead by mistake left the last update years in the future: the
// first run at the right clock sends, and from then on the back-off after an
// HTTP error holds as it should.
TEST_F(ScheduledRun, AMemoryFromTheFutureSendsOnceAndTheBackoffHolds) {
  Sends(kDemoUnix);
  MoveBack(std::int64_t{-10} * 365 * kDay);
  const Behaviour failing = Canned({{0, "HTTP/1.0 500 Oops\r\n\r\n"}});
  Sends(kDemoUnix, failing);
  for (int run = 0; run < 3; ++run) {
    SendsNothing(kDemoUnix);
    ExpectNothingSent("the service answered HTTP error code 500 at ");
  }
  MoveBack(kFirstBackoff);
  Sends(kDemoUnix);
  EXPECT_EQ(Answer(), kBullet + "Server returned \"Updated successfully\"");
}

TEST_F(ScheduledRun, ARunThatCouldNotConnectIsTriedAgainAtOnce) {
  // Nothing listens on 127.0.0.3.
  work_.WriteSettings(kDemoUnix);
  for (int run = 0; run < 2; ++run) {
    const RunResult result = RunProgram(work_, Options("127.0.0.3"));
    ASSERT_TRUE(SplitLines(result.out, lines_));
    ASSERT_EQ(lines_.size(), 7U) << result.out;
    EXPECT_EQ(lines_[5], kBullet + "Connection failed (Unable to connect (Connection refused)).")
        << run;
  }
  Sends(kDemoUnix);
}

// A router without a clock boots in 1970 until NTP sets the time: under that
// clock a run sends a change alone, and the first run with a true clock
// neither sends the same address again nor counts the refresh from 1970.
TEST_F(ScheduledRun, AClockIn1970SendsAChangeAloneAndTheTrueClockSendsNothingAgain) {
  RunOptions in_1970 = Options();
  in_1970.environment.push_back("QUORVAL_TEST_CLOCK=600");
  work_.WriteSettings(kDemoUnix);
  RunIn(work_, {}, in_1970);
  EXPECT_TRUE(served_) << "a first run sends, whatever its clock";
  EXPECT_EQ(State().Number("updated"), 0) << "a time the clock did not know";
  const RunResult unchanged = RunProgram(work_, in_1970);
  ASSERT_TRUE(SplitLines(unchanged.out, lines_));
  EXPECT_FALSE(service_.ConnectionWaiting());
  ExpectNothingSent("the clock is not set; until it is, only a change of address, account, server or settings is sent");
  ASSERT_TRUE(SetInterfaceAddress("quorval0", "192.0.2.11"));
  RunIn(work_, {}, in_1970);
  EXPECT_TRUE(served_) << "a new address is sent under any clock";
  EXPECT_EQ(ReportedAddress(), "192.0.2.11");

  // NTP has set the clock: nothing is sent again, and the refresh counts from now.
  const std::int64_t before = static_cast<std::int64_t>(std::time(nullptr));
  SendsNothing(kDemoUnix);
  ExpectNothingSent("the address is unchanged since the update at a time the clock did not know; a refresh is due at ");
  const std::int64_t learned = State().Number("updated");
  EXPECT_GE(learned, before);
  EXPECT_LE(learned, before + 60);
  SendsNothing(kDemoUnix);
  EXPECT_EQ(lines_[4], kBullet + "Nothing sent: the address is unchanged since the update at " + UtcTextOf(learned) +
                           "; a refresh is due at " + UtcTextOf(learned + kRefreshAfter));
}

// Two runs at once, as a hotplug run and a cron run start: the later one
// waits for the earlier, which holds the state folder while a slow service
// answers, then decides on what it kept. Whichever came first, one request
// reaches the service.
TEST_F(ScheduledRun, TwoRunsAtOnceSendOnce) {
  work_.WriteSettings(kDemoUnix);
  RunResult later;
  std::thread start_later([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    later = RunProgram(work_, Options());
  });
  const RunResult first = RunIn(work_, Canned({{3000, Ok("<TITLE>1015</TITLE>\r\n")}}), Options());
  start_later.join();
  EXPECT_TRUE(served_);
  EXPECT_FALSE(service_.ConnectionWaiting()) << "both runs sent";
  std::vector<std::string> later_lines;
  ASSERT_TRUE(SplitLines(later.out, later_lines)) << later.out;
  const std::vector<std::string>& sent_nothing = later_lines.size() == 6 ? later_lines : lines_;
  ASSERT_EQ(sent_nothing.size(), 6U) << first.out << later.out;
  EXPECT_EQ(sent_nothing[4].rfind(kBullet + "Nothing sent: the address is unchanged since the update at ", 0), 0U)
      << sent_nothing[4];
  EXPECT_EQ(first.exit_code, 0);
  EXPECT_EQ(later.exit_code, 0);
}

// A router's /var in memory after a reboot, or a folder never made: the first
// run makes it, with its parents, and the next one remembers.
TEST_F(ScheduledRun, AStateFolderThatIsNotThereIsMade) {
  const std::string folder = state_.Path() + "/var/lib/quorval";
  RunOptions options = Options();
  options.environment = {"STATE_DIRECTORY=" + NamedForProgram(folder)};
  work_.WriteSettings(kDemoUnix);
  // Under a hotplug script's umask: the folders above the state's are the
  // system's, for every other daemon (this suite's process is a case alone).
  const mode_t umask_before = ::umask(077);
  const RunResult first = RunIn(work_, {}, options);
  ::umask(umask_before);
  EXPECT_TRUE(served_);
  ExpectFirstRunNote(first, folder);
  struct stat status {};
  ASSERT_EQ(::stat(folder.c_str(), &status), 0) << "no folder made";
  if (!TargetIsWindows()) {
    EXPECT_EQ(status.st_mode & 0777, 0700U);
    for (const std::string& above : {state_.Path() + "/var", state_.Path() + "/var/lib"}) {
      ASSERT_EQ(::stat(above.c_str(), &status), 0) << above;
      EXPECT_EQ(status.st_mode & 0777, 0755U) << above;
    }
  }
  const RunResult second = RunProgram(work_, options);
  ASSERT_TRUE(SplitLines(second.out, lines_));
  ExpectNothingSent("the address is unchanged");
  EXPECT_FALSE(service_.ConnectionWaiting());
}

// Only a folder that cannot be made changes nothing but one line on standard
// error, and each run sends.
TEST_F(ScheduledRun, AStateFolderThatCannotBeMadeSendsWithOneLineOnStandardError) {
  WorkDirectory plain;
  plain.WriteSettings(kDemoUnix);
  const RunResult without = RunIn(plain, {});
  work_.WriteSettings(kDemoUnix);
  state_.Write("file", "");
  RunOptions options = Options();
  options.environment = {"STATE_DIRECTORY=" + NamedForProgram(state_.Path() + "/file/state")};
  for (int run = 0; run < 2; ++run) {
    const RunResult result = RunIn(work_, {}, options);
    EXPECT_TRUE(served_) << run;
    EXPECT_EQ(result.out, without.out) << run;
    EXPECT_EQ(result.err.find("the state could not be kept in "), result.err.find(": ") + 2)
        << result.err;
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
    EXPECT_NE(result.err.find("; the next run sends again\n"), std::string::npos) << result.err;
  }
}

// A scheduled run with no account would send an empty one at every run.
TEST_F(ScheduledRun, NoAccountSendsNothingAndSaysWhereItWasLookedFor) {
  WorkDirectory empty;
  RunResult result = RunProgram(empty, Options());
  ASSERT_TRUE(SplitLines(result.out, lines_));
  ASSERT_EQ(lines_.size(), 6U) << result.out;
  EXPECT_EQ(lines_[3], kBullet + "Username  : ");
  EXPECT_EQ(lines_[4], kBullet + "Nothing sent: no account is set: there is no quorval.ini in " + NamedForProgram(empty.Path()));
  EXPECT_EQ(lines_[5], kDone);
  empty.WriteSettings("password: demo-password\nuseip#: 0\n");
  result = RunProgram(empty, Options());
  ASSERT_TRUE(SplitLines(result.out, lines_));
  ASSERT_EQ(lines_.size(), 6U) << result.out;
  EXPECT_EQ(lines_[4], kBullet + "Nothing sent: no account is set: quorval.ini in " + NamedForProgram(empty.Path()) +
                           " names no username");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out.find("demo-password"), std::string::npos);
  EXPECT_FALSE(service_.ConnectionWaiting());
  // Under the system unit the run reads systemd's copy: its line names the file the user edits.
  RunOptions named = Options();
  named.environment.push_back("QUORVAL_SETTINGS_NAME=/etc/quorval/quorval.ini");
  result = RunProgram(empty, named);
  ASSERT_TRUE(SplitLines(result.out, lines_));
  ASSERT_EQ(lines_.size(), 6U) << result.out;
  EXPECT_EQ(lines_[4], kBullet + "Nothing sent: no account is set: /etc/quorval/quorval.ini names no username");
  // At a console the empty account is still sent, as it always was.
  const RunResult console = RunIn(empty, {});
  EXPECT_TRUE(served_);
  EXPECT_EQ(request_.find("username=&password=demo-password&"), request_.find("username=")) << request_;
}

// A run whose reply never came says so at the next run that sends nothing;
// the back-off is that of an HTTP error.
TEST_F(ScheduledRun, ASilentServiceIsNamedAsSuchInTheNextRun) {
  Sends(kDemoUnix, {Behaviour::Kind::kCloseAtOnce, {}, false});
  ASSERT_EQ(lines_.size(), 8U);
  EXPECT_EQ(lines_[6], kBullet + "Server returned HTTP error code 0");
  SendsNothing(kDemoUnix);
  ExpectNothingSent("the service did not answer at ");
  EXPECT_EQ(lines_[4].find("HTTP"), std::string::npos) << lines_[4];
  MoveBack(kFirstBackoff);
  Sends(kDemoUnix);
}

// The interface's address is the one reported; it changes under the run.
TEST_F(ScheduledRun, ANewInterfaceAddressIsSentAtOnce) {
  Sends(kDemoUnix);
  EXPECT_EQ(ReportedAddress(), "192.0.2.10");
  SendsNothing(kDemoUnix);
  ASSERT_TRUE(SetInterfaceAddress("quorval0", "192.0.2.11"));
  Sends(kDemoUnix);
  EXPECT_EQ(ReportedAddress(), "192.0.2.11");
  EXPECT_EQ(request_, ExpectedRequest("demo", "demo-password"));
  SendsNothing(kDemoUnix);
}

// SIGTERM and SIGINT end a run at once, whatever it waits on (here a
// service that never answers), as the signal's own end, which a shell
// reports as 143 and 130; the state stays the one the last run left.
TEST_F(ScheduledRun, ASignalEndsTheRunAtOnceAndLeavesTheStateAsItWas) {
  if (TargetIsWindows()) GTEST_SKIP() << "Windows has no such signals";
  Sends(kDemoUnix);
  const std::string before = FileContents(state_.Path() + "/state");
  ASSERT_FALSE(before.empty());
  for (const int signal_number : {SIGTERM, SIGINT}) {
    work_.WriteSettings("username: demo\npassword: changed\n");  // settings changed: this run sends
    RunOptions options = Options();
    options.signal = signal_number;
    options.signal_after = std::chrono::milliseconds(1500);
    const RunResult result = RunIn(work_, {Behaviour::Kind::kSilent, {}, false}, options);
    EXPECT_EQ(result.end_signal, signal_number) << "exit code " << result.exit_code << "\n" << result.out;
    EXPECT_LT(result.elapsed, std::chrono::milliseconds(2500)) << "signal " << signal_number;
    EXPECT_TRUE(served_) << "the run had not reached the service when the signal came";
    EXPECT_EQ(FileContents(state_.Path() + "/state"), before) << "signal " << signal_number;
  }
}

}  // namespace
