#include "net/socket_layer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>

#include "socket_test_peer.h"
#include "system/clock.h"

namespace {

// Each case is a run of its own, with its own use of the network.
class SocketLayerTest : public testing::Test {
 protected:
  void SetUp() override { StartNetwork(connection_); }
  Connection connection_;
};

// The bytes of a 16-bit value as they lie in memory.
std::string WordBytes(std::uint16_t word) {
  unsigned char bytes[2];
  std::memcpy(bytes, &word, sizeof bytes);
  return {static_cast<char>(bytes[0]), static_cast<char>(bytes[1])};
}

TEST(SocketAddress, HoldsFamilyPortAddressAndZeros) {
  EXPECT_EQ(WordBytes(HostToNetWord(80)), std::string("\x00\x50", 2));
  EXPECT_EQ(WordBytes(HostToNetWord(0x1234)), "\x12\x34");
  const unsigned char octets[4] = {192, 0, 2, 7};
  Ipv4Address address = 0;
  std::memcpy(&address, octets, sizeof address);
  const SocketAddressRecord record = MakeSocketAddress(address, 80);
  const unsigned char expected[16] = {0x02, 0x00, 0x00, 0x50, 192, 0, 2, 7, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(record.bytes, expected, sizeof expected), 0);
  // Only the low 16 bits of the port count.
  EXPECT_EQ(MakeSocketAddress(address, 0x10050).bytes[3], 0x50);
}

TEST(SocketAddress, ParsesDottedAddressesAsTheyAreWritten) {
  const Ipv4Address parsed = ParseAddress("192.0.2.7");
  unsigned char octets[4];
  std::memcpy(octets, &parsed, sizeof octets);
  EXPECT_EQ(octets[0], 192);
  EXPECT_EQ(octets[3], 7);
  EXPECT_EQ(ParseAddress("255.255.255.255"), kNoAddress);
  EXPECT_EQ(ParseAddress("localhost"), kNoAddress);
  EXPECT_EQ(ParseAddress(""), kNoAddress);
}

TEST_F(SocketLayerTest, ConnectsToADottedAddressAndLeavesTheSocketNonBlocking) {
  LoopbackListener listener;
  ASSERT_TRUE(ConnectToServer(connection_, "127.0.0.1", {listener.Port()}));
  EXPECT_EQ(connection_.ConnectError.View(), "");
  EXPECT_EQ(connection_.FailedAt, ConnectFailure::kNone);
  EXPECT_NE(connection_.ClientSocket, kInvalidSocket);
  unsigned char byte = 0;
  EXPECT_EQ(SocketRead(connection_.ClientSocket, &byte, 1, 0), kSocketError);  // nothing yet, and no wait
  EXPECT_EQ(LastSocketError(), 10035);
  EXPECT_GE(listener.Accept(), 0);
}

TEST_F(SocketLayerTest, ConnectsToTheFirstAddressOfAName) {
  LoopbackListener listener;
  EXPECT_TRUE(ConnectToServer(connection_, "localhost", {listener.Port()})) << connection_.ConnectError.View();
}

TEST_F(SocketLayerTest, ARefusedConnectionSaysSo) {
  EXPECT_FALSE(ConnectToServer(connection_, "127.0.0.1", {RefusingPort()}));
  EXPECT_EQ(connection_.ConnectError.View(), "Unable to connect (Connection refused)");
  EXPECT_EQ(connection_.FailedAt, ConnectFailure::kConnect);
  EXPECT_NE(connection_.ClientSocket, kInvalidSocket);  // created, left unconnected
}

TEST_F(SocketLayerTest, TheAllOnesAddressIsNoAddress) {
  LoopbackListener listener;
  EXPECT_FALSE(ConnectToServer(connection_, "255.255.255.255", {listener.Port()}));
  EXPECT_EQ(connection_.ConnectError.View().rfind("Unable to get hostname (", 0), 0U) << connection_.ConnectError.View();
  EXPECT_EQ(connection_.ConnectError.View().back(), ')');
  EXPECT_EQ(connection_.FailedAt, ConnectFailure::kName);
  // The next connect starts afresh.
  CloseConnection(connection_);
  EXPECT_TRUE(ConnectToServer(connection_, "127.0.0.1", {listener.Port()}));
  EXPECT_EQ(connection_.FailedAt, ConnectFailure::kNone);
  EXPECT_EQ(connection_.ConnectError.View(), "");
}

TEST_F(SocketLayerTest, AConnectThatNeverCompletesGivesUpAtTheBound) {
  // A backlog of 0 with one connection queued: the kernel lets the next SYN wait.
  LoopbackListener listener(0);
  const int queued = listener.ConnectPlainly();
  ASSERT_GE(queued, 0);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(ConnectToServer(connection_, "127.0.0.1", {listener.Port(), 300}));
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(connection_.ConnectError.View(), "Unable to connect (Connection timed out)");
  EXPECT_GE(took, std::chrono::milliseconds(290));
  EXPECT_LT(took, std::chrono::milliseconds(2000));
}

TEST_F(SocketLayerTest, DataWaitingSeesDataAndTheClose) {
  LoopbackListener listener;
  ASSERT_TRUE(ConnectToServer(connection_, "127.0.0.1", {listener.Port()}));
  const int peer = listener.Accept();
  EXPECT_FALSE(DataWaiting(connection_.ClientSocket, 0));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(DataWaiting(connection_.ClientSocket, 100));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(95));
  const unsigned char hello[] = {'h', 'i'};
  ASSERT_EQ(SocketWrite(static_cast<SocketHandle>(peer), hello, 2, 0), 2);
  EXPECT_TRUE(DataWaiting(connection_.ClientSocket, 1000));
  unsigned char got[4] = {};
  EXPECT_EQ(SocketRead(connection_.ClientSocket, got, sizeof got, 0), 2);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(got), 2), "hi");
  ClosePeer(peer);
  EXPECT_TRUE(DataWaiting(connection_.ClientSocket, 1000));  // the close reads as data: 0 bytes
  EXPECT_EQ(SocketRead(connection_.ClientSocket, got, sizeof got, 0), 0);
}

TEST_F(SocketLayerTest, SendingToAPeerThatHasGoneFailsWithoutEndingTheProcess) {
  LoopbackListener listener;
  ASSERT_TRUE(ConnectToServer(connection_, "127.0.0.1", {listener.Port()}));
  ClosePeer(listener.Accept());
  const unsigned char bytes[1024] = {};
  int result = 0;
  for (int i = 0; i < 100 && result != kSocketError; ++i) {
    result = SocketWrite(connection_.ClientSocket, bytes, sizeof bytes, 0);
    Pause(5);
  }
  EXPECT_EQ(result, kSocketError);
  EXPECT_TRUE(LastSocketError() == 10032 || LastSocketError() == 10054) << LastSocketError();
}

// Every connect of a run says only how it went itself: the health check's
// after an update that could not connect.
TEST_F(SocketLayerTest, AConnectAfterAFailedOneKeepsNoOldError) {
  EXPECT_FALSE(ConnectToServer(connection_, "127.0.0.1", {RefusingPort()}));
  CloseConnection(connection_);
  LoopbackListener listener;
  EXPECT_TRUE(ConnectToServer(connection_, "127.0.0.1", {listener.Port()})) << connection_.ConnectError.View();
  EXPECT_EQ(connection_.ConnectError.View(), "");
}

TEST(SocketLayer, PausesAsLongAsAsked) {
  const auto start = std::chrono::steady_clock::now();
  Pause(50);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
}

}  // namespace
