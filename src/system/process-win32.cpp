#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "system/process.h"

namespace {
char program_file[MAX_PATH] = "quorval.exe";
char error_text[256];
}  // namespace

void StartProcess(int /*argc*/, char** /*argv*/) {
  // The report is written to the handle directly; the C streams are kept in
  // binary mode as well, so that nothing ever translates a line end.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  GetModuleFileNameA(nullptr, program_file, sizeof program_file);
}

std::string_view ProgramFile() { return program_file; }

std::string_view WorkingFolder() {
  static char folder[MAX_PATH];
  const DWORD length = GetCurrentDirectoryA(sizeof folder, folder);
  return length > 0 && length < sizeof folder ? std::string_view(folder, length) : std::string_view();
}

const char* SystemErrorText(int code) {
  const DWORD length =
      FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                     static_cast<DWORD>(code), 0, error_text, sizeof error_text, nullptr);
  DWORD end = length;
  while (end > 0 && (error_text[end - 1] == '\r' || error_text[end - 1] == '\n' ||
                     error_text[end - 1] == '.' || error_text[end - 1] == ' ')) {
    --end;
  }
  // A text of its own, not snprintf's: that would bring in the C library's
  // whole formatting, floating point included (12 KB of the program).
  if (end == 0) return "system error";
  error_text[end] = '\0';
  return error_text;
}
