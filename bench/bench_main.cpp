// make bench: N complete updates with quorval against the local update
// service, and the same GET request with curl, interleaved, in a private
// network namespace. Prints each one's median and spread of wall time and of
// peak resident memory, their ratio, and the size of the stripped program.
// Given another build of quorval as well (an earlier one, say), it runs that
// one in the same rounds and gives the ratio of the two. Two more run the
// program as the timer does, with a state folder: one whose state is always
// out of date, so that each run reads it, sends and writes it anew, and one
// whose runs send nothing. Given the static program and the floor (a bare
// static C program that makes the same exchange and nothing else), it runs
// them in the same rounds and gives each program's ratio to the floor.
//   quorval_bench [RUNS] [PROGRAM] [OTHER_PROGRAM] [--static=FILE --floor=FILE]
// A measurement, not a test: it asserts nothing.
#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "private_network.h"
#include "program_run.h"
#include "update_service.h"

namespace {

struct Sample {
  double milliseconds;
  long peak_kib;  // from the runs that measure memory alone
  bool ok;
};

// The child of a run: in its working directory, given the state folder when
// there is one, its output discarded; traced, it stops at its exec.
[[noreturn]] void StartRun(const std::vector<std::string>& words, const std::string& directory,
                           const std::string& state, bool traced) {
  if (::chdir(directory.c_str()) != 0) ::_exit(126);
  // Set for every run, empty (no state folder) for most, so that all pay the same for it.
  ::setenv("STATE_DIRECTORY", state.c_str(), 1);
  const int null = ::open("/dev/null", O_RDWR);
  ::dup2(null, STDOUT_FILENO);
  ::dup2(null, STDERR_FILENO);
  if (traced) ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
  ExecWords(words);
}

// The command's wall time, untraced.
Sample Measure(const std::vector<std::string>& words, const std::string& directory, const std::string& state = "") {
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child == 0) StartRun(words, directory, state, false);
  int status = 0;
  ::waitpid(child, &status, 0);
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  return {took.count(), 0, WIFEXITED(status) && WEXITSTATUS(status) == 0};
}

// The peak resident memory of the program itself: its VmHWM, read when it
// stops at its exit. The usage that wait4 reports would count the pages the
// forked child shared with this process before its exec.
long PeakKib(pid_t child) {
  std::ifstream status("/proc/" + std::to_string(child) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

// The command's peak memory, traced to its exit; every signal it gets passed on.
Sample MeasureMemory(const std::vector<std::string>& words, const std::string& directory, const std::string& state) {
  const pid_t child = ::fork();
  if (child == 0) StartRun(words, directory, state, true);
  int status = 0;
  long peak = -1;
  ::waitpid(child, &status, 0);  // stopped at its exec
  ::ptrace(PTRACE_SETOPTIONS, child, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACEEXIT));
  ::ptrace(PTRACE_CONT, child, nullptr, nullptr);
  while (::waitpid(child, &status, 0) == child && WIFSTOPPED(status)) {
    long signal = WSTOPSIG(status);
    if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
      peak = PeakKib(child);
      signal = 0;
    }
    ::ptrace(PTRACE_CONT, child, nullptr, reinterpret_cast<void*>(signal));
  }
  return {0, peak, peak > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0};
}

double Percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

struct Summary {
  double median_ms;
  double p10_ms;
  double p90_ms;
  double median_kib;
  double min_kib;
  double max_kib;
};

Summary Summarise(const std::vector<Sample>& samples, const std::vector<Sample>& memory_samples) {
  std::vector<double> times;
  std::vector<double> memory;
  for (const Sample& sample : samples) times.push_back(sample.milliseconds);
  for (const Sample& sample : memory_samples) memory.push_back(static_cast<double>(sample.peak_kib));
  return {Percentile(times, 0.5), Percentile(times, 0.1), Percentile(times, 0.9),
          Percentile(memory, 0.5), Percentile(memory, 0.0), Percentile(memory, 1.0)};
}

void Print(const char* name, const Summary& s) {
  std::printf("%-8s wall median %7.2f ms (p10 %.2f, p90 %.2f)   peak RSS median %6.0f KiB (%.0f to %.0f)\n",
              name, s.median_ms, s.p10_ms, s.p90_ms, s.median_kib, s.min_kib, s.max_kib);
}

long StrippedSize(const std::string& program) {
  const std::string copy = "/tmp/quorval-bench-stripped";
  if (std::system(("strip -o " + copy + " " + program).c_str()) != 0) return -1;
  struct stat status {};
  const long size = ::stat(copy.c_str(), &status) == 0 ? static_cast<long>(status.st_size) : -1;
  ::unlink(copy.c_str());
  return size;
}

// Absolute: each run starts in a working directory of its own.
std::string Resolved(const char* path) {
  char* resolved = ::realpath(path, nullptr);
  if (resolved == nullptr) return "";
  std::string absolute = resolved;
  std::free(resolved);
  return absolute;
}

