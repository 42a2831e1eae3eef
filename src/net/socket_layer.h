// The program's only contact with the network: the run's one TCP connection
// and what it is made of, over the platform's thin calls (socket_calls.h).
#pragma once

#include <cstdint>

#include "net/ipv4_address.h"
#include "net/socket_calls.h"
#include "text/short_text.h"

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

SocketAddressRecord MakeSocketAddress(Ipv4Address address, std::int32_t port);

// Which step of the last connect failed, for a caller that tells a name that
// does not resolve from a peer that does not answer.
enum class ConnectFailure : std::uint8_t {
  kNone,     // the connection stands
  kSocket,   // no socket could be made
  kName,     // the host's name did not resolve
  kConnect,  // the connect itself failed: refused, unreachable, timed out
};

// The run's use of the network: whether it has begun, the one connection
// that stands, and why the last connect failed: the step, and the words the
// report gives. The run holds it and passes it down; the address echo's
// connection and the update's take turns in it.
struct Connection {
  bool NetworkStarted = false;
  SocketHandle ClientSocket = kInvalidSocket;
  ShortText ConnectError;
  ConnectFailure FailedAt = ConnectFailure::kNone;
};

// Registers StopNetwork to run at every end of the process; called before the run.
void InitialiseNetworkLayer();

// Begins socket use once per run; the flag is set first, so a failed start is never repeated.
void StartNetwork(Connection& connection);
void StopNetwork();

// True when the connection to the host stands in ClientSocket; otherwise the
// reason is in ConnectError, its step in FailedAt.
bool ConnectToServer(Connection& connection, const ShortText& host, const ConnectOptions& options = {});

// Releases the connection, when one was made, for the next one.
void CloseConnection(Connection& connection);

// The 16-bit value whose two bytes in memory are the value's in network
// order, high byte first, whatever the host's own byte order.
std::uint16_t HostToNetWord(std::uint16_t value);
