// quorvalw: the task's run of quorval.exe, without a window. quorval.exe is a
// console program, so a task that started it directly would open a console
// window (Windows Terminal, on Windows 11) at every run, which may take the
// focus. This program is one of the Windows (GUI) subsystem: it starts
// quorval.exe from its own folder in the current directory (the settings
// folder, where the task starts it) with no console at all, gives it the
// state folder of scheduled runs, and keeps what it wrote:
//   last-report.txt   the last run's report, replaced whole (written beside
//                     it, flushed, then renamed over it)
//   reports.txt       the history of the last runs, each behind a line with
//                     its time and exit code, at most 64 KiB, the oldest
//                     dropped first; replaced the same way
// It asks the run for its status per outcome (QUORVAL_EXIT=status: 0 updated
// or nothing due, 2 refused, 3 not reached, 4 nothing could be sent), so that
// the task's last result shows a failure; its exit code is the run's, or 125,
// which no run gives, when the run could not be started or did not end.
#include <windows.h>

#include <cstring>

#include "report_history.h"

namespace {

constexpr int kCannotRun = 125;
constexpr DWORD kReportMost = 16384;     // far more than any report
constexpr DWORD kRunBoundMs = 170000;    // within the task's 3 minutes
constexpr wchar_t kState[] = L"%LOCALAPPDATA%\\QUORVAL\\state";

char history[kHistoryBound + kReportMost + 64];
char report[kReportMost];

// quorval.exe beside this program.
bool ProgramPath(wchar_t (&path)[MAX_PATH]) {
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return false;
  wchar_t* slash = wcsrchr(path, L'\\');
  if (slash == nullptr || (slash - path) + 13 >= MAX_PATH) return false;
  wcscpy(slash + 1, L"quorval.exe");
  return true;
}

// A file's last bytes, at most `most` of them; 0 for a file that is not there.
DWORD ReadEnd(const wchar_t* name, char* bytes, DWORD most) {
  const HANDLE file = CreateFileW(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  const DWORD size = GetFileSize(file, nullptr);
  if (size != INVALID_FILE_SIZE && size > most) SetFilePointer(file, static_cast<LONG>(size - most), nullptr, FILE_BEGIN);
  DWORD total = 0;
  DWORD count = 0;
  while (total < most && ReadFile(file, bytes + total, most - total, &count, nullptr) != 0 && count > 0) {
    total += count;
  }
  CloseHandle(file);
  return total;
}

// Written beside the file under NAME.new, flushed, then renamed over it:
// the file is the old one or the new one, whole, whatever happens.
bool ReplaceWhole(const wchar_t* name, const wchar_t* fresh, const char* bytes, DWORD length) {
  const HANDLE file = CreateFileW(fresh, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool kept = WriteFile(file, bytes, length, &written, nullptr) != 0 && written == length &&
                    FlushFileBuffers(file) != 0;
  CloseHandle(file);
  if (kept && MoveFileExW(fresh, name, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0) return true;
  DeleteFileW(fresh);
  return false;
}

// Runs quorval.exe with its output into the open file; its exit code.
DWORD Run(HANDLE output) {
  wchar_t program[MAX_PATH];
  wchar_t state[MAX_PATH];
  const DWORD state_length = ExpandEnvironmentStringsW(kState, state, MAX_PATH);
  if (!ProgramPath(program) || state_length == 0 || state_length > MAX_PATH) return kCannotRun;
  SetEnvironmentVariableW(L"STATE_DIRECTORY", state);
  SetEnvironmentVariableW(L"QUORVAL_EXIT", L"status");
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  const HANDLE input = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                                   OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = output;
  startup.hStdError = output;
  wchar_t command[MAX_PATH + 2] = L"\"";
  wcscat(wcscat(command, program), L"\"");
  PROCESS_INFORMATION process{};
  const BOOL started = CreateProcessW(program, command, nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                      nullptr, &startup, &process);
  if (input != INVALID_HANDLE_VALUE) CloseHandle(input);
  if (started == 0) return kCannotRun;
  if (WaitForSingleObject(process.hProcess, kRunBoundMs) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, kCannotRun);
  DWORD code = kCannotRun;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return code;
}

// The history with this run's report at its end, cut to its bound.
void KeepInHistory(DWORD report_length, DWORD code) {
  // Its newest runs: a history that grew past its bound by hand loses its oldest bytes.
  DWORD length = ReadEnd(L"reports.txt", history, kHistoryBound);
  SYSTEMTIME now{};
  GetSystemTime(&now);
  length += static_cast<DWORD>(
      RunHeading(history + length, now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond, code));
  std::memcpy(history + length, report, report_length);
  length += report_length;
  const std::string_view kept = HistoryToKeep(std::string_view(history, length), kHistoryBound);
  ReplaceWhole(L"reports.txt", L"reports.txt.new", kept.data(), static_cast<DWORD>(kept.size()));
}

}  // namespace

int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR /*command_line*/, int /*show*/) {
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  // quorval.exe holds it too, until its end: the rename must not wait on that.
  const HANDLE output = CreateFileW(L"last-report.txt.new", GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_DELETE, &inherited, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (output == INVALID_HANDLE_VALUE) return kCannotRun;
  const DWORD code = Run(output);
  // The report is read back through this handle: the file may not open
  // again while the ended run's handle is not yet let go.
  DWORD length = 0;
  if (SetFilePointer(output, 0, nullptr, FILE_BEGIN) == 0) {
    for (DWORD count = 0; length < kReportMost &&
                          ReadFile(output, report + length, kReportMost - length, &count, nullptr) != 0 && count > 0;) {
      length += count;
    }
  }
  const bool flushed = FlushFileBuffers(output) != 0;
  CloseHandle(output);
  if (!flushed || MoveFileExW(L"last-report.txt.new", L"last-report.txt",
                              MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
    DeleteFileW(L"last-report.txt.new");
  }
  KeepInHistory(length, code);
  return static_cast<int>(code);
}
