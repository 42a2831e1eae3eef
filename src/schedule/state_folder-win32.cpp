// The same memory on Windows: wide names, since a profile's folder may hold
// any character, and a replacement by MoveFileExW that is on the disk when
// it returns.
#include <windows.h>

#include <cstring>

#include "schedule/state_folder.h"

extern "C" BOOLEAN NTAPI SystemFunction036(PVOID buffer,
                                           ULONG length);  // RtlGenRandom, in ADVAPI32

namespace {

constexpr DWORD kFolderNameMost = 1024;
wchar_t folder[kFolderNameMost + 1];
char folder_name[3 * kFolderNameMost + 1];
DWORD folder_length = 0;
bool folder_too_long = false;

// The folder, a backslash and the file's ASCII name with its ending, in a
// buffer of the caller's.
const wchar_t* PathOf(const char* name, const char* ending, wchar_t (&path)[kFolderNameMost + 80]) {
  const std::size_t length = std::strlen(name) + std::strlen(ending);
  if (folder_length + 2 + length > sizeof path / sizeof path[0]) return nullptr;
  std::memcpy(path, folder, folder_length * sizeof(wchar_t));
  std::size_t at = folder_length;
  path[at++] = L'\\';
  for (const char* part : {name, ending}) {
    while (*part != '\0') path[at++] = static_cast<wchar_t>(*part++);
  }
  path[at] = L'\0';
  return path;
}

bool WriteAll(HANDLE file, std::string_view bytes, StateFault& fault) {
  while (!bytes.empty()) {
    DWORD written = 0;
    if (WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) == 0 ||
        written == 0) {
      fault = {"writing", static_cast<int>(GetLastError())};
      return false;
    }
    bytes.remove_prefix(written);
  }
  return true;
}

// A folder that is not there is made, with the parents it needs; the
// profile's own rights cover it. A drive (C:\) or a share (\\server\share)
// in front is no folder to make.
void MakeFolder() {
  DWORD start = 1;
  if (folder_length >= 2 && folder[1] == L':') start = 3;
  if (folder_length >= 2 && folder[0] == L'\\' && folder[1] == L'\\') {
    start = 2;
    for (int parts = 0; start < folder_length && parts < 2; ++start) {
      if (folder[start] == L'\\' && ++parts == 2) break;
    }
  }
  for (DWORD at = start; at <= folder_length; ++at) {
    if (at < folder_length && folder[at] != L'\\' && folder[at] != L'/') continue;
    const wchar_t kept = folder[at];
    folder[at] = L'\0';
    CreateDirectoryW(folder, nullptr);
    folder[at] = kept;
  }
}

}  // namespace

bool OpenStateFolder() {
  const DWORD length = GetEnvironmentVariableW(L"STATE_DIRECTORY", folder, kFolderNameMost + 1);
  if (length == 0) return false;
  folder_too_long = length > kFolderNameMost;
  folder_length = folder_too_long ? 0 : length;
  if (!folder_too_long) {
    WideCharToMultiByte(CP_UTF8, 0, folder, static_cast<int>(length), folder_name,
                        sizeof folder_name - 1, nullptr, nullptr);
    if (GetFileAttributesW(folder) == INVALID_FILE_ATTRIBUTES) MakeFolder();
  }
  return true;
}

std::string_view StateFolderName() {
  return folder_name;
}

int ReadStateFile(const char* name, unsigned char* buffer, int most) {
  wchar_t path[kFolderNameMost + 80];
  if (folder_too_long || PathOf(name, "", path) == nullptr) return -1;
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
bool ReplaceStateFile(const char* name, std::string_view bytes,
                      const std::string_view* /*previous*/, StateFault& fault) {
  wchar_t path[kFolderNameMost + 80];
  wchar_t fresh[kFolderNameMost + 80];
  if (folder_too_long || PathOf(name, "", path) == nullptr ||
      PathOf(name, ".new", fresh) == nullptr) {
    fault = {"naming", ERROR_FILENAME_EXCED_RANGE};
    return false;
  }
  const HANDLE file =
      CreateFileW(fresh, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    fault = {"creating", static_cast<int>(GetLastError())};
    return false;
  }
  bool written = WriteAll(file, bytes, fault);
  if (written && FlushFileBuffers(file) == 0) {
    fault = {"flushing", static_cast<int>(GetLastError())};
    written = false;
  }
  CloseHandle(file);
  if (written &&
      MoveFileExW(fresh, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
    fault = {"renaming", static_cast<int>(GetLastError())};
    written = false;
  }
  if (!written) DeleteFileW(fresh);
  return written;
}

bool MakeRandomBytes(unsigned char* bytes, int count) {
  return SystemFunction036(bytes, static_cast<ULONG>(count)) != 0;
}

UtcSeconds WallClockSeconds() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  const std::uint64_t ticks =
      (static_cast<std::uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  constexpr std::uint64_t kTicksTo1970 = 116444736000000000ULL;  // 100 ns ticks from 1601
  return static_cast<UtcSeconds>((ticks - kTicksTo1970) / 10000000ULL);
}
