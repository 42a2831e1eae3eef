// BSD sockets behind the socket calls.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "net/socket_error_codes-posix.h"
#include "net/socket_calls.h"
#include "system/clock.h"
#include "system/run_clock.h"
#include "system/system_calls-posix.h"

namespace {

std::int32_t last_error = 0;

// Keeps the failed call's error, in the Windows Sockets numbering, for LastSocketError.
int RecordFailure(int error_number) {
  last_error = WinsockCode(error_number);
  return kSocketError;
}

int Fd(SocketHandle socket) { return static_cast<int>(socket); }

// Waits for the events on one descriptor, going on after an interrupted call
// with the time that is left.
int WaitFor(int fd, short events, std::int32_t wait_ms) {
  const std::int64_t end = MonotonicMicroseconds() + std::int64_t{wait_ms} * 1000;
  for (;;) {
    pollfd entry{fd, events, 0};
    const int ready = Sys.poll(&entry, 1, MillisecondsUntil(end));
    if (ready >= 0 || errno != EINTR) return ready;
  }
}

// The connect of a non-blocking socket, bounded by `bound_ms`.
int BoundedConnect(int fd, const sockaddr_in& address, std::int32_t bound_ms) {
  int result = Sys.connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  if (result == 0) return 0;
  if (errno != EINPROGRESS && errno != EINTR) return RecordFailure(errno);
  const int ready = WaitFor(fd, POLLOUT, bound_ms);
  if (ready < 0) return RecordFailure(errno);
  if (ready == 0) return RecordFailure(ETIMEDOUT);
  // A second connect() tells how the first one ended: EISCONN once connected,
  // else its error, as SO_ERROR would. qemu's user-mode emulation hands
  // SO_ERROR on in the host's numbering, which is not that of MIPS; it
  // translates a call's own error.
  result = Sys.connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  return result == 0 || errno == EISCONN ? 0 : RecordFailure(errno);
}

// The callers give the Windows Sockets numbers, which most Linux processors
// share; MIPS numbers its socket types the other way round (a stream is 2).
int PlatformSocketType(std::uint16_t type) {
  constexpr std::uint16_t kStream = 1;
  constexpr std::uint16_t kDatagram = 2;
  if (type == kStream) return SOCK_STREAM;
  if (type == kDatagram) return SOCK_DGRAM;
  return type;
}

}  // namespace

void BeginSocketUse() {}

// The kernel releases the socket when the process ends.
void EndSocketUse() {}

std::int32_t LastSocketError() { return last_error; }

SocketHandle SocketCreate(std::uint16_t family, std::uint16_t type, std::uint16_t protocol) {
  const int fd = Sys.socket(family, PlatformSocketType(type) | SOCK_CLOEXEC, protocol);
  if (fd < 0) {
    RecordFailure(errno);
    return kInvalidSocket;
  }
  return static_cast<SocketHandle>(fd);
}

int SocketConnect(SocketHandle socket, const SocketAddressRecord& record, std::int32_t bound_ms) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  std::memcpy(&address.sin_port, record.bytes + 2, sizeof address.sin_port);
  std::memcpy(&address.sin_addr, record.bytes + 4, sizeof address.sin_addr);
  if (SetBlocking(socket, false) != 0) return kSocketError;
  const int result = BoundedConnect(Fd(socket), address, bound_ms);
  const std::int32_t error = last_error;
  SetBlocking(socket, true);
  last_error = error;
  return result;
}

int SetBlocking(SocketHandle socket, bool blocking) {
  const int flags = ::fcntl(Fd(socket), F_GETFL);
  if (flags < 0) return RecordFailure(errno);
  const int wanted = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
  return ::fcntl(Fd(socket), F_SETFL, wanted) == 0 ? 0 : RecordFailure(errno);
}

bool DataWaiting(SocketHandle socket, std::int32_t wait_ms) {
  const int ready = WaitFor(Fd(socket), POLLIN, wait_ms);
  if (ready < 0) RecordFailure(errno);
  return ready > 0;
}

int SocketRead(SocketHandle socket, unsigned char* buffer, std::int32_t length,
               std::int32_t flags) {
  const ssize_t count = Sys.recv(Fd(socket), buffer, static_cast<std::size_t>(length), flags);
  return count < 0 ? RecordFailure(errno) : static_cast<int>(count);
}

int SocketWrite(SocketHandle socket, const unsigned char* bytes, std::int32_t length,
                std::int32_t flags) {
  // A peer that has gone away must show as a failed send, not end the process.
  const ssize_t count =
      Sys.send(Fd(socket), bytes, static_cast<std::size_t>(length), flags | MSG_NOSIGNAL);
  return count < 0 ? RecordFailure(errno) : static_cast<int>(count);
}

void SocketClose(SocketHandle socket) { ::close(Fd(socket)); }

Ipv4Address ParseAddress(const ShortText& text) {
  return ::inet_addr(TextToZeroTerminated(text).c_str());
}

bool LookupHost(const ShortText& name, AddressList& list) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const int result = ::getaddrinfo(TextToZeroTerminated(name).c_str(), nullptr, &hints, &found);
  if (result != 0) {
    last_error = ResolverCode(result, errno);
    return false;
  }
  for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
    Ipv4Address address = 0;
    std::memcpy(&address, &reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr,
                sizeof address);
    list.Add(address);
  }
  ::freeaddrinfo(found);
  return true;
}

