// The texts are the executable's own string table (resources/quorval.rc).
#include <windows.h>

#include "net/socket_error_lookup.h"

namespace {
const HMODULE kProgramModule = GetModuleHandleA(nullptr);
}

void LoadErrorText(std::int32_t code, char* buffer, int size) {
  LoadStringA(kProgramModule, static_cast<UINT>(code), buffer, size);
}
