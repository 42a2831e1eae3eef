#include <windows.h>

#include "settings/settings_file.h"

namespace {

// The neutral handle carries the HANDLE there and back unchanged.
HANDLE Native(SettingsFileHandle file) {
  return reinterpret_cast<HANDLE>(file);  // NOLINT(performance-no-int-to-ptr)
}

}  // namespace

SettingsFileKind OpenSettingsFile(const char* name, SettingsFileHandle& file, int& error) {
  // Shared for reading and writing, so an editor holding the file open does
  // not keep it from being read. A directory cannot be opened this way, and
  // is named as what it is.
  const HANDLE handle = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  error = 0;
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD failure = GetLastError();
    const DWORD attributes = GetFileAttributesA(name);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      return SettingsFileKind::kDirectory;
    }
    if (failure == ERROR_FILE_NOT_FOUND || failure == ERROR_PATH_NOT_FOUND) return SettingsFileKind::kNone;
    error = static_cast<int>(failure);
    return SettingsFileKind::kUnreadable;
  }
  file = reinterpret_cast<SettingsFileHandle>(handle);
  return SettingsFileKind::kFile;
}

int ReadSettingsFile(SettingsFileHandle file, unsigned char* buffer, int size, int& error) {
  DWORD count = 0;
  if (ReadFile(Native(file), buffer, static_cast<DWORD>(size), &count, nullptr) ==
      0) {
    error = static_cast<int>(GetLastError());
    return -1;
  }
  return static_cast<int>(count);
}

void CloseSettingsFile(SettingsFileHandle file) { CloseHandle(Native(file)); }

bool OthersCanReadSettingsFile(SettingsFileHandle /*file*/, SettingsFileAccess& /*access*/) { return false; }
