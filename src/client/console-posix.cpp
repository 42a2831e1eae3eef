#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstring>

#include "client/console.h"

namespace {

bool WriteAll(int fd, std::string_view bytes, int& error) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      error = written < 0 ? errno : EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// The report's bullet is the byte 254, which is no character in UTF-8: a UTF-8
// terminal is shown the square that byte stands for. Pipes and files get the byte.
bool TerminalWantsUtf8() {
  if (::isatty(STDOUT_FILENO) == 0) return false;
  if (std::setlocale(LC_CTYPE, "") == nullptr) return false;
  return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

}  // namespace

bool ConsoleWrite(std::string_view bytes, int& error) { return WriteAll(STDOUT_FILENO, bytes, error); }

std::string_view ConsoleBullet() {
  static const bool utf8 = TerminalWantsUtf8();
  return utf8 ? std::string_view("\xE2\x96\xA0 ") : std::string_view("\xFE ");
}

void ConsoleWriteError(std::string_view report) {
  int ignored = 0;
  WriteAll(STDERR_FILENO, report, ignored);
}
