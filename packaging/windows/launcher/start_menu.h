// What the Start menu's entries ask of the launcher, without a console
// window, in the current directory (the settings folder, where the
// shortcuts start it).
#pragma once

// "QUORVAL last report": last-report.txt in the program that opens .txt
// files (Notepad); before the first run, a message says that no run has
// ended yet and when one comes. The notification's click opens `report` the
// same way. A file that cannot be opened (no program for .txt files) is
// named, with the system's reason, and its folder offered instead.
void OpenReport(const wchar_t* report);

// "QUORVAL settings": quorval.ini in Notepad. The first time it is made from
// quorval.ini.example, which names no account, so that no run sends
// anything until the user has written one in; a quorval.ini that is there
// is never written. True once Notepad has been closed (or, where it hands
// the file to another editor at once, once the file has been saved): the
// settings are then as the user left them. False, with a message, when
// Notepad could not be started.
bool EditSettings();
