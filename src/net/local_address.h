// The address this machine reports to the update service.
#pragma once

#include "net/ipv4_address.h"
#include "text/short_text.h"

ShortText LocalHostName();

// The address at the position that AddressIndex names; 0.0.0.0 when none can be chosen.
Ipv4Address LocalAddress();

ShortText AddressToText(Ipv4Address address);
