// make bench: N complete updates with quorval against the local update
// service, and the same GET request with curl, interleaved, in a private
// network namespace. Prints each one's median and spread of wall time and of
// peak resident memory, their ratio, and the size of the stripped program.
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

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
  // Absolute: each run starts in a working directory of its own.
  char* resolved = ::realpath(argc > 2 ? argv[2] : "quorval", nullptr);
  if (resolved == nullptr) {
    std::fprintf(stderr, "bench: no program %s\n", argc > 2 ? argv[2] : "quorval");
    return 1;
  }
  const std::string program = resolved;
  std::free(resolved);
  if (!EnterPrivateNetwork()) {
    std::fprintf(stderr, "bench: needs a private network namespace\n");
    return 1;
  }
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
  const std::vector<std::string> quorval = {program, "127.0.0.1"};
  const std::vector<std::string> curl = {
      "curl", "-s", "-0",
      "http://127.0.0.1/cgi-bin/cgi_updateip.exe?username=demo&password=demo-password&ipaddress=127.0.0.1"};

  Measure(quorval, directory);  // warm the caches for both
  Measure(curl, directory);
  std::vector<Sample> ours;
  std::vector<Sample> theirs;
  for (int i = 0; i < runs; ++i) {
    // Alternate which goes first, so neither always follows the other.
    if (i % 2 == 0) ours.push_back(Measure(quorval, directory));
    theirs.push_back(Measure(curl, directory));
    if (i % 2 != 0) ours.push_back(Measure(quorval, directory));
  }
  stop = true;
  serving.join();
  std::remove((directory + "/quorval.ini").c_str());
  ::rmdir(directory.c_str());

  const auto failed = [](const std::vector<Sample>& samples) {
    return std::count_if(samples.begin(), samples.end(), [](const Sample& s) { return !s.ok; });
  };
  if (failed(ours) + failed(theirs) > 0) {
    std::fprintf(stderr, "bench: %ld quorval and %ld curl runs failed\n", static_cast<long>(failed(ours)),
                 static_cast<long>(failed(theirs)));
    return 1;
  }
  const Summary q = Summarise(ours);
  const Summary c = Summarise(theirs);
  std::printf("%d complete updates each, interleaved, against the local update service on loopback\n", runs);
  Print("quorval", q);
  Print("curl", c);
  std::printf("ratio quorval/curl: wall time %.2f, peak RSS %.2f\n", q.median_ms / c.median_ms,
              q.median_kib / c.median_kib);
  std::printf("stripped quorval: %ld bytes\n", StrippedSize(program));
  return 0;
}
