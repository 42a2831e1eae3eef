// Every system call of the POSIX socket layer goes through this table, so that
// a test can make one fail the way a real socket rarely does (an interrupted
// call, a short send). Only the tests change it.
#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <sys/types.h>

struct SystemCalls {
  ssize_t (*send)(int fd, const void* bytes, size_t length, int flags);
  ssize_t (*recv)(int fd, void* buffer, size_t length, int flags);
  int (*poll)(pollfd* fds, nfds_t count, int timeout_ms);
  int (*connect)(int fd, const sockaddr* address, socklen_t length);
};

extern SystemCalls Sys;

// The platform's error numbers in the Windows Sockets numbering.
int WinsockCode(int error_number);
// The resolver's failures (EAI_*) as Windows Sockets' host errors 11001 to 11004.
int ResolverCode(int resolver_error, int error_number);
