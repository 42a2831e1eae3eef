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
