#include "net/socket_layer.h"

#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "net/socket_errors.h"

namespace {

constexpr std::uint16_t kAddressFamilyInet = 2;
constexpr std::uint16_t kSocketStream = 1;
constexpr std::uint16_t kProtocolTcp = 6;

// The call that has just failed: its step, and its error text after its
// message's prefix.
void Failed(Connection& connection, ConnectFailure step, const char* prefix) {
  connection.FailedAt = step;
  connection.ConnectError = JoinText(prefix, SocketErrorText(LastSocketError()), ")");
}

}  // namespace

// Registration fails only when the C library's table is full, which a program
// this small never fills.
void InitialiseNetworkLayer() { static_cast<void>(std::atexit(StopNetwork)); }

void StartNetwork(Connection& connection) {
  if (connection.NetworkStarted) return;
  connection.NetworkStarted = true;
  BeginSocketUse();
}

void StopNetwork() { EndSocketUse(); }

std::uint16_t HostToNetWord(std::uint16_t value) {
  const std::array<unsigned char, 2> high_first{static_cast<unsigned char>(value >> 8),
                                                static_cast<unsigned char>(value & 0xFF)};
  return std::bit_cast<std::uint16_t>(high_first);
}

SocketAddressRecord MakeSocketAddress(Ipv4Address address, std::int32_t port) {
  SocketAddressRecord record;
  // The family is Windows Sockets' little-endian 2 on every machine; the port
  // and the address keep their bytes in network order, as they lie in memory.
  record.bytes[0] = kAddressFamilyInet;
  const std::uint16_t word = HostToNetWord(static_cast<std::uint16_t>(port & 0xFFFF));
  std::memcpy(record.bytes + 2, &word, sizeof word);
  std::memcpy(record.bytes + 4, &address, sizeof address);
  return record;
}

namespace {

// The first address of a name; all-ones when it does not resolve.
Ipv4Address ResolveHost(const ShortText& host) {
  AddressList list;
  if (!LookupHost(host, list) || list.count == 0) return kNoAddress;
  return list.address[0];
}

}  // namespace

bool ConnectToServer(Connection& connection, const ShortText& host, const ConnectOptions& options) {
  // Each connect of the run (the echo's, the update's, the health check's) is told on its own.
  connection.ConnectError = ShortText();
  connection.FailedAt = ConnectFailure::kNone;
  const SocketHandle socket = SocketCreate(kAddressFamilyInet, kSocketStream, kProtocolTcp);
  if (socket == kInvalidSocket) {
    Failed(connection, ConnectFailure::kSocket, "Unable to intiailize socket (");
    return false;
  }
  connection.ClientSocket = socket;
  Ipv4Address address = ParseAddress(host);
  if (address == kNoAddress) address = ResolveHost(host);
  if (address == kNoAddress) {
    Failed(connection, ConnectFailure::kName, "Unable to get hostname (");
  } else if (SocketConnect(socket, MakeSocketAddress(address, options.port), options.bound_ms) == kSocketError) {
    Failed(connection, ConnectFailure::kConnect, "Unable to connect (");
  } else {
    SetBlocking(socket, false);
  }
  return connection.FailedAt == ConnectFailure::kNone;
}

void CloseConnection(Connection& connection) {
  if (connection.ClientSocket != kInvalidSocket) SocketClose(connection.ClientSocket);
  connection.ClientSocket = kInvalidSocket;
}
