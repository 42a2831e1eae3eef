#include "program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

ProgramUnderTest program_under_test;

std::vector<std::string> CommandWords(const std::vector<std::string>& arguments) {
  std::vector<std::string> words = program_under_test.launcher;
  words.push_back(program_under_test.program);
  words.insert(words.end(), arguments.begin(), arguments.end());
  return words;
}

// The two ends of the program's standard output: a pipe, or a pseudo-terminal
// in raw mode, so that its bytes arrive as the program wrote them.
bool OpenOutput(Output output, int ends[2]) {
  if (output != Output::kTerminal) return ::pipe2(ends, O_CLOEXEC) == 0;
  termios raw{};
  ::cfmakeraw(&raw);
  if (::openpty(&ends[0], &ends[1], nullptr, &raw, nullptr) != 0) return false;
  ::fcntl(ends[0], F_SETFD, FD_CLOEXEC);
  ::fcntl(ends[1], F_SETFD, FD_CLOEXEC);
  return true;
}

// The service manager's word that this stream is the journal: its device and inode.
void NameStreamAsJournal(int fd) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) ::_exit(124);
  const std::string named = std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
  ::setenv("JOURNAL_STREAM", named.c_str(), 1);
}

// In the child, before the program: its environment and its host name.
void PrepareChild(const RunOptions& options) {
  for (const std::string& setting : options.environment) {
    const std::size_t equals = setting.find('=');
    ::setenv(setting.substr(0, equals).c_str(), setting.substr(equals + 1).c_str(), 1);
  }
  if (options.host_name) {
    if (::unshare(CLONE_NEWUTS) != 0 ||
        ::sethostname(options.host_name->data(), options.host_name->size()) != 0) {
      ::_exit(125);
    }
  }
  if (options.unprivileged && ::unshare(CLONE_NEWUSER) != 0) ::_exit(125);
  if (options.output == Output::kTerminal) ::setsid();
}

// In the child: standard output as the case asks, then the program.
[[noreturn]] void StartChild(const std::string& directory, const RunOptions& options, int out_fd,
                             int err_fd, const std::vector<std::string>& words) {
  if (::chdir(directory.c_str()) != 0) ::_exit(126);
  PrepareChild(options);
  const Output output = options.output;
  ::dup2(err_fd, STDERR_FILENO);
  ::close(STDIN_FILENO);
  if (output == Output::kClosed) {
    ::close(STDOUT_FILENO);
  } else if (output == Output::kFull) {
    const int full = ::open("/dev/full", O_WRONLY);
    ::dup2(full, STDOUT_FILENO);
  } else {
    ::dup2(out_fd, STDOUT_FILENO);
  }
  if (output == Output::kJournal) NameStreamAsJournal(STDOUT_FILENO);
  static_cast<void>(::signal(SIGPIPE, SIG_DFL));  // as a user's shell leaves it
  ExecWords(words);
}

// Reads both pipes until they close or the limit passes; notes when the first
// byte of standard output came, which is when the program itself began its run.
// The signal the options ask for, once its time has come: until then, how
// long there is to wait for it.
struct PendingSignal {
  pid_t child;
  int number;
  std::chrono::steady_clock::time_point at;

  std::chrono::steady_clock::time_point SendWhenDue() {
    if (number != 0 && std::chrono::steady_clock::now() >= at) {
      ::kill(child, number);
      number = 0;
    }
    return number != 0 ? at : std::chrono::steady_clock::time_point::max();
  }
};

void Collect(int out_fd, int err_fd, RunResult& result, std::chrono::steady_clock::time_point end,
             std::chrono::steady_clock::time_point& first_output, PendingSignal& pending) {
  pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open_count = (out_fd >= 0 ? 1 : 0) + 1;
  if (out_fd < 0) fds[0].fd = -1;
  while (open_count > 0) {
    const auto wake = std::min(end, pending.SendWhenDue());
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        wake - std::chrono::steady_clock::now());
    if (std::chrono::steady_clock::now() >= end) return;
    if (::poll(fds, 2, static_cast<int>(std::max<std::int64_t>(left.count(), 0))) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[65536];
      const ssize_t count = ::read(fds[i].fd, buffer, sizeof buffer);
      if (count > 0) {
        if (i == 0 && result.out.empty()) first_output = std::chrono::steady_clock::now();
        sinks[i]->append(buffer, static_cast<std::size_t>(count));
      } else if (count == 0 || errno != EINTR) {
        fds[i].fd = -1;
        --open_count;
      }
    }
  }
}

