// Windows hands a console program its whole command line as one text.
#include <windows.h>

#include <cstring>

#include "settings/command_line.h"
#include "settings/command_line_text.h"

void KeepCommandLine(int /*argc*/, char** /*argv*/) {}

bool CommandLineArgument(ShortText& argument) {
  const char* command_line = GetCommandLineA();
  if (command_line == nullptr) return false;
  return ArgumentOfCommandLine(std::string_view(command_line, std::strlen(command_line)), argument);
}
