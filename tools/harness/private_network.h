// The end-to-end suite and the benchmark run in a private network that
// scripts/private-network makes for them (scripts/lib.sh, the one way every
// script and suite makes one), so that their update service can own
// 127.0.0.1 port 80 without root and without touching the machine's network.
#pragma once

// Whether this process runs in one: false where the machine allows none.
bool InPrivateNetwork();
