// On POSIX the machine's own name usually resolves to a loopback address from
// /etc/hosts, which is no address to register: the interfaces come first.
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <unistd.h>

#include <cstring>

#include "net/local_address.h"
#include "net/socket_layer.h"

namespace {

// IPv4 addresses of the interfaces that are up and not loopback, in the system's order.
void AddInterfaceAddresses(AddressList& list) {
  ifaddrs* interfaces = nullptr;
  if (::getifaddrs(&interfaces) != 0) return;
  for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
    if ((entry->ifa_flags & IFF_UP) == 0 || (entry->ifa_flags & IFF_LOOPBACK) != 0) continue;
    Ipv4Address address = 0;
    std::memcpy(&address, &reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr,
                sizeof address);
    list.Add(address);
  }
  ::freeifaddrs(interfaces);
}

}  // namespace

InterfaceFinding InterfaceAddress(const ShortText& name, Ipv4Address& address) {
  ifaddrs* interfaces = nullptr;
  if (::getifaddrs(&interfaces) != 0) return InterfaceFinding::kNoInterface;
  InterfaceFinding finding = InterfaceFinding::kNoInterface;
  const ZeroTerminated wanted = TextToZeroTerminated(name);
  for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
    if (entry->ifa_name == nullptr || std::strcmp(entry->ifa_name, wanted.c_str()) != 0) continue;
    finding = InterfaceFinding::kNoIpv4Address;  // each interface has an entry of its link too
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
    std::memcpy(&address, &reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr,
                sizeof address);
    finding = InterfaceFinding::kAddress;
    break;
  }
  ::freeifaddrs(interfaces);
  // A name with a zero byte in it names no interface.
  return name.View().find('\0') == std::string_view::npos ? finding : InterfaceFinding::kNoInterface;
}

bool MachineHostName(char* buffer, int size) {
  return ::gethostname(buffer, static_cast<std::size_t>(size)) == 0;
}

bool MachineAddressList(const ShortText& host_name, AddressList& list) {
  AddInterfaceAddresses(list);
  if (list.count > 0) return true;
  return LookupHost(host_name, list);
}
