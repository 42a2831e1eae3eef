/*
 * Supplies the test peer's socket calls on POSIX. The listener binds to port 0, reads back the
 * port it was given, and ConnectPlainly dials that stored port. Accepted and connected descriptors
 * are not kept by the listener, so whoever receives one ends it with ClosePeer.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "socket_test_peer.h"

namespace {

sockaddr_in Loopback(std::int32_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

}  // namespace

LoopbackListener::LoopbackListener(int backlog) {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = Loopback(0);
  static_cast<void>(::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address));
  static_cast<void>(::listen(fd_, backlog));
  socklen_t length = sizeof address;
  ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
  // Until getsockname fills it in, the address still holds the 0 passed to bind.
  port_ = ntohs(address.sin_port);
}

LoopbackListener::~LoopbackListener() { ::close(fd_); }

// Blocks until a connection is queued; close-on-exec is requested again because an accepted socket
// does not inherit it.
int LoopbackListener::Accept() const { return ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC); }

int LoopbackListener::ConnectPlainly() const {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_in address = Loopback(port_);
  static_cast<void>(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address));
  return fd;
}

void ClosePeer(int fd) { ::close(fd); }

int PeerReceive(int fd, char* buffer, int size) {
  return static_cast<int>(::recv(fd, buffer, static_cast<std::size_t>(size), 0));
}

int PeerSend(int fd, const char* bytes, int size) {
  // Without MSG_NOSIGNAL, sending to a peer that has closed would end the process with SIGPIPE
  // instead of returning -1.
  return static_cast<int>(::send(fd, bytes, static_cast<std::size_t>(size), MSG_NOSIGNAL));
}

std::int32_t RefusingPort() {
  // Bound but never listening: the port stays ours, and a connect to it is refused.
  static const int fd = [] {
    // Runs on the first call only, and the socket stays open afterwards, so later calls report the
    // same port.
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = Loopback(0);
    static_cast<void>(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address));
    return s;
  }();
  sockaddr_in address{};
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  return ntohs(address.sin_port);
}
