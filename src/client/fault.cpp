#include "client/fault.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "client/console.h"
#include "client/process.h"
#include "text/text_number.h"

namespace {

// The source file without its directories: the report names the place, not the build tree.
std::string_view BaseName(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  return path;
}

// A report in a buffer of its own size, cut where the buffer is full and
// always ended by a zero. The program formats no other text this way, so it
// carries no printf.
class ReportBuffer {
 public:
  ReportBuffer(char* bytes, int size) : bytes_(bytes), room_(size > 0 ? size - 1 : 0) {
    if (size > 0) bytes_[0] = '\0';
  }
  ReportBuffer& operator<<(std::string_view text) {
    const int taken = std::min(room_ - length_, static_cast<int>(text.size()));
    std::memcpy(bytes_ + length_, text.data(), static_cast<std::size_t>(taken));
    length_ += taken;
    bytes_[length_] = '\0';
    return *this;
  }
  int Length() const { return length_; }

 private:
  char* bytes_;
  int room_;
  int length_ = 0;
};

}  // namespace

int FormatFaultReport(char* report, int size, std::string_view program, std::string_view what,
                      int error_code, std::string_view error_text, SourcePlace place) {
  if (size <= 0) return 0;
  ReportBuffer out(report, size);
  out << program << ": input/output error " << what << " at " << BaseName(place.file) << ":"
      << IntToText(static_cast<std::int32_t>(place.line)).View() << ": " << error_text << " ("
      << IntToText(error_code).View() << ")\n";
  return out.Length();
}

void FailRun(std::string_view what, int error_code, const char* file, unsigned line) {
  char report[1024];
  const char* error_text = SystemErrorText(error_code);
  const int length =
      FormatFaultReport(report, sizeof report, ProgramFile(), what, error_code, error_text, SourcePlace{file, line});
  ConsoleWriteError(std::string_view(report, static_cast<std::size_t>(length)));
  std::exit(1);
}
