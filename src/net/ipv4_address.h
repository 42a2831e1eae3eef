#pragma once

#include <cstdint>

// Four octets in network order, the first octet in the lowest-addressed byte,
// exactly as the resolver and inet_addr deliver them; never reordered.
using Ipv4Address = std::uint32_t;

// The all-ones value: no address.
constexpr Ipv4Address kNoAddress = 0xFFFFFFFFU;

// The addresses the resolver or the machine lists, in their order. An index
// into the list is never taken above 250, so no more are kept.
struct AddressList {
  static constexpr int kCapacity = 251;
  int count = 0;
  Ipv4Address address[kCapacity]{};

  void Add(Ipv4Address value) {
    if (count < kCapacity) address[count++] = value;
  }
};

// Whether the address can be reached from the internet: in none of the
// ranges of "this network" (0/8), of private networks (10/8, 172.16/12,
// 192.168/16), of carrier-grade address translation (100.64/10), of
// link-local addresses (169.254/16) or of loopback (127/8). A machine behind
// a router has one of those, and a service told it cannot reach the machine.
bool IsPublicAddress(Ipv4Address address);

// Whether the address is in 0/8 or 127/8: never a machine's address on the
// internet, but what a machine without a network reports.
bool IsNoNetworkAddress(Ipv4Address address);
