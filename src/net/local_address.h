// The address this machine reports to the update service.
#pragma once

#include <cstdint>

#include "net/ipv4_address.h"
#include "text/short_text.h"

// The machine's host name, or "amnesiac" when it gives none.
ShortText LocalHostName();

// The address of the machine's list at the position that the index names,
// counted from 0; 0.0.0.0 when none can be chosen.
Ipv4Address LocalAddress(std::int32_t index);

ShortText AddressToText(Ipv4Address address);

// The index rules on a given list: an index above 250 is taken as 250; below
// 0 or past the end selects nothing.
Ipv4Address SelectAddress(const AddressList& list, std::int32_t index);
