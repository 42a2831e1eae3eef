// The end-to-end suite runs one program, named on its command line, as a user
// would run it: --program=FILE, each word in front of it (an emulator) as
// --launcher=WORD, and --windows for the Windows build. A program or launcher
// that is not there fails the run: no other program is ever taken instead.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "private_network.h"
#include "program_run.h"

namespace {

// Under wine the sockets are made by the wineserver, so each test process
// needs a server of its own, started inside its namespace and stopped after.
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
  }
  SetProgramUnderTest(program);
  // Listing the tests runs nothing, and needs neither the program nor a namespace.
  if (listing) return RUN_ALL_TESTS();
  if (!CheckProgram(program)) return 1;
  if (!EnterPrivateNetwork()) {
    // scripts/install-deps and CI's machine give namespaces: there their lack is a failure.
    const bool ci = std::getenv("CI") != nullptr && std::strcmp(std::getenv("CI"), "true") == 0;
    static_cast<void>(std::fprintf(stderr, "quorval_e2e: no private network namespace here%s\n",
                                   ci ? " under CI" : "; the network cases skip"));
    if (ci) return 1;
  }
  if (TargetIsWindows()) StartWineServer();
  const int result = RUN_ALL_TESTS();
  StopWineServer();
  return result;
}
