// Bytes from the system's random source, for a scheduled run's salt.
#pragma once

// False when the system gives none.
bool MakeRandomBytes(unsigned char* bytes, int count);
