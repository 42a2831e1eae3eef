// A listening socket on 127.0.0.1 for the socket layer's tests: real loopback,
// on a port of the system's choice.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class LoopbackListener {
 public:
  // A backlog of 0 with one connection already queued makes the next connect hang.
  explicit LoopbackListener(int backlog = 8);
  ~LoopbackListener();
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  std::int32_t Port() const { return port_; }
  // The next connection, or -1.
  int Accept() const;
  // A connection to this listener made outside the socket layer.
  int ConnectPlainly() const;

 private:
  int fd_ = -1;
  std::int32_t port_ = 0;
};

void ClosePeer(int fd);

// The bytes a peer receives up to and including the first empty line, or up to its close.
std::string ReceiveRequest(int fd);
void SendToPeer(int fd, std::string_view bytes);

// A port on 127.0.0.1 that nothing listens on.
std::int32_t RefusingPort();

// The platform's parts (socket_test_peer-posix.cpp, socket_test_peer-win32.cpp):
// one receive and one send on the peer's socket; bytes moved, or 0 or less.
int PeerReceive(int fd, char* buffer, int size);
int PeerSend(int fd, const char* bytes, int size);
