#include "start_menu.h"

#include <windows.h>
#include <shellapi.h>

#include "kept_file.h"

namespace {

constexpr DWORD kExampleMost = 16384;  // the example is under 2 KiB

char example[kExampleMost];

}  // namespace

void OpenReport(const wchar_t* report) {
  if (GetFileAttributesW(report) == INVALID_FILE_ATTRIBUTES) {
    MessageBoxW(nullptr,
                L"No run has ended yet. The task runs at log-on and then every 10 minutes; "
                L"\"QUORVAL update now\" runs one at once.",
                L"QUORVAL last report", MB_OK | MB_ICONINFORMATION);
    return;
  }
  ShellExecuteW(nullptr, L"open", report, nullptr, nullptr, SW_SHOWNORMAL);
}

void OpenSettings() {
  if (GetFileAttributesW(L"quorval.ini") == INVALID_FILE_ATTRIBUTES) {
    const DWORD length = ReadEnd(L"quorval.ini.example", example, kExampleMost);
    // Without the example Notepad offers to make an empty file, which is as good.
    if (length > 0) CreateWhole(L"quorval.ini", L"quorval.ini.new", example, length);
  }
  ShellExecuteW(nullptr, L"open", L"notepad.exe", L"quorval.ini", nullptr, SW_SHOWNORMAL);
}
