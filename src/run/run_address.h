// The address this run reports, from the source its settings name, first
// match wins: an address echo service ("checkip"), an interface by name
// ("iface"), or the machine's list by position (AddressIndex). An address the
// named source cannot give is never taken from another.
#pragma once

#include "exchange/exchange.h"
#include "net/ipv4_address.h"
#include "settings/settings.h"
#include "text/short_text.h"

struct RunAddress {
  bool found = false;
  Ipv4Address address = 0;  // 0.0.0.0 when none was found
  ShortText why_not;        // when none was found: why, for the "Nothing sent" line
};

// From the settings' source; the program's version, which the echo request
// names, and the exchange an echo service is asked on.
RunAddress FindRunAddress(Exchange& exchange, const Settings& settings, std::string_view version);