struct Contender {
  const char* name;
  std::vector<std::string> words;
  std::vector<Sample> samples;
  std::vector<Sample> memory_samples = {};
  std::string state = "";          // the state folder, for a scheduled run
  std::string stale_state = "";   // put back before each run: a state that makes it send
  std::string directory = "";      // a working directory of its own, with other settings
};

std::string Contents(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Two state folders: one whose state the runs find up to date, and one with
// the state of other settings, which each run finds out of date and replaces.
bool PrepareStates(const std::string& program, const std::string& directory, Contender& sending,
                   Contender& skipping) {
  const std::string other = directory + "/other-settings";
  if (::mkdir(other.c_str(), 0700) != 0) return false;
  std::ofstream(other + "/quorval.ini", std::ios::binary) << "username: demo\r\npassword: demo-password\r\nuseip#: 00\r\n";
  for (Contender* contender : {&sending, &skipping}) {
    contender->state = directory + "/state-" + contender->name;
    contender->words = {program, "127.0.0.1"};
    if (::mkdir(contender->state.c_str(), 0700) != 0) return false;
  }
  if (!Measure(sending.words, other, sending.state).ok || !Measure(skipping.words, directory, skipping.state).ok) {
    return false;
  }
  sending.stale_state = Contents(sending.state + "/state");
  return !sending.stale_state.empty();
}

// The contender's run, its state put back first where it has one to put back;
// timed, or traced for its peak memory.
Sample MeasureContender(const Contender& contender, const std::string& shared, bool memory = false) {
  if (!contender.stale_state.empty()) {
    std::ofstream(contender.state + "/state", std::ios::binary) << contender.stale_state;
  }
  const std::string& directory = contender.directory.empty() ? shared : contender.directory;
  return memory ? MeasureMemory(contender.words, directory, contender.state)
                : Measure(contender.words, directory, contender.state);
}

// The words of the command line that are no --NAME=VALUE option, and those options' values.
struct Arguments {
  std::vector<std::string> plain;
  std::string static_program;
  std::string floor;
};

Arguments ParseArguments(int argc, char** argv) {
  Arguments arguments;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word.rfind("--static=", 0) == 0) {
      arguments.static_program = word.substr(9);
    } else if (word.rfind("--floor=", 0) == 0) {
      arguments.floor = word.substr(8);
    } else {
      arguments.plain.push_back(word);
    }
  }
  return arguments;
}

// A program named on the command line, made absolute; empty, with a message, when it is not there.
std::string NamedProgram(const std::string& name) {
  const std::string resolved = Resolved(name.c_str());
  if (resolved.empty()) std::fprintf(stderr, "bench: no program %s\n", name.c_str());
  return resolved;
}

}  // namespace

