#include "task_name.h"

#include <windows.h>
#include <sddl.h>

#include <cwchar>

bool UsersTaskName(wchar_t* name, std::size_t room) {
  HANDLE token = nullptr;
  if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token) == 0) return false;
  alignas(TOKEN_USER) unsigned char buffer[256];
  DWORD length = 0;
  const bool read = GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &length) != 0;
  CloseHandle(token);
  wchar_t* sid = nullptr;
  if (!read || ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &sid) == 0) return false;
  const int written = swprintf(name, room, L"QUORVAL %ls", sid);
  LocalFree(sid);
  return written > 0 && static_cast<std::size_t>(written) < room;
}
