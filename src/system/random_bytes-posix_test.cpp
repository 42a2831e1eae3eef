// The salt's random bytes, and the sources a kernel or a board gives them
// from, as the system-call table makes them behave.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/random.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <string>

#include "system/random_bytes.h"
#include "system/system_calls-posix.h"

namespace {

TEST(RandomBytes, DifferEachTime) {
  unsigned char first[16] = {};
  unsigned char second[16] = {};
  ASSERT_TRUE(MakeRandomBytes(first, 16));
  ASSERT_TRUE(MakeRandomBytes(second, 16));
  EXPECT_NE(std::string(reinterpret_cast<char*>(first), 16),
            std::string(reinterpret_cast<char*>(second), 16));
}


// The system's random source as a kernel or a board may give it.
int random_calls = 0;
int random_error = 0;       // the error of the first calls, 0 for none
int random_failures = 0;    // how many calls fail with it
const char* urandom_source = nullptr;  // what /dev/urandom opens as, nullptr for nothing
ssize_t FakeRandom(void* buffer, size_t length, unsigned flags) {
  ++random_calls;
  EXPECT_NE(flags & GRND_NONBLOCK, 0U) << "getrandom would wait for the pool";
  if (random_failures > 0) {
    --random_failures;
    return errno = random_error, -1;
  }
  const size_t given = std::min<size_t>(length, 5);  // a few bytes a call
  std::memset(buffer, 0xA5, given);
  return static_cast<ssize_t>(given);
}
int OpenUrandom(int folder, const char* name, int flags, mode_t mode) {
  if (std::string(name) == "/dev/urandom") {
    if (urandom_source == nullptr) return errno = ENOENT, -1;
    return ::openat(folder, urandom_source, flags, mode);
  }
  return ::openat(folder, name, flags, mode);
}

struct RandomCase {
  const char* what;
  int error;
  int failures;
  const char* urandom;  // /dev/zero: a source whose bytes are known
  bool made;
  unsigned char byte;  // every byte made
};

TEST(RandomBytes, ComeFromGetrandomWithoutWaitingElseFromUrandom) {
  const RandomCase cases[] = {
      {"getrandom", 0, 0, "/dev/zero", true, 0xA5},
      {"getrandom interrupted", EINTR, 2, "/dev/zero", true, 0xA5},
      {"no getrandom in the kernel", ENOSYS, 1, "/dev/zero", true, 0x00},
      {"the pool not ready yet", EAGAIN, 1, "/dev/zero", true, 0x00},
      {"neither source", ENOSYS, 1, nullptr, false, 0},
      // A board's /dev/urandom that gives no byte at all: no bytes, at once.
      {"no getrandom and an empty /dev/urandom", ENOSYS, 1, "/dev/null", false, 0},
      {"getrandom refused otherwise", EPERM, 1, "/dev/zero", false, 0},
  };
  for (const RandomCase& c : cases) {
    SystemCalls fake = Sys;
    fake.getrandom = FakeRandom;
    fake.openat = OpenUrandom;
    random_calls = 0, random_error = c.error, random_failures = c.failures, urandom_source = c.urandom;
    unsigned char bytes[16];
    std::memset(bytes, 0x11, sizeof bytes);
    bool made = false;
    const auto start = std::chrono::steady_clock::now();
    {
      const ScopedSystemCalls faults(fake);
      made = MakeRandomBytes(bytes, sizeof bytes);
    }
    EXPECT_EQ(made, c.made) << c.what;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500)) << c.what << ": it waited";
    if (c.made) {
      EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 16), std::string(16, static_cast<char>(c.byte))) << c.what;
    }
  }
}

}  // namespace
