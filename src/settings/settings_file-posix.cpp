#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "settings/settings_file.h"
#include "system/system_calls-posix.h"

// Only a regular file is a settings file. A FIFO without a writer would block
// the run, and /dev/zero would feed it for ever, so the open itself must not
// block on a FIFO: it is non-blocking until the file is known. A name that
// leads nowhere (no file, a dangling link) is no file; something that is no
// regular file is named as what it is; any other failure to open is the
// file's, and is named with the reason.
namespace {

SettingsFileKind KindOf(const struct stat& status) {
  if (S_ISREG(status.st_mode)) return SettingsFileKind::kFile;
  return S_ISDIR(status.st_mode) ? SettingsFileKind::kDirectory : SettingsFileKind::kNotAFile;
}

}  // namespace

SettingsFileKind OpenSettingsFile(const char* name, SettingsFileHandle& file, int& error) {
  int fd = -1;
  do {
    // Through the table, so that a test can interrupt it (a signal during
    // an open on a FUSE file system).
    fd = Sys.openat(AT_FDCWD, name, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0);
  } while (fd < 0 && errno == EINTR);
  error = 0;
  struct stat status {};
  if (fd < 0) {
    const int failure = errno;
    if (failure == ENOENT || failure == ENOTDIR) return SettingsFileKind::kNone;
    if (::stat(name, &status) == 0 && !S_ISREG(status.st_mode)) return KindOf(status);  // a socket
    error = failure;
    return SettingsFileKind::kUnreadable;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (::fstat(fd, &status) != 0 || flags < 0) {
    error = errno;
    ::close(fd);
    return SettingsFileKind::kUnreadable;
  }
  const SettingsFileKind kind = KindOf(status);
  if (kind != SettingsFileKind::kFile || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return kind;
  }
  file = fd;
  return kind;
}

int ReadSettingsFile(SettingsFileHandle file, unsigned char* buffer, int size, int& error) {
  for (;;) {
    const ssize_t count = ::read(static_cast<int>(file), buffer, static_cast<std::size_t>(size));
    if (count >= 0) return static_cast<int>(count);
    if (errno != EINTR) {
      error = errno;
      return -1;
    }
  }
}

void CloseSettingsFile(SettingsFileHandle file) { ::close(static_cast<int>(file)); }

namespace {

// Whether the run belongs to the group: its own, or one of its others.
bool InRunsGroups(gid_t group) {
  if (group == ::getegid()) return true;
  gid_t groups[64];
  const int count = ::getgroups(64, groups);
  for (int i = 0; i < count; ++i) {
    if (groups[i] == group) return true;
  }
  return false;
}

}  // namespace

bool OthersCanReadSettingsFile(SettingsFileHandle file, SettingsFileAccess& access) {
  struct stat status {};
  if (::fstat(static_cast<int>(file), &status) != 0) return false;
  const unsigned mode = static_cast<unsigned>(status.st_mode) & 07777U;
  // The groups are asked only for a file that only its group can read.
  const bool owned = status.st_uid == ::geteuid();
  const bool group_only = (mode & 044U) == 040U;
  access = {mode, owned, static_cast<std::uint32_t>(status.st_uid), static_cast<std::uint32_t>(::getegid())};
  return OthersCanRead(mode, owned, group_only && !owned && InRunsGroups(status.st_gid));
}
