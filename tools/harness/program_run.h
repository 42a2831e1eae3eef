// Runs the program under test as a user would: in a working directory of its
// own, with its standard output captured byte for byte.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

enum class Output {
  kPipe,         // captured
  kClosed,       // standard output not open at all
  kFull,         // /dev/full: every write fails with "no space left"
  kReaderGone,   // a pipe whose reader has already closed it
  kTerminal,     // a pseudo-terminal, captured byte for byte
  kJournal,      // a pipe that JOURNAL_STREAM names, as the service manager hands it over
};

struct RunResult {
  int exit_code = -1;  // -1 when it had to be killed or a signal ended it
  int end_signal = 0;  // the signal that ended it, 0 when it exited
  std::string out;
  std::string err;
  std::chrono::milliseconds elapsed{0};
  // From the first byte of standard output, the banner the program writes
  // before anything else, to the end: the run's own time, without the start
  // of a process, an emulator or wine. The whole time when nothing was written.
  std::chrono::milliseconds since_output{0};
  std::chrono::milliseconds cpu{0};  // the processor time of the program (and its launcher)
};

// A temporary working directory, removed with the object.
class WorkDirectory {
 public:
  WorkDirectory();
  ~WorkDirectory();
  WorkDirectory(const WorkDirectory&) = delete;
  WorkDirectory& operator=(const WorkDirectory&) = delete;

  const std::string& Path() const { return path_; }
  void Write(const std::string& name, const std::string& bytes) const;
  void WriteSettings(const std::string& bytes) const { Write("quorval.ini", bytes); }

 private:
  std::string path_;
};

// The bytes of a file, "" for one that cannot be read.
std::string FileContents(const std::string& path);

struct RunOptions {
  std::vector<std::string> arguments;
  Output output = Output::kPipe;
  std::chrono::milliseconds limit{30000};
  // NAME=VALUE settings added to the program's environment, such as a locale.
  std::vector<std::string> environment{};
  // A host name of the run's own, in a UTS namespace of its own (exit code
  // 125 where none can be made).
  std::optional<std::string> host_name{};
  // In a user namespace of its own without a mapping: the run keeps its user
  // but loses every privilege over the files, as a user who is not root has
  // none (exit code 125 where none can be made).
  bool unprivileged = false;
  // A signal sent to the program (its launcher, which passes it on) this
  // long after its start; 0 for none.
  int signal = 0;
  std::chrono::milliseconds signal_after{0};
};

RunResult RunProgram(const WorkDirectory& directory, const RunOptions& options);

// Replaces the process with the command the words give.
[[noreturn]] void ExecWords(const std::vector<std::string>& words);

// Runs the launcher with these words instead of the program, output discarded.
void RunProgramPlainly(const std::vector<std::string>& words);

// Which program the runs start, behind which launcher (wine, qemu), and
// whether it is the Windows build or a static one on musl.
struct ProgramUnderTest {
  std::string program;
  std::vector<std::string> launcher;
  bool windows = false;
  bool musl = false;
};
void SetProgramUnderTest(const ProgramUnderTest& program);

bool TargetIsWindows();
// Started behind a launcher (qemu, wine), whose own start each run pays.
bool TargetIsLaunched();
// musl keeps no locales: every locale but C and POSIX is UTF-8 to it.
bool TargetIsMusl();

// The host name the program reports for this machine: its own, or "amnesiac".
std::string ReportedHostName();
