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

// What the machine has under an interface's name.
enum class InterfaceFinding : std::uint8_t {
  kAddress,        // the interface and its first IPv4 address
  kNoInterface,    // no interface of that name
  kNoIpv4Address,  // the interface, without an IPv4 address
  kDown,           // the interface, not up or without a carrier: its address reaches no one
};

// The index rules on a given list: the index text read as a number (0 when it
// is none), taken as 250 above 250; below 0 or past the end selects nothing.
Ipv4Address SelectAddress(const AddressList& list, const ShortText& index_text);

// The platform's parts (local_address-posix.cpp, local_address-win32.cpp).
// Writes the zero-terminated name into the buffer; false when the call failed.
bool MachineHostName(char* buffer, int size);
// The machine's own addresses, in the order the system lists them; false when
// it has none.
bool MachineAddressList(const ShortText& host_name, AddressList& list);
// The first IPv4 address of the interface named so: on POSIX the kernel's
// name (eth0, pppoe-wan), on Windows the adapter's as Windows shows it
// (Ethernet, Wi-Fi).
InterfaceFinding InterfaceAddress(const ShortText& name, Ipv4Address& address);
