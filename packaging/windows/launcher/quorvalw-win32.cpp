// quorvalw: the task's run of quorval.exe, without a window. quorval.exe is a
// console program, so a task that started it directly would open a console
// window (Windows Terminal, on Windows 11) at every run, which may take the
// focus. This program is one of the Windows (GUI) subsystem: it starts
// quorval.exe from its own folder with no console at all, in the current
// directory (the settings folder, where the installer's task starts it) or
// in the folder named on its command line (a task made by hand, which the
// Task Scheduler would start in the system folder), and keeps what the run
// wrote (task_run.h). A run that fails after one that did not shows a
// notification with its reason (failure_notice.h), again at most once a day
// while runs keep failing, and the first that works again says so.
//   quorvalw [FOLDER]        one run of the task, in FOLDER or the current directory
//   quorvalw --last-report   opens last-report.txt, for the Start menu
//   quorvalw --settings      opens quorval.ini in Notepad, for the Start menu
//                            (start_menu.h), then, once Notepad is closed,
//                            runs as the task does and tells how it went
//   quorvalw --update-now    one update at once, for the Start menu: it
//                            always sends, and says how it went in a message
// Its exit code is the run's, or 125, which no run gives, when the run could
// not be started or did not end, or its folder could not be entered.
#include <windows.h>

#include <cwchar>

#include "start_menu.h"
#include "task_run.h"

int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR /*command_line*/, int /*show*/) {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  const wchar_t* argument = arguments != nullptr && count == 2 ? arguments[1] : nullptr;
  int code = 0;
  wchar_t path[MAX_PATH];
  if (arguments != nullptr && count > 2) {
    code = kCannotRun;
  } else if (argument != nullptr && wcscmp(argument, L"--last-report") == 0) {
    if (ReportPath(path)) OpenReport(path);
  } else if (argument != nullptr && wcscmp(argument, L"--settings") == 0) {
    // The user has just written the account: its first run comes now, not hours later.
    if (EditSettings()) code = RunAndKeep(RunKind::kAsked);
  } else if (argument != nullptr && wcscmp(argument, L"--update-now") == 0) {
    code = RunAndKeep(RunKind::kUpdateNow);
  } else {
    // A folder that cannot be entered is a run that could not be started.
    code = argument == nullptr || SetCurrentDirectoryW(argument) != 0 ? RunAndKeep(RunKind::kTask) : kCannotRun;
  }
  LocalFree(arguments);
  return code;
}
