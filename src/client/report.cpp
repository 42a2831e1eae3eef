#include "client/report.h"

#include <algorithm>
#include <cstring>

#include "client/console.h"
#include "client/fault.h"

namespace {

// Values are written with all their bytes: the longest line is a bullet, a label
// and one 255-byte text with a few bytes around it, well inside this buffer.
constexpr std::size_t kLineCapacity = 1024;

void WriteLine(std::string_view head, std::initializer_list<std::string_view> pieces,
               const char* file, unsigned line_number) {
  char line[kLineCapacity];
  std::size_t length = 0;
  const auto add = [&](std::string_view piece) {
    const std::size_t taken = std::min(piece.size(), kLineCapacity - 2 - length);
    std::copy_n(piece.data(), taken, line + length);  // an empty piece may have no data
    length += taken;
  };
  add(head);
  for (const std::string_view piece : pieces) add(piece);
  line[length++] = '\r';  // room for the line end is always kept
  line[length++] = '\n';
  int error = 0;
  if (!ConsoleWrite(std::string_view(line, length), error)) {
    FailRun("writing to standard output", error, file, line_number);
  }
}

}  // namespace

void PrintLine(std::initializer_list<std::string_view> pieces, const char* file, unsigned line) {
  WriteLine({}, pieces, file, line);
}

void PrintReportLine(std::initializer_list<std::string_view> pieces, const char* file,
                     unsigned line) {
  WriteLine(ConsoleBullet(), pieces, file, line);
}
