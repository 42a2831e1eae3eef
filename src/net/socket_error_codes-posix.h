// The platform's error numbers in the Windows Sockets numbering, so that one
// table of error texts serves every platform.
#pragma once

// An errno value as its Windows Sockets code; one without a name there as it is.
int WinsockCode(int error_number);

// The resolver's failures (EAI_*) as Windows Sockets' host errors 11001 to 11004.
int ResolverCode(int resolver_error, int error_number);
