/*
 * Supplies the same test peer through Winsock, which has to be started before any socket is made.
 * Both entry points that may come first, the listener's constructor and RefusingPort, therefore
 * call StartSockets. Sockets travel through the shared interface as int and are cast back to
 * SOCKET at each call.
 */
#include <winsock.h>

#include "socket_test_peer.h"

namespace {

sockaddr_in Loopback(std::int32_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<u_short>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

void StartSockets() {
  // The static's initialiser runs once per process, so repeated calls cost nothing and start
  // nothing twice.
  static const bool started = [] {
    WSADATA data;
    return WSAStartup(0x0101, &data) == 0;
  }();
  (void)started;
}

}  // namespace

LoopbackListener::LoopbackListener(int backlog) {
  StartSockets();
  // INVALID_SOCKET has all bits set, so a failed call narrows to -1, and casting that back gives
  // INVALID_SOCKET again.
  fd_ = static_cast<int>(socket(AF_INET, SOCK_STREAM, 0));
  sockaddr_in address = Loopback(0);
  static_cast<void>(bind(static_cast<SOCKET>(fd_), reinterpret_cast<sockaddr*>(&address), sizeof address));
  static_cast<void>(listen(static_cast<SOCKET>(fd_), backlog));
  int length = sizeof address;
  getsockname(static_cast<SOCKET>(fd_), reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
}

// A Winsock handle is not a C runtime file descriptor, so it needs closesocket rather than close.
LoopbackListener::~LoopbackListener() { closesocket(static_cast<SOCKET>(fd_)); }

int LoopbackListener::Accept() const {
  return static_cast<int>(accept(static_cast<SOCKET>(fd_), nullptr, nullptr));
}

int LoopbackListener::ConnectPlainly() const {
  const SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
  const sockaddr_in address = Loopback(port_);
  static_cast<void>(connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address));
  return static_cast<int>(s);
}

void ClosePeer(int fd) { closesocket(static_cast<SOCKET>(fd)); }

int PeerReceive(int fd, char* buffer, int size) { return recv(static_cast<SOCKET>(fd), buffer, size, 0); }

int PeerSend(int fd, const char* bytes, int size) {
  return send(static_cast<SOCKET>(fd), bytes, size, 0);
}

std::int32_t RefusingPort() {
  // Needed here too, as a test may ask for this port without ever making a listener.
  StartSockets();
  static const SOCKET held = [] {
    const SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(0);
    static_cast<void>(bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address));
    return s;
  }();
  sockaddr_in address{};
  int length = sizeof address;
  getsockname(held, reinterpret_cast<sockaddr*>(&address), &length);
  return ntohs(address.sin_port);
}
