// quorval-repeat: the program's runs on a schedule of their own, for a
// container and for any machine without a scheduler.
//   QUORVAL_INTERVAL=600 quorval-repeat [ARGUMENT...]
// runs quorval, the program beside it, every 600 seconds (repeat_period.h),
// each run a process of its own, as a scheduler would start it: a run sets
// its variables once per process, so a second run in the same process
// would inherit the first one's. The period counts from one run's start to
// the next one's on the monotonic clock, which a wrong wall clock does not
// move; a run that takes longer delays the next, and no two overlap. Each
// run's report comes in the plain form (QUORVAL_REPORT=plain), its faults
// are its own and never end the repeats. It repeats only with a state
// folder (STATE_DIRECTORY), since without one every run would send.
// SIGTERM and SIGINT are passed to a run in progress, which ends at once;
// then this program ends with 128 and the signal's number, as a shell
// reports such an end (143, 130).
// Without QUORVAL_INTERVAL it becomes that one run (exec), with its exit
// status, so that an image can have this program as its entry point both
// for a scheduler's one run and for the repeats.
// Exit status 125 when no run can be started: the period is empty, no
// number of seconds or out of its bounds, no state folder is given, or
// quorval is not beside this program. It says why, then waits a minute
// before it ends: a restart policy without a back-off (podman's
// unless-stopped) would otherwise start it again at once, hundreds of times
// a minute, each with the same line. SIGTERM and SIGINT end that wait at
// once, with 143 and 130. QUORVAL_TEST_CONFIG_WAIT_MS shortens the wait, for
// the checks that time it.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "repeat_period.h"

