// make bench: N complete updates with quorval against the local update
// service, and the same GET request with curl, interleaved, in a private
// network namespace. Prints each one's median and spread of wall time and of
// peak resident memory, their ratio, and the size of the stripped program.
// Given another build of quorval as well (an earlier one, say), it runs that
// one in the same rounds and gives the ratio of the two. Two more run the
// program as the timer does, with a state folder: one whose memory is always
// out of date, so that each run reads it, sends and writes it anew, and one
// whose runs send nothing.
//   quorval_bench [RUNS] [PROGRAM] [OTHER_PROGRAM]
// A measurement, not a test: it asserts nothing.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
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
  long peak_kib;
  bool ok;
};

// Runs the command with its output discarded, given the state folder when
// there is one; its wall time and peak memory.
Sample Measure(const std::vector<std::string>& words, const std::string& directory, const std::string& state = "") {
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(directory.c_str()) != 0) ::_exit(126);
    // Set for every run, empty (no state folder) for most, so that all pay the same for it.
    ::setenv("STATE_DIRECTORY", state.c_str(), 1);
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    ExecWords(words);
  }
  int status = 0;
  rusage usage{};
  ::wait4(child, &status, 0, &usage);
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  return {took.count(), usage.ru_maxrss, WIFEXITED(status) && WEXITSTATUS(status) == 0};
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

Summary Summarise(const std::vector<Sample>& samples) {
  std::vector<double> times;
  std::vector<double> memory;
  for (const Sample& sample : samples) {
    times.push_back(sample.milliseconds);
    memory.push_back(static_cast<double>(sample.peak_kib));
  }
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
  std::string state = "";          // the state folder, for a scheduled run
  std::string stale_memory = "";   // put back before each run: a memory that makes it send
};

std::string Contents(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Two state folders: one whose memory the runs find up to date, and one with
// the memory of other settings, which each run finds out of date and replaces.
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
  sending.stale_memory = Contents(sending.state + "/state");
  return !sending.stale_memory.empty();
}

// The contender's run, its memory put back first where it has one to put back.
Sample MeasureContender(const Contender& contender, const std::string& directory) {
  if (!contender.stale_memory.empty()) {
    std::ofstream(contender.state + "/state", std::ios::binary) << contender.stale_memory;
  }
  return Measure(contender.words, directory, contender.state);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
  const std::string program = Resolved(argc > 2 ? argv[2] : "quorval");
  const std::string other = argc > 3 ? Resolved(argv[3]) : "";
  if (program.empty() || (argc > 3 && other.empty())) {
    std::fprintf(stderr, "bench: no program %s\n", program.empty() ? (argc > 2 ? argv[2] : "quorval") : argv[3]);
    return 1;
  }
  if (!EnterPrivateNetwork()) {
    std::fprintf(stderr, "bench: needs a private network namespace\n");
    return 1;
  }
  // An interface with an address, as a machine on a network has: without one
  // the program falls back to looking its own name up, which a real run
  // seldom does. Nothing is sent to it.
  const bool interface = std::system("ip link add quorval0 type veth peer name quorval1 && "
                                     "ip link set quorval0 up && ip addr add 192.0.2.10/24 dev quorval0") == 0;
  UpdateService service("127.0.0.1", 80);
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
  stop = true;
  serving.join();
  std::filesystem::remove_all(directory);

  for (const Contender& contender : contenders) {
    const auto failed = std::count_if(contender.samples.begin(), contender.samples.end(),
                                      [](const Sample& s) { return !s.ok; });
    if (failed > 0) {
      std::fprintf(stderr, "bench: %ld %s runs failed\n", static_cast<long>(failed), contender.name);
      return 1;
    }
  }
  std::printf("%d complete updates each, interleaved, against the local update service on loopback%s\n", runs,
              interface ? "" : " (no interface could be made: the address comes from a name lookup)");
  std::vector<Summary> summaries;
  for (const Contender& contender : contenders) {
    summaries.push_back(Summarise(contender.samples));
    Print(contender.name, summaries.back());
  }
  const auto ratio = [&](const char* what, const Summary& a, const Summary& b) {
    std::printf("ratio %s: wall time %.2f, peak RSS %.2f\n", what, a.median_ms / b.median_ms,
                a.median_kib / b.median_kib);
  };
  ratio("quorval/curl", summaries[0], summaries[1]);
  if (!other.empty()) ratio("quorval/other", summaries[0], summaries[2]);
  const Summary& sends = summaries[summaries.size() - 2];
  const Summary& skips = summaries.back();
  ratio("skipping/quorval", skips, summaries[0]);
  std::printf("the memory adds %.3f ms (median) to a run that sends\n", sends.median_ms - summaries[0].median_ms);
  std::printf("stripped quorval: %ld bytes\n", StrippedSize(program));
  if (!other.empty()) std::printf("stripped other:   %ld bytes (%s)\n", StrippedSize(other), other.c_str());
  return 0;
}
