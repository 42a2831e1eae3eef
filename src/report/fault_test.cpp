/*
 * Checks the fault report's text in plain buffers, then the ending itself in a child process,
 * since FailRun never returns.
 */
#include "report/fault.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FaultReport, NamesTheErrorTheProgramThePlaceAndTheCode) {
  char report[256];
  // The directories are there to be dropped: the expected text names update_run.cpp alone.
  const SourcePlace place{"src/client/update_run.cpp", 42};
  const int length = FormatFaultReport(report, sizeof report, "/usr/bin/quorval",
                                       "writing to standard output", 28,
                                       "No space left on device", place);
  EXPECT_EQ(std::string(report, static_cast<std::size_t>(length)),
            "/usr/bin/quorval: input/output error writing to standard output at update_run.cpp:42: "
            "No space left on device (28)\n");
}

TEST(FaultReport, IsCutToItsBuffer) {
  char report[16];
  const int length = FormatFaultReport(report, sizeof report, "quorval", "reading quorval.ini", 5,
                                       "Input/output error", SourcePlace{"x.cpp", 1});
  // Of the 16 bytes one is kept for the closing zero, so 15 bytes of text remain.
  EXPECT_EQ(length, 15);
  EXPECT_EQ(std::string(report), "quorval: input/");
}

TEST(FaultDeathTest, EndsTheProcessWithExitCode1) {
  // The pattern stops before the line number, which is that of the FailRun call and moves with
  // edits.
  EXPECT_EXIT(FailRun("writing to standard output", 32), testing::ExitedWithCode(1),
              "input/output error writing to standard output at fault_test.cpp:");
}

}  // namespace
