// The system calls a test must be able to make fail the way they rarely do
// for real (a socket that cannot be made, an interrupted call, a short send
// or write) go through this table: those of the socket layer, the console's
// write, the pause, and those that read and replace a scheduled run's state
// files and make their salt.
#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <time.h>

struct SystemCalls {
  int (*socket)(int family, int type, int protocol);
  ssize_t (*send)(int fd, const void* bytes, size_t length, int flags);
  ssize_t (*recv)(int fd, void* buffer, size_t length, int flags);
  int (*poll)(pollfd* fds, nfds_t count, int timeout_ms);
  int (*connect)(int fd, const sockaddr* address, socklen_t length);
  ssize_t (*write)(int fd, const void* bytes, size_t length);
  int (*nanosleep)(const timespec* wanted, timespec* left);
  int (*openat)(int folder, const char* name, int flags, mode_t mode);
  int (*fsync)(int fd);
  int (*renameat)(int from_folder, const char* from, int to_folder, const char* to);
  int (*mkdir)(const char* path, mode_t mode);
  ssize_t (*read)(int fd, void* buffer, size_t length);
  ssize_t (*getrandom)(void* buffer, size_t length, unsigned flags);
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
