#include "kept_file.h"

namespace {

bool WriteFlushed(const wchar_t* fresh, const char* bytes, DWORD length) {
  const HANDLE file = CreateFileW(fresh, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool kept = WriteFile(file, bytes, length, &written, nullptr) != 0 && written == length &&
                    FlushFileBuffers(file) != 0;
  CloseHandle(file);
  return kept;
}

bool Settle(const wchar_t* name, const wchar_t* fresh, const char* bytes, DWORD length, DWORD how) {
  if (WriteFlushed(fresh, bytes, length) && MoveFileExW(fresh, name, how | MOVEFILE_WRITE_THROUGH) != 0) return true;
  DeleteFileW(fresh);
  return false;
}

}  // namespace

DWORD ReadEnd(const wchar_t* name, char* bytes, DWORD most) {
  const HANDLE file = CreateFileW(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  const DWORD size = GetFileSize(file, nullptr);
  if (size != INVALID_FILE_SIZE && size > most) SetFilePointer(file, static_cast<LONG>(size - most), nullptr, FILE_BEGIN);
  DWORD total = 0;
  DWORD count = 0;
  while (total < most && ReadFile(file, bytes + total, most - total, &count, nullptr) != 0 && count > 0) {
    total += count;
  }
  CloseHandle(file);
  return total;
}

bool ReplaceWhole(const wchar_t* name, const wchar_t* fresh, const char* bytes, DWORD length) {
  return Settle(name, fresh, bytes, length, MOVEFILE_REPLACE_EXISTING);
}

bool CreateWhole(const wchar_t* name, const wchar_t* fresh, const char* bytes, DWORD length) {
  return Settle(name, fresh, bytes, length, 0);
}
