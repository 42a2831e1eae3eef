#include "report/fault.h"

#include <cstdlib>

#include "report/console.h"
#include "system/process.h"
#include "text/text_number.h"

namespace {

// The source file without its directories: the report names the place, not the build tree.
std::string_view BaseName(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  return path;
}

}  // namespace

// Joined piece by piece, cut where the buffer is full and ended by a zero:
// the program carries no printf.
int FormatFaultReport(char* report, int size, std::string_view program, std::string_view what,
                      int error_code, std::string_view error_text, SourcePlace place) {
  if (size <= 0) return 0;
  const ShortText line = IntToText(static_cast<std::int32_t>(place.line));
  const ShortText code = IntToText(error_code);
  const std::size_t length = AppendPieces(
      report, static_cast<std::size_t>(size - 1), 0,
      {program, ": input/output error ", what, " at ", BaseName(place.file), ":", line.View(), ": ",
       error_text, " (", code.View(), ")\n"});
  report[length] = '\0';
  return static_cast<int>(length);
}

void FailRun(std::string_view what, int error_code, const char* file, unsigned line) {
  char report[1024];
  const char* error_text = SystemErrorText(error_code);
  const int length =
      FormatFaultReport(report, sizeof report, ProgramFile(), what, error_code, error_text, SourcePlace{file, line});
  ConsoleWriteError(std::string_view(report, static_cast<std::size_t>(length)));
  std::exit(1);
}
