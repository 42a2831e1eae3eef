// quorval-logon-task: the installer's way to the Task Scheduler.
//   quorval-logon-task create   puts back the runs' files an upgrade kept
//                               aside (run_files.h), then registers this user's
//                               task from the task XML beside this program,
//                               with the user, the time trigger's start and
//                               the network condition the old task had
//                               (network_condition.h) filled in
//   quorval-logon-task delete   removes the task, with the files it and its
//                               runs wrote: the reports, the history, the state
// A log-on trigger has to name its user: a task that starts at anyone's log-on
// needs an administrator, and the installer asks for none. So the template's
// @USER@ becomes this user's account, and schtasks registers the result.
// The task is named for its user, "QUORVAL" and the user's security
// identifier, in the root folder: each user of the machine who installs it
// has a task of their own, which only that user's installation replaces or
// removes. (A folder made by one standard user may not admit another.)
// Exit code: schtasks's own, or 2 when the template cannot be read, the
// result written.
#include <windows.h>
#define SECURITY_WIN32
#include <security.h>

#include <cstring>
#include <cwchar>

#include "network_condition.h"
#include "run_files.h"
#include "task_name.h"

namespace {

constexpr wchar_t kTemplate[] = L"logon-task.template.xml";
constexpr wchar_t kRegistered[] = L"logon-task.xml";
constexpr wchar_t kUserMark[] = L"@USER@";
constexpr DWORD kMostBytes = 16384;
constexpr int kCannotPrepare = 2;

// Text that grows in a fixed buffer; false once it would not fit.
struct WideText {
  wchar_t text[kMostBytes] = {};
  std::size_t length = 0;

  bool Add(const wchar_t* piece, std::size_t count) {
    if (length + count >= kMostBytes) return false;
    std::wmemcpy(text + length, piece, count);
    length += count;
    text[length] = L'\0';
    return true;
  }
  bool Add(const wchar_t* piece) { return Add(piece, std::wcslen(piece)); }
};

// The folder of this program, with its trailing backslash.
bool OwnFolder(WideText& folder) {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return false;
  wchar_t* slash = std::wcsrchr(path, L'\\');
  if (slash == nullptr) return false;
  return folder.Add(path, static_cast<std::size_t>(slash - path) + 1);
}

bool ReadTemplate(const wchar_t* path, WideText& text) {
  const HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  char bytes[kMostBytes];
  DWORD count = 0;
  const bool read = ReadFile(file, bytes, sizeof bytes - 1, &count, nullptr) != 0;
  CloseHandle(file);
  if (!read) return false;
  const int wide = MultiByteToWideChar(CP_UTF8, 0, bytes, static_cast<int>(count), text.text, kMostBytes - 1);
  text.length = static_cast<std::size_t>(wide);
  text.text[text.length] = L'\0';
  return wide > 0 || count == 0;
}

// This user's account as the Task Scheduler names it (DOMAIN\name), with
// the bytes XML gives a meaning to escaped.
bool AccountName(WideText& escaped) {
  wchar_t name[512];
  ULONG length = 512;
  if (GetUserNameExW(NameSamCompatible, name, &length) == 0) return false;
  for (ULONG i = 0; i < length; ++i) {
    const wchar_t c = name[i];
    const bool fits = c == L'&'   ? escaped.Add(L"&amp;")
                      : c == L'<' ? escaped.Add(L"&lt;")
                      : c == L'>' ? escaped.Add(L"&gt;")
                                  : escaped.Add(&name[i], 1);
    if (!fits) return false;
  }
  return true;
}

// The time trigger's start, 10 minutes from now in local time: the task's
// repetition runs from the installation on, not from a log-on alone.
bool StartTime(WideText& start) {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER ticks{};
  ticks.LowPart = now.dwLowDateTime;
  ticks.HighPart = now.dwHighDateTime;
  ticks.QuadPart += 10ULL * 60 * 10000000;  // 100 ns a tick
  now.dwLowDateTime = ticks.LowPart;
  now.dwHighDateTime = ticks.HighPart;
  SYSTEMTIME utc{};
  SYSTEMTIME local{};
  if (FileTimeToSystemTime(&now, &utc) == 0 || SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local) == 0) {
    return false;
  }
  wchar_t text[32];
  static_cast<void>(swprintf(text, 32, L"%04u-%02u-%02uT%02u:%02u:%02u", local.wYear, local.wMonth, local.wDay,
                             local.wHour, local.wMinute, local.wSecond));
  return start.Add(text);
}

