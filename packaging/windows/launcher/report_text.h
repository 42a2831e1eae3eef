// The report as Notepad shows it: the task's reports are read there, not at
// a console. The program writes the bullet as the byte 254 and the rest as
// the bytes it was given (the settings' and the service's); Notepad reads a
// file with a UTF-8 byte order mark as UTF-8. So each bullet becomes the
// square it stands for, and the other bytes stay as they are when they are
// UTF-8 already, or are read as the Windows code page 1252 when they are not.
#pragma once

#include <cstddef>
#include <string_view>

inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The text of `report` into `out`, which has room for three bytes for each
// of the report's; its length. No mark is written.
std::size_t ReportForNotepad(std::string_view report, char* out);

// What a run's report says it came to: its last line with a bullet before
// "Done.", without the bullet, such as a failure's reason; empty when it has
// none.
std::string_view OutcomeLine(std::string_view report);

// Whether that line says the run sent nothing.
constexpr bool SaysNothingSent(std::string_view line) {
  return line.size() >= 13 && std::string_view(line.data(), 13) == "Nothing sent:";
}
