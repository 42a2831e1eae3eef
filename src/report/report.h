// The lines of the console report. Each is written whole with its line end and
// checked at once; a line that cannot be written ends the run (exit code 1).
#pragma once

#include <initializer_list>
#include <string_view>

// A line without the bullet (the banner and the empty line).
void PrintLine(std::initializer_list<std::string_view> pieces, const char* file = __builtin_FILE(),
               unsigned line = __builtin_LINE());

// A line of the program's own texts (--help, --version): no prefix and no
// bullet, and the platform's own line end (console.h), not the report's.
void PrintOwnLine(std::initializer_list<std::string_view> pieces, const char* file = __builtin_FILE(),
                  unsigned line = __builtin_LINE());

// The bullet, then the pieces: a stage of the run, or an update that succeeded.
void PrintReportLine(std::initializer_list<std::string_view> pieces,
                     const char* file = __builtin_FILE(), unsigned line = __builtin_LINE());

// The same for the line that tells why the update did not happen; where the
// console is the journal, it is logged as an error.
void PrintFailureLine(std::initializer_list<std::string_view> pieces,
                      const char* file = __builtin_FILE(), unsigned line = __builtin_LINE());

// The same for a line the user should look at; in the journal, a warning.
void PrintWarningLine(std::initializer_list<std::string_view> pieces,
                      const char* file = __builtin_FILE(), unsigned line = __builtin_LINE());

// Where the console keeps a run that had nothing to send to one line (the
// logger's form), the lines from here on are held until the run knows what
// it does: any other line lets them out first. Elsewhere this does nothing.
void HoldOpeningLines();

// The held lines go out, and holding ends: the run goes on to send.
void LetOutHeldLines();

// The line of a run that sends nothing because nothing is due. Where lines
// are held, it stands alone and they are dropped, and the run writes no
// "Done." after it (LineStoodAlone). Elsewhere a report line.
void PrintQuietLine(std::initializer_list<std::string_view> pieces, const char* file = __builtin_FILE(),
                    unsigned line = __builtin_LINE());

// The "Nothing sent" line of a run that could send nothing, or is held back
// after a failure: a failure line, which stands alone the same way where the
// console keeps such runs to one line (the system log's form).
void PrintUnsentLine(std::initializer_list<std::string_view> pieces, const char* file = __builtin_FILE(),
                     unsigned line = __builtin_LINE());

// Whether the run's last line stood alone, so that no "Done." follows it.
bool LineStoodAlone();
