// The end-to-end suite runs one program, named on its command line, as a user
// would run it: --program=FILE, each word in front of it (an emulator) as
// --launcher=WORD, --windows for the Windows build and --musl for a static
// one. A program or launcher that is not there fails the run: no other
// program is ever taken instead.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "private_network.h"
#include "program_run.h"

namespace {

// Under wine the sockets are made by the wineserver, so each test process
// needs a server of its own, started inside its namespace and stopped after:
// its own prefix, too (PrivateWinePrefix), since a prefix has one server.
void StopWineServer() {
  if (!TargetIsWindows()) return;
  if (std::system("wineserver -k 2>/dev/null; wineserver -w 2>/dev/null") != 0) {
    static_cast<void>(std::fprintf(stderr, "quorval_e2e: no wineserver was running\n"));
  }
}

// Persistent, so that a pause between two runs never costs a new server.
void StartWineServer() {
  StopWineServer();
  if (std::system("wineserver -p") != 0) {
    static_cast<void>(std::fprintf(stderr, "quorval_e2e: wineserver did not start\n"));
  }
  // The first start of a wine program takes seconds: not inside a timed case.
  RunProgramPlainly({"cmd.exe", "/c", "exit"});
}

// The wine prefix as this process alone sees it: an overlay on the shared one,
// in a mount namespace of its own, whose writes go to a directory of its own.
// Its wineserver is then this process's alone, so that the Windows cases run
// side by side. Empty when there is no prefix to cover.
std::string PrivateWinePrefix() {
  const char* prefix = std::getenv("WINEPREFIX");
  char pattern[] = "/tmp/quorval-wine-XXXXXX";
  if (prefix == nullptr || ::mkdtemp(pattern) == nullptr) return "";
  std::string own = pattern;
  std::filesystem::create_directories(own + "/upper");
  std::filesystem::create_directories(own + "/work");
  const std::string layers = "lowerdir=" + std::string(prefix) + ",upperdir=" + own + "/upper,workdir=" + own + "/work";
  if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      ::mount("overlay", prefix, "overlay", 0, layers.c_str()) != 0) {
    static_cast<void>(std::fprintf(stderr, "quorval_e2e: the wine prefix cannot be made private here\n"));
  }
  return own;
}

bool TakeOption(const char* argument, const char* name, std::string& value) {
  const std::size_t length = std::strlen(name);
  if (std::strncmp(argument, name, length) != 0) return false;
  value = argument + length;
  return true;
}

// A word that names a file, or a command the shell would find.
bool Runnable(const std::string& word) {
  if (word.find('/') != std::string::npos) return ::access(word.c_str(), X_OK) == 0;
  return std::system(("command -v '" + word + "' >/dev/null 2>&1").c_str()) == 0;
}

bool Fail(const std::string& what) {
  static_cast<void>(std::fprintf(stderr, "quorval_e2e: %s\n", what.c_str()));
  return false;
}

bool CheckProgram(const ProgramUnderTest& program) {
  if (program.program.empty()) return Fail("no --program given");
  if (::access(program.program.c_str(), R_OK) != 0) return Fail("no program " + program.program);
  if (!program.launcher.empty() && !Runnable(program.launcher.front())) {
    return Fail("no launcher " + program.launcher.front());
  }
  if (program.launcher.empty() && ::access(program.program.c_str(), X_OK) != 0) {
    return Fail(program.program + " cannot be run");
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  ProgramUnderTest program;
  bool listing = testing::GTEST_FLAG(list_tests);
  for (int i = 1; i < argc; ++i) {
    std::string value;
    if (TakeOption(argv[i], "--program=", value)) program.program = value;
    if (TakeOption(argv[i], "--launcher=", value)) program.launcher.push_back(value);
    if (std::strcmp(argv[i], "--windows") == 0) program.windows = true;
    if (std::strcmp(argv[i], "--musl") == 0) program.musl = true;
  }
  SetProgramUnderTest(program);
  // Listing the tests runs nothing, and needs neither the program nor a namespace.
  if (listing) return RUN_ALL_TESTS();
  if (!CheckProgram(program)) return 1;
  if (!InPrivateNetwork()) {
    // scripts/install-deps and CI's machine give namespaces: there their lack is a failure.
    const bool ci = std::getenv("CI") != nullptr && std::strcmp(std::getenv("CI"), "true") == 0;
    static_cast<void>(std::fprintf(stderr, "quorval_e2e: no private network namespace here%s\n",
                                   ci ? " under CI" : "; the network cases skip"));
    if (ci) return 1;
  }
  const std::string wine_layer = TargetIsWindows() ? PrivateWinePrefix() : "";
  if (TargetIsWindows()) StartWineServer();
  const int result = RUN_ALL_TESTS();
  StopWineServer();
  if (!wine_layer.empty()) {
    static_cast<void>(::umount2(std::getenv("WINEPREFIX"), MNT_DETACH));
    std::error_code ignored;
    std::filesystem::remove_all(wine_layer, ignored);
  }
  return result;
}
