// The report's way to the user: standard output as raw bytes.
#pragma once

#include <string_view>

// Writes the bytes as one piece and checks that every one was taken.
// False, with the system's error code, when any part was refused.
bool ConsoleWrite(std::string_view bytes, int& error);

// How this console frames a line: the bullet in front of a report line, the
// line end, and the priority prefix in front of every line. Only the journal
// takes a prefix; it shows a progress line as information, a failed update as
// an error and an address behind a router as a warning, so that its log can
// be filtered for the runs that did not update, or told the service an
// address nobody can reach. The same warning prefix goes in front of the
// notes on standard error, which the journal reads from the same stream.
// A logger's form keeps a run that had nothing to send to its one line: a
// router's log is a small ring buffer, and such a run comes every 10
// minutes. The system log's form keeps every run that sends no update to
// its one "Nothing sent" line, a held-back or failing one too: a wrong
// password would otherwise fill the ring with five lines every 10 minutes.
struct ConsoleForm {
  std::string_view bullet;
  std::string_view line_end;
  std::string_view progress_prefix;
  std::string_view failure_prefix;
  std::string_view warning_prefix;
  bool quiet_runs_alone = false;
  bool unsent_runs_alone = false;
};

// Decided at the first line and kept for the run.
const ConsoleForm& TheConsoleForm();

// Best effort: a fault report that cannot be written has nowhere else to go.
void ConsoleWriteError(std::string_view report);

// The line end of the program's own texts (--help, --version, an unknown
// option's lines), which are no report: the platform's own, LF alone on
// POSIX, CR LF on Windows, so that a script that reads the version gets no
// stray CR.
std::string_view OwnTextLineEnd();
