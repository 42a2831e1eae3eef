#include "report_history.h"

namespace {

constexpr std::string_view kHeading = "--- ";
constexpr std::string_view kRunStart = "\r\n--- ";

std::size_t Put(char* out, std::size_t at, unsigned long value, int digits) {
  for (int i = digits - 1; i >= 0; --i, value /= 10) out[at + static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
  return at + static_cast<std::size_t>(digits);
}

std::size_t Put(char* out, std::size_t at, std::string_view text) {
  for (const char c : text) out[at++] = c;
  return at;
}

std::size_t DecimalDigits(unsigned long value) {
  std::size_t digits = 1;
  while (value >= 10) {
    value /= 10;
    ++digits;
  }
  return digits;
}

std::size_t PutTime(char* out, std::size_t at, const CalendarTime& time) {
  at = Put(out, at, static_cast<unsigned long>(time.year), 4);
  at = Put(out, Put(out, at, "-"), static_cast<unsigned long>(time.month), 2);
  at = Put(out, Put(out, at, "-"), static_cast<unsigned long>(time.day), 2);
  at = Put(out, Put(out, at, " "), static_cast<unsigned long>(time.hour), 2);
  at = Put(out, Put(out, at, ":"), static_cast<unsigned long>(time.minute), 2);
  return Put(out, Put(out, at, ":"), static_cast<unsigned long>(time.second), 2);
}

}  // namespace

std::size_t RunHeading(char* out, const CalendarTime& local, const CalendarTime& utc, unsigned long exit_code) {
  std::size_t at = PutTime(out, Put(out, 0, kHeading), local);
  at = PutTime(out, Put(out, at, " ("), utc);
  at = Put(out, at, " UTC), exit code ");
  at = Put(out, at, exit_code, static_cast<int>(DecimalDigits(exit_code)));
  return Put(out, at, "\r\n");
}

std::string_view HistoryToKeep(std::string_view history, std::size_t room) {
  std::size_t start = 0;
  while (history.size() - start > room) {
    const std::size_t next = history.find(kRunStart, start);
    // No whole run fits: the newest bytes are kept, which a heading no longer begins.
    if (next == std::string_view::npos) return {history.data() + history.size() - room, room};
    start = next + 2;
  }
  // Not substr, which may throw: the launcher takes nothing of the C++ runtime.
  return {history.data() + start, history.size() - start};
}
