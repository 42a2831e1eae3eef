#include <gtest/gtest.h>

#include "net/socket_calls.h"
#include "net/socket_layer.h"

namespace {

bool SocketCanBeMade() {
  const SocketHandle socket = SocketCreate(2, 1, 6);
  if (socket == kInvalidSocket) return false;
  SocketClose(socket);
  return true;
}

// A second start begins nothing more, so that the one stop at the end of the
// process ends the socket use: no socket can be made after it. The starts the
// suite's other cases made in this process are undone first and made again
// after.
TEST(SocketLayerWindows, ASecondStartBeginsNothingMore) {
  int earlier_starts = 0;
  for (; SocketCanBeMade() && earlier_starts < 1000; ++earlier_starts) StopNetwork();
  Connection connection;
  StartNetwork(connection);
  StartNetwork(connection);
  StopNetwork();
  EXPECT_FALSE(SocketCanBeMade());
  EXPECT_EQ(LastSocketError(), 10093);  // WSANOTINITIALISED
  for (int i = 0; i < earlier_starts; ++i) BeginSocketUse();
}

}  // namespace
