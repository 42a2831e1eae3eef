// The program's only contact with the network: the run's one TCP connection
// and the thin operations on it. Each wrapper is one platform call. Error codes
// come out in the Windows Sockets numbering on every platform, so that one
// table of error texts serves all of them.
#pragma once

#include <cstdint>

#include "net/ipv4_address.h"
#include "system/clock.h"  // Pause and the monotonic clock of the exchange's bounds
#include "text/short_text.h"

using SocketHandle = std::uintptr_t;
constexpr SocketHandle kInvalidSocket = ~static_cast<SocketHandle>(0);
constexpr int kSocketError = -1;

// The update service's TCP port; only its low 16 bits count.
constexpr std::int32_t ServerPort = 80;

// How long a connect may take before it fails with 10060, "Connection timed out":
// the platforms' own limits run from 21 s to over two minutes.
constexpr std::int32_t ConnectBoundMs = 21000;

// Where and how long the run's connect goes: the product's port and bound,
// which the tests replace with a port of their own and a shorter bound.
struct ConnectOptions {
  std::int32_t port = ServerPort;
  std::int32_t bound_ms = ConnectBoundMs;
};

// The socket address record of the one connect call, laid out as Windows
// Sockets' sockaddr_in: family (2 bytes, little-endian), port (network order),
// address (as delivered), eight zero bytes.
struct SocketAddressRecord {
  unsigned char bytes[16]{};
};
SocketAddressRecord MakeSocketAddress(Ipv4Address address, std::int32_t port);

// The run's use of the network: whether it has begun, the one connection
// that stands, and why the last connect failed. The run holds it and passes it
// down; the address echo's connection and the update's take turns in it.
struct Connection {
  bool NetworkStarted = false;
  SocketHandle ClientSocket = kInvalidSocket;
  ShortText ConnectError;
};

// Registers StopNetwork to run at every end of the process; called before the run.
void InitialiseNetworkLayer();

// Begins socket use once per run; the flag is set first, so a failed start is never repeated.
void StartNetwork(Connection& connection);
void StopNetwork();

// True when the connection to the host stands in ClientSocket; otherwise the
// reason is in ConnectError.
bool ConnectToServer(Connection& connection, const ShortText& host, const ConnectOptions& options = {});

// Releases the connection, when one was made, for the next one.
void CloseConnection(Connection& connection);

// The 16-bit value whose two bytes in memory are the value's in network
// order, high byte first, whatever the host's own byte order.
std::uint16_t HostToNetWord(std::uint16_t value);


// The platform's wrappers (socket_layer-posix.cpp, socket_layer-win32.cpp).
void BeginSocketUse();
void EndSocketUse();
std::int32_t LastSocketError();
SocketHandle SocketCreate(std::uint16_t family, std::uint16_t type, std::uint16_t protocol);
// Gives up after `bound_ms`; the socket is left in blocking mode.
int SocketConnect(SocketHandle socket, const SocketAddressRecord& record, std::int32_t bound_ms);
int SetBlocking(SocketHandle socket, bool blocking);
// True when data (or the peer's close) can be read within `wait_ms`; 0 polls.
bool DataWaiting(SocketHandle socket, std::int32_t wait_ms);
int SocketRead(SocketHandle socket, unsigned char* buffer, std::int32_t length, std::int32_t flags);
int SocketWrite(SocketHandle socket, const unsigned char* bytes, std::int32_t length,
                std::int32_t flags);
// Releases a connection the run is done with (the address echo's).
void SocketClose(SocketHandle socket);
Ipv4Address ParseAddress(const ShortText& text);
// False when the name does not resolve.
bool LookupHost(const ShortText& name, AddressList& list);
