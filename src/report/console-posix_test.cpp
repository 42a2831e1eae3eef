// The console's writes through the system call table: an interrupted or a
// short write still puts the whole line out.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "report/console.h"
#include "system/system_calls-posix.h"

namespace {

int write_calls = 0;
std::string written;

// Interrupted, then three bytes a call.
ssize_t InterruptedShortWrite(int /*fd*/, const void* bytes, size_t length) {
  if (++write_calls == 1) return errno = EINTR, -1;
  const size_t taken = length < 3 ? length : 3;
  written.append(static_cast<const char*>(bytes), taken);
  return static_cast<ssize_t>(taken);
}

TEST(Console, AnInterruptedOrShortWriteStillWritesTheWholeLine) {
  write_calls = 0;
  written.clear();
  SystemCalls faulty = Sys;
  faulty.write = InterruptedShortWrite;
  const ScopedSystemCalls faults(faulty);
  int error = 0;
  EXPECT_TRUE(ConsoleWrite("\xFE Contacting: 127.0.0.1\r\n", error)) << error;
  EXPECT_EQ(written, "\xFE Contacting: 127.0.0.1\r\n");
  EXPECT_GT(write_calls, 8);
}

}  // namespace
