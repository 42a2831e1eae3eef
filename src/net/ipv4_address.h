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
// link-local addresses (169.254/16), of loopback (127/8), of benchmarking
// (198.18/15), of multicast (224/4) or the reserved ones (240/4, with
// 255.255.255.255). A machine behind a router has one of those, and a
// service told it cannot reach the machine. The documentation ranges
// (192.0.2/24, 198.51.100/24, 203.0.113/24) stand in for public ones.
bool IsPublicAddress(Ipv4Address address);

// Whether no one can use the address as a machine's, not even on its own
// network: carrier-grade address translation's, link-local, benchmarking,
// multicast and reserved addresses. A private network's (10/8, 172.16/12,
// 192.168/16) is of use on that network.
bool IsUsableByNoOne(Ipv4Address address);

// Whether the address is carrier-grade address translation's (100.64/10):
// the carrier's side, shared by many of its customers.
bool IsCarrierNatAddress(Ipv4Address address);

// Whether the address is in 0/8 or 127/8: never a machine's address on the
// internet, but what a machine without a network reports.
bool IsNoNetworkAddress(Ipv4Address address);
