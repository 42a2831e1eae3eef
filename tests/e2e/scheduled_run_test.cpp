// Runs given a state folder, as the timer and cron start them: the first
// sends, and the next ones send only when something changed, a refresh is
// due or a back-off has passed; a run that sends nothing says why, and no
// connection of it reaches the service.
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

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

// A read-only view of the folder, in a mount namespace of this test's
// process alone (each case is a process of its own), which the runs it
// starts inherit. The flags the folder's mount already has stay: a user
// namespace may not drop them.
bool MountReadOnly(const std::string& folder) {
  struct statvfs mounted {};
  if (::statvfs(folder.c_str(), &mounted) != 0 || ::unshare(CLONE_NEWNS) != 0 ||
      ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0) {
    return false;
  }
  unsigned long flags = MS_REMOUNT | MS_BIND | MS_RDONLY;
  if ((mounted.f_flag & ST_NOSUID) != 0) flags |= MS_NOSUID;
  if ((mounted.f_flag & ST_NODEV) != 0) flags |= MS_NODEV;
  if ((mounted.f_flag & ST_NOEXEC) != 0) flags |= MS_NOEXEC;
  if ((mounted.f_flag & ST_NOATIME) != 0) flags |= MS_NOATIME;
  if ((mounted.f_flag & ST_RELATIME) != 0) flags |= MS_RELATIME;
  return ::mount(nullptr, folder.c_str(), nullptr, flags, nullptr) == 0;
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
  void ExpectNoAccount(const std::string& why) const {
    ASSERT_EQ(lines_.size(), 6U);
    EXPECT_EQ(lines_[3], kBullet + "Username  : ");
    EXPECT_EQ(lines_[4], kBullet + "Nothing sent: no account is set: " + why);
    EXPECT_EQ(lines_[5], kDone);
  }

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
  // The service's words stand in every run held back after its refusal.
  ExpectNothingSent("the service refused the update (\"Incorrect password entered\", return code 1002) at ");
  const std::int64_t refused = State().Number("requested");
  EXPECT_EQ(lines_[4], kBullet + "Nothing sent: the service refused the update (\"Incorrect password entered\", "
                                 "return code 1002) at " + UtcTextOf(refused) + "; the next try is at " +
                           UtcTextOf(refused + kFirstBackoff));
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
  ExpectNothingSent("the service refused the update (\"Incorrect password entered\", return code 1002) at ");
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

// A state folder the run cannot write would make every run send the same
// address again: no run sends then, and each says why, as a failure (4 when
// its status is asked for). Its old state, where it has one, stays.
TEST_F(ScheduledRun, AStateFolderThatCannotBeWrittenSendsNothingAndSaysWhy) {
  work_.WriteSettings(kDemoUnix);
  state_.Write("file", "");
  const std::string under_a_file = NamedForProgram(state_.Path() + "/file/state");
  RunOptions options = Options();
  options.environment = {"STATE_DIRECTORY=" + under_a_file, "QUORVAL_EXIT=status"};
  for (int run = 0; run < 2; ++run) {
    const RunResult result = RunProgram(work_, options);
    ASSERT_TRUE(SplitLines(result.out, lines_)) << result.out;
    EXPECT_FALSE(service_.ConnectionWaiting()) << "a run that cannot keep its state sent";
    ExpectNothingSent("the state folder " + under_a_file + " cannot be written (");
    EXPECT_EQ(lines_[4].back(), ')') << lines_[4];
    EXPECT_EQ(lines_[4].find("; it must be writable by user"), std::string::npos) << lines_[4];
    EXPECT_EQ(result.exit_code, 4) << result.out;
    EXPECT_EQ(result.err, "") << "a state that was never to be kept is no note";
  }
  if (!TargetIsWindows()) {
    EXPECT_EQ(lines_[4], kBullet + "Nothing sent: the state folder " + under_a_file + " cannot be written (Not a directory)");
  }
  // The bare program keeps its 0 after every complete run.
  options.environment.pop_back();
  EXPECT_EQ(RunProgram(work_, options).exit_code, 0);
}

// A read-only mount, as a container's volume bound with ro is: the state a
// writable one kept stays, and no run sends.
TEST_F(ScheduledRun, AReadOnlyStateFolderSendsNothingAndKeepsItsState) {
  // Its server opens a file that is there all the same, read-only, and the
  // lock with it: only the state's replacement fails there.
  if (TargetIsWindows()) GTEST_SKIP() << "wine does not pass a read-only mount's refusal on to a file that exists";
  Sends(kDemoUnix);
  const std::string kept = FileContents(state_.Path() + "/state");
  ASSERT_FALSE(kept.empty());
  ASSERT_TRUE(MountReadOnly(state_.Path())) << "no read-only bind mount in a mount namespace of the test's own";
  ASSERT_TRUE(SetInterfaceAddress("quorval0", "192.0.2.11"));  // an address that would be sent
  RunOptions options = Options();
  options.environment.push_back("QUORVAL_EXIT=status");
  const RunResult result = RunProgram(work_, options);
  ASSERT_TRUE(SplitLines(result.out, lines_)) << result.out;
  EXPECT_FALSE(service_.ConnectionWaiting()) << "a run that cannot keep its state sent";
  ASSERT_EQ(lines_.size(), 6U) << result.out;
  EXPECT_EQ(lines_[4], kBullet + "Nothing sent: the state folder " + state_.Path() +
                           " cannot be written (Read-only file system)");
  EXPECT_EQ(result.exit_code, 4);
  EXPECT_EQ(FileContents(state_.Path() + "/state"), kept);
}

// A folder of the run's own that it may not write is the run's to mend:
// the line names no other user.
TEST_F(ScheduledRun, AFolderTheRunMayNotWriteSendsNothing) {
  if (TargetIsWindows()) GTEST_SKIP() << "wine's user is root here, who writes every folder";
  work_.WriteSettings(kDemoUnix);
  ASSERT_EQ(::chmod(state_.Path().c_str(), 0555), 0);
  RunOptions options = Options();
  options.unprivileged = true;
  const RunResult result = RunProgram(work_, options);
  ::chmod(state_.Path().c_str(), 0700);
  if (result.exit_code == 125) GTEST_SKIP() << "no user namespace for an unprivileged run here";
  ASSERT_TRUE(SplitLines(result.out, lines_)) << result.out;
  EXPECT_FALSE(service_.ConnectionWaiting());
  ASSERT_EQ(lines_.size(), 6U) << result.out;
  EXPECT_EQ(lines_[4], kBullet + "Nothing sent: the state folder " + state_.Path() +
                           " cannot be written (Permission denied)");
}

// A router's WAN that reconnects four times in two seconds, each run started
// by its event while the service is slow: the runs take the folder in any
// order, but each learns the address once it holds it, so that no address
// already gone is sent, and the last request is the current address.
TEST_F(ScheduledRun, ABurstOfRunsSendsNoAddressThatIsAlreadyGone) {
  work_.WriteSettings(kDemoUnix);
  const Behaviour slow = Canned({{2500, Ok("<TITLE>1015</TITLE>\r\n")}});
  std::vector<std::string> requests;
  std::thread serve([&] {
    for (std::string request; service_.ServeOne(slow, accounts_, 6000, request); request.clear()) {
      requests.push_back(request);
    }
  });
  std::vector<std::thread> runs;
  std::vector<RunResult> results(4);
  for (int run = 0; run < 4; ++run) {
    if (run > 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      ASSERT_TRUE(SetInterfaceAddress("quorval0", "192.0.2." + std::to_string(10 + run)));
    }
    runs.emplace_back([&, run] { results[static_cast<std::size_t>(run)] = RunProgram(work_, Options()); });
  }
  for (std::thread& run : runs) run.join();
  serve.join();
  ASSERT_GE(requests.size(), 1U);
  EXPECT_LE(requests.size(), 2U) << "the runs sent " << requests.size() << " addresses";
  EXPECT_NE(requests.front().find("&ipaddress=192.0.2.10 "), std::string::npos) << requests.front();
  EXPECT_NE(requests.back().find("&ipaddress=192.0.2.13 "), std::string::npos) << requests.back();
  for (const RunResult& result : results) EXPECT_EQ(result.exit_code, 0) << result.out;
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

// What stands under quorval.ini's name is named as what it is: a directory
// (which docker makes where a bind mount's host file is missing), or a file
// in UTF-16; at a console, the same words on standard error.
TEST_F(ScheduledRun, NoAccountNamesTheFileAsWhatItIs) {
  WorkDirectory folder;
  ASSERT_EQ(::mkdir((folder.Path() + "/quorval.ini").c_str(), 0700), 0);
  const std::string in_folder = "quorval.ini in " + NamedForProgram(folder.Path());
  RunResult result = RunProgram(folder, Options());
  ASSERT_TRUE(SplitLines(result.out, lines_));
  ExpectNoAccount(in_folder + " is a directory, not a file");
  EXPECT_EQ(result.err, "");
  RunOptions named = Options();
  named.environment.push_back("QUORVAL_SETTINGS_NAME=/etc/quorval/quorval.ini");
  result = RunProgram(folder, named);
  ASSERT_TRUE(SplitLines(result.out, lines_));
  ExpectNoAccount("/etc/quorval/quorval.ini is a directory, not a file");
  const RunResult console = RunIn(folder, {});
  EXPECT_TRUE(served_);
  const std::string err = WithoutAddressNote(console.err);
  EXPECT_EQ(err.substr(err.find(": ") + 2), in_folder + " is a directory, not a file\n") << console.err;
  // Notepad's "Unicode": the line that shows says why, beside the note.
  WorkDirectory unicode;
  unicode.WriteSettings(std::string("\xFF\xFEu\0s\0e\0r\0n\0a\0m\0e\0:\0 \0d\0e\0m\0o\0\r\0\n\0", 30));
  result = RunProgram(unicode, Options());
  ASSERT_TRUE(SplitLines(result.out, lines_));
  ExpectNoAccount("quorval.ini in " + NamedForProgram(unicode.Path()) +
                  " is in UTF-16, which is not read: save it as UTF-8");
  EXPECT_NE(result.err.find("quorval.ini is in UTF-16, which is not read"), std::string::npos) << result.err;
  EXPECT_FALSE(service_.ConnectionWaiting());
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
