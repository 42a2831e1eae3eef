// Hostile local state: odd settings files, an enormous argument.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "program_run.h"
#include "report_lines.h"
#include "service_fixture.h"

namespace {

using std::chrono::milliseconds;

template <std::size_t N>
std::string Bytes(const char (&literal)[N]) {
  return std::string(literal, N - 1);
}

struct SettingsCase {
  const char* what;
  std::string bytes;
  std::string user_line;
};

TEST(HostileSettings, OddFilesAreReadByTheirRulesAndQuickly) {
  std::string many_lines;
  for (int i = 0; i < 100000; ++i) many_lines += "line " + std::to_string(i) + "\r\n";
  std::string ten_megabytes;
  while (ten_megabytes.size() < std::size_t{10} * 1024 * 1024) ten_megabytes += std::string(1000, 'x') + "\r\n";
  const SettingsCase cases[] = {
      {"10 MB", ten_megabytes + "username: big\r\n", "big"},
      {"100,000 lines", many_lines + "username: many\r\n", "many"},
      {"no line end at all", "username: " + std::string(100000, 'n'), std::string(245, 'n')},
      {"zero bytes and byte 26 in odd places",
       Bytes("user\0name: x\r\nusername: a\0b\r\npass\x1a" "word: p\r\nusername: late\r\n"),
       std::string("a\0b", 3)},
  };
  for (const SettingsCase& c : cases) {
    WorkDirectory directory;
    directory.WriteSettings(c.bytes);
    const RunResult result = RunProgram(directory, {{"127.0.0.1"}});
    const std::vector<std::string> lines = ReportLines(result);
    ASSERT_GE(lines.size(), 4U) << c.what;
    EXPECT_EQ(lines[3], kBullet + "Username  : " + c.user_line) << c.what;
    EXPECT_EQ(result.exit_code, 0) << c.what;
    EXPECT_LT(result.cpu, milliseconds(3000)) << c.what;  // no work that grows faster than the file
  }
}

TEST(HostileSettings, AFileThatCannotBeOpenedChangesNothing) {
  for (const char* what : {"a directory", "a dangling link"}) {
    WorkDirectory directory;
    const std::string path = directory.Path() + "/quorval.ini";
    if (std::string(what) == "a directory") {
      std::filesystem::create_directory(path);
    } else {
      std::filesystem::create_symlink(directory.Path() + "/nowhere", path);
    }
    const RunResult result = RunProgram(directory, {{"127.0.0.1"}});
    const std::vector<std::string> lines = ReportLines(result);
    ASSERT_EQ(lines.size(), 7U) << what;
    EXPECT_EQ(lines[3], kBullet + "Username  : ") << what;
    EXPECT_EQ(result.exit_code, 0) << what;
    // A directory is named as one, since the account was looked for in it;
    // a link that leads nowhere is no file at all.
    const std::string err = WithoutAddressNote(result.err);
    const std::string named = "quorval.ini in " + NamedForProgram(directory.Path()) + " is a directory, not a file\n";
    EXPECT_EQ(err.empty() ? "" : err.substr(err.find(": ") + 2), std::string(what) == "a directory" ? named : "")
        << what;
  }
}

TEST(HostileSettings, AFileWhoseReadingFailsEndsTheRun) {
  // Opening the process's own memory succeeds; reading it from offset 0 fails.
  WorkDirectory directory;
  std::filesystem::create_symlink("/proc/self/mem", directory.Path() + "/quorval.ini");
  const RunResult result = RunProgram(directory, {{"127.0.0.1"}});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.err.find("input/output error reading quorval.ini at "), std::string::npos)
      << result.err;
  const std::vector<std::string> lines = ReportLines(result);
  EXPECT_EQ(lines.size(), 2U) << "nothing after the banner and the empty line";
}

// A socket file at the path; the file stays when the socket is closed.
bool MakeSocketFile(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return bound;
}

// The first block device in /dev, or "" when the machine shows none.
std::string SomeBlockDevice() {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator("/dev", ignored)) {
    struct stat status {};
    if (::stat(entry.path().c_str(), &status) == 0 && S_ISBLK(status.st_mode)) return entry.path();
  }
  return "";
}

struct SpecialFileCase {
  const char* what;
  std::function<bool(const std::string& path)> make;
};

// A quorval.ini that is no regular file is passed over as a file that cannot be
// opened: the run neither blocks on a FIFO nor reads a device for ever, and
// goes on at once with an empty account.
TEST_F(ServiceTest, ASettingsFileThatIsNoRegularFileIsPassedOver) {
  // Windows has no such files; under wine the wineserver itself would open them.
  if (TargetIsWindows()) GTEST_SKIP() << "POSIX files only";
  const std::string block_device = SomeBlockDevice();
  const SpecialFileCase cases[] = {
      {"a FIFO without a writer", [](const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; }},
      {"a socket", MakeSocketFile},
      {"a link to /dev/zero",
       [](const std::string& path) { return ::symlink("/dev/zero", path.c_str()) == 0; }},
      {"a link to a block device",
       [&](const std::string& path) {
         return !block_device.empty() && ::symlink(block_device.c_str(), path.c_str()) == 0;
       }},
  };
  for (const SpecialFileCase& c : cases) {
    WorkDirectory directory;
    if (!c.make(directory.Path() + "/quorval.ini")) {
      std::printf("skipped %s: cannot be made here\n", c.what);
      continue;
    }
    const RunResult result = RunIn(directory, {}, {{"127.0.0.1"}, Output::kPipe, milliseconds(5000)});
    ASSERT_EQ(lines_.size(), 9U) << c.what << "\n" << result.out;
    EXPECT_EQ(lines_[3], kBullet + "Username  : ") << c.what;
    EXPECT_EQ(lines_[7], kBullet + "Server returned \"Unknown username\"") << c.what;
    EXPECT_EQ(request_.find("username=&password=&"), request_.find("username=")) << request_;
    EXPECT_EQ(result.exit_code, 0) << c.what;
    // What the account was looked for in, named as what it is.
    const std::string err = WithoutAddressNote(result.err);
    EXPECT_EQ(err.substr(err.find(": ") + 2), "quorval.ini in " + directory.Path() + " is not a regular file\n")
        << c.what;
    EXPECT_LT(result.since_output, milliseconds(1000)) << c.what;
  }
}

TEST(HostileArguments, AnArgumentOf100000BytesIsCutTo255) {
  // A Windows command line holds at most 32,767 characters.
  const std::size_t size = TargetIsWindows() ? 30000 : 100000;
  WorkDirectory directory;
  const RunResult result = RunProgram(directory, {{std::string(size, 'h')}});
  const std::vector<std::string> lines = ReportLines(result);
  ASSERT_EQ(lines.size(), 7U) << result.out.substr(0, 500);
  EXPECT_EQ(lines[4], kBullet + "Contacting: " + std::string(255, 'h'));
  EXPECT_EQ(result.exit_code, 0);
}

}  // namespace
