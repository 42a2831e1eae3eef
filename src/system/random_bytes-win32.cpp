#include <windows.h>

#include "system/random_bytes.h"

extern "C" BOOLEAN NTAPI SystemFunction036(PVOID buffer, ULONG length);  // RtlGenRandom, in ADVAPI32

bool MakeRandomBytes(unsigned char* bytes, int count) {
  return SystemFunction036(bytes, static_cast<ULONG>(count)) != 0;
}
