#include <csignal>
#include <cstring>

#include "client/command_line.h"
#include "client/process.h"

namespace {
std::string_view program_file = "quorval";
}

void StartProcess(int argc, char** argv) {
  // A reader that goes away must show as a failed write, not kill the process.
  static_cast<void>(std::signal(SIGPIPE, SIG_IGN));
  if (argc > 0 && argv[0] != nullptr && argv[0][0] != '\0') program_file = argv[0];
  KeepCommandLine(argc, argv);
}

std::string_view ProgramFile() { return program_file; }

const char* SystemErrorText(int code) { return std::strerror(code); }
