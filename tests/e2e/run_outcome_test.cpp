// How a run tells whoever watches it that it failed: the exit status a
// scheduler reads when QUORVAL_EXIT=status asks for it, a settings file that
// cannot be read named as such, and a health check told of every run (here on
// 127.0.0.3 port 80, beside the update service on 127.0.0.1).
#include <sys/stat.h>

#include <string>
#include <thread>
#include <vector>

#include "service_fixture.h"
#include "test_interfaces.h"

namespace {

using Kind = Behaviour::Kind;
using std::chrono::milliseconds;

const std::string kAskStatus = "QUORVAL_EXIT=status";
const std::string kPingHost = "127.0.0.3";

class RunOutcome : public OnANetwork<ServiceTest> {
 protected:
  void SetUp() override {
    OnANetwork::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(ping_.Listening()) << "port 80 of " << kPingHost << " is taken";
  }

  RunOptions Options(bool scheduled, bool ask_status, const std::string& host = "127.0.0.1") const {
    RunOptions options{{host}, Output::kPipe, milliseconds(40000)};
    if (scheduled)
      options.environment.push_back("STATE_DIRECTORY=" + NamedForProgram(state_.Path()));
    if (ask_status) options.environment.push_back(kAskStatus);
    return options;
  }

  // One run; `reaches` says whether it must reach the update service.
  RunResult Run(const std::string& settings, const Behaviour& behaviour, const RunOptions& options,
                bool reaches) {
    work_.WriteSettings(settings);
    RunResult result;
    if (reaches) {
      result = RunIn(work_, behaviour, options);
      EXPECT_TRUE(served_) << "the run did not reach the service\n" << result.out;
    } else {
      result = RunProgram(work_, options);
      SplitLines(result.out, lines_);
      EXPECT_FALSE(service_.ConnectionWaiting()) << "a run that sends nothing reached the service";
    }
    return result;
  }

  // The same run twice: its status asked for, and not; the report is the same.
  void ExpectStatus(const char* what, const std::string& settings, const Behaviour& behaviour,
                    bool scheduled, bool reaches, int status) {
    const RunResult asked = Run(settings, behaviour, Options(scheduled, true), reaches);
    EXPECT_EQ(asked.exit_code, status) << what << "\n" << asked.out;
    if (scheduled) return;  // a second scheduled run would decide on the first one's state
    const RunResult plain = Run(settings, behaviour, Options(false, false), reaches);
    EXPECT_EQ(plain.exit_code, 0) << what
                                  << ": every complete run exits 0 when no status is asked for";
    EXPECT_EQ(plain.out, asked.out) << what;
  }

  // A run whose health check, playing `check`, is asked; its path.
  RunResult RunWithPing(const std::string& settings, const Behaviour& check,
                        const RunOptions& options, bool reaches, std::string& ping_request) {
    bool pinged = false;
    std::thread serve([&] { pinged = ping_.ServeOne(check, accounts_, 40000, ping_request); });
    RunResult result = Run(settings, {}, options, reaches);
    serve.join();
    EXPECT_TRUE(pinged) << "the health check was not asked\n" << result.out << result.err;
    return result;
  }

  static std::string PingRequest(const std::string& path) {
    return "GET " + path + " HTTP/1.0\r\nHost: " + kPingHost +
           "\r\nUser-Agent: quorval/" + kVersion + "\r\n\r\n";
  }

