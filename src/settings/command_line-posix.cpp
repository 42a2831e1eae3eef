// The shell has already split and unquoted the command line.
#include <cstring>

#include "settings/command_line.h"

namespace {
int kept_argc = 0;
char** kept_argv = nullptr;
}  // namespace

void KeepCommandLine(int argc, char** argv) {
  kept_argc = argc;
  kept_argv = argv;
}

bool CommandLineArgument(ShortText& argument) {
  for (int i = 1; i < kept_argc; ++i) {
    if (kept_argv[i] != nullptr && kept_argv[i][0] != '\0') {
      argument = ShortText(std::string_view(kept_argv[i], std::strlen(kept_argv[i])));
      return true;
    }
  }
  return false;
}
