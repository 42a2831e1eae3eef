// What the Start menu's entries ask of the launcher, without a console
// window, in the current directory (the settings folder, where the
// shortcuts start it).
#pragma once

// "QUORVAL last report": last-report.txt in the program that opens .txt
// files (Notepad); before the first run, a message says that no run has
// ended yet. The notification's click opens `report` the same way.
void OpenReport(const wchar_t* report);

// "QUORVAL settings": quorval.ini in Notepad. The first time it is made from
// quorval.ini.example, which names no account, so that no run sends
// anything until the user has written one in; a quorval.ini that is there
// is never written.
void OpenSettings();
