// A whole command line as one text, split the way console programs on
// Windows split it, which the Windows build reads and every build tests.
#pragma once

#include <string_view>

#include "text/short_text.h"

// Argument 1 of the command line; the rules are in command_line_text.cpp.
bool ArgumentOfCommandLine(std::string_view command_line, ShortText& argument);
