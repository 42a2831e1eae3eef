// One run of quorval.exe, started from this program's folder with no console,
// in the current directory, its report kept and its outcome told:
//   last-report.txt   the run's report, replaced whole (written beside it,
//                     flushed, then renamed over it)
//   reports.txt       the history of the last runs, each behind a line with
//                     its local and UTC times and exit code, at most 64 KiB,
//                     the oldest dropped first; replaced the same way
//   last-notice       what the notifications' rule keeps (notice_rule.h),
//                     for the task's runs; replaced the same way
// Both reports are UTF-8 with a byte order mark, as Notepad shows them
// (report_text.h). The run's status per outcome is asked for
// (QUORVAL_EXIT=status: 0 updated or nothing due, 2 refused, 3 not reached,
// 4 nothing could be sent); 125, which no run gives, is a run that could not
// be started or did not end.
#pragma once

#include <windows.h>

enum class RunKind : unsigned char {
  kTask,       // the task's: a scheduled run (the state folder "state"), notified by the rule
  kAsked,      // the one after the settings were edited: the task's, its outcome told at once
  kUpdateNow,  // "QUORVAL update now": a console run, which always sends and keeps no state;
               // its outcome in a message box, the task's memory untouched
};

constexpr int kCannotRun = 125;

int RunAndKeep(RunKind kind);

// last-report.txt's whole path, in the current directory.
bool ReportPath(wchar_t (&path)[MAX_PATH]);
