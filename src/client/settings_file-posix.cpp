#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "client/settings_file.h"

bool OpenSettingsFile(const char* name, SettingsFileHandle& file) {
  int fd = -1;
  do {
    fd = ::open(name, O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  struct stat status {};
  if (::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
    ::close(fd);
    return false;
  }
  file = fd;
  return true;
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