namespace {

constexpr int kCannotRun = 125;
constexpr long kConfigErrorWaitMs = 60000;

char program[PATH_MAX];
// The runs' environment: this one's with QUORVAL_REPORT=plain in place of
// any other form (written here, as setenv would need an allocator).
constexpr std::size_t kMostVariables = 256;
char* run_environment[kMostVariables + 2];
char kPlainReport[] = "QUORVAL_REPORT=plain";

// One line on standard error, in one write.
void Say(const char* text, const char* detail = "") {
  char line[512] = "quorval-repeat: ";
  std::size_t length = std::strlen(line);
  for (const char* part : {text, detail, "\n"}) {
    const std::size_t size = std::strlen(part);
    if (length + size >= sizeof line) break;
    std::memcpy(line + length, part, size);
    length += size;
  }
  // Best effort: a line that cannot be written has nowhere else to go.
  if (::write(STDERR_FILENO, line, length) < 0) return;
}

void PrepareRunEnvironment() {
  std::size_t count = 0;
  for (char** variable = environ; *variable != nullptr && count < kMostVariables; ++variable) {
    if (std::strncmp(*variable, "QUORVAL_REPORT=", 15) != 0) run_environment[count++] = *variable;
  }
  run_environment[count++] = kPlainReport;
  run_environment[count] = nullptr;
}

// quorval in this program's own folder.
bool FindProgram(const char* own_name) {
  char own[PATH_MAX] = {};
  const ssize_t length = ::readlink("/proc/self/exe", own, sizeof own - 1);
  if (length <= 0) {
    if (own_name == nullptr || std::strlen(own_name) >= sizeof own) return false;
    std::strcpy(own, own_name);
  }
  char* slash = std::strrchr(own, '/');
  const std::size_t folder = slash == nullptr ? 0 : static_cast<std::size_t>(slash - own) + 1;
  if (folder + sizeof "quorval" > sizeof program) return false;
  std::memcpy(program, own, folder);
  std::memcpy(program + folder, "quorval", sizeof "quorval");
  return true;
}

// Whether the environment lets runs repeat; says why not.
bool PeriodIsGood(const char* text, long& seconds) {
  switch (ReadPeriod(text, seconds)) {
    case PeriodReading::kSeconds:
      break;
    case PeriodReading::kEmpty:
      Say("QUORVAL_INTERVAL is empty: give a number of seconds, or leave it out for one run");
      return false;
    case PeriodReading::kNoNumber:
      Say("QUORVAL_INTERVAL is no number of seconds: nothing runs");
      return false;
    case PeriodReading::kTooShort:
      Say("QUORVAL_INTERVAL is under a minute (60 s), the shortest period: nothing runs");
      return false;
    case PeriodReading::kTooLong:
      Say("QUORVAL_INTERVAL is over a day (86400 s), the longest period: nothing runs");
      return false;
  }
  const char* state = std::getenv("STATE_DIRECTORY");
  if (state == nullptr || *state == '\0') {
    Say("no state folder (STATE_DIRECTORY): each run would send; nothing runs");
    return false;
  }
  return true;
}

std::int64_t NowMs() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return std::int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

pid_t StartRun(char** argv, const sigset_t& before) {
  const pid_t child = ::fork();
  if (child != 0) return child;
  static_cast<void>(std::signal(SIGTERM, SIG_DFL));
  static_cast<void>(std::signal(SIGINT, SIG_DFL));
  static_cast<void>(::sigprocmask(SIG_SETMASK, &before, nullptr));
  ::execve(program, argv, run_environment);
  Say("cannot start ", program);
  ::_exit(kCannotRun);
}

// Waits for a signal of the set, until `deadline_ms` (or for ever, at -1).
// The ending signal's number, 0 when the run ended or the time came.
int Await(const sigset_t& wanted, pid_t run, std::int64_t deadline_ms) {
  for (;;) {
    siginfo_t info{};
    int got = 0;
    if (deadline_ms < 0) {
      got = ::sigwaitinfo(&wanted, &info);
    } else {
      const std::int64_t left = deadline_ms - NowMs();
      if (left <= 0) return 0;
      const timespec wait{static_cast<time_t>(left / 1000), static_cast<long>(left % 1000) * 1000000};
      got = ::sigtimedwait(&wanted, &info, &wait);
      if (got < 0 && errno == EAGAIN) return 0;
    }
    if (got == SIGTERM || got == SIGINT) return got;
    if (got != SIGCHLD) continue;
    // Every ended child is taken, as a container's first process must.
    for (pid_t ended = 0; (ended = ::waitpid(-1, nullptr, WNOHANG)) > 0;) {
      if (ended == run) return 0;
    }
  }
}

// Runs for ever, until a signal ends it; its number.
int Repeat(char** argv, long period) {
  sigset_t wanted;
  sigset_t before;
  sigemptyset(&wanted);
  sigaddset(&wanted, SIGTERM);
  sigaddset(&wanted, SIGINT);
  sigaddset(&wanted, SIGCHLD);
  // Blocked, they wait in the queue for sigwaitinfo, even for a container's
  // first process, whose signals without a handler the kernel would drop.
  static_cast<void>(::sigprocmask(SIG_BLOCK, &wanted, &before));
  for (;;) {
    const std::int64_t started = NowMs();
    const pid_t run = StartRun(argv, before);
    if (run < 0) Say("cannot start a run: the system has no room for another process");
    const int ended_by = run > 0 ? Await(wanted, run, -1) : 0;
    if (ended_by != 0) {
      ::kill(run, ended_by);
      while (::waitpid(run, nullptr, 0) < 0 && errno == EINTR) {
      }
      return ended_by;
    }
    const int stopped_by = Await(wanted, 0, started + period * 1000);
    if (stopped_by != 0) return stopped_by;
  }
}

// A minute, or the shorter time in milliseconds QUORVAL_TEST_CONFIG_WAIT_MS gives.
long ConfigErrorWaitMs() {
  const char* asked = std::getenv("QUORVAL_TEST_CONFIG_WAIT_MS");
  if (asked == nullptr || *asked == '\0') return kConfigErrorWaitMs;
  long value = 0;
  for (const char* digit = asked; *digit != '\0'; ++digit) {
    if (*digit < '0' || *digit > '9') return kConfigErrorWaitMs;
    if (value < kConfigErrorWaitMs) value = value * 10 + (*digit - '0');
  }
  return value < kConfigErrorWaitMs ? value : kConfigErrorWaitMs;
}

// The end of a start that cannot run: a minute's wait, or a stop signal's
// end during it; the exit status.
int CannotRun() {
  sigset_t stops;
  sigemptyset(&stops);
  sigaddset(&stops, SIGTERM);
  sigaddset(&stops, SIGINT);
  static_cast<void>(::sigprocmask(SIG_BLOCK, &stops, nullptr));
  const long wait_ms = ConfigErrorWaitMs();
  const std::int64_t end = NowMs() + wait_ms;
  for (std::int64_t left = wait_ms; left > 0; left = end - NowMs()) {
    const timespec wait{static_cast<time_t>(left / 1000), static_cast<long>(left % 1000) * 1000000};
    const int got = ::sigtimedwait(&stops, nullptr, &wait);
    if (got == SIGTERM || got == SIGINT) return 128 + got;
    if (got < 0 && errno == EAGAIN) break;
  }
  return kCannotRun;
}

}  // namespace

int main(int argc, char** argv) {
  if (!FindProgram(argc > 0 ? argv[0] : nullptr)) {
    Say("cannot find quorval beside this program");
    return CannotRun();
  }
  if (argc > 0) argv[0] = program;
  const char* interval = std::getenv("QUORVAL_INTERVAL");
  if (interval == nullptr) {
    ::execv(program, argv);
    Say("cannot start ", program);
    return kCannotRun;
  }
  long period = 0;
  if (!PeriodIsGood(interval, period)) return CannotRun();
  PrepareRunEnvironment();
  return 128 + Repeat(argv, period);
}
