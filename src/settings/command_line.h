// Argument 1 of the command line: the update server's host, as the platform
// keeps the command line (command_line-posix.cpp, command_line-win32.cpp).
#pragma once

#include "text/short_text.h"

void KeepCommandLine(int argc, char** argv);

// True and argument 1, cut to 255 bytes, when the command line holds a
// non-empty argument after the program's own name.
bool CommandLineArgument(ShortText& argument);
