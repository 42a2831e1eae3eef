#include "net/socket_layer.h"

#include <cstdlib>
#include <cstring>

#include "net/socket_errors.h"

std::int32_t ServerPort = 80;
SocketHandle ClientSocket = kInvalidSocket;
bool NetworkStarted = false;
ShortText ConnectError;
std::int32_t ConnectBoundMs = 21000;

namespace {

constexpr std::uint16_t kAddressFamilyInet = 2;
constexpr std::uint16_t kSocketStream = 1;
constexpr std::uint16_t kProtocolTcp = 6;

// The error text of the call that has just failed, after its message's prefix.
ShortText Failure(const char* prefix) {
  return JoinText(prefix, SocketErrorText(LastSocketError()), ")");
}

}  // namespace

// Registration fails only when the C library's table is full, which a program
// this small never fills.
void InitialiseNetworkLayer() { static_cast<void>(std::atexit(StopNetwork)); }

void StartNetwork() {
  if (NetworkStarted) return;
  NetworkStarted = true;
  BeginSocketUse();
}

void StopNetwork() { EndSocketUse(); }

std::uint16_t HostToNetWord(std::uint16_t value) {
  return static_cast<std::uint16_t>((value << 8) | (value >> 8));
}

SocketAddressRecord MakeSocketAddress(Ipv4Address address, std::int32_t port) {
  SocketAddressRecord record;
  record.bytes[0] = kAddressFamilyInet;
  // The swapped word is stored low byte first, as on the machines it was made for;
  // written out byte by byte it is the same on every machine.
  const std::uint16_t word = HostToNetWord(static_cast<std::uint16_t>(port & 0xFFFF));
  record.bytes[2] = static_cast<unsigned char>(word & 0xFF);
  record.bytes[3] = static_cast<unsigned char>(word >> 8);
  std::memcpy(record.bytes + 4, &address, sizeof address);
  return record;
}

Ipv4Address ResolveHost(const ShortText& host) {
  AddressList list;
  if (!LookupHost(host, list) || list.count == 0) return kNoAddress;
  return list.address[0];
}

bool ConnectToServer(const ShortText& host) {
  const SocketHandle socket = SocketCreate(kAddressFamilyInet, kSocketStream, kProtocolTcp);
  if (socket == kInvalidSocket) {
    ConnectError = Failure("Unable to intiailize socket (");
    return ConnectError.Length() == 0;
  }
  ClientSocket = socket;
  Ipv4Address address = ParseAddress(host);
  if (address == kNoAddress) address = ResolveHost(host);
  if (address == kNoAddress) {
    ConnectError = Failure("Unable to get hostname (");
  } else if (SocketConnect(ClientSocket, MakeSocketAddress(address, ServerPort)) == kSocketError) {
    ConnectError = Failure("Unable to connect (");
  } else {
    SetBlocking(ClientSocket, false);
  }
  return ConnectError.Length() == 0;
}
