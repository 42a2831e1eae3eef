// The console handle is written with WriteFile: bytes go out as they are, with
// no CR added or removed.
#include <windows.h>

#include "report/console.h"
#include "system/write_all.h"

namespace {

// Standard output or standard error, as Windows hands the process them.
bool WriteStandard(DWORD which, std::string_view bytes, int& error) {
  const HANDLE handle = GetStdHandle(which);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
    error = ERROR_INVALID_HANDLE;
    return false;
  }
  return WriteAll(reinterpret_cast<FileHandle>(handle), bytes, error);
}

constexpr ConsoleForm kWindowsConsole{"\xFE ", "\r\n", "", "", ""};

}  // namespace

bool ConsoleWrite(std::string_view bytes, int& error) {
  return WriteStandard(STD_OUTPUT_HANDLE, bytes, error);
}

const ConsoleForm& TheConsoleForm() { return kWindowsConsole; }

void ConsoleWriteError(std::string_view report) {
  int ignored = 0;
  WriteStandard(STD_ERROR_HANDLE, report, ignored);
}

std::string_view OwnTextLineEnd() { return "\r\n"; }
