// The console handle is written with WriteFile: bytes go out as they are, with
// no CR added or removed.
#include <windows.h>

#include "client/console.h"

namespace {

bool WriteAll(DWORD which, std::string_view bytes, int& error) {
  const HANDLE handle = GetStdHandle(which);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
    error = ERROR_INVALID_HANDLE;
    return false;
  }
  while (!bytes.empty()) {
    DWORD written = 0;
    if (WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) == 0) {
      error = static_cast<int>(GetLastError());
      return false;
    }
    if (written == 0) {
      error = ERROR_WRITE_FAULT;
      return false;
    }
    bytes.remove_prefix(written);
  }
  return true;
}

constexpr ConsoleForm kWindowsConsole{"\xFE ", "\r\n", "", "", ""};

}  // namespace

bool ConsoleWrite(std::string_view bytes, int& error) {
  return WriteAll(STD_OUTPUT_HANDLE, bytes, error);
}

const ConsoleForm& TheConsoleForm() { return kWindowsConsole; }

void ConsoleWriteError(std::string_view report) {
  int ignored = 0;
  WriteAll(STD_ERROR_HANDLE, report, ignored);
}
