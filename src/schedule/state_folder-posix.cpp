#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <sys/file.h>

#include <algorithm>

#include "schedule/state_folder.h"
#include "system/clock.h"
#include "system/run_clock.h"
#include "system/system_calls-posix.h"
#include "system/write_all.h"

namespace {

int Fd(const StateFolder& folder) { return static_cast<int>(folder.handle); }

// The name of a file's new file, written before it takes the file's place, in
// a buffer of the caller's.
const char* NewFileName(const char* name, char (&buffer)[64]) {
  const std::size_t length = std::strlen(name);
  if (length + sizeof ".new" > sizeof buffer) return nullptr;
  std::memcpy(buffer, name, length);
  std::memcpy(buffer + length, ".new", sizeof ".new");
  return buffer;
}

// The new file written whole and on the disk, under its own name.
bool WriteNewFile(int folder, const char* new_file, std::string_view bytes, StateFault& fault) {
  ::unlinkat(folder, new_file, 0);  // one left by a run that was stopped
  const int fd =
      Sys.openat(folder, new_file, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    fault = {"creating", errno};
    return false;
  }
  int error = 0;
  bool written = WriteAll(fd, bytes, error);
  if (!written) fault = {"writing", error};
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

// The new bytes under the file's name, by way of the new file.
bool WriteAndRename(int folder, const char* name, const char* new_file, std::string_view bytes,
                    StateFault& fault) {
  if (!WriteNewFile(folder, new_file, bytes, fault)) {
    ::unlinkat(folder, new_file, 0);
    return false;
  }
  if (Sys.renameat(folder, new_file, folder, name) != 0) {
    fault = {"renaming", errno};
    ::unlinkat(folder, new_file, 0);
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
    // Made 0755 whatever the umask: a hotplug script's 077 would otherwise
    // shut every other daemon out of a /var/lib it made.
    bool made = Sys.mkdir(path, 0755) == 0;
    if (made) {
      static_cast<void>(::chmod(path, 0755));
    } else {
      made = errno == EEXIST;
    }
    *slash = '/';
    if (!made) return false;
  }
  return Sys.mkdir(path, 0700) == 0 || errno == EEXIST;
}

int OpenFolder(const char* name) { return ::open(name, O_RDONLY | O_DIRECTORY | O_CLOEXEC); }

}  // namespace

bool OpenStateFolder(StateFolder& folder) {
  const char* named = std::getenv("STATE_DIRECTORY");
  if (named == nullptr) return false;
  const char* colon = std::strchr(named, ':');
  const std::size_t length =
      colon != nullptr ? static_cast<std::size_t>(colon - named) : std::strlen(named);
  if (length == 0) return false;
  if (length > StateFolder::kNameMost) {
    folder.too_long = true;
    folder.error = ENAMETOOLONG;
    return true;
  }
  std::memcpy(folder.name, named, length);
  folder.name[length] = '\0';
  int fd = OpenFolder(folder.name);
  if (fd < 0 && errno == ENOENT) fd = MakeFolder(folder.name) ? OpenFolder(folder.name) : -1;
  folder.handle = fd;
  folder.error = fd < 0 ? errno : 0;
  return true;
}

namespace {

// A folder that refuses this run's user while it belongs to another is that
// user's to open up (a container's volume made by root, say).
FolderLock NotWritable(const StateFolder& folder, int error) {
  FolderLock lock{LockTaken::kNotWritable, error};
  lock.run_user = static_cast<std::uint32_t>(::geteuid());
  struct stat status {};
  const bool found = folder.handle >= 0 ? ::fstat(Fd(folder), &status) == 0 : ::stat(folder.name, &status) == 0;
  lock.owner_is_cause = (error == EACCES || error == EPERM) && found && status.st_uid != ::geteuid();
  return lock;
}

}  // namespace

FolderLock LockStateFolder(StateFolder& folder, std::int32_t bound_ms) {
  if (folder.handle < 0) return NotWritable(folder, folder.error);
  const int fd = Sys.openat(Fd(folder), "lock", O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                            0600);
  if (fd < 0) return NotWritable(folder, errno);
  folder.lock = fd;
  const std::int64_t end = MonotonicMicroseconds() + std::int64_t{bound_ms} * 1000;
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return {};
    if (errno != EWOULDBLOCK && errno != EINTR) return {};  // a file system without locks
    const std::int32_t left = MillisecondsUntil(end);
    if (left == 0) return {LockTaken::kBusy};
    Pause(std::min<std::int32_t>(left, 50));
  }
}

void UnlockStateFolder(StateFolder& folder) {
  if (folder.lock < 0) return;
  ::close(static_cast<int>(folder.lock));  // the lock goes with the file's last description
  folder.lock = -1;
}

int ReadStateFile(const StateFolder& folder, const char* name, unsigned char* buffer, int most) {
  const int fd =
      Sys.openat(Fd(folder), name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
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
// the old bytes are put back (or the new file taken away), so that the state
// stays what it was, as the message promises: the next run sends again.
bool ReplaceStateFile(const StateFolder& folder, const char* name, std::string_view bytes,
                      const std::string_view* previous, StateFault& fault) {
  char buffer[64];
  const char* new_file = NewFileName(name, buffer);
  if (folder.handle < 0 || new_file == nullptr) {
    fault = folder.handle < 0 ? StateFault{"opening the folder", folder.error}
                              : StateFault{"naming", ENAMETOOLONG};
    return false;
  }
  if (!WriteAndRename(Fd(folder), name, new_file, bytes, fault)) return false;
  if (Sys.fsync(Fd(folder)) == 0) return true;
  fault = {"flushing the folder", errno};
  StateFault ignored;
  if (previous == nullptr || !WriteAndRename(Fd(folder), name, new_file, *previous, ignored)) {
    ::unlinkat(Fd(folder), name, 0);
  }
  return false;
}
