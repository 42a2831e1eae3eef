// Argument 1 of the command line: the update server's host.
#pragma once

#include <string_view>

#include "text/short_text.h"

void KeepCommandLine(int argc, char** argv);

// True and argument 1, cut to 255 bytes, when the command line holds a
// non-empty argument after the program's own name.
bool CommandLineArgument(ShortText& argument);

// Argument 1 of a whole command line as one text, split the way console
// programs on Windows split it: the rules are in command_line.cpp.
bool ArgumentOfCommandLine(std::string_view command_line, ShortText& argument);
