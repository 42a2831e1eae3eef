#include "system/process.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

// execve allows an empty argv[0]; the fault report still names a program.
TEST(Process, AProgramStartedWithAnEmptyNameIsStillNamed) {
  char empty[] = "";
  char* argv[] = {empty, nullptr};
  StartProcess(1, argv);
  EXPECT_FALSE(ProgramFile().empty());
  // What the start changed for this process, as it was.
  static_cast<void>(std::signal(SIGPIPE, SIG_DFL));
}

}  // namespace
