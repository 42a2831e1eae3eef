#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>

#include "system/random_bytes.h"
#include "system/system_calls-posix.h"

namespace {

// All of `count` bytes from one source: a read that is interrupted goes on.
template <typename Read>
bool FillFrom(unsigned char* bytes, int count, Read read) {
  while (count > 0) {
    const ssize_t got = read(bytes, static_cast<std::size_t>(count));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    bytes += got;
    count -= static_cast<int>(got);
  }
  return true;
}

bool FromUrandom(unsigned char* bytes, int count) {
  const int fd = Sys.openat(AT_FDCWD, "/dev/urandom", O_RDONLY | O_CLOEXEC | O_NOCTTY, 0);
  if (fd < 0) return false;
  const bool filled =
      FillFrom(bytes, count, [fd](unsigned char* into, std::size_t length) { return Sys.read(fd, into, length); });
  ::close(fd);
  return filled;
}

}  // namespace

// getrandom never waits here: early at a slow board's boot the pool may not
// be ready yet, and a kernel before 3.17 has no such call. Either way the
// bytes come from /dev/urandom, which every Linux kernel has.
bool MakeRandomBytes(unsigned char* bytes, int count) {
  int errors = 0;
  const bool filled = FillFrom(bytes, count, [&errors](unsigned char* into, std::size_t length) {
    const ssize_t got = Sys.getrandom(into, length, GRND_NONBLOCK);
    if (got < 0) errors = errno;
    return got;
  });
  if (filled) return true;
  return (errors == ENOSYS || errors == EAGAIN) && FromUrandom(bytes, count);
}
