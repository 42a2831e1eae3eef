// The platform's socket calls (socket_calls-posix.cpp, socket_calls-win32.cpp):
// each wrapper is one platform call. Error codes come out in the Windows
// Sockets numbering on every platform, so that one table of error texts
// serves all of them.
#pragma once

#include <cstdint>

#include "net/ipv4_address.h"
#include "text/short_text.h"

using SocketHandle = std::uintptr_t;
constexpr SocketHandle kInvalidSocket = ~static_cast<SocketHandle>(0);
constexpr int kSocketError = -1;

// The socket address record of the one connect call, laid out as Windows
// Sockets' sockaddr_in: family (2 bytes, little-endian), port (network order),
// address (as delivered), eight zero bytes.
struct SocketAddressRecord {
  unsigned char bytes[16]{};
};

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
