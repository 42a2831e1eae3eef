// What the platform says of the machine's names and addresses
// (machine_addresses-posix.cpp, machine_addresses-win32.cpp).
#pragma once

#include <cstdint>

#include "net/ipv4_address.h"
#include "text/short_text.h"

// What the machine has under an interface's name.
enum class InterfaceFinding : std::uint8_t {
  kAddress,        // the interface and its first IPv4 address
  kNoInterface,    // no interface of that name
  kNoIpv4Address,  // the interface, without an IPv4 address
  kDown,           // the interface, not up: its address reaches no one
  kNoCarrier,      // the interface, up without a carrier (a cable out, a peer gone): the same
};

// Writes the zero-terminated name into the buffer; false when the call failed.
bool MachineHostName(char* buffer, int size);
// The machine's own addresses, in the order the system lists them; false when
// it has none.
bool MachineAddressList(const ShortText& host_name, AddressList& list);
// The first IPv4 address of the interface named so: on POSIX the kernel's
// name (eth0, pppoe-wan), on Windows the adapter's as Windows shows it
// (Ethernet, Wi-Fi).
InterfaceFinding InterfaceAddress(const ShortText& name, Ipv4Address& address);
