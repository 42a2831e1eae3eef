// Faults a real socket rarely shows, made through the system call table:
// interrupted calls, a full send buffer and sends that take a few bytes only.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <thread>

#include "exchange/update_request.h"
#include "net/socket_layer.h"
#include "net/socket_test_peer.h"
#include "net/system_calls-posix.h"

namespace {

int send_calls = 0;
int recv_calls = 0;

// Interrupted, then would block, then three bytes a call.
ssize_t DribblingSend(int fd, const void* bytes, size_t length, int flags) {
  ++send_calls;
  if (send_calls == 1) return errno = EINTR, -1;
  if (send_calls == 2) return errno = EAGAIN, -1;
  return ::send(fd, bytes, std::min<size_t>(length, 3), flags);
}

ssize_t InterruptedOnceRecv(int fd, void* buffer, size_t length, int flags) {
  if (++recv_calls == 1) return errno = EINTR, -1;
  return ::recv(fd, buffer, length, flags);
}

class SystemCallFaults : public testing::Test {
 protected:
  void SetUp() override {
    saved_calls_ = Sys;
    saved_port_ = ServerPort;
    send_calls = 0;
    recv_calls = 0;
  }
  void TearDown() override {
    Sys = saved_calls_;
    ServerPort = saved_port_;
  }
  SystemCalls saved_calls_{};
  std::int32_t saved_port_ = 0;
};

TEST_F(SystemCallFaults, ShortAndInterruptedSendsStillDeliverTheWholeRequest) {
  LoopbackListener listener;
  ServerPort = listener.Port();
  ASSERT_TRUE(ConnectToServer("127.0.0.1"));
  const int peer = listener.Accept();
  std::string received;
  std::thread play([&] {
    received = ReceiveRequest(peer);
    SendToPeer(peer, "HTTP/1.0 200 OK\r\n\r\n");
    ClosePeer(peer);
  });
  Sys.send = DribblingSend;
  Sys.recv = InterruptedOnceRecv;
  const RequestLine line = BuildRequestLine("demo", "pass word", "10.0.0.1");
  SendRequest(line);
  play.join();
  EXPECT_EQ(received, std::string(line.View()) + "\r\n\r\n");
  EXPECT_GT(send_calls, 30);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(ReplyBuffer), ReplyLen), "HTTP/1.0 200 OK\r\n\r\n");
}

}  // namespace
