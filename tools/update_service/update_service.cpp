/*
 * Serves one TCP connection per call on the calling thread, over a listening socket that the
 * constructor opens and the destructor closes. ServeOne waits for a client, accepts it, has
 * PlayBehaviour read and answer or misbehave as the case asks, then closes the connection itself.
 * The helpers therefore never close the descriptor; they only return when their part is over.
 * Replies carry no Content-Length, so that final close is what marks the end of the body.
 */
#include "update_service.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "update_query.h"

namespace {

constexpr int kRequestLimit = 65536;
// Applies to each wait for more bytes, not to the whole request, so a client sending a byte every
// 4 seconds keeps ReadRequest going.
constexpr int kRequestIdleMs = 5000;
constexpr int kHoldLimitMs = 60000;

bool Readable(int fd, int wait_ms) {
  pollfd entry{fd, POLLIN, 0};
  return ::poll(&entry, 1, wait_ms) > 0;
}

// Up to and including the first empty line, or what came before the client
// closed or went quiet.
std::string ReadRequest(int fd) {
  std::string request;
  char buffer[4096];
  // The whole buffer is searched again each time because the empty line can be split between two
  // reads. The size is checked before a read, so 65535 bytes held plus a full 4096 gives at most
  // 69631.
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < kRequestLimit &&
         Readable(fd, kRequestIdleMs)) {
    const ssize_t count = ::recv(fd, buffer, sizeof buffer, 0);
    if (count <= 0) break;
    request.append(buffer, static_cast<std::size_t>(count));
  }
  return request;
}

// False once the client has gone.
bool SendAll(int fd, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; without it SIGPIPE
    // would by default end the process. A send may take only some of the bytes, hence the loop.
    const ssize_t count = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (count <= 0) return false;
    sent += static_cast<std::size_t>(count);
  }
  return true;
}

// Keeps the connection until the client closes it, reading and dropping what it sends.
void HoldUntilClosed(int fd, bool read) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kHoldLimitMs);
  char buffer[4096];
  while (std::chrono::steady_clock::now() < end) {
    if (!read) {
      // Never reading, a close still shows as a hang-up.
      pollfd entry{fd, POLLRDHUP, 0};
      // The 100 ms wait bounds how late the loop notices the hold limit.
      if (::poll(&entry, 1, 100) > 0) return;
      continue;
    }
    if (Readable(fd, 100) && ::recv(fd, buffer, sizeof buffer, 0) <= 0) return;
  }
}

// The close that follows sends a reset instead of ending the stream.
void ResetOnClose(int fd) {
  // Linger on with a zero timeout makes close drop unsent data and send the reset.
  linger abort{1, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
}

// Plays the case's behaviour on one accepted connection.
void PlayBehaviour(int fd, const Behaviour& behaviour, const Accounts& accounts, const std::string& echoed,
                   std::string& request, ServeTimes& times) {
  using Kind = Behaviour::Kind;
  // Returns before ReadRequest, so the caller's request string is left as it was passed.
  if (behaviour.kind == Kind::kNeverRead) return HoldUntilClosed(fd, false);
  request = ReadRequest(fd);
  switch (behaviour.kind) {
    case Kind::kAnswer:
      SendAll(fd, AnswerFor(request, accounts, echoed));
      return;
    case Kind::kCanned:
      for (const ReplyPart& part : behaviour.parts) {
        std::this_thread::sleep_for(std::chrono::milliseconds(part.pause_ms));
        if (!SendAll(fd, part.bytes)) return;
      }
      // Reached only when every part was sent; if the client leaves earlier, this time and the
      // closed time keep their previous values.
      times.last_part_sent = std::chrono::steady_clock::now();
      if (behaviour.hold_open) HoldUntilClosed(fd, true);
      times.closed = std::chrono::steady_clock::now();
      return;
    case Kind::kSilent:
      return HoldUntilClosed(fd, true);
    case Kind::kReset:
      return ResetOnClose(fd);
    // Takes kCloseAtOnce: the request has been read, and ServeOne's close does the rest.
    default:
      return;
  }
}

}  // namespace

std::string AnswerFor(const std::string& request, const Accounts& accounts, const std::string& echoed) {
  if (IsEchoRequest(request)) return "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n" + echoed + "\n";
  if (!PingPath(request).empty()) return "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nOK\n";
  const UpdateQuery query = ParseUpdateRequest(request);
  if (!query.is_update) {
    return "HTTP/1.0 404 Not Found\r\nContent-Type: text/html\r\n\r\n"
           "<HTML><HEAD><TITLE>404 Not Found</TITLE></HEAD></HTML>\r\n";
  }
  return "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n<HTML><HEAD>\r\n<TITLE>" +
         std::to_string(accounts.ReturnCodeFor(query.parameters)) +
         "</TITLE>\r\n</HEAD></HTML>\r\n";
}

// Any failure leaves listener_ at -1, which Listening reports as false. The address must be
// numeric IPv4, as inet_pton resolves no names.
UpdateService::UpdateService(const std::string& address, int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int yes = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_port = htons(static_cast<std::uint16_t>(port));
  if (::inet_pton(AF_INET, address.c_str(), &local.sin_addr) != 1 ||
      ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 || ::listen(fd, 16) != 0) {
    ::close(fd);
    return;
  }
  // With port 0 the system picks a free port, so the real one is read back for Port.
  socklen_t length = sizeof local;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length);
  listener_ = fd;
  port_ = ntohs(local.sin_port);
}

// The leading :: is needed because the member hides the free function of the same name.
bool UpdateService::Readable(int wait_ms) const { return ::Readable(listener_, wait_ms); }

UpdateService::~UpdateService() {
  if (listener_ >= 0) ::close(listener_);
}

bool UpdateService::ServeOne(const Behaviour& behaviour, const Accounts& accounts, int accept_ms,
                             std::string& request, ServeTimes* times) const {
  if (!Listening() || !Readable(accept_ms)) return false;
  sockaddr_in peer{};
  socklen_t peer_length = sizeof peer;
  const int fd = ::accept4(listener_, reinterpret_cast<sockaddr*>(&peer), &peer_length, SOCK_CLOEXEC);
  if (fd < 0) return false;
  char seen[INET_ADDRSTRLEN] = "";
  ::inet_ntop(AF_INET, &peer.sin_addr, seen, sizeof seen);
  ServeTimes ignored;
  (times != nullptr ? *times : ignored).accepted = std::chrono::steady_clock::now();
  PlayBehaviour(fd, behaviour, accounts, echo_as_.empty() ? seen : echo_as_, request,
                times != nullptr ? *times : ignored);
  ::close(fd);
  return true;
}
