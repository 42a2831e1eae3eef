// The program's only contact with the network: the run's one TCP connection
// and the thin operations on it. Each wrapper is one platform call; the
// platform's error codes come out in the Windows Sockets numbering on every
// platform, so that one table of error texts serves all of them.
#pragma once

#include <cstdint>

#include "net/ipv4_address.h"
#include "text/short_text.h"

using SocketHandle = std::uintptr_t;
constexpr SocketHandle kInvalidSocket = ~static_cast<SocketHandle>(0);
constexpr int kSocketError = -1;

extern std::int32_t ServerPort;
extern SocketHandle ClientSocket;
extern bool NetworkStarted;
extern ShortText ConnectError;

// How long a connect may take before it fails with 10060, "Connection timed out".
extern std::int32_t ConnectBoundMs;

// Registers StopNetwork to run at every end of the process; called before the run.
void InitialiseNetworkLayer();

void StartNetwork();
void StopNetwork();

// True when the connection to the host on ServerPort stands; otherwise the
// reason is in ConnectError.
bool ConnectToServer(const ShortText& host);
