#include "start_menu.h"

#include <windows.h>
#include <shellapi.h>

#include <cwchar>

#include "kept_file.h"

namespace {

constexpr DWORD kExampleMost = 16384;     // the example is under 2 KiB
constexpr DWORD kEditorStubMs = 2000;     // an editor that ends sooner handed the file on
constexpr DWORD kSaveWaitMs = 30 * 60000;  // how long a handed-on file is waited for

char example[kExampleMost];

// A file that could not be opened, named with the system's reason; its
// folder is offered instead, where the user can open it by hand.
void SayCannotOpen(const wchar_t* file, DWORD error) {
  wchar_t path[MAX_PATH];
  const DWORD length = GetFullPathNameW(file, MAX_PATH, path, nullptr);
  if (length == 0 || length >= MAX_PATH) static_cast<void>(wcscpy(path, file));
  // The system's words, the file in place of any %1 in them, without their line end.
  wchar_t reason[256] = L"";
  DWORD_PTR inserts[] = {reinterpret_cast<DWORD_PTR>(path)};
  DWORD words = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ARGUMENT_ARRAY, nullptr, error, 0, reason,
                               256, reinterpret_cast<va_list*>(inserts));
  while (words > 0 && (reason[words - 1] == L'\r' || reason[words - 1] == L'\n' || reason[words - 1] == L' ')) {
    reason[--words] = L'\0';
  }
  if (words == 0) static_cast<void>(swprintf(reason, 256, L"error %lu", static_cast<unsigned long>(error)));
  wchar_t text[MAX_PATH + 400];
  static_cast<void>(swprintf(text, MAX_PATH + 400, L"%ls cannot be opened: %ls\nOpen its folder?", path, reason));
  if (MessageBoxW(nullptr, text, L"QUORVAL", MB_YESNO | MB_ICONWARNING) != IDYES) return;
  wchar_t* slash = wcsrchr(path, L'\\');
  if (slash != nullptr) *slash = L'\0';
  ShellExecuteW(nullptr, L"open", path, nullptr, nullptr, SW_SHOWNORMAL);
}

// ShellExecuteEx without the shell's own dialogs: a failure is this
// program's to tell. The process it started, when asked for.
bool Open(const wchar_t* file, const wchar_t* parameters, HANDLE* process, const wchar_t* named) {
  SHELLEXECUTEINFOW open{};
  open.cbSize = sizeof open;
  open.fMask = SEE_MASK_FLAG_NO_UI | (process != nullptr ? SEE_MASK_NOCLOSEPROCESS : 0);
  open.lpVerb = L"open";
  open.lpFile = file;
  open.lpParameters = parameters;
  open.nShow = SW_SHOWNORMAL;
  if (ShellExecuteExW(&open) == 0) {
    SayCannotOpen(named, GetLastError());
    return false;
  }
  if (process != nullptr) *process = open.hProcess;
  return true;
}

ULONGLONG WrittenAt(const wchar_t* file) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (GetFileAttributesExW(file, GetFileExInfoStandard, &data) == 0) return 0;
  return (static_cast<ULONGLONG>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
}

// Until the file is written again, or the wait runs out.
void WaitForSave(const wchar_t* file, ULONGLONG before) {
  const HANDLE change = FindFirstChangeNotificationW(L".", FALSE, FILE_NOTIFY_CHANGE_LAST_WRITE);
  if (change == INVALID_HANDLE_VALUE) return;
  const DWORD end = GetTickCount() + kSaveWaitMs;
  while (WrittenAt(file) == before) {
    const DWORD now = GetTickCount();
    if (static_cast<LONG>(end - now) <= 0 || WaitForSingleObject(change, end - now) != WAIT_OBJECT_0) break;
    FindNextChangeNotification(change);
  }
  FindCloseChangeNotification(change);
}

}  // namespace

void OpenReport(const wchar_t* report) {
  if (GetFileAttributesW(report) == INVALID_FILE_ATTRIBUTES) {
    MessageBoxW(nullptr,
                L"No run has ended yet. The task runs 10 minutes after the installation and every 10 minutes "
                L"from then on, and at log-on; \"QUORVAL update now\" runs one at once, and so does closing "
                L"Notepad after \"QUORVAL settings\".",
                L"QUORVAL last report", MB_OK | MB_ICONINFORMATION);
    return;
  }
  Open(report, nullptr, nullptr, report);
}

bool EditSettings() {
  if (GetFileAttributesW(L"quorval.ini") == INVALID_FILE_ATTRIBUTES) {
    const DWORD length = ReadEnd(L"quorval.ini.example", example, kExampleMost);
    // Without the example Notepad offers to make an empty file, which is as good.
    if (length > 0) CreateWhole(L"quorval.ini", L"quorval.ini.new", example, length);
  }
  const ULONGLONG before = WrittenAt(L"quorval.ini");
  HANDLE editor = nullptr;
  if (!Open(L"notepad.exe", L"quorval.ini", &editor, L"quorval.ini")) return false;
  if (editor == nullptr) return true;
  const DWORD opened = GetTickCount();
  WaitForSingleObject(editor, INFINITE);
  CloseHandle(editor);
  if (GetTickCount() - opened < kEditorStubMs) WaitForSave(L"quorval.ini", before);
  return true;
}