// The template with its marks filled in, and the network condition the
// task had before (network_condition.h) in its settings.
bool FillIn(const WideText& text, const WideText& user, const WideText& start, const WideText& condition,
            WideText& task) {
  const struct {
    const wchar_t* mark;
    const WideText& value;
  } marks[] = {{kUserMark, user}, {L"@START@", start}, {L"</Settings>", condition}};
  for (std::size_t at = 0; at < text.length;) {
    bool filled = false;
    for (const auto& fill : marks) {
      const std::size_t length = std::wcslen(fill.mark);
      if (std::wcsncmp(text.text + at, fill.mark, length) != 0) continue;
      // The settings' end stays, behind the condition.
      const bool keep = fill.mark[0] == L'<';
      if (!task.Add(fill.value.text, fill.value.length) || (keep && !task.Add(fill.mark))) return false;
      at += length;
      filled = true;
      break;
    }
    if (!filled && !task.Add(text.text + at++, 1)) return false;
  }
  return true;
}

// UTF-16 with its byte order mark, as the Task Scheduler writes tasks itself.
bool WriteTask(const wchar_t* path, const WideText& task) {
  const HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const wchar_t mark = 0xFEFF;
  DWORD written = 0;
  const DWORD bytes = static_cast<DWORD>(task.length) * static_cast<DWORD>(sizeof(wchar_t));
  const bool ok = WriteFile(file, &mark, sizeof mark, &written, nullptr) != 0 &&
                  WriteFile(file, task.text, bytes, &written, nullptr) != 0 && written == bytes;
  CloseHandle(file);
  return ok;
}

// "QUORVAL S-1-5-21-…", quoted for schtasks's command line.
bool AddTaskName(WideText& arguments) {
  wchar_t name[256];
  return UsersTaskName(name, 256) && arguments.Add(L"\"") && arguments.Add(name) && arguments.Add(L"\"");
}

int RunSchtasks(WideText& arguments) {
  wchar_t program[MAX_PATH];
  const UINT length = GetSystemDirectoryW(program, MAX_PATH);
  if (length == 0 || length + 14 >= MAX_PATH) return kCannotPrepare;
  std::wcscpy(program + length, L"\\schtasks.exe");
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (CreateProcessW(program, arguments.text, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                     &startup, &process) == 0) {
    return kCannotPrepare;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = kCannotPrepare;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(code);
}

int Create() {
  WideText condition;
  condition.length = TakeNetworkCondition(condition.text, kMostBytes - 1);
  condition.text[condition.length] = L'\0';
  RestoreRunFiles();
  WideText folder;
  if (!OwnFolder(folder)) return kCannotPrepare;
  WideText template_path = folder;
  WideText task_path = folder;
  WideText text;
  WideText user;
  WideText start;
  WideText task;
  if (!template_path.Add(kTemplate) || !task_path.Add(kRegistered) || !ReadTemplate(template_path.text, text) ||
      !AccountName(user) || !StartTime(start) || !FillIn(text, user, start, condition, task) ||
      !WriteTask(task_path.text, task)) {
    return kCannotPrepare;
  }
  WideText arguments;
  const int code = arguments.Add(L"schtasks.exe /create /tn ") && AddTaskName(arguments) &&
                           arguments.Add(L" /xml \"") && arguments.Add(task_path.text) && arguments.Add(L"\" /f")
                       ? RunSchtasks(arguments)
                       : kCannotPrepare;
  // A task that was not registered leaves no file: the installation that
  // fails here rolls back what it installed, and knows nothing of this one.
  if (code != 0) DeleteFileW(task_path.text);
  return code;
}

void DeleteRegistered() {
  WideText registered;
  if (OwnFolder(registered) && registered.Add(kRegistered)) DeleteFileW(registered.text);
}

int Delete() {
  DeleteRegistered();
  DeleteRunFiles();
  WideText arguments;
  if (!arguments.Add(L"schtasks.exe /delete /tn ") || !AddTaskName(arguments) || !arguments.Add(L" /f")) {
    return kCannotPrepare;
  }
  return RunSchtasks(arguments);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "create") == 0) return Create();
  if (argc == 2 && std::strcmp(argv[1], "delete") == 0) return Delete();
  return kCannotPrepare;
}
