// The same state on Windows: wide names, since a profile's folder may hold
// any character, and a replacement by MoveFileExW that is on the disk when
// it returns. The folder is kept by its name (UTF-8); each file's wide path
// is made from it when it is needed.
#include <windows.h>

#include <cstring>

#include "schedule/state_folder.h"
#include "system/clock.h"
#include "system/run_clock.h"
#include "system/write_all.h"

namespace {

constexpr DWORD kWideMost = 1024;
using WidePath = wchar_t[kWideMost + 80];

// The folder, a backslash and the file's ASCII name with its ending.
const wchar_t* PathOf(const StateFolder& folder, const char* name, const char* ending, WidePath& path) {
  if (folder.too_long) return nullptr;
  const int length = MultiByteToWideChar(CP_UTF8, 0, folder.name, -1, path, kWideMost + 1);
  if (length <= 0) return nullptr;
  std::size_t at = static_cast<std::size_t>(length) - 1;
  if (at + 2 + std::strlen(name) + std::strlen(ending) > sizeof path / sizeof path[0]) return nullptr;
  path[at++] = L'\\';
  for (const char* part : {name, ending}) {
    while (*part != '\0') path[at++] = static_cast<wchar_t>(*part++);
  }
  path[at] = L'\0';
  return path;
}

// A folder that is not there is made, with the parents it needs; the
// profile's own rights cover it. A drive (C:\) or a share (\\server\share)
// in front is no folder to make.
void MakeFolder(wchar_t* folder, DWORD length) {
  DWORD start = 1;
  if (length >= 2 && folder[1] == L':') start = 3;
  if (length >= 2 && folder[0] == L'\\' && folder[1] == L'\\') {
    start = 2;
    for (int parts = 0; start < length && parts < 2; ++start) {
      if (folder[start] == L'\\' && ++parts == 2) break;
    }
  }
  for (DWORD at = start; at <= length; ++at) {
    if (at < length && folder[at] != L'\\' && folder[at] != L'/') continue;
    const wchar_t kept = folder[at];
    folder[at] = L'\0';
    CreateDirectoryW(folder, nullptr);
    folder[at] = kept;
  }
}

}  // namespace

bool OpenStateFolder(StateFolder& folder) {
  wchar_t wide[kWideMost + 1];
  const DWORD length = GetEnvironmentVariableW(L"STATE_DIRECTORY", wide, kWideMost + 1);
  if (length == 0) return false;
  folder.too_long = length > kWideMost;
  if (folder.too_long) {
    folder.error = ERROR_FILENAME_EXCED_RANGE;
    return true;
  }
  WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(length), folder.name, StateFolder::kNameMost, nullptr,
                      nullptr);
  DWORD attributes = GetFileAttributesW(wide);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    MakeFolder(wide, length);
    attributes = GetFileAttributesW(wide);
  }
  // A folder that could not be made, or a file in its place, is no folder.
  if (attributes == INVALID_FILE_ATTRIBUTES) folder.error = static_cast<int>(GetLastError());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    folder.error = ERROR_DIRECTORY;
  }
  return true;
}

FolderLock LockStateFolder(StateFolder& folder, std::int32_t bound_ms) {
  WidePath path;
  if (folder.error != 0) return {LockTaken::kNotWritable, folder.error};
  if (PathOf(folder, "lock", "", path) == nullptr) return {LockTaken::kNotWritable, ERROR_FILENAME_EXCED_RANGE};
  const HANDLE file = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {LockTaken::kNotWritable, static_cast<int>(GetLastError())};
  folder.lock = reinterpret_cast<std::intptr_t>(file);
  const std::int64_t end = MonotonicMicroseconds() + std::int64_t{bound_ms} * 1000;
  for (;;) {
    OVERLAPPED whole{};
    if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole) != 0) return {};
    if (GetLastError() != ERROR_LOCK_VIOLATION) return {};  // a file system without locks
    const std::int32_t left = MillisecondsUntil(end);
    if (left == 0) return {LockTaken::kBusy};
    Pause(left < 50 ? left : 50);
  }
}

void UnlockStateFolder(StateFolder& folder) {
  if (folder.lock == -1) return;
  // Closing the file lets go of its lock.
  CloseHandle(reinterpret_cast<HANDLE>(folder.lock));  // NOLINT(performance-no-int-to-ptr)
  folder.lock = -1;
}

int ReadStateFile(const StateFolder& folder, const char* name, unsigned char* buffer, int most) {
  WidePath path;
  if (PathOf(folder, name, "", path) == nullptr) return -1;
  // A reparse point (a link) is opened as itself, and is then no plain file.
  const HANDLE file =
      CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return -1;
  BY_HANDLE_FILE_INFORMATION information{};
  int total = -1;
  if (GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &information) != 0 &&
      (information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ==
          0 &&
      information.nFileSizeHigh == 0 && information.nFileSizeLow <= static_cast<DWORD>(most)) {
    DWORD count = 0;
    total = 0;
    while (total < most &&
           ReadFile(file, buffer + total, static_cast<DWORD>(most - total), &count, nullptr) != 0 &&
           count > 0) {
      total += static_cast<int>(count);
    }
    // The size said it fits; a file that grew while it was read does not.
    unsigned char spill = 0;
    if (ReadFile(file, &spill, 1, &count, nullptr) == 0 || count != 0) total = -1;
  }
  CloseHandle(file);
  return total;
}

// MoveFileExW with MOVEFILE_WRITE_THROUGH returns once the rename is on the
// disk: there is no folder to flush afterwards, and nothing to put back.
bool ReplaceStateFile(const StateFolder& folder, const char* name, std::string_view bytes,
                      const std::string_view* /*previous*/, StateFault& fault) {
  WidePath path;
  WidePath new_file;
  if (PathOf(folder, name, "", path) == nullptr || PathOf(folder, name, ".new", new_file) == nullptr) {
    fault = {"naming", ERROR_FILENAME_EXCED_RANGE};
    return false;
  }
  const HANDLE file =
      CreateFileW(new_file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    fault = {"creating", static_cast<int>(GetLastError())};
    return false;
  }
  int error = 0;
  bool written = WriteAll(reinterpret_cast<FileHandle>(file), bytes, error);
  if (!written) fault = {"writing", error};
  if (written && FlushFileBuffers(file) == 0) {
    fault = {"flushing", static_cast<int>(GetLastError())};
    written = false;
  }
  CloseHandle(file);
  if (written &&
      MoveFileExW(new_file, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
    fault = {"renaming", static_cast<int>(GetLastError())};
    written = false;
  }
  if (!written) DeleteFileW(new_file);
  return written;
}
