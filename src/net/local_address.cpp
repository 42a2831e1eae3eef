#include "net/local_address.h"

#include <cstring>

#include "net/machine_addresses.h"
#include "text/text_number.h"

namespace {
constexpr std::int32_t kHighestIndex = 250;
constexpr Ipv4Address kNoLocalAddress = 0;  // 0.0.0.0
}  // namespace

ShortText LocalHostName() {
  char buffer[256];
  std::memset(buffer, 0, sizeof buffer);
  if (!MachineHostName(buffer, sizeof buffer)) buffer[0] = '\0';
  buffer[sizeof buffer - 1] = '\0';  // at most 255 bytes of name
  const auto* bytes = reinterpret_cast<const unsigned char*>(buffer);
  const ShortText name(std::string_view(buffer, static_cast<std::size_t>(ZeroTerminatedLength(bytes))));
  return name.Length() == 0 ? ShortText("amnesiac") : name;
}

Ipv4Address SelectAddress(const AddressList& list, std::int32_t index) {
  if (index > kHighestIndex) index = kHighestIndex;
  if (index < 0 || index >= list.count) return kNoLocalAddress;
  return list.address[index];
}

Ipv4Address LocalAddress(std::int32_t index) {
  AddressList list;
  if (!MachineAddressList(LocalHostName(), list)) return kNoLocalAddress;
  return SelectAddress(list, index);
}

namespace {

// The first two octets, whatever the byte order.
struct Leading {
  unsigned first;
  unsigned second;
};
Leading LeadingOctets(Ipv4Address address) {
  unsigned char octets[4];
  std::memcpy(octets, &address, sizeof octets);
  return {octets[0], octets[1]};
}

}  // namespace

bool IsNoNetworkAddress(Ipv4Address address) {
  const unsigned first = LeadingOctets(address).first;
  return first == 0 || first == 127;
}

bool IsCarrierNatAddress(Ipv4Address address) {
  const auto [first, second] = LeadingOctets(address);
  return first == 100 && (second & 0xC0U) == 64;
}

bool IsUsableByNoOne(Ipv4Address address) {
  const auto [first, second] = LeadingOctets(address);
  return IsCarrierNatAddress(address) || (first == 169 && second == 254) || (first == 198 && (second & 0xFEU) == 18) ||
         first >= 224;
}

bool IsPublicAddress(Ipv4Address address) {
  const auto [first, second] = LeadingOctets(address);
  return !IsNoNetworkAddress(address) && !IsUsableByNoOne(address) && first != 10 &&
         !(first == 172 && (second & 0xF0U) == 16) && !(first == 192 && second == 168);
}

ShortText AddressToText(Ipv4Address address) {
  unsigned char octets[4];
  std::memcpy(octets, &address, sizeof octets);
  return JoinText(IntToText(octets[0]), ".", IntToText(octets[1]), ".", IntToText(octets[2]), ".",
                  IntToText(octets[3]));
}
