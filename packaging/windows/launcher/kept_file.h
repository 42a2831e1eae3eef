// The launcher's files in the settings folder: read with a bound, and
// written whole or not at all (NAME.new, flushed, then renamed).
#pragma once

#include <windows.h>

// A file's last bytes, at most `most` of them; 0 for a file that is not there.
DWORD ReadEnd(const wchar_t* name, char* bytes, DWORD most);

// Written beside the file under `fresh`, flushed, then renamed over it: the
// file is the old one or the new one, whole, whatever happens.
bool ReplaceWhole(const wchar_t* name, const wchar_t* fresh, const char* bytes, DWORD length);

// The same, for a file that must not be there yet: one that is, or that
// appears meanwhile, is left as it is, and false is returned.
bool CreateWhole(const wchar_t* name, const wchar_t* fresh, const char* bytes, DWORD length);
