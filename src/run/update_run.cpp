#include "run/update_run.h"

#include "settings/command_line.h"
#include "report/error_notes.h"
#include "system/process.h"
#include "report/report.h"
#include "run/run_address.h"
#include "settings/server_host.h"
#include "settings/settings.h"
#include "exchange/reply_reader.h"
#include "exchange/reply_result.h"
#include "exchange/update_request.h"
#include "net/local_address.h"
#include "net/socket_layer.h"
#include "schedule/scheduled_run.h"
#include "text/text_number.h"

ShortText LocalAddressText;
std::int32_t StatusCode = 0;

namespace {

constexpr std::string_view kVersion = "0.01";

struct RequestEnd {
  Outcome outcome;
  std::int32_t code;
};

void ReportWhereAndWho(Ipv4Address address) {
  LocalAddressText = AddressToText(address);
  const ShortText host_name = LocalHostName();  // the line's pieces are views: it must outlive them
  const std::initializer_list<std::string_view> running_at{"Running at: ", host_name.View(), " (",
                                                          LocalAddressText.View(), ")"};
  if (IsPublicAddress(address)) {
    PrintReportLine(running_at);
  } else {
    PrintWarningLine(running_at);
  }
  PrintReportLine({"Username  : ", UserName.View()});
}

// A scheduled run without an account would send an empty one at every run,
// and a refusal would follow each: it says where the account was looked for.
bool HasAccount(bool scheduled, bool settings_read) {
  if (!scheduled || UserName.Length() > 0) return true;
  if (settings_read) {
    PrintFailureLine({"Nothing sent: no account is set: quorval.ini in ", WorkingFolder(), " names no username"});
  } else {
    PrintFailureLine({"Nothing sent: no account is set: there is no quorval.ini in ", WorkingFolder()});
  }
  return false;
}

// Whether the run has an address to send; otherwise it says why not and
// stops here. A scheduled run never sends what a machine without a network
// reports: that would overwrite a good record until the next run.
bool HasAddressToSend(bool scheduled, const RunAddress& found) {
  if (!found.found) {
    PrintFailureLine({"Nothing sent: ", found.why_not.View()});
    return false;
  }
  if (scheduled && IsNoNetworkAddress(found.address)) {
    PrintFailureLine({"Nothing sent: the machine has no usable address (", LocalAddressText.View(), ")"});
    return false;
  }
  return true;
}

// A scheduled run sends only when something changed, a refresh is due or a
// back-off has passed; otherwise it says why and stops here.
bool NothingToSend(ScheduledRun* scheduled) {
  if (scheduled == nullptr) return false;
  // The keys that name where the address comes from count only when set, so
  // that a state kept before they existed still holds.
  const bool sourced = InterfaceName.Length() > 0 || AddressEcho.Length() > 0;
  const std::string_view address = LocalAddressText.View();
  const SendDecision decision =
      sourced ? DecideThisRun(*scheduled, address, UserName.View(), ServerHost.View(),
                              {UserName.View(), Password.View(), AddressIndex.View(),
                               InterfaceName.View(), AddressEcho.View()})
              : DecideThisRun(*scheduled, address, UserName.View(), ServerHost.View(),
                              {UserName.View(), Password.View(), AddressIndex.View()});
  if (decision.send) return false;
  PrintReportLine({NothingSentText(*scheduled).View()});
  return true;
}

// The update itself on the connection that stands: the request sent, the
// reply captured, and what the service answered reported.
RequestEnd ExchangeAndReport() {
  PrintReportLine({"Contacted successfully, running CGI"});
  SendRequest(BuildRequestLine(UserName, Password, LocalAddressText));
  StatusCode = ReadStatusCode();
  if (StatusCode != 200) {
    PrintFailureLine({"Server returned HTTP error code ", IntToText(StatusCode).View()});
    // Nothing came before the service closed or the time was up: a later run
    // that sends nothing says the service did not answer.
    return {ReplyLen == 0 ? Outcome::kNoAnswer : Outcome::kHttpError, StatusCode};
  }
  PrintReportLine({"CGI run successfully, parsing return code"});
  const ReplyResult result = ReturnCodeMessage(FindReplyTitle());
  StatusCode = result.return_code;  // the HTTP status has served its purpose
  const std::initializer_list<std::string_view> answer{"Server returned \"", result.message.View(), "\""};
  if (result.updated) {
    PrintReportLine(answer);
    return {Outcome::kUpdated, StatusCode};
  }
  PrintFailureLine(answer);
  return {Outcome::kRefused, StatusCode};
}

RequestEnd ContactAndReport(Ipv4Address address) {
  if (!IsPublicAddress(address)) ReportPrivateAddress(LocalAddressText);
  PrintReportLine({"Contacting: ", ServerHost.View()});
  if (ConnectToServer(ServerHost)) return ExchangeAndReport();
  PrintFailureLine({"Connection failed (", ConnectError.View(), ")."});
  return {Outcome::kConnectFailed, 0};
}

// The run itself, once the banner stands; `scheduled` is null at a console.
void SendIfDue(ScheduledRun* scheduled) {
  ShortText argument;
  if (CommandLineArgument(argument)) ServerHost = argument;
  const bool settings_read = LoadSettings();
  StartNetwork();
  // Without an account to send, a scheduled run asks no echo service either.
  const bool account = scheduled == nullptr || UserName.Length() > 0;
  const RunAddress found = account ? FindRunAddress(kVersion) : RunAddress{};
  ReportWhereAndWho(found.address);
  if (!HasAccount(scheduled != nullptr, settings_read) || !HasAddressToSend(scheduled != nullptr, found) ||
      NothingToSend(scheduled)) {
    return;
  }
  const RequestEnd end = ContactAndReport(found.address);
  StateFault fault;
  if (scheduled != nullptr && !KeepThisRun(*scheduled, end.outcome, end.code, fault)) {
    ReportStateNotKept(scheduled->folder.name, fault.step, fault.error);
  }
}

}  // namespace

void UpdateRun() {
  PrintLine({"QUORVAL v", kVersion, " - Copyright (c) 2026 the QUORVAL authors"});
  PrintLine({});
  // All a scheduled run knows, for the whole run: its folder, its state and
  // the decision.
  ScheduledRun scheduled;
  SendIfDue(OpenScheduledRun(scheduled) ? &scheduled : nullptr);
  PrintReportLine({"Done."});
}
