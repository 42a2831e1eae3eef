// On POSIX the machine's own name usually resolves to a loopback address from
// /etc/hosts, which is no address to register: the interfaces come first.
// They are asked of the kernel with the old interface ioctls rather than
// getifaddrs: those need no allocation, and qemu's user-mode emulation of a
// big-endian processor passes their records on whole, where it garbles the
// netlink messages getifaddrs parses (musl's then never ends).
#include <net/if.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "net/machine_addresses.h"
#include "net/socket_calls.h"

namespace {

// The interfaces' IPv4 addresses in the kernel's order, each under its
// interface's name (or an alias's label).
struct InterfaceAddresses {
  static constexpr int kMost = 256;
  ifreq entries[kMost];
  int count = 0;
};

bool ListAddresses(int fd, InterfaceAddresses& table) {
  ifconf request{};
  request.ifc_len = sizeof table.entries;
  request.ifc_req = table.entries;
  if (::ioctl(fd, SIOCGIFCONF, &request) != 0) return false;
  table.count = request.ifc_len / static_cast<int>(sizeof(ifreq));
  return true;
}

Ipv4Address AddressOf(const ifreq& entry) {
  Ipv4Address address = 0;
  std::memcpy(&address, &reinterpret_cast<const sockaddr_in*>(&entry.ifr_addr)->sin_addr, sizeof address);
  return address;
}

// Up and not the loopback: an interface whose address could be the machine's.
bool MayBeTheMachines(int fd, const ifreq& entry) {
  ifreq flags = entry;
  return ::ioctl(fd, SIOCGIFFLAGS, &flags) == 0 && (flags.ifr_flags & IFF_UP) != 0 &&
         (flags.ifr_flags & IFF_LOOPBACK) == 0;
}

// Whether it is up, and has a carrier (its cable in, its peer up): an
// interface set down, or without a carrier, keeps its address, which then
// reaches no one. kAddress when it is both (or its flags cannot be had).
InterfaceFinding UpWithCarrier(int fd, const char* name) {
  ifreq flags{};
  std::strncpy(flags.ifr_name, name, IFNAMSIZ - 1);
  if (::ioctl(fd, SIOCGIFFLAGS, &flags) != 0) return InterfaceFinding::kDown;
  if ((flags.ifr_flags & IFF_UP) == 0) return InterfaceFinding::kDown;
  return (flags.ifr_flags & IFF_RUNNING) == 0 ? InterfaceFinding::kNoCarrier : InterfaceFinding::kAddress;
}

// A socket for the ioctls, closed with the object.
class IoctlSocket {
 public:
  IoctlSocket() : fd_(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {}
  ~IoctlSocket() {
    if (fd_ >= 0) ::close(fd_);
  }
  IoctlSocket(const IoctlSocket&) = delete;
  IoctlSocket& operator=(const IoctlSocket&) = delete;
  int Fd() const { return fd_; }

 private:
  int fd_;
};

void AddInterfaceAddresses(AddressList& list) {
  const IoctlSocket socket;
  InterfaceAddresses table;
  if (socket.Fd() < 0 || !ListAddresses(socket.Fd(), table)) return;
  for (int i = 0; i < table.count; ++i) {
    if (table.entries[i].ifr_addr.sa_family != AF_INET || !MayBeTheMachines(socket.Fd(), table.entries[i])) continue;
    list.Add(AddressOf(table.entries[i]));
  }
}

}  // namespace

InterfaceFinding InterfaceAddress(const ShortText& name, Ipv4Address& address) {
  // A name with a zero byte in it, or longer than the kernel's, names none.
  const ZeroTerminated wanted = TextToZeroTerminated(name);
  if (name.View().find('\0') != std::string_view::npos || name.Length() >= IFNAMSIZ ||
      ::if_nametoindex(wanted.c_str()) == 0) {
    return InterfaceFinding::kNoInterface;
  }
  const IoctlSocket socket;
  const InterfaceFinding state = socket.Fd() >= 0 ? UpWithCarrier(socket.Fd(), wanted.c_str()) : InterfaceFinding::kAddress;
  if (state != InterfaceFinding::kAddress) return state;
  InterfaceAddresses table;
  if (socket.Fd() < 0 || !ListAddresses(socket.Fd(), table)) return InterfaceFinding::kNoIpv4Address;
  for (int i = 0; i < table.count; ++i) {
    const ifreq& entry = table.entries[i];
    if (entry.ifr_addr.sa_family == AF_INET && std::strncmp(entry.ifr_name, wanted.c_str(), IFNAMSIZ) == 0) {
      address = AddressOf(entry);
      return InterfaceFinding::kAddress;
    }
  }
  return InterfaceFinding::kNoIpv4Address;
}

bool MachineHostName(char* buffer, int size) {
  return ::gethostname(buffer, static_cast<std::size_t>(size)) == 0;
}

bool MachineAddressList(const ShortText& host_name, AddressList& list) {
  AddInterfaceAddresses(list);
  if (list.count > 0) return true;
  return LookupHost(host_name, list);
}
