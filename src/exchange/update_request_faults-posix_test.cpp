// Faults a real socket rarely shows, made through the system call table: a
// socket that cannot be made, interrupted calls, a full send buffer and sends
// that take a few bytes only.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <thread>

#include "exchange/update_request.h"
#include "net/socket_layer.h"
#include "socket_test_peer.h"
#include "system/clock.h"
#include "system/system_calls-posix.h"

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

int NoMoreFiles(int /*family*/, int /*type*/, int /*protocol*/) { return errno = EMFILE, -1; }

ssize_t ResetSend(int /*fd*/, const void* /*bytes*/, size_t /*length*/, int /*flags*/) {
  ++send_calls;
  return errno = ECONNRESET, -1;
}

int sleep_calls = 0;

// Interrupted at once, the whole time left, then sleeps as asked.
int InterruptedOnceSleep(const timespec* wanted, timespec* left) {
  if (++sleep_calls == 1) {
    *left = *wanted;
    return errno = EINTR, -1;
  }
  return ::nanosleep(wanted, left);
}

// Each case is a run of its own: it starts and leaves the connection state new.
class SystemCallFaults : public testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    send_calls = 0;
    recv_calls = 0;
    sleep_calls = 0;
  }
  Exchange exchange_;
};

TEST_F(SystemCallFaults, ShortAndInterruptedSendsStillDeliverTheWholeRequest) {
  LoopbackListener listener;
  ASSERT_TRUE(ConnectToServer(exchange_.connection, "127.0.0.1", {listener.Port()}));
  const int peer = listener.Accept();
  std::string received;
  std::thread play([&] {
    received = ReceiveRequest(peer);
    SendToPeer(peer, "HTTP/1.0 200 OK\r\n\r\n");
    ClosePeer(peer);
  });
  SystemCalls faulty = Sys;
  faulty.send = DribblingSend;
  faulty.recv = InterruptedOnceRecv;
  const ScopedSystemCalls faults(faulty);
  const RequestLine line = BuildRequestLine("demo", "pass word", "10.0.0.1");
  SendRequest(exchange_, line);
  play.join();
  EXPECT_EQ(received, std::string(line.View()) + "\r\n\r\n");
  EXPECT_GT(send_calls, 30);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(exchange_.ReplyBuffer), exchange_.ReplyLen), "HTTP/1.0 200 OK\r\n\r\n");
}

// Only a send that would block or was interrupted is tried again: a
// connection the service reset ends the sending at once, and the capture
// finds the connection closed.
TEST_F(SystemCallFaults, AConnectionResetDuringTheSendEndsTheExchangeAtOnce) {
  LoopbackListener listener;
  ASSERT_TRUE(ConnectToServer(exchange_.connection, "127.0.0.1", {listener.Port()}));
  const int peer = listener.Accept();
  ClosePeer(peer);
  SystemCalls faulty = Sys;
  faulty.send = ResetSend;
  const ScopedSystemCalls faults(faulty);
  const std::int64_t start = MonotonicMicroseconds();
  SendRequest(exchange_, BuildRequestLine("demo", "pw", "10.0.0.1"), {3000, 1000});
  EXPECT_LT(MonotonicMicroseconds() - start, 1000000);
  EXPECT_EQ(send_calls, 1);
  EXPECT_EQ(exchange_.ReplyLen, 0);
}

TEST_F(SystemCallFaults, AnInterruptedPauseStillWaitsItsWholeTime) {
  SystemCalls faulty = Sys;
  faulty.nanosleep = InterruptedOnceSleep;
  const ScopedSystemCalls faults(faulty);
  const std::int64_t start = MonotonicMicroseconds();
  Pause(30);
  EXPECT_GE(MonotonicMicroseconds() - start, 30000);
  EXPECT_EQ(sleep_calls, 2);
}

TEST_F(SystemCallFaults, ASocketThatCannotBeMadeIsReportedAsSuch) {
  SystemCalls faulty = Sys;
  faulty.socket = NoMoreFiles;
  const ScopedSystemCalls faults(faulty);
  EXPECT_FALSE(ConnectToServer(exchange_.connection, "127.0.0.1", {RefusingPort()}));
  EXPECT_EQ(exchange_.connection.ConnectError.View(), "Unable to intiailize socket (Too many open files)");
  EXPECT_EQ(exchange_.connection.FailedAt, ConnectFailure::kSocket);
  EXPECT_EQ(exchange_.connection.ClientSocket, kInvalidSocket);
}

}  // namespace
