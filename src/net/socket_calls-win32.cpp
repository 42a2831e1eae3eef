// Windows Sockets 1.1 behind the socket calls.
#include <winsock.h>

#include <cstring>

#include "net/socket_calls.h"

namespace {

SOCKET Handle(SocketHandle socket) { return static_cast<SOCKET>(socket); }

timeval Milliseconds(std::int32_t wait_ms) {
  timeval time{};
  time.tv_sec = wait_ms / 1000;
  time.tv_usec = (wait_ms % 1000) * 1000;
  return time;
}

fd_set SetOf(SOCKET socket) {
  fd_set set{};
  set.fd_count = 1;
  set.fd_array[0] = socket;
  return set;
}

// A non-blocking connect, bounded by `bound_ms`: a failed attempt shows in the
// exception set, a connection that stands in the write set.
int BoundedConnect(SOCKET socket, const sockaddr_in& address, std::int32_t bound_ms) {
  if (connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return 0;
  if (WSAGetLastError() != WSAEWOULDBLOCK) return SOCKET_ERROR;
  fd_set writable = SetOf(socket);
  fd_set failed = SetOf(socket);
  timeval bound = Milliseconds(bound_ms);
  const int ready = select(0, nullptr, &writable, &failed, &bound);
  if (ready == SOCKET_ERROR) return SOCKET_ERROR;
  if (ready == 0) {
    WSASetLastError(WSAETIMEDOUT);
    return SOCKET_ERROR;
  }
  if (FD_ISSET(socket, &failed)) {
    int error = 0;
    int length = sizeof error;
    getsockopt(socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length);
    WSASetLastError(error != 0 ? error : WSAECONNREFUSED);
    return SOCKET_ERROR;
  }
  return 0;
}

}  // namespace

void BeginSocketUse() {
  WSADATA data;
  WSAStartup(0x0101, &data);
}

void EndSocketUse() { WSACleanup(); }

std::int32_t LastSocketError() { return WSAGetLastError(); }

SocketHandle SocketCreate(std::uint16_t family, std::uint16_t type, std::uint16_t protocol) {
  const SOCKET created = socket(family, type, protocol);
  return created == INVALID_SOCKET ? kInvalidSocket : static_cast<SocketHandle>(created);
}

int SocketConnect(SocketHandle socket, const SocketAddressRecord& record, std::int32_t bound_ms) {
  sockaddr_in address{};
  std::memcpy(&address, record.bytes, sizeof address);
  if (SetBlocking(socket, false) != 0) return SOCKET_ERROR;
  const int result = BoundedConnect(Handle(socket), address, bound_ms);
  const int error = WSAGetLastError();
  SetBlocking(socket, true);
  WSASetLastError(error);
  return result;
}

int SetBlocking(SocketHandle socket, bool blocking) {
  u_long non_blocking = blocking ? 0 : 1;
  return ioctlsocket(Handle(socket), FIONBIO, &non_blocking);
}

bool DataWaiting(SocketHandle socket, std::int32_t wait_ms) {
  fd_set readable = SetOf(Handle(socket));
  timeval wait = Milliseconds(wait_ms);
  return select(0, &readable, nullptr, nullptr, &wait) > 0;
}

int SocketRead(SocketHandle socket, unsigned char* buffer, std::int32_t length,
               std::int32_t flags) {
  return recv(Handle(socket), reinterpret_cast<char*>(buffer), length, flags);
}

int SocketWrite(SocketHandle socket, const unsigned char* bytes, std::int32_t length,
                std::int32_t flags) {
  return send(Handle(socket), reinterpret_cast<const char*>(bytes), length, flags);
}

void SocketClose(SocketHandle socket) { closesocket(Handle(socket)); }

Ipv4Address ParseAddress(const ShortText& text) {
  return inet_addr(TextToZeroTerminated(text).c_str());
}

bool LookupHost(const ShortText& name, AddressList& list) {
  const hostent* entry = gethostbyname(TextToZeroTerminated(name).c_str());
  if (entry == nullptr) return false;
  // The entry belongs to Windows Sockets: read at once, never freed.
  for (int i = 0; entry->h_addr_list != nullptr && entry->h_addr_list[i] != nullptr; ++i) {
    Ipv4Address address = 0;
    std::memcpy(&address, entry->h_addr_list[i], sizeof address);
    list.Add(address);
  }
  return true;
}

