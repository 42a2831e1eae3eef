// quorvalw: the task's run of quorval.exe, without a window. quorval.exe is a
// console program, so a task that started it directly would open a console
// window (Windows Terminal, on Windows 11) at every run, which may take the
// focus. This program is one of the Windows (GUI) subsystem: it starts
// quorval.exe from its own folder with no console at all, in the current
// directory (the settings folder, where the installer's task starts it) or
// in the folder named on its command line (a task made by hand, which the
// Task Scheduler would start in the system folder), gives it the state
// folder of scheduled runs, "state" in that folder, and keeps what it wrote:
//   last-report.txt   the last run's report, replaced whole (written beside
//                     it, flushed, then renamed over it)
//   reports.txt       the history of the last runs, each behind a line with
//                     its local and UTC times and exit code, at most 64 KiB,
//                     the oldest dropped first; replaced the same way
//   last-notice       the last run's exit code and when a notification was
//                     last shown (notice_rule.h); replaced the same way
// Both reports are UTF-8 with a byte order mark, as Notepad shows them
// (report_text.h). A run that fails after one that did not shows a
// notification with its reason (failure_notice.h), again at most once a day
// while runs keep failing.
//   quorvalw [FOLDER]        one run, in FOLDER or the current directory
//   quorvalw --last-report   opens last-report.txt, for the Start menu
//   quorvalw --settings      opens quorval.ini, for the Start menu (start_menu.h)
// It asks the run for its status per outcome (QUORVAL_EXIT=status: 0 updated
// or nothing due, 2 refused, 3 not reached, 4 nothing could be sent), so that
// the task's last result shows a failure; its exit code is the run's, or 125,
// which no run gives, when the run could not be started or did not end, or
// its folder could not be entered.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <cwchar>

#include "failure_notice.h"
#include "kept_file.h"
#include "notice_rule.h"
#include "report_history.h"
#include "report_text.h"
#include "start_menu.h"
#include "system/clock.h"

