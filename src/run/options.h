// Argument 1 as an option: no host name begins with a hyphen, so an argument
// that does is never contacted. -h and --help print the usage, -V, -v and
// --version the version, each on standard output with exit code 0; any other
// is named on standard error with the usage, and the run ends with 64
// (EX_USAGE), which no run's status is. Nothing is read or sent.
#pragma once

#include <string_view>

#include "text/short_text.h"

// Whether the argument is an option rather than a host.
inline bool IsOption(const ShortText& argument) {
  return argument.Length() > 0 && argument.At(1) == '-';
}

// Answers the option; its exit code.
int AnswerOption(const ShortText& option, std::string_view banner);

// The usage's line of the keys of quorval.ini, from the settings' table.
ShortText UsageKeysLine();
