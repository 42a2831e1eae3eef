#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "net/system_calls-posix.h"
#include "schedule/state_folder.h"

namespace {

constexpr int kFolderNameMost = 4096;
char folder_name[kFolderNameMost + 1];
int folder = -1;
int folder_error = 0;

// The name of a file's new twin, written before it takes the file's place, in
// a buffer of the caller's.
const char* NewTwinName(const char* name, char (&buffer)[64]) {
  const std::size_t length = std::strlen(name);
  if (length + sizeof ".new" > sizeof buffer) return nullptr;
  std::memcpy(buffer, name, length);
  std::memcpy(buffer + length, ".new", sizeof ".new");
  return buffer;
}

bool WriteAll(int fd, std::string_view bytes, StateFault& fault) {
  while (!bytes.empty()) {
    const ssize_t written = Sys.write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      fault = {"writing", written < 0 ? errno : EIO};
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// The new file written whole and on the disk, under its temporary name.
bool WriteTemporary(const char* temporary, std::string_view bytes, StateFault& fault) {
  ::unlinkat(folder, temporary, 0);  // a twin left by a run that was stopped
  const int fd =
      Sys.openat(folder, temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    fault = {"creating", errno};
    return false;
  }
  bool written = WriteAll(fd, bytes, fault);
  if (written && Sys.fsync(fd) != 0) {
    fault = {"flushing", errno};
    written = false;
  }
  if (::close(fd) != 0 && written) {
    fault = {"closing", errno};
    written = false;
  }
  return written;
}

// The new bytes under the file's name, by way of a temporary twin.
bool WriteAndRename(const char* name, const char* fresh, std::string_view bytes,
                    StateFault& fault) {
  if (!WriteTemporary(fresh, bytes, fault)) {
    ::unlinkat(folder, fresh, 0);
    return false;
  }
  if (Sys.renameat(folder, fresh, folder, name) != 0) {
    fault = {"renaming", errno};
    ::unlinkat(folder, fresh, 0);
    return false;
  }
  return true;
}

// A folder that is not there is made, with the parents it needs (a tmpfs after
// a reboot holds none of them); the folder itself for its owner alone.
bool MakeFolder(char* path) {
  for (char* slash = std::strchr(path + 1, '/'); slash != nullptr && slash[1] != '\0';
       slash = std::strchr(slash + 1, '/')) {
    *slash = '\0';
    const bool made = Sys.mkdir(path, 0755) == 0 || errno == EEXIST;
    *slash = '/';
    if (!made) return false;
  }
  return Sys.mkdir(path, 0700) == 0 || errno == EEXIST;
}

}  // namespace

bool OpenStateFolder() {
  const char* named = std::getenv("STATE_DIRECTORY");
  if (named == nullptr) return false;
  const char* colon = std::strchr(named, ':');
  const std::size_t length =
      colon != nullptr ? static_cast<std::size_t>(colon - named) : std::strlen(named);
  if (length == 0) return false;
  if (folder >= 0) ::close(folder);  // a test names another folder
  folder = -1;
  if (length > kFolderNameMost) {
    folder_error = ENAMETOOLONG;
    return true;
  }
  std::memcpy(folder_name, named, length);
  folder_name[length] = '\0';
  folder = ::open(folder_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0 && errno == ENOENT) {
    folder = MakeFolder(folder_name) ? ::open(folder_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
  }
  folder_error = folder < 0 ? errno : 0;
  return true;
}

std::string_view StateFolderName() {
  return folder_name;
}

int ReadStateFile(const char* name, unsigned char* buffer, int most) {
  const int fd =
      Sys.openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
  if (fd < 0) return -1;
  struct stat status {};
  int total = 0;
  bool whole = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
  // One byte past the bound tells a file that is too large.
  while (whole && total <= most) {
    unsigned char spill = 0;
    unsigned char* into = total < most ? buffer + total : &spill;
    const ssize_t count =
        Sys.read(fd, into, total < most ? static_cast<std::size_t>(most - total) : 1);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      whole = count == 0;
      break;
    }
    total += static_cast<int>(count);
  }
  ::close(fd);
  return whole && total <= most ? total : -1;
}

// The rename is on the disk only once the folder is. When that flush fails,
// the old bytes are put back (or the new file taken away), so that the memory
// stays what it was, as the message promises: the next run sends again.
bool ReplaceStateFile(const char* name, std::string_view bytes, const std::string_view* previous,
                      StateFault& fault) {
  char buffer[64];
  const char* fresh = NewTwinName(name, buffer);
  if (folder < 0 || fresh == nullptr) {
    fault = folder < 0 ? StateFault{"opening the folder", folder_error}
                       : StateFault{"naming", ENAMETOOLONG};
    return false;
  }
  if (!WriteAndRename(name, fresh, bytes, fault)) return false;
  if (Sys.fsync(folder) == 0) return true;
  fault = {"flushing the folder", errno};
  StateFault ignored;
  if (previous == nullptr || !WriteAndRename(name, fresh, *previous, ignored))
    ::unlinkat(folder, name, 0);
  return false;
}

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

UtcSeconds WallClockSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return now.tv_sec;
}
