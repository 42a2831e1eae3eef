// Each end-to-end test process runs in a user and network namespace of its own,
// so that its update service can own 127.0.0.1 port 80 without root and
// without touching the machine's network.
#pragma once

// Must be called while the process has one thread. False when the machine
// does not allow private namespaces.
bool EnterPrivateNetwork();

bool InPrivateNetwork();