// The exit code or the ending signal, and the processor time the child used.
void WaitForExit(pid_t child, std::chrono::steady_clock::time_point end, RunResult& result,
                 PendingSignal& pending) {
  for (;;) {
    int status = 0;
    rusage usage{};
    pending.SendWhenDue();
    const pid_t done = ::wait4(child, &status, WNOHANG, &usage);
    if (done == child) {
      const auto micros = [](const timeval& t) { return std::int64_t{t.tv_sec} * 1000000 + t.tv_usec; };
      result.cpu = std::chrono::milliseconds((micros(usage.ru_utime) + micros(usage.ru_stime)) / 1000);
      result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      result.end_signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
      return;
    }
    if (std::chrono::steady_clock::now() >= end) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      result.exit_code = -1;
      return;
    }
    ::usleep(1000);
  }
}

}  // namespace

void ExecWords(const std::vector<std::string>& words) {
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  ::execvp(argv[0], argv.data());
  ::_exit(127);
}

WorkDirectory::WorkDirectory() {
  char pattern[] = "/tmp/quorval-e2e-XXXXXX";
  path_ = ::mkdtemp(pattern);
}

WorkDirectory::~WorkDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

// Readable by its owner alone, as a settings file that holds a password should
// be: the program names one that others can read.
void WorkDirectory::Write(const std::string& name, const std::string& bytes) const {
  const std::string path = path_ + "/" + name;
  std::ofstream(path, std::ios::binary) << bytes;
  ::chmod(path.c_str(), 0600);
}

std::string FileContents(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

RunResult RunProgram(const WorkDirectory& directory, const RunOptions& options) {
  int out_pipe[2];
  int err_pipe[2];
  if (!OpenOutput(options.output, out_pipe) || ::pipe2(err_pipe, O_CLOEXEC) != 0) return {};
  const std::vector<std::string> words = CommandWords(options.arguments);
  if (options.output == Output::kReaderGone) {
    // Gone before the program starts, so that its very first write meets no reader.
    ::close(out_pipe[0]);
    out_pipe[0] = -1;
  }
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child == 0) StartChild(directory.Path(), options, out_pipe[1], err_pipe[1], words);
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  RunResult result;
  const auto end = start + options.limit;
  auto first_output = start;
  PendingSignal pending{child, options.signal, start + options.signal_after};
  Collect(out_pipe[0], err_pipe[0], result, end, first_output, pending);
  WaitForExit(child, end, result, pending);
  const auto ended = std::chrono::steady_clock::now();
  result.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(ended - start);
  result.since_output = std::chrono::duration_cast<std::chrono::milliseconds>(ended - first_output);
  if (out_pipe[0] >= 0) ::close(out_pipe[0]);
  ::close(err_pipe[0]);
  return result;
}

void RunProgramPlainly(const std::vector<std::string>& words) {
  std::vector<std::string> command = program_under_test.launcher;
  command.insert(command.end(), words.begin(), words.end());
  const pid_t child = ::fork();
  if (child == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, STDIN_FILENO);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    ExecWords(command);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
}

void SetProgramUnderTest(const ProgramUnderTest& program) { program_under_test = program; }

bool TargetIsWindows() { return program_under_test.windows; }

bool TargetIsMusl() { return program_under_test.musl; }

bool TargetIsLaunched() { return !program_under_test.launcher.empty(); }

std::string ReportedHostName() {
  char name[256] = {};
  ::gethostname(name, sizeof name - 1);
  return name[0] != '\0' ? name : "amnesiac";
}
