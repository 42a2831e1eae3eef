// The one way a run ends early: a fault the program does not handle itself.
#pragma once

#include <string_view>

// Where in the source a fault was met: its file and line.
struct SourcePlace {
  const char* file;
  unsigned line;
};

// Writes the error report to standard error and ends the process with exit
// code 1; the routines registered for process end still run. The rare path,
// built for size (cold).
[[noreturn, gnu::cold]] void FailRun(std::string_view what, int error_code,
                          const char* file = __builtin_FILE(), unsigned line = __builtin_LINE());

// The text of a fault report, kept apart from its writing so that it can be checked.
// Returns the number of bytes written into `report`.
int FormatFaultReport(char* report, int size, std::string_view program, std::string_view what,
                      int error_code, std::string_view error_text, SourcePlace place);
