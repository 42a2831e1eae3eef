#include "report/report.h"

#include <algorithm>

#include "report/console.h"
#include "report/fault.h"
#include "text/short_text.h"

namespace {

// Values are written with all their bytes: the longest line is a prefix, a
// bullet, a label and one 255-byte text with a few bytes around it, well
// inside this buffer.
constexpr std::size_t kLineCapacity = 1024;
constexpr std::size_t kLineEndRoom = 2;

struct LineHead {
  std::string_view prefix;
  std::string_view bullet;
};

void WriteLine(LineHead head, std::initializer_list<std::string_view> pieces, const char* file,
               unsigned line_number) {
  const std::string_view line_end = TheConsoleForm().line_end;
  char line[kLineCapacity];
  constexpr std::size_t kRoom = kLineCapacity - kLineEndRoom;
  std::size_t length = AppendPieces(line, kRoom, 0, {head.prefix, head.bullet});
  length = AppendPieces(line, kRoom, length, pieces);
  // Room for the line end (CR LF, or LF alone) is always kept.
  const std::size_t end_length = std::min(line_end.size(), kLineEndRoom);
  std::copy_n(line_end.data(), end_length, line + length);
  length += end_length;
  int error = 0;
  if (!ConsoleWrite(std::string_view(line, length), error)) {
    FailRun("writing to standard output", error, file, line_number);
  }
}

}  // namespace

void PrintLine(std::initializer_list<std::string_view> pieces, const char* file, unsigned line) {
  WriteLine({TheConsoleForm().progress_prefix, {}}, pieces, file, line);
}

void PrintReportLine(std::initializer_list<std::string_view> pieces, const char* file,
                     unsigned line) {
  const ConsoleForm& form = TheConsoleForm();
  WriteLine({form.progress_prefix, form.bullet}, pieces, file, line);
}

void PrintFailureLine(std::initializer_list<std::string_view> pieces, const char* file,
                      unsigned line) {
  const ConsoleForm& form = TheConsoleForm();
  WriteLine({form.failure_prefix, form.bullet}, pieces, file, line);
}

void PrintWarningLine(std::initializer_list<std::string_view> pieces, const char* file,
                      unsigned line) {
  const ConsoleForm& form = TheConsoleForm();
  WriteLine({form.warning_prefix, form.bullet}, pieces, file, line);
}
