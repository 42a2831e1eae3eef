#include <unistd.h>

#include <cerrno>

#include "system/system_calls-posix.h"
#include "system/write_all.h"

bool WriteAll(FileHandle file, std::string_view bytes, int& error) {
  while (!bytes.empty()) {
    const ssize_t written = Sys.write(static_cast<int>(file), bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      error = written < 0 ? errno : EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}
