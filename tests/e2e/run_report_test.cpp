// The report of a whole run, byte for byte, and how a run ends when its
// console cannot be written.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "private_network.h"
#include "program_run.h"
#include "report_lines.h"

namespace {

using std::chrono::milliseconds;

// "Running at" names this machine; its address is the machine's, checked elsewhere.
void ExpectRunningAt(const std::string& line) {
  EXPECT_EQ(line.rfind(kBullet + "Running at: " + ReportedHostName() + " (", 0), 0U) << line;
  EXPECT_EQ(line.back(), ')') << line;
}

struct HostCase {
  const char* what;
  std::vector<std::string> arguments;
  std::string contacted;
};

TEST(RunReport, ShowsTheHostFromArgumentOneOrTheDefault) {
  const HostCase cases[] = {
      {"no argument", {}, QUORVAL_DEFAULT_SERVER_HOST},
      {"further arguments ignored", {"127.0.0.7", "extra"}, "127.0.0.7"},
      {"an empty first argument", {"", "127.0.0.8"}, "127.0.0.8"},
      {"blank kept inside", {"my host"}, "my host"},
      {"cut at 255 bytes", {std::string(300, 'h')}, std::string(255, 'h')},
  };
  for (const HostCase& c : cases) {
    WorkDirectory directory;
    const RunResult result = RunProgram(directory, {c.arguments});
    const std::vector<std::string> lines = ReportLines(result);
    ASSERT_EQ(lines.size(), 7U) << c.what << "\n" << result.out;
    EXPECT_EQ(lines[4], kBullet + "Contacting: " + c.contacted) << c.what;
    EXPECT_EQ(lines[5].rfind(kBullet + "Connection failed (", 0), 0U) << c.what;
    EXPECT_EQ(lines[6], kBullet + "Done.") << c.what;
    EXPECT_EQ(result.exit_code, 0) << c.what;
  }
}

// No host name begins with a hyphen: argument 1 that does is an option, and
// nothing is read, asked or sent, whatever the settings name.
// The program's own texts end their lines as the platform's own do, LF
// alone on POSIX and CR LF on Windows: they are no report, and a script that
// reads the version must get no stray CR.
TEST(RunReport, AnOptionIsAnsweredAndNothingIsSent) {
  struct OptionCase {
    std::string option;
    int exit_code;
    bool usage;         // else the version alone
    std::string shown;  // how an unknown one is named
  };
  const OptionCase cases[] = {
      {"--help", 0, true, ""},   {"-h", 0, true, ""},       {"--version", 0, false, ""}, {"-V", 0, false, ""},
      {"-v", 0, false, ""},      {"--bogus", 64, true, "--bogus"}, {"-", 64, true, "-"},
      {"-\x7F[2J", 64, true, "-?[2J"},  // a byte a terminal would act on
  };
  const std::string end = TargetIsWindows() ? "\r\n" : "\n";
  WorkDirectory directory;
  directory.WriteSettings("username: demo\r\npassword: demo-password\r\ncheckip: 127.0.0.2/ip\r\n");
  for (const OptionCase& c : cases) {
    const RunResult result = RunProgram(directory, {{c.option, "127.0.0.1"}});
    EXPECT_EQ(result.exit_code, c.exit_code) << c.option;
    const std::string& text = c.exit_code == 0 ? result.out : result.err;
    EXPECT_EQ(text.find("Contacting"), std::string::npos) << c.option;
    EXPECT_EQ(text.find("demo-password"), std::string::npos) << c.option;
    EXPECT_EQ(text.find("Usage: quorval [HOST] | -h | -V" + end) != std::string::npos, c.usage) << c.option << ": " << text;
    if (!TargetIsWindows()) {
      EXPECT_EQ(text.find('\r'), std::string::npos) << c.option << ": " << text;
    }
    if (c.exit_code == 0) {
      EXPECT_EQ(result.out.rfind(kBanner + end, 0), 0U) << c.option << ": " << result.out;
      EXPECT_EQ(result.err, "") << c.option;
      if (!c.usage) {
        EXPECT_EQ(result.out, kBanner + end) << c.option;
      }
    } else {
      EXPECT_EQ(result.out, "") << c.option;
      EXPECT_NE(result.err.find(": unknown option " + c.shown + end), std::string::npos) << result.err;
    }
  }
}

TEST(RunReport, ShowsTheAccountFromTheSettingsFileAndNeverThePassword) {
  WorkDirectory directory;
  directory.WriteSettings("username: demo\xE9 user\r\npassword: pa55-w0rd\r\n");
  const RunResult result = RunProgram(directory, {{"127.0.0.1"}});
  const std::vector<std::string> lines = ReportLines(result);
  ASSERT_GE(lines.size(), 7U) << result.out;
  EXPECT_EQ(lines[0], kBanner);
  EXPECT_EQ(lines[1], "");
  ExpectRunningAt(lines[2]);
  EXPECT_EQ(lines[3], kBullet + "Username  : demo\xE9 user");
  EXPECT_EQ(result.out.find("pa55-w0rd"), std::string::npos);
  EXPECT_EQ(WithoutAddressNote(result.err), "");
}

TEST(RunReport, AnEmptyUserNameLeavesTheLabelAlone) {
  WorkDirectory directory;
  const RunResult result = RunProgram(directory, {{"127.0.0.1"}});
  const std::vector<std::string> lines = ReportLines(result);
  ASSERT_GE(lines.size(), 4U);
  EXPECT_EQ(lines[3], kBullet + "Username  : ");
}

// A settings file whose every open is seen: the kernel queues an inotify event
// as the file is opened, so after the run the queue tells whether it was.
class OpenWatch {
 public:
  explicit OpenWatch(const std::string& path) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    std::ofstream(path, std::ios::binary) << "username: watched\r\n";
    watching_ = fd_ >= 0 && ::inotify_add_watch(fd_, path.c_str(), IN_OPEN) >= 0;
  }
  ~OpenWatch() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenWatch(const OpenWatch&) = delete;
  OpenWatch& operator=(const OpenWatch&) = delete;