namespace {

constexpr int kCannotRun = 125;
constexpr DWORD kReportMost = 16384;     // far more than any report
constexpr DWORD kRunBoundMs = 170000;    // within the task's 3 minutes
constexpr DWORD kTaskBoundMs = 175000;   // the notification goes before the task's end
constexpr DWORD kNoticeMostMs = 60000;
constexpr std::size_t kShownMost = 3 * kReportMost;

char report[kReportMost];
char shown[kShownMost];
// The history as it was, then with this run's report, in Notepad's form; an
// older launcher's history is turned into that form once.
char history[3 * kHistoryBound];
char kept_history[kHistoryBound + kHeadingMost + kShownMost];

// quorval.exe beside this program.
bool ProgramPath(wchar_t (&path)[MAX_PATH]) {
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return false;
  wchar_t* slash = wcsrchr(path, L'\\');
  if (slash == nullptr || (slash - path) + 13 >= MAX_PATH) return false;
  wcscpy(slash + 1, L"quorval.exe");
  return true;
}

// Runs quorval.exe with its output into the open file; its exit code.
DWORD Run(HANDLE output) {
  wchar_t program[MAX_PATH];
  wchar_t state[MAX_PATH];
  const DWORD state_length = GetFullPathNameW(L"state", MAX_PATH, state, nullptr);
  if (!ProgramPath(program) || state_length == 0 || state_length >= MAX_PATH) return kCannotRun;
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

CalendarTime Calendar(const SYSTEMTIME& time) {
  return {time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond};
}

// The history with this run's report at its end, cut to its bound, behind
// the byte order mark.
void KeepInHistory(std::string_view shown_report, DWORD code) {
  // Its newest runs: a history that grew past its bound by hand loses its oldest bytes.
  const DWORD read = ReadEnd(L"reports.txt", history, kHistoryBound);
  std::string_view before(history, read);
  std::size_t length = 0;
  if (before.size() >= kUtf8Mark.size() && std::memcmp(before.data(), kUtf8Mark.data(), kUtf8Mark.size()) == 0) {
    before.remove_prefix(kUtf8Mark.size());
    std::memcpy(kept_history, before.data(), before.size());
    length = before.size();
  } else {
    length = ReportForNotepad(before, kept_history);
  }
  SYSTEMTIME utc{};
  SYSTEMTIME local{};
  GetSystemTime(&utc);
  GetLocalTime(&local);
  length += RunHeading(kept_history + length, Calendar(local), Calendar(utc), code);
  std::memcpy(kept_history + length, shown_report.data(), shown_report.size());
  length += shown_report.size();
  const std::string_view kept =
      HistoryToKeep(std::string_view(kept_history, length), kHistoryBound - kUtf8Mark.size());
  std::memcpy(history, kUtf8Mark.data(), kUtf8Mark.size());
  std::memcpy(history + kUtf8Mark.size(), kept.data(), kept.size());
  const DWORD history_length = static_cast<DWORD>(kUtf8Mark.size()) + static_cast<DWORD>(kept.size());
  ReplaceWhole(L"reports.txt", L"reports.txt.new", history, history_length);
}

// The report's whole path, in the current directory where the task and the
// Start menu start this program, for the notification and the Start menu.
bool ReportPath(wchar_t (&path)[MAX_PATH]) {
  const DWORD length = GetFullPathNameW(L"last-report.txt", MAX_PATH, path, nullptr);
  return length != 0 && length < MAX_PATH;
}

// The notification's text: the reason from the report, then where the report is.
void NoticeText(std::string_view reason, DWORD code, const wchar_t* path, wchar_t (&text)[256]) {
  wchar_t why[256] = L"";
  if (!reason.empty()) {
    char utf8[3 * 256];
    // Not substr, which may throw: the launcher takes nothing of the C++ runtime.
    const std::string_view cut(reason.data(), reason.size() > 255 ? 255 : reason.size());
    const std::size_t length = ReportForNotepad(cut, utf8);
    const int count = MultiByteToWideChar(CP_UTF8, 0, utf8, static_cast<int>(length), why, 255);
    why[count > 0 ? count : 0] = L'\0';
  } else if (code == kCannotRun) {
    static_cast<void>(wcscpy(why, L"The update could not be run."));
  } else {
    static_cast<void>(swprintf(why, 256, L"The update ended early (exit code %lu).", static_cast<unsigned long>(code)));
  }
  static_cast<void>(swprintf(text, 256, L"%ls\nClick to open the report: %ls", why, path));
}

// Shows the notification when this run calls for one, and keeps what the next run is to know.
void TellOfFailure(std::string_view raw_report, DWORD code, DWORD ran_ms) {
  char kept[kNoticeMost];
  const DWORD kept_length = ReadEnd(L"last-notice", kept, sizeof kept);
  const NoticeMemory before = ParseNotice(std::string_view(kept, kept_length));
  const std::int64_t now = SystemWallClockSeconds();
  bool notified = false;
  wchar_t path[MAX_PATH];
  if (ShouldNotify(before, code, now) && ReportPath(path) && ran_ms < kTaskBoundMs) {
    wchar_t text[256];
    NoticeText(FailureReason(raw_report), code, path, text);
    notified = ShowFailureNotice(L"QUORVAL: the address was not updated", text, path,
                                 kTaskBoundMs - ran_ms < kNoticeMostMs ? kTaskBoundMs - ran_ms : kNoticeMostMs);
  }
  char memory[kNoticeMost];
  const std::size_t length = FormatNotice(AfterRun(before, code, now, notified), memory);
  ReplaceWhole(L"last-notice", L"last-notice.new", memory, static_cast<DWORD>(length));
}

// The run, in the current directory or the folder named.
int RunOnce(const wchar_t* folder) {
  if (folder != nullptr && SetCurrentDirectoryW(folder) == 0) return kCannotRun;
  const DWORD started = GetTickCount();
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  // quorval.exe holds it too, until its end: the rename must not wait on that.
  const HANDLE output = CreateFileW(L"last-report.txt.new", GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_DELETE, &inherited, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (output == INVALID_HANDLE_VALUE) return kCannotRun;
  const DWORD code = Run(output);
  // The report is read back, and written again in Notepad's form, through
  // this handle: the file may not open again while the ended run's handle
  // is not yet let go.
  DWORD length = 0;
  if (SetFilePointer(output, 0, nullptr, FILE_BEGIN) == 0) {
    for (DWORD count = 0; length < kReportMost &&
                          ReadFile(output, report + length, kReportMost - length, &count, nullptr) != 0 && count > 0;) {
      length += count;
    }
  }
  const std::string_view raw(report, length);
  const std::size_t shown_length = ReportForNotepad(raw, shown);
  DWORD written = 0;
  DWORD mark_written = 0;
  const bool rewritten =
      SetFilePointer(output, 0, nullptr, FILE_BEGIN) == 0 &&
      WriteFile(output, kUtf8Mark.data(), static_cast<DWORD>(kUtf8Mark.size()), &mark_written, nullptr) != 0 &&
      WriteFile(output, shown, static_cast<DWORD>(shown_length), &written, nullptr) != 0 &&
      written == shown_length && SetEndOfFile(output) != 0;
  const bool flushed = rewritten && FlushFileBuffers(output) != 0;
  CloseHandle(output);
  if (!flushed || MoveFileExW(L"last-report.txt.new", L"last-report.txt",
                              MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
    DeleteFileW(L"last-report.txt.new");
  }
  KeepInHistory(std::string_view(shown, shown_length), code);
  TellOfFailure(raw, code, GetTickCount() - started);
  return static_cast<int>(code);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR /*command_line*/, int /*show*/) {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  const wchar_t* argument = arguments != nullptr && count == 2 ? arguments[1] : nullptr;
  int code = 0;
  if (arguments != nullptr && count > 2) {
    code = kCannotRun;
  } else if (argument != nullptr && wcscmp(argument, L"--last-report") == 0) {
    wchar_t path[MAX_PATH];
    if (ReportPath(path)) OpenReport(path);
  } else if (argument != nullptr && wcscmp(argument, L"--settings") == 0) {
    OpenSettings();
  } else {
    code = RunOnce(argument);
  }
  LocalFree(arguments);
  return code;
}
