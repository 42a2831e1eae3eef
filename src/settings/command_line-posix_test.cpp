// On POSIX the shell has split the command line already.
#include <gtest/gtest.h>

#include "settings/command_line.h"

namespace {

TEST(CommandLine, TakesTheFirstNonEmptyArgvEntry) {
  char program[] = "quorval";
  char empty[] = "";
  char host[] = "192.0.2.7";
  char extra[] = "extra";
  char* argv[] = {program, empty, host, extra, nullptr};
  ShortText argument;
  KeepCommandLine(4, argv);
  EXPECT_TRUE(CommandLineArgument(argument));
  EXPECT_EQ(argument.View(), "192.0.2.7");
  KeepCommandLine(2, argv);
  EXPECT_FALSE(CommandLineArgument(argument));
  KeepCommandLine(0, nullptr);
}

}  // namespace
