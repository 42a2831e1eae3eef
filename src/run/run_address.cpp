#include "run/run_address.h"

#include "exchange/address_echo.h"
#include "exchange/http_get.h"
#include "net/local_address.h"
#include "net/machine_addresses.h"
#include "text/text_number.h"

namespace {

RunAddress Found(Ipv4Address address) { return {true, address, {}}; }
RunAddress NotFound(const ShortText& why) { return {false, 0, why}; }

// The reason an echo answer gave no address to send.
ShortText EchoFailure(const EchoAnswer& answer, const Connection& connection) {
  switch (answer.outcome) {
    case EchoOutcome::kNotPlainHttp:  // told before it is asked
    case EchoOutcome::kNoConnection:
      // The socket layer's words for a name that does not resolve name no name.
      return connection.FailedAt == ConnectFailure::kName ? ShortText("its name does not resolve")
                                                          : connection.ConnectError;
    case EchoOutcome::kNoAnswer:
      return "no answer";
    case EchoOutcome::kHttpError:
      return HttpErrorText(answer.status);
    case EchoOutcome::kNoAddress:
      return "no address in the answer";
    case EchoOutcome::kPage:
      return "the answer is a page, not an address: a sign-in page?";
    case EchoOutcome::kAddress:
      break;
  }
  // The service sees the public side: anything else is an answer of the wrong kind.
  return JoinText(IsUsableByNoOne(answer.address) ? "an address no one can reach: " : "a private address: ",
                  AddressToText(answer.address));
}

RunAddress FromEcho(Exchange& exchange, const ShortText& echo, const HostPath& source, std::string_view version) {
  if (source.not_plain_http) return NotFound(JoinText("checkip", kPlainHttpOnly, echo, " cannot be used"));
  const EchoAnswer answer = AskAddressEcho(exchange, source, version);
  if (answer.outcome == EchoOutcome::kAddress && IsPublicAddress(answer.address)) {
    return Found(answer.address);
  }
  return NotFound(JoinText("the address could not be learned from ", source.host, " (",
                           EchoFailure(answer, exchange.connection), ")"));
}

// An interface's address that no one could use is not sent; a private
// network's is, with its note, since a name for a machine on a LAN is of use.
RunAddress Usable(const ShortText& interface_name, Ipv4Address address) {
  // checkip: would give the carrier's own shared address, which reaches the
  // machine only where the carrier forwards it.
  if (IsCarrierNatAddress(address)) {
    return NotFound(JoinText(JoinText("the interface ", interface_name, " has a carrier-NAT address (",
                                      AddressToText(address)),
                             "), which the internet cannot reach; checkip: would send the carrier's shared one, "
                             "reachable only if the carrier forwards it; a public address is the provider's to give"));
  }
  if (IsUsableByNoOne(address)) {
    return NotFound(JoinText("the interface ", interface_name, " has an address no one can reach (",
                             AddressToText(address), ")"));
  }
  return Found(address);
}

RunAddress FromInterface(const ShortText& interface_name) {
  Ipv4Address address = 0;
  switch (InterfaceAddress(interface_name, address)) {
    case InterfaceFinding::kAddress:
      return Usable(interface_name, address);
    case InterfaceFinding::kNoIpv4Address:
      return NotFound(JoinText("the interface ", interface_name, " has no IPv4 address"));
    case InterfaceFinding::kDown:
      return NotFound(JoinText("the interface ", interface_name, " is down"));
    case InterfaceFinding::kNoCarrier:
      return NotFound(JoinText("the interface ", interface_name, " has no carrier"));
    case InterfaceFinding::kNoInterface:
      break;
  }
  return NotFound(JoinText("there is no interface ", interface_name));
}

}  // namespace

RunAddress FindRunAddress(Exchange& exchange, const Settings& settings, std::string_view version) {
  if (settings.AddressEcho.Length() > 0) return FromEcho(exchange, settings.AddressEcho, settings.EchoService, version);
  if (settings.InterfaceName.Length() > 0) return FromInterface(settings.InterfaceName);
  return Found(LocalAddress(settings.AddressPosition));
}
