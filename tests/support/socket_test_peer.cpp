/*
 * Loops over the platform's single receive and send to move whole messages.
 */
#include "socket_test_peer.h"

std::string ReceiveRequest(int fd) {
  std::string request;
  char byte = 0;
  // One byte per call leaves anything after the empty line unread in the socket.
  while (request.find("\r\n\r\n") == std::string::npos && PeerReceive(fd, &byte, 1) == 1) {
    request += byte;
  }
  return request;
}

void SendToPeer(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const int sent = PeerSend(fd, bytes.data(), static_cast<int>(bytes.size()));
    if (sent <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
}
