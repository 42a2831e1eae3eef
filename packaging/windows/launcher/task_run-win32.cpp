#include "task_run.h"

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

// A scheduled run is given its state folder; a console run none, whatever
// the environment held.
bool SetRunEnvironment(bool scheduled) {
  SetEnvironmentVariableW(L"QUORVAL_EXIT", L"status");
  if (!scheduled) return SetEnvironmentVariableW(L"STATE_DIRECTORY", nullptr) != 0 || GetLastError() == ERROR_ENVVAR_NOT_FOUND;
  wchar_t state[MAX_PATH];
  const DWORD length = GetFullPathNameW(L"state", MAX_PATH, state, nullptr);
  return length != 0 && length < MAX_PATH && SetEnvironmentVariableW(L"STATE_DIRECTORY", state) != 0;
}

// Runs quorval.exe with its output into the open file; its exit code.
DWORD Run(HANDLE output, bool scheduled) {
  wchar_t program[MAX_PATH];
  if (!ProgramPath(program) || !SetRunEnvironment(scheduled)) return kCannotRun;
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

// What the run came to, in a notice's or a message's words: the report's
// last line before "Done.", or the launcher's own when there is none.
void OutcomeText(std::string_view outcome, DWORD code, wchar_t (&text)[256]) {
  text[0] = L'\0';
  if (!outcome.empty()) {
    char utf8[3 * 256];
    // Not substr, which may throw: the launcher takes nothing of the C++ runtime.
    const std::string_view cut(outcome.data(), outcome.size() > 255 ? 255 : outcome.size());
    const std::size_t length = ReportForNotepad(cut, utf8);
    const int count = MultiByteToWideChar(CP_UTF8, 0, utf8, static_cast<int>(length), text, 255);
    text[count > 0 ? count : 0] = L'\0';
  } else if (code == static_cast<DWORD>(kCannotRun)) {
    static_cast<void>(wcscpy(text, L"The update could not be run."));
  } else {
    static_cast<void>(swprintf(text, 256, L"The update ended early (exit code %lu).", static_cast<unsigned long>(code)));
  }
}

const wchar_t* TitleOf(Notice notice) {
  switch (notice) {
    case Notice::kFailure:
      return L"QUORVAL: the address was not updated";
    case Notice::kMended:
      return L"QUORVAL: updating works again";
    case Notice::kUpdated:
    case Notice::kNone:
      break;
  }
  return L"QUORVAL: the address is updated";
}

// How long a notification stays: a minute, or what QUORVAL_TEST_NOTICE_MS
// says, shorter, for the checks that watch many of them on a desktop.
DWORD NoticeMostMs() {
  wchar_t value[16];
  const DWORD length = GetEnvironmentVariableW(L"QUORVAL_TEST_NOTICE_MS", value, 16);
  if (length == 0 || length >= 16) return kNoticeMostMs;
  const unsigned long asked = wcstoul(value, nullptr, 10);
  return asked > 0 && asked < kNoticeMostMs ? static_cast<DWORD>(asked) : kNoticeMostMs;
}

// Shows the notification the rule calls for, and keeps what the next run is to know.
void TellOutcome(std::string_view raw_report, DWORD code, DWORD ran_ms, bool asked) {
  char kept[kNoticeMost];
  const DWORD kept_length = ReadEnd(L"last-notice", kept, sizeof kept);
  const NoticeMemory before = ParseNotice(std::string_view(kept, kept_length));
  const std::int64_t now = SystemWallClockSeconds();
  const std::string_view outcome = OutcomeLine(raw_report);
  const Notice notice = NoticeFor(before, code, code == 0 && !SaysNothingSent(outcome), now, asked);
  bool notified = false;
  wchar_t path[MAX_PATH];
  // A run the user asked for is no task's, and keeps to no task's time limit.
  const DWORD most = NoticeMostMs();
  const DWORD left = asked ? most : (ran_ms < kTaskBoundMs ? kTaskBoundMs - ran_ms : 0);
  if (notice != Notice::kNone && left > 0 && ReportPath(path)) {
    wchar_t line[256];
    wchar_t text[256];
    OutcomeText(outcome, code, line);
    static_cast<void>(swprintf(text, 256, L"%ls\nClick to open the report: %ls", line, path));
    const bool shown = ShowNotice(TitleOf(notice), text, path, left < most ? left : most, notice == Notice::kFailure);
    notified = shown && notice == Notice::kFailure;
  }
  char memory[kNoticeMost];
  const std::size_t length = FormatNotice(AfterRun(before, code, now, notified), memory);
  ReplaceWhole(L"last-notice", L"last-notice.new", memory, static_cast<DWORD>(length));
}

// "QUORVAL update now": what the run came to, and the report on request.
void ShowUpdateNowOutcome(std::string_view raw_report, DWORD code) {
  wchar_t line[256];
  wchar_t text[320];
  OutcomeText(OutcomeLine(raw_report), code, line);
  static_cast<void>(swprintf(text, 320, L"%ls\n\nOpen the report?", line));
  const UINT icon = code == 0 ? MB_ICONINFORMATION : MB_ICONWARNING;
  wchar_t path[MAX_PATH];
  if (MessageBoxW(nullptr, text, L"QUORVAL update now", MB_YESNO | icon) == IDYES && ReportPath(path)) {
    OpenReport(path);
  }
}

// The run's output, read back and written again in Notepad's form through
// the one handle: the file may not open again while the ended run's handle
// is not yet let go. Kept as last-report.txt; its raw bytes in `report`.
std::size_t KeepReport(HANDLE output, std::string_view& raw) {
  DWORD length = 0;
  if (SetFilePointer(output, 0, nullptr, FILE_BEGIN) == 0) {
    for (DWORD count = 0; length < kReportMost &&
                          ReadFile(output, report + length, kReportMost - length, &count, nullptr) != 0 && count > 0;) {
      length += count;
    }
  }
  raw = std::string_view(report, length);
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
  return shown_length;
}

}  // namespace

bool ReportPath(wchar_t (&path)[MAX_PATH]) {
  const DWORD length = GetFullPathNameW(L"last-report.txt", MAX_PATH, path, nullptr);
  return length != 0 && length < MAX_PATH;
}

int RunAndKeep(RunKind kind) {
  const DWORD started = GetTickCount();
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  // quorval.exe holds it too, until its end: the rename must not wait on that.
  const HANDLE output = CreateFileW(L"last-report.txt.new", GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_DELETE, &inherited, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (output == INVALID_HANDLE_VALUE) return kCannotRun;
  const DWORD code = Run(output, kind != RunKind::kUpdateNow);
  std::string_view raw;
  const std::size_t shown_length = KeepReport(output, raw);
  KeepInHistory(std::string_view(shown, shown_length), code);
  if (kind == RunKind::kUpdateNow) {
    ShowUpdateNowOutcome(raw, code);
  } else {
    TellOutcome(raw, code, GetTickCount() - started, kind == RunKind::kAsked);
  }
  return static_cast<int>(code);
}
