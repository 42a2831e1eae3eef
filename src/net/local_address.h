// The address this machine reports to the update service.
#pragma once

#include <cstdint>

#include "net/ipv4_address.h"
#include "text/short_text.h"

// The machine's host name, or "amnesiac" when it gives none.
ShortText LocalHostName();

// The address of the machine's list at the position that the index text
// names, counted from 0; 0.0.0.0 when none can be chosen.
Ipv4Address LocalAddress(const ShortText& index_text);

ShortText AddressToText(Ipv4Address address);

// The index rules on a given list: the index text read as a number (0 when it
// is none), taken as 250 above 250; below 0 or past the end selects nothing.
Ipv4Address SelectAddress(const AddressList& list, const ShortText& index_text);
