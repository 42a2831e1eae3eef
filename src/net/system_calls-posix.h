// Every system call of the POSIX socket layer goes through this table, so that
// a test can make one fail the way a real socket rarely does (a socket that
// cannot be made, an interrupted call, a short send).
#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <sys/types.h>

struct SystemCalls {
  int (*socket)(int family, int type, int protocol);
  ssize_t (*send)(int fd, const void* bytes, size_t length, int flags);
  ssize_t (*recv)(int fd, void* buffer, size_t length, int flags);
  int (*poll)(pollfd* fds, nfds_t count, int timeout_ms);
  int (*connect)(int fd, const sockaddr* address, socklen_t length);
};

// The platform's own calls, unless a ScopedSystemCalls stands.
extern SystemCalls Sys;

// Puts other calls in the table for its lifetime and the platform's back after.
class ScopedSystemCalls {
 public:
  explicit ScopedSystemCalls(const SystemCalls& calls) : saved_(Sys) { Sys = calls; }
  ~ScopedSystemCalls() { Sys = saved_; }
  ScopedSystemCalls(const ScopedSystemCalls&) = delete;
  ScopedSystemCalls& operator=(const ScopedSystemCalls&) = delete;

 private:
  SystemCalls saved_;
};
