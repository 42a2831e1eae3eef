// The lines of the console report. Each is written whole with its CR LF and
// checked at once; a line that cannot be written ends the run (exit code 1).
#pragma once

#include <initializer_list>
#include <string_view>

// A line without the bullet (the banner and the empty line).
void PrintLine(std::initializer_list<std::string_view> pieces, const char* file = __builtin_FILE(),
               unsigned line = __builtin_LINE());

// The bullet, then the pieces.
void PrintReportLine(std::initializer_list<std::string_view> pieces,
                     const char* file = __builtin_FILE(), unsigned line = __builtin_LINE());
