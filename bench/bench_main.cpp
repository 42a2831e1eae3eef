// make bench: N complete updates with quorval against the local update
// service, and the same GET request with curl, interleaved, in a private
// network namespace. Prints each one's median and spread of wall time and of
// peak resident memory, their ratio, and the size of the stripped program.
// Given another build of quorval as well (an earlier one, say), it runs that
// one in the same rounds and gives the ratio of the two.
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
#include <fstream>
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

// Runs the command with its output discarded; its wall time and peak memory.
Sample Measure(const std::vector<std::string>& words, const std::string& directory) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(directory.c_str()) != 0) ::_exit(126);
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
};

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

  char pattern[] = "/tmp/quorval-bench-XXXXXX";
  const std::string directory = ::mkdtemp(pattern);
  std::ofstream(directory + "/quorval.ini", std::ios::binary)
      << "username: demo\r\npassword: demo-password\r\n";
  std::vector<Contender> contenders = {
      {"quorval", {program, "127.0.0.1"}, {}},
      {"curl",
       {"curl", "-s", "-0",
        "http://127.0.0.1/cgi-bin/cgi_updateip.exe?username=demo&password=demo-password&ipaddress=127.0.0.1"},
       {}}};
  if (!other.empty()) contenders.push_back({"other", {other, "127.0.0.1"}, {}});

  for (const Contender& contender : contenders) Measure(contender.words, directory);  // warm the caches
  for (int i = 0; i < runs; ++i) {
    // Each round starts with another one, so that none always follows the same.
    for (std::size_t k = 0; k < contenders.size(); ++k) {
      Contender& contender = contenders[(k + static_cast<std::size_t>(i)) % contenders.size()];
      contender.samples.push_back(Measure(contender.words, directory));
    }
  }
  stop = true;
  serving.join();
  std::remove((directory + "/quorval.ini").c_str());
  ::rmdir(directory.c_str());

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
  if (summaries.size() > 2) ratio("quorval/other", summaries[0], summaries[2]);
  std::printf("stripped quorval: %ld bytes\n", StrippedSize(program));
  if (!other.empty()) std::printf("stripped other:   %ld bytes (%s)\n", StrippedSize(other), other.c_str());
  return 0;
}
