// Windows answers its own host name with the addresses of its adapters, and
// names each adapter in its IP helper library, a DLL of the system's own.
#include <winsock2.h>
#include <windows.h>
// The IP helper's headers bring a type of their own named Ipv4Address.
#define Ipv4Address WindowsIpv4Address
#include <iphlpapi.h>
#undef Ipv4Address

#include <cstdlib>
#include <cstring>

#include "net/machine_addresses.h"
#include "net/socket_calls.h"

namespace {

// The adapters, with their unicast addresses; null when the system lists none.
// The list's size is the system's to say, and may grow between two calls.
IP_ADAPTER_ADDRESSES* ListAdapters() {
  constexpr ULONG kFlags = GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER;
  ULONG size = 16384;
  for (int attempt = 0; attempt < 4; ++attempt) {
    auto* adapters = static_cast<IP_ADAPTER_ADDRESSES*>(std::malloc(size));
    if (adapters == nullptr) return nullptr;
    const ULONG result = GetAdaptersAddresses(AF_UNSPEC, kFlags, nullptr, adapters, &size);
    if (result == NO_ERROR) return adapters;
    std::free(adapters);
    if (result != ERROR_BUFFER_OVERFLOW) return nullptr;
  }
  return nullptr;
}

// The setting's bytes as Windows' wide text: UTF-8 as Notepad writes it, else
// the ANSI code page's. False for a name too long for any adapter.
bool WideName(const ShortText& name, wchar_t (&wide)[ShortText::kCapacity + 1]) {
  const auto* bytes = reinterpret_cast<const char*>(name.bytes);
  int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes, name.Length(), wide,
                                   ShortText::kCapacity);
  if (length == 0) length = MultiByteToWideChar(CP_ACP, 0, bytes, name.Length(), wide, ShortText::kCapacity);
  if (length == 0) return false;
  wide[length] = L'\0';
  return true;
}

// Windows shows adapter names with the case the user gave them, but takes
// them in any case.
bool SameName(const wchar_t* a, const wchar_t* b) {
  return CompareStringOrdinal(a, -1, b, -1, TRUE) == CSTR_EQUAL;
}

}  // namespace

bool MachineHostName(char* buffer, int size) { return gethostname(buffer, size) == 0; }

bool MachineAddressList(const ShortText& host_name, AddressList& list) {
  return LookupHost(host_name, list);
}

InterfaceFinding InterfaceAddress(const ShortText& name, Ipv4Address& address) {
  wchar_t wanted[ShortText::kCapacity + 1];
  if (!WideName(name, wanted)) return InterfaceFinding::kNoInterface;
  IP_ADAPTER_ADDRESSES* const adapters = ListAdapters();
  InterfaceFinding finding = InterfaceFinding::kNoInterface;
  for (const IP_ADAPTER_ADDRESSES* adapter = adapters; adapter != nullptr; adapter = adapter->Next) {
    if (adapter->FriendlyName == nullptr || !SameName(adapter->FriendlyName, wanted)) continue;
    finding = InterfaceFinding::kNoIpv4Address;
    // A cable out, or an adapter switched off: its address reaches no one.
    if (adapter->OperStatus != IfOperStatusUp) {
      finding = adapter->OperStatus == IfOperStatusLowerLayerDown ? InterfaceFinding::kNoCarrier : InterfaceFinding::kDown;
      break;
    }
    for (const IP_ADAPTER_UNICAST_ADDRESS* unicast = adapter->FirstUnicastAddress; unicast != nullptr;
         unicast = unicast->Next) {
      const SOCKADDR* socket_address = unicast->Address.lpSockaddr;
      if (socket_address == nullptr || socket_address->sa_family != AF_INET) continue;
      std::memcpy(&address, &reinterpret_cast<const sockaddr_in*>(socket_address)->sin_addr, sizeof address);
      finding = InterfaceFinding::kAddress;
      break;
    }
    break;
  }
  std::free(adapters);
  return finding;
}
