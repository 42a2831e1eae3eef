#pragma once

#include <cstdint>

// Four octets in network order, the first octet in the lowest-addressed byte,
// exactly as the resolver and inet_addr deliver them; never reordered.
using Ipv4Address = std::uint32_t;

// The all-ones value: no address.
constexpr Ipv4Address kNoAddress = 0xFFFFFFFFU;
