#include "run/run_address.h"

#include "settings/settings.h"
#include "exchange/address_echo.h"
#include "net/local_address.h"
#include "text/text_number.h"

namespace {

RunAddress Found(Ipv4Address address) { return {true, address, {}}; }
RunAddress NotFound(const ShortText& why) { return {false, 0, why}; }

// The reason an echo answer gave no address to send.
ShortText EchoFailure(const EchoAnswer& answer) {
  switch (answer.outcome) {
    case EchoOutcome::kHttps:
      return kHttpsNotSpoken;
    case EchoOutcome::kNoConnection:
      return ConnectError;
    case EchoOutcome::kNoAnswer:
      return "no answer";
    case EchoOutcome::kHttpError:
      return HttpErrorText(answer.status);
    case EchoOutcome::kNoAddress:
      return "no address in the answer";
    case EchoOutcome::kAddress:
      break;
  }
  // The service sees the public side: anything else is an answer of the wrong kind.
  return JoinText("a private address: ", AddressToText(answer.address));
}

RunAddress FromEcho(std::string_view version) {
  const EchoSource source = ParseEchoSource(AddressEcho);
  const EchoAnswer answer = AskAddressEcho(source, version);
  if (answer.outcome == EchoOutcome::kAddress && IsPublicAddress(answer.address)) {
    return Found(answer.address);
  }
  return NotFound(
      JoinText("the address could not be learned from ", source.host, " (", EchoFailure(answer), ")"));
}

RunAddress FromInterface() {
  Ipv4Address address = 0;
  switch (InterfaceAddress(InterfaceName, address)) {
    case InterfaceFinding::kAddress:
      return Found(address);
    case InterfaceFinding::kNoIpv4Address:
      return NotFound(JoinText("the interface ", InterfaceName, " has no IPv4 address"));
    case InterfaceFinding::kNoInterface:
      break;
  }
  return NotFound(JoinText("there is no interface ", InterfaceName));
}

}  // namespace

RunAddress FindRunAddress(std::string_view version) {
  if (AddressEcho.Length() > 0) return FromEcho(version);
  if (InterfaceName.Length() > 0) return FromInterface();
  return Found(LocalAddress(AddressIndex));
}