  UpdateService ping_{kPingHost, 80};
  WorkDirectory work_;
  WorkDirectory state_;
};

const std::string kWrongPassword = "username: demo\r\npassword: wrong\r\n";
const Behaviour kUnknownCode = Canned({{0, Ok("<TITLE>1099</TITLE>\r\n")}});
const Behaviour kHttpError = Canned({{0, "HTTP/1.0 500 Oops\r\n\r\n"}});
const Behaviour kNoAnswer{Kind::kCloseAtOnce, {}, false};

TEST_F(RunOutcome, AConsoleRunExitsWithTheStatusOfWhatTheServiceAnswered) {
  struct Case {
    const char* what;
    std::string settings;
    Behaviour behaviour;
    int status;
  };
  const Case cases[] = {
      {"an update", kDemo, {}, 0},
      {"a wrong password", kWrongPassword, {}, 2},
      {"an answer without a known return code", kDemo, kUnknownCode, 2},
      {"an empty account, sent as at any console, and refused", "useip#: 0\r\n", {}, 2},
      {"an HTTP error", kDemo, kHttpError, 3},
      {"no answer", kDemo, kNoAnswer, 3},
  };
  for (const Case& c : cases) ExpectStatus(c.what, c.settings, c.behaviour, false, true, c.status);
}

TEST_F(RunOutcome, ARunThatCouldNotBeSentExitsWith3Or4) {
  // Nothing listens on 127.0.0.4: the connection is refused.
  const RunResult refused = Run(kDemo, {}, Options(false, true, "127.0.0.4"), false);
  EXPECT_EQ(refused.exit_code, 3) << refused.out;
  const RunResult plain = Run(kDemo, {}, Options(false, false, "127.0.0.4"), false);
  EXPECT_EQ(plain.exit_code, 0);
  // A named source that gives no address sends nothing, at a console too.
  ExpectStatus("an echo service that cannot be reached", kDemo + "checkip: 127.0.0.4/ip\r\n", {},
               false, false, 4);
  ExpectStatus("an interface that is not there", kDemo + "iface: nosuch0\r\n", {}, false, false, 4);
  ExpectStatus("no account, scheduled", "", {}, true, false, 4);
  // A state folder the run cannot write: nothing is sent, and the run says why.
  state_.Write("file", "");
  RunOptions unwritable = Options(false, true);
  unwritable.environment.push_back("STATE_DIRECTORY=" + NamedForProgram(state_.Path() + "/file/state"));
  const RunResult stateless = Run(kDemo, {}, unwritable, false);
  EXPECT_EQ(stateless.exit_code, 4) << stateless.out;
}

TEST_F(RunOutcome, AScheduledRunHeldBackExitsAsTheRunItWaitsAfter) {
  struct Case {
    const char* what;
    std::string settings;
    Behaviour first;
    int status;
  };
  const Case cases[] = {
      {"nothing changed since an update", kDemo, {}, 0},
      {"a back-off after a refusal", kWrongPassword, {}, 2},
      {"a back-off after an answer without a known code", kDemo, kUnknownCode, 2},
      {"a back-off after an HTTP error", kDemo, kHttpError, 3},
      {"a back-off after no answer", kDemo, kNoAnswer, 3},
  };
  for (const Case& c : cases) {
    WorkDirectory state;
    RunOptions options = Options(false, true);
    options.environment.push_back("STATE_DIRECTORY=" + NamedForProgram(state.Path()));
    const RunResult first = Run(c.settings, c.first, options, true);
    EXPECT_EQ(first.exit_code, c.status) << c.what << "\n" << first.out;
    const RunResult held = Run(c.settings, {}, options, false);
    EXPECT_EQ(held.exit_code, c.status) << c.what << "\n" << held.out;
    ASSERT_EQ(lines_.size(), 6U) << c.what << "\n" << held.out;
    EXPECT_EQ(lines_[4].rfind(kBullet + "Nothing sent: ", 0), 0U) << lines_[4];
  }
}

// Nothing that a run sees is left to chance: a scheduled run with only a
// loopback address sends nothing and fails.
TEST_F(RunOutcome, AScheduledRunWithoutAUsableAddressExitsWith4) {
  RemoveInterface("quorval0");
  const RunResult result = Run(kDemo, {}, Options(true, true), false);
  EXPECT_EQ(result.exit_code, 4) << result.out;
  ASSERT_EQ(lines_.size(), 6U) << result.out;
  EXPECT_EQ(lines_[4], kBullet + "Nothing sent: the machine has no usable address (127.0.0.1)");
}

// A file that is there but refused (another owner's, a mounted secret):
// named on standard error with the system's reason, never "there is no
// quorval.ini"; a console run still sends the empty account, a scheduled
// one sends nothing.
TEST_F(RunOutcome, ASettingsFileThatCannotBeReadIsNamedWithTheReason) {
  // wine runs as root, whom no file refuses, and as nobody else.
  if (TargetIsWindows()) GTEST_SKIP() << "under wine every file can be read";
  work_.WriteSettings(kDemo);
  ASSERT_EQ(::chmod((work_.Path() + "/quorval.ini").c_str(), 0), 0);
  const std::string note =
      ": quorval.ini in " + work_.Path() + " cannot be read (Permission denied)\n";
  RunOptions console = Options(false, true);
  console.unprivileged = true;
  const RunResult sent = RunIn(work_, {}, console);
  ASSERT_NE(sent.exit_code, 125) << "no user namespace can be made here";
  EXPECT_TRUE(served_);
  ASSERT_EQ(lines_.size(), 9U) << sent.out;
  EXPECT_EQ(lines_[3], kBullet + "Username  : ");
  EXPECT_EQ(sent.exit_code, 2);
  EXPECT_NE(sent.err.find(note), std::string::npos) << sent.err;

  RunOptions scheduled = Options(true, true);
  scheduled.unprivileged = true;
  const RunResult nothing = RunProgram(work_, scheduled);
  ASSERT_TRUE(SplitLines(nothing.out, lines_));
  EXPECT_FALSE(service_.ConnectionWaiting());
  ASSERT_EQ(lines_.size(), 6U) << nothing.out;
  EXPECT_EQ(lines_[4], kBullet + "Nothing sent: no account is set: quorval.ini in " + work_.Path() +
                           " cannot be read (Permission denied)");
  EXPECT_EQ(nothing.exit_code, 4);
  EXPECT_NE(nothing.err.find(note), std::string::npos) << nothing.err;
  EXPECT_EQ(nothing.err.find('\n'), nothing.err.size() - 1) << "one line: " << nothing.err;
}

TEST_F(RunOutcome, TheHealthCheckHearsOfEveryRunAndOfNothingElse) {
  const std::string settings = kDemo + "ping: " + kPingHost + "/ping/7f3a\r\n";
  std::string request;
  // An update, at a console: its path alone.
  RunResult result = RunWithPing(settings, {}, Options(false, true), true, request);
  EXPECT_EQ(request, PingRequest("/ping/7f3a"));
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(WithoutAddressNote(result.err), "");
  // A refusal: the path and /fail; nothing of the account or the address goes with it.
  result = RunWithPing(
      "username: demo\r\npassword: wrong\r\nping: http://" + kPingHost + "/ping/7f3a/\r\n", {},
      Options(false, true), true, request);
  EXPECT_EQ(request, PingRequest("/ping/7f3a/fail"));
  EXPECT_EQ(result.exit_code, 2);
  // An update that could not connect: the check hears of it, and its own
  // connect is not taken for the update's failed one.
  result = RunWithPing(settings, {}, Options(false, true, "127.0.0.4"), false, request);
  EXPECT_EQ(request, PingRequest("/ping/7f3a/fail"));
  EXPECT_EQ(result.exit_code, 3) << result.out;
  EXPECT_EQ(WithoutAddressNote(result.err), "") << "the check was heard";
  // A scheduled run with nothing to send went well too.
  RunWithPing(settings, {}, Options(true, true), true, request);
  result = RunWithPing(settings, {}, Options(true, true), false, request);
  EXPECT_EQ(request, PingRequest("/ping/7f3a"));
  EXPECT_EQ(result.exit_code, 0) << result.out;
  // A run without an account tells no check.
  const RunResult unnamed =
      Run("ping: " + kPingHost + "/ping/7f3a\r\n", {}, Options(true, true), false);
  EXPECT_EQ(unnamed.exit_code, 4);
  EXPECT_FALSE(ping_.ConnectionWaiting()) << "a run without an account told the health check";
}

// The state is kept before the check is told: a second run decides at once
// on what the first one kept, while the first still waits on its slow check,
// and that wait neither delays nor fails the second.
TEST_F(RunOutcome, ASlowHealthCheckKeepsNoOtherRunWaiting) {
  const std::string settings = kDemo + "ping: " + kPingHost + "/ping/7f3a\r\n";
  work_.WriteSettings(settings);
  std::string ping_request;
  std::thread check([&] { ping_.ServeOne(Canned({{6000, "HTTP/1.0 200 OK\r\n\r\nOK"}}), accounts_, 20000, ping_request); });
  RunResult first;
  std::thread run_first([&] { first = RunIn(work_, {}, Options(true, true)); });
  // The first run has updated once its state stands; its check comes next.
  for (int i = 0; i < 500 && FileContents(state_.Path() + "/state").empty(); ++i) {
    std::this_thread::sleep_for(milliseconds(20));
  }
  std::this_thread::sleep_for(milliseconds(500));
  // The same account without the check (which the state does not count):
  // the second run's time is its own.
  WorkDirectory unchecked;
  unchecked.WriteSettings(kDemo);
  const auto started = std::chrono::steady_clock::now();
  const RunResult second = RunProgram(unchecked, Options(true, true));
  const auto waited = std::chrono::steady_clock::now() - started;
  run_first.join();
  check.join();
  std::vector<std::string> second_lines;
  ASSERT_TRUE(SplitLines(second.out, second_lines)) << second.out;
  ASSERT_EQ(second_lines.size(), 6U) << second.out;
  EXPECT_EQ(second_lines[4].rfind(kBullet + "Nothing sent: the address is unchanged since the update at ", 0), 0U)
      << second_lines[4];
  EXPECT_EQ(second.exit_code, 0);
  EXPECT_LT(waited, milliseconds(4000)) << "the second run waited for the first one's health check";
  EXPECT_EQ(first.exit_code, 0) << first.out;
  EXPECT_EQ(ping_request, PingRequest("/ping/7f3a"));
}

// A check that cannot be told changes nothing of the run but one line on
// standard error, and ends within its bound.
TEST_F(RunOutcome, AHealthCheckThatCannotBeToldIsNamedAndChangesNothingElse) {
  work_.WriteSettings(kDemo);
  const RunResult without = RunIn(work_, {}, Options(false, true));
  const std::vector<std::string> expected = lines_;
  struct Case {
    const char* what;
    std::string ping;
    Behaviour check;
    bool asked;
    std::string why;
  };
  const Case cases[] = {
      {"a check that cannot be reached",
       "127.0.0.4/ping/1",
       {},
       false,
       "Unable to connect (Connection refused)"},
      {"a check that answers 404", kPingHost + "/ping/1", Canned({{0, "HTTP/1.0 404 No\r\n\r\n"}}),
       true, "HTTP error code 404"},
      {"a check that never answers",
       kPingHost + "/ping/1",
       {Kind::kSilent, {}, false},
       true,
       "no answer"},
      {"a check named with https",
       "https://" + kPingHost + "/ping/1",
       {},
       false,
       "ping: asks over plain HTTP on port 80; https://" + kPingHost + "/ping/1 cannot be used"},
  };
  for (const Case& c : cases) {
    std::string request;
    const std::string settings = kDemo + "ping: " + c.ping + "\r\n";
    const RunResult result =
        c.asked ? RunWithPing(settings, c.check, Options(false, true), true, request)
                : Run(settings, {}, Options(false, true), true);
    EXPECT_EQ(lines_, expected) << c.what;
    EXPECT_EQ(result.exit_code, 0) << c.what;
    const std::string host = c.ping.substr(
        c.ping.find("127"), c.ping.find('/', c.ping.find("127")) - c.ping.find("127"));
    const std::string note =
        ": the health check at " + host + " was not told of this run (" + c.why + ")\n";
    const std::string err = WithoutAddressNote(result.err);
    EXPECT_EQ(err.find(note), err.size() - note.size()) << c.what << ": " << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << c.what << ": " << err;
    EXPECT_FALSE(ping_.ConnectionWaiting()) << c.what;
    EXPECT_LT(result.since_output, milliseconds(16000)) << c.what;
  }
}

}  // namespace
