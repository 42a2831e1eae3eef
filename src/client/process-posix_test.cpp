#include "client/process.h"

#include <gtest/gtest.h>

#include <csignal>

#include "client/command_line.h"

namespace {

// execve allows an empty argv[0]; the fault report still names a program.
TEST(Process, AProgramStartedWithAnEmptyNameIsStillNamed) {
  char empty[] = "";
  char* argv[] = {empty, nullptr};
  StartProcess(1, argv);
  EXPECT_FALSE(ProgramFile().empty());
  // What the start changed for this process, as it was.
  KeepCommandLine(0, nullptr);
  static_cast<void>(std::signal(SIGPIPE, SIG_DFL));
}

}  // namespace
