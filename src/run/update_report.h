// The report of the update itself: where the run is and who it is, then the
// exchange's lines as its steps pass, and what the service answered.
#pragma once

#include "exchange/exchange.h"
#include "exchange/update_exchange.h"
#include "net/ipv4_address.h"
#include "settings/settings.h"
#include "text/short_text.h"

// What the run has come to know by the time it would send: the server it
// would ask, and the address as the request and the state give it.
struct RunTarget {
  const ShortText& server_host;
  const ShortText& address_text;
};

// "Running at" (a warning when the internet cannot reach the address) and
// "Username".
void ReportWhereAndWho(Ipv4Address address, const ShortText& address_text, const Settings& settings);

// The held lines let out, the private address's note, "Contacting", the
// exchange with the service, and its answer or why there was none.
UpdateAnswer ContactAndReport(Exchange& exchange, Ipv4Address address, const Settings& settings,
                              const RunTarget& target);
