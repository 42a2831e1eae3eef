// The lines of the console report. Each is written whole with its line end and
// checked at once; a line that cannot be written ends the run (exit code 1).
#pragma once

#include <initializer_list>
#include <string_view>

// A line without the bullet (the banner and the empty line).
void PrintLine(std::initializer_list<std::string_view> pieces, const char* file = __builtin_FILE(),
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
