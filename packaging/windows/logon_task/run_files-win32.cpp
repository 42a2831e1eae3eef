#include "run_files.h"

#include <windows.h>

namespace {

constexpr wchar_t kSettingsFolder[] = L"%LOCALAPPDATA%\\QUORVAL\\";
constexpr wchar_t kAside[] = L"upgrade\\";
// What an upgrade keeps, the state folder's files behind the folder itself.
constexpr const wchar_t* kKept[] = {L"last-report.txt", L"reports.txt", L"last-notice", L"state\\state",
                                    L"state\\salt"};
constexpr const wchar_t* kKeptFolders[] = {L"state"};
// What only a run in progress leaves, which goes with the rest at a removal.
constexpr const wchar_t* kPassing[] = {L"last-report.txt.new", L"reports.txt.new", L"last-notice.new",
                                       L"state\\state.new", L"state\\salt.new", L"state\\lock"};

// The settings folder's path with `first` and `second` after it; false when it does not fit.
bool PathOf(const wchar_t* first, const wchar_t* second, wchar_t (&path)[MAX_PATH]) {
  const DWORD length = ExpandEnvironmentStringsW(kSettingsFolder, path, MAX_PATH);
  if (length == 0 || length > MAX_PATH) return false;
  const std::size_t used = length - 1;
  const std::size_t first_length = lstrlenW(first);
  const std::size_t second_length = lstrlenW(second);
  if (used + first_length + second_length >= MAX_PATH) return false;
  lstrcpyW(path + used, first);
  lstrcpyW(path + used + first_length, second);
  return true;
}

bool IsThere(const wchar_t* path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

// Moves `name` from the settings folder to the folder aside, or back.
bool Move(const wchar_t* name, bool aside) {
  wchar_t here[MAX_PATH];
  wchar_t there[MAX_PATH];
  if (!PathOf(L"", name, here) || !PathOf(kAside, name, there)) return false;
  const wchar_t* from = aside ? here : there;
  const wchar_t* to = aside ? there : here;
  if (!IsThere(from)) return true;
  return MoveFileExW(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// The folder aside and its own folders, or the settings folder's own.
bool MakeFolders(const wchar_t* under) {
  wchar_t path[MAX_PATH];
  if (!PathOf(under, L"", path)) return false;
  if (!CreateDirectoryW(path, nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
  for (const wchar_t* folder : kKeptFolders) {
    if (!PathOf(under, folder, path)) return false;
    if (!CreateDirectoryW(path, nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
  }
  return true;
}

void RemoveAside() {
  wchar_t path[MAX_PATH];
  for (const wchar_t* folder : kKeptFolders) {
    if (PathOf(kAside, folder, path)) RemoveDirectoryW(path);
  }
  if (PathOf(kAside, L"", path)) RemoveDirectoryW(path);
}

void Delete(const wchar_t* name) {
  wchar_t path[MAX_PATH];
  if (PathOf(L"", name, path)) DeleteFileW(path);
}

}  // namespace

bool KeepRunFiles() {
  bool any = false;
  wchar_t path[MAX_PATH];
  for (const wchar_t* name : kKept) any = any || (PathOf(L"", name, path) && IsThere(path));
  if (!any) return true;
  if (!MakeFolders(kAside)) return false;
  for (std::size_t kept = 0; kept < sizeof kKept / sizeof kKept[0]; ++kept) {
    if (Move(kKept[kept], true)) continue;
    while (kept > 0) Move(kKept[--kept], false);
    return false;
  }
  return true;
}

void RestoreRunFiles() {
  wchar_t aside[MAX_PATH];
  if (!PathOf(kAside, L"", aside) || !IsThere(aside)) return;
  MakeFolders(L"");
  for (const wchar_t* name : kKept) Move(name, false);
  RemoveAside();
}

void DeleteRunFiles() {
  for (const wchar_t* name : kKept) Delete(name);
  for (const wchar_t* name : kPassing) Delete(name);
  wchar_t path[MAX_PATH];
  for (const wchar_t* folder : kKeptFolders) {
    if (PathOf(L"", folder, path)) RemoveDirectoryW(path);
  }
}
