#include "client/fault.h"

#include <cstdio>
#include <cstdlib>

#include "client/console.h"
#include "client/process.h"

namespace {

// The source file without its directories: the report names the place, not the build tree.
std::string_view BaseName(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  return path;
}

}  // namespace

int FormatFaultReport(char* report, int size, std::string_view program, std::string_view what,
                      int error_code, std::string_view error_text, SourcePlace place) {
  const std::string_view file = BaseName(place.file);
  const int written = std::snprintf(
      report, static_cast<std::size_t>(size), "%.*s: input/output error %.*s at %.*s:%u: %.*s (%d)\n",
      static_cast<int>(program.size()), program.data(), static_cast<int>(what.size()), what.data(),
      static_cast<int>(file.size()), file.data(), place.line,
      static_cast<int>(error_text.size()), error_text.data(), error_code);
  return written < 0 ? 0 : (written >= size ? size - 1 : written);
}

void FailRun(std::string_view what, int error_code, const char* file, unsigned line) {
  char report[1024];
  const char* error_text = SystemErrorText(error_code);
  const int length =
      FormatFaultReport(report, sizeof report, ProgramFile(), what, error_code, error_text, SourcePlace{file, line});
  ConsoleWriteError(std::string_view(report, static_cast<std::size_t>(length)));
  std::exit(1);
}
