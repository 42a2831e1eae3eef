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

// The banner, the empty line and the two lines of where and who, whole.
constexpr std::size_t kHeldCapacity = 4 * kLineCapacity;

struct LineHead {
  std::string_view prefix;
  std::string_view bullet;
  std::string_view line_end = TheConsoleForm().line_end;
};

// The lines held while the run does not yet know whether it is a quiet one,
// and where the first of them was written from, for a fault report.
struct HeldLines {
  bool holding = false;
  bool stood_alone = false;  // a quiet or unsent run's line took the report's place
  char bytes[kHeldCapacity];
  std::size_t length = 0;
  const char* file = nullptr;
  unsigned line = 0;
};
HeldLines held;

void Write(std::string_view bytes, const char* file, unsigned line_number) {
  int error = 0;
  if (!ConsoleWrite(bytes, error)) FailRun("writing to standard output", error, file, line_number);
}

// The held lines go out as they would have, and holding ends.
void LetOut() {
  if (!held.holding) return;
  held.holding = false;
  if (held.length > 0) Write(std::string_view(held.bytes, held.length), held.file, held.line);
  held.length = 0;
}

// Keeps the line with the held ones; false when holding has ended or it does not fit.
bool Hold(std::string_view line, const char* file, unsigned line_number) {
  if (!held.holding || held.length + line.size() > kHeldCapacity) return false;
  if (held.length == 0) {
    held.file = file;
    held.line = line_number;
  }
  std::copy_n(line.data(), line.size(), held.bytes + held.length);
  held.length += line.size();
  return true;
}

// The held lines are dropped, for the one line that stands in the report's
// place; it stands alone when lines were held.
void DropHeldLines() {
  held.stood_alone = held.holding;
  held.holding = false;
  held.length = 0;
}

void WriteLine(LineHead head, std::initializer_list<std::string_view> pieces, const char* file,
               unsigned line_number, bool may_hold = false) {
  const std::string_view line_end = head.line_end;
  char line[kLineCapacity];
  constexpr std::size_t kRoom = kLineCapacity - kLineEndRoom;
  std::size_t length = AppendPieces(line, kRoom, 0, {head.prefix, head.bullet});
  length = AppendPieces(line, kRoom, length, pieces);
  // Room for the line end (CR LF, or LF alone) is always kept.
  const std::size_t end_length = std::min(line_end.size(), kLineEndRoom);
  std::copy_n(line_end.data(), end_length, line + length);
  length += end_length;
  if (may_hold && Hold(std::string_view(line, length), file, line_number)) return;
  LetOut();
  Write(std::string_view(line, length), file, line_number);
}

}  // namespace

void PrintLine(std::initializer_list<std::string_view> pieces, const char* file, unsigned line) {
  WriteLine({TheConsoleForm().progress_prefix, {}}, pieces, file, line, true);
}

void PrintOwnLine(std::initializer_list<std::string_view> pieces, const char* file, unsigned line) {
  WriteLine({{}, {}, OwnTextLineEnd()}, pieces, file, line);
}

void PrintReportLine(std::initializer_list<std::string_view> pieces, const char* file,
                     unsigned line) {
  const ConsoleForm& form = TheConsoleForm();
  WriteLine({form.progress_prefix, form.bullet}, pieces, file, line, true);
}

void PrintFailureLine(std::initializer_list<std::string_view> pieces, const char* file,
                      unsigned line) {
  const ConsoleForm& form = TheConsoleForm();
  WriteLine({form.failure_prefix, form.bullet}, pieces, file, line);
}

void PrintWarningLine(std::initializer_list<std::string_view> pieces, const char* file,
                      unsigned line) {
  const ConsoleForm& form = TheConsoleForm();
  // Where a run that sends nothing stands alone, a private address's line is
  // part of the opening it drops.
  WriteLine({form.warning_prefix, form.bullet}, pieces, file, line, form.unsent_runs_alone);
}

void LetOutHeldLines() { LetOut(); }

void HoldOpeningLines() { held.holding = TheConsoleForm().quiet_runs_alone; }

void PrintQuietLine(std::initializer_list<std::string_view> pieces, const char* file, unsigned line) {
  DropHeldLines();
  PrintReportLine(pieces, file, line);
}

void PrintUnsentLine(std::initializer_list<std::string_view> pieces, const char* file, unsigned line) {
  if (TheConsoleForm().unsent_runs_alone) DropHeldLines();
  PrintFailureLine(pieces, file, line);
}

bool LineStoodAlone() { return held.stood_alone; }