int main(int argc, char** argv) {
  const Arguments arguments = ParseArguments(argc, argv);
  const std::vector<std::string>& plain = arguments.plain;
  const int runs = !plain.empty() ? std::max(1, std::atoi(plain[0].c_str())) : 100;
  const std::string program = NamedProgram(plain.size() > 1 ? plain[1] : "quorval");
  const std::string other = plain.size() > 2 ? NamedProgram(plain[2]) : "";
  const std::string static_program = arguments.static_program.empty() ? "" : NamedProgram(arguments.static_program);
  const std::string floor = arguments.floor.empty() ? "" : NamedProgram(arguments.floor);
  if (program.empty() || (plain.size() > 2 && other.empty()) ||
      (!arguments.static_program.empty() && static_program.empty()) || (!arguments.floor.empty() && floor.empty())) {
    return 1;
  }
  // make bench starts it in a private network with an interface's address,
  // as a machine on a network has: without one the program falls back to
  // looking its own name up, which a real run seldom does.
  if (!InPrivateNetwork()) {
    std::fprintf(stderr, "bench: needs a private network namespace\n");
    return 1;
  }
  UpdateService service("127.0.0.1", 80);
  // The same service is the address echo of the runs that ask one.
  service.EchoAs("203.0.113.7");
  Accounts accounts;
  accounts.Add("demo", "demo-password");
  std::atomic<bool> stop{false};
  std::thread serving([&] {
    while (!stop) {
      std::string request;
      service.ServeOne(Behaviour{}, accounts, 100, request);
    }
  });

  // In TMPDIR when it is set: TMPDIR=/dev/shm takes the disk's flushes out
  // of the scheduled runs' figures.
  const char* temporary = std::getenv("TMPDIR");
  std::string pattern = std::string(temporary != nullptr && *temporary != '\0' ? temporary : "/tmp") +
                        "/quorval-bench-XXXXXX";
  const std::string directory = ::mkdtemp(pattern.data());
  std::ofstream(directory + "/quorval.ini", std::ios::binary)
      << "username: demo\r\npassword: demo-password\r\n";
  std::vector<Contender> contenders = {
      {"quorval", {program, "127.0.0.1"}, {}},
      {"curl",
       {"curl", "-s", "-0",
        "http://127.0.0.1/cgi-bin/cgi_updateip.exe?username=demo&password=demo-password&ipaddress=127.0.0.1"},
       {}}};
  if (!other.empty()) contenders.push_back({"other", {other, "127.0.0.1"}, {}});
  if (!static_program.empty()) contenders.push_back({"static", {static_program, "127.0.0.1"}, {}});
  if (!floor.empty()) contenders.push_back({"floor", {floor}, {}});
  // A run in a folder of its own, whose settings add one line to the account's.
  const auto with_line = [&](const char* name, const char* line) {
    Contender contender{name, {program, "127.0.0.1"}, {}};
    contender.directory = directory + "/" + name;
    if (::mkdir(contender.directory.c_str(), 0700) != 0) return false;
    std::ofstream(contender.directory + "/quorval.ini", std::ios::binary)
        << "username: demo\r\npassword: demo-password\r\n" << line << "\r\n";
    contenders.push_back(contender);
    return true;
  };
  // A run that learns its address from an address echo first, and one that
  // tells a health check of its outcome after the update: two exchanges each.
  if (!with_line("checkip", "checkip: 127.0.0.1/ip") || !with_line("ping", "ping: 127.0.0.1/ping/bench")) return 1;
  Contender sending{"sending", {}, {}};
  Contender skipping{"skipping", {}, {}};
  if (!PrepareStates(program, directory, sending, skipping)) {
    std::fprintf(stderr, "bench: the state folders could not be prepared\n");
    return 1;
  }
  contenders.push_back(sending);
  contenders.push_back(skipping);

  for (const Contender& contender : contenders) MeasureContender(contender, directory);  // warm the caches
  // Each round in an order of its own: a run that always followed curl would
  // pay for curl's exit (a rotation of one order keeps every neighbour).
  std::vector<std::size_t> order(contenders.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::mt19937 chance(20261223);
  for (int i = 0; i < runs; ++i) {
    std::shuffle(order.begin(), order.end(), chance);
    for (const std::size_t k : order) contenders[k].samples.push_back(MeasureContender(contenders[k], directory));
  }
  // Peak memory varies little: a tenth as many runs, traced, apart from the timed ones.
  for (int i = 0; i < std::max(1, runs / 10); ++i) {
    for (Contender& contender : contenders) contender.memory_samples.push_back(MeasureContender(contender, directory, true));
  }
  stop = true;
  serving.join();
  std::filesystem::remove_all(directory);

  for (const Contender& contender : contenders) {
    const auto failed = std::count_if(contender.samples.begin(), contender.samples.end(),
                                      [](const Sample& s) { return !s.ok; }) +
                        std::count_if(contender.memory_samples.begin(), contender.memory_samples.end(),
                                      [](const Sample& s) { return !s.ok; });
    if (failed > 0) {
      std::fprintf(stderr, "bench: %ld %s runs failed\n", static_cast<long>(failed), contender.name);
      return 1;
    }
  }
  std::printf("%d complete updates each, interleaved, against the local update service on loopback\n", runs);
  std::vector<Summary> summaries;
  for (const Contender& contender : contenders) {
    summaries.push_back(Summarise(contender.samples, contender.memory_samples));
    Print(contender.name, summaries.back());
  }
  const auto ratio = [&](const char* what, const Summary& a, const Summary& b) {
    std::printf("ratio %s: wall time %.2f, peak RSS %.2f\n", what, a.median_ms / b.median_ms,
                a.median_kib / b.median_kib);
  };
  ratio("quorval/curl", summaries[0], summaries[1]);
  if (!other.empty()) ratio("quorval/other", summaries[0], summaries[2]);
  const auto summary_of = [&](const char* name) -> const Summary* {
    for (std::size_t k = 0; k < contenders.size(); ++k) {
      if (std::string(contenders[k].name) == name) return &summaries[k];
    }
    return nullptr;
  };
  if (const Summary* bare = summary_of("floor")) {
    for (const char* name : {"quorval", "static", "curl"}) {
      if (const Summary* measured = summary_of(name)) ratio((std::string(name) + "/floor").c_str(), *measured, *bare);
    }
  }
  if (const Summary* linked = summary_of("static")) ratio("static/quorval", *linked, summaries[0]);
  if (const Summary* echoed = summary_of("checkip")) ratio("checkip/quorval", *echoed, summaries[0]);
  if (const Summary* pinged = summary_of("ping")) ratio("ping/quorval", *pinged, summaries[0]);
  const Summary& sends = summaries[summaries.size() - 2];
  const Summary& skips = summaries.back();
  ratio("skipping/quorval", skips, summaries[0]);
  std::printf("the state adds %.3f ms (median) to a run that sends\n", sends.median_ms - summaries[0].median_ms);
  std::printf("stripped quorval: %ld bytes\n", StrippedSize(program));
  if (!other.empty()) std::printf("stripped other:   %ld bytes (%s)\n", StrippedSize(other), other.c_str());
  if (!static_program.empty()) std::printf("stripped static:  %ld bytes\n", StrippedSize(static_program));
  return 0;
}
