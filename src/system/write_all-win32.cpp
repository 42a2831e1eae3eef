#include <windows.h>

#include "system/write_all.h"

bool WriteAll(FileHandle file, std::string_view bytes, int& error) {
  const HANDLE handle = reinterpret_cast<HANDLE>(file);  // NOLINT(performance-no-int-to-ptr)
  while (!bytes.empty()) {
    DWORD written = 0;
    if (WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) == 0) {
      error = static_cast<int>(GetLastError());
      return false;
    }
    if (written == 0) {
      error = ERROR_WRITE_FAULT;
      return false;
    }
    bytes.remove_prefix(written);
  }
  return true;
}
