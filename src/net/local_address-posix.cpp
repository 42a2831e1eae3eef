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

bool MachineHostName(char* buffer, int size) {
  return ::gethostname(buffer, static_cast<std::size_t>(size)) == 0;
}

bool MachineAddressList(const ShortText& host_name, AddressList& list) {
  AddInterfaceAddresses(list);
  if (list.count > 0) return true;
  return LookupHost(host_name, list);
}
