// What the program needs of its own process, per platform.
#pragma once

#include <string_view>

// Start-up before the run's first line: the console made ready, the
// program's name kept for fault reports.
void StartProcess(int argc, char** argv);

// The program file as it was started, for fault reports.
std::string_view ProgramFile();

// The current working directory, where quorval.ini is looked for; empty when
// the system cannot say.
std::string_view WorkingFolder();

// A short text for a system error code.
const char* SystemErrorText(int code);