  bool Watching() const { return watching_; }
  // Whether the file was opened since the watch began.
  bool Opened() const {
    alignas(inotify_event) char events[4096];
    return ::read(fd_, events, sizeof events) > 0;
  }

 private:
  int fd_;
  bool watching_ = false;
};

TEST(RunReport, TheOpenWatchSeesTheSettingsFileOpened) {
  WorkDirectory directory;
  const OpenWatch watch(directory.Path() + "/quorval.ini");
  ASSERT_TRUE(watch.Watching());
  RunProgram(directory, {{"127.0.0.1"}, Output::kPipe, milliseconds(5000)});
  EXPECT_TRUE(watch.Opened());
}

struct BulletCase {
  const char* locale;
  std::string bullet;
};

// A terminal with a UTF-8 locale is shown the square that the byte 254 stands
// for; in the C locale, or where the locale cannot be set, the bullet stays
// the byte, as in a pipe. glibc cannot set a locale that is not installed;
// to musl, which has no locale files, every name but C and POSIX is UTF-8.
TEST(RunReport, TheBulletOnATerminalFollowsItsLocale) {
  if (TargetIsWindows()) GTEST_SKIP() << "the Windows program writes the byte 254 to every console";
  const std::string square = "\xE2\x96\xA0 ";
  const BulletCase cases[] = {
      {"C.UTF-8", square}, {"C", "\xFE "}, {"xx_XX.UTF-8", TargetIsMusl() ? square : "\xFE "}};
  for (const BulletCase& c : cases) {
    WorkDirectory directory;
    const RunResult result = RunProgram(
        directory, {{"127.0.0.1"}, Output::kTerminal, milliseconds(10000), {std::string("LC_ALL=") + c.locale}});
    const std::vector<std::string> lines = ReportLines(result);
    ASSERT_EQ(lines.size(), 7U) << c.locale << "\n" << result.out;
    for (std::size_t i = 2; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].substr(0, c.bullet.size()), c.bullet) << c.locale << ": " << lines[i];
    }
    EXPECT_EQ(lines[6], c.bullet + "Done.") << c.locale;
  }
}

struct HostNameCase {
  std::string host_name;
  std::string shown;
};

// The machine's own name, however short; a machine without one is "amnesiac".
TEST(RunReport, RunningAtNamesTheMachineOrAmnesiac) {
  if (!InPrivateNetwork()) GTEST_SKIP() << "no namespaces of its own here";
  const HostNameCase cases[] = {{"", "amnesiac"}, {"q", "q"}};
  for (const HostNameCase& c : cases) {
    WorkDirectory directory;
    RunOptions options{{"127.0.0.1"}};
    options.host_name = c.host_name;
    const RunResult result = RunProgram(directory, options);
    const std::vector<std::string> lines = ReportLines(result);
    ASSERT_EQ(lines.size(), 7U) << "host name '" << c.host_name << "'\n" << result.out;
    EXPECT_EQ(lines[2].rfind(kBullet + "Running at: " + c.shown + " (", 0), 0U) << lines[2];
  }
}

struct OutputCase {
  const char* what;
  Output output;
  std::string posix_error;                 // what the report names on POSIX
  std::vector<std::string> windows_errors;  // one of these on Windows
};

TEST(RunReport, AConsoleThatCannotBeWrittenEndsTheRunWithExitCode1) {
  const OutputCase cases[] = {
      {"standard output on /dev/full", Output::kFull, "No space left on device (28)", {"(112)"}},
      {"standard output closed", Output::kClosed, "Bad file descriptor (9)", {"(6)"}},
      // Windows reports a pipe without a reader as broken, being closed or not connected.
      {"a pipe whose reader is gone", Output::kReaderGone, "Broken pipe (32)",
       {"(109)", "(232)", "(233)"}},
  };
  for (const OutputCase& c : cases) {
    // Wine gives a program started with its standard output closed a handle
    // that takes the writes; Windows gives it none, and the run fails as on POSIX.
    if (TargetIsWindows() && c.output == Output::kClosed) continue;
    WorkDirectory directory;
    // A run that stops at the banner never opens the settings file.
    const OpenWatch watch(directory.Path() + "/quorval.ini");
    ASSERT_TRUE(watch.Watching());
    const RunResult result = RunProgram(directory, {{"127.0.0.1"}, c.output, milliseconds(15000)});
    EXPECT_FALSE(watch.Opened()) << c.what << ": the settings file was opened";
    EXPECT_EQ(result.exit_code, 1) << c.what << ": killed by a signal or hung";
    EXPECT_NE(result.err.find("input/output error writing to standard output at "),
              std::string::npos) << c.what << ": " << result.err;
    bool named = false;
    for (const std::string& error : TargetIsWindows() ? c.windows_errors : std::vector{c.posix_error}) {
      named = named || result.err.find(error) != std::string::npos;
    }
    EXPECT_TRUE(named) << c.what << ": " << result.err;
    EXPECT_LT(result.elapsed, milliseconds(10000)) << c.what;  // ended, not waiting on the network
  }
}

}  // namespace
