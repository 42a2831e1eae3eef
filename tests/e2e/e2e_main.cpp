#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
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

// The settings of this set of cases (which program, which launcher), one
// KEY=VALUE a line, from the file QUORVAL_E2E_SETTINGS names.
void LoadSuiteSettings() {
  const char* path = std::getenv("QUORVAL_E2E_SETTINGS");
  if (path == nullptr) return;
  std::ifstream file(path);
  for (std::string line; std::getline(file, line);) {
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos) ::setenv(line.substr(0, equals).c_str(), line.substr(equals + 1).c_str(), 1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  LoadSuiteSettings();
  // Listing the tests needs no namespace, and must not fail where there is none.
  bool listing = false;
  for (int i = 1; i < argc; ++i) listing = listing || std::strcmp(argv[i], "--gtest_list_tests") == 0;
  if (!listing && !EnterPrivateNetwork()) {
    static_cast<void>(
        std::fprintf(stderr, "quorval_e2e: no private network namespace here; network cases skip\n"));
  }
  testing::InitGoogleTest(&argc, argv);
  if (!listing && TargetIsWindows()) StartWineServer();
  const int result = RUN_ALL_TESTS();
  if (!listing) StopWineServer();
  return result;
}
