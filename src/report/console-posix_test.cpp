// The console's writes through the system call table: an interrupted or a
// short write still puts the whole line out.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "report/console.h"
#include "system/system_calls-posix.h"

namespace {

int write_calls = 0;
std::size_t bytes_a_call = 3;
std::string written;

// Interrupted, then a few bytes a call.
ssize_t InterruptedShortWrite(int /*fd*/, const void* bytes, size_t length) {
  if (++write_calls == 1) return errno = EINTR, -1;
  const size_t taken = length < bytes_a_call ? length : bytes_a_call;
  written.append(static_cast<const char*>(bytes), taken);
  return static_cast<ssize_t>(taken);
}

TEST(Console, AnInterruptedOrShortWriteStillWritesTheWholeLine) {
  const std::string line = "\xFE Contacting: 127.0.0.1\r\n";
  for (const std::size_t taken : {std::size_t{3}, std::size_t{1}}) {
    write_calls = 0;
    bytes_a_call = taken;
    written.clear();
    SystemCalls faulty = Sys;
    faulty.write = InterruptedShortWrite;
    const ScopedSystemCalls faults(faulty);
    int error = 0;
    EXPECT_TRUE(ConsoleWrite(line, error)) << error << ", " << taken << " bytes a call";
    EXPECT_EQ(written, line) << taken << " bytes a call";
    EXPECT_EQ(write_calls, static_cast<int>(1 + (line.size() + taken - 1) / taken));
  }
}

}  // namespace
