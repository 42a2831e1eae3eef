// A run's notification: a balloon of the notification area's icon, which
// Windows 10 and 11 show as a toast, with what the run came to and where the
// report is; a failure's with the warning icon, the others' with the
// information icon. A click on it, or on the icon, opens the report in the
// program that opens .txt files (Notepad). The icon stays for `show_ms`, or
// until the click, then goes.
#pragma once

#include <windows.h>

// False when the system took no notification (no notification area, as in a
// session without a desktop).
bool ShowNotice(const wchar_t* title, const wchar_t* text, const wchar_t* report, DWORD show_ms, bool warning);

