#include "client/update_run.h"

#include "client/command_line.h"
#include "client/report.h"
#include "client/server_host.h"
#include "client/settings.h"
#include "client/state_warning.h"
#include "exchange/reply_reader.h"
#include "exchange/reply_result.h"
#include "exchange/update_request.h"
#include "net/local_address.h"
#include "net/socket_layer.h"
#include "schedule/run_schedule.h"
#include "text/text_number.h"

ShortText LocalAddressText;
std::int32_t StatusCode = 0;

namespace {

constexpr std::string_view kBanner = "QUORVAL v0.01 - Copyright (c) 2026 the QUORVAL authors";

struct RequestEnd {
  Outcome outcome;
  std::int32_t code;
};

void ReportWhereAndWho() {
  const Ipv4Address address = LocalAddress(AddressIndex);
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

// A scheduled run sends only when something changed, a refresh is due or a
// back-off has passed; otherwise it says why and stops here.
bool NothingToSend() {
  if (!RunIsScheduled()) return false;
  const SendDecision decision = DecideThisRun(LocalAddressText.View(), UserName.View(), ServerHost.View(),
                                              {UserName.View(), Password.View(), AddressIndex.View()});
  if (decision.send) return false;
  PrintReportLine({NothingSentText().View()});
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
    return {Outcome::kHttpError, StatusCode};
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

RequestEnd ContactAndReport() {
  PrintReportLine({"Contacting: ", ServerHost.View()});
  if (ConnectToServer(ServerHost)) return ExchangeAndReport();
  PrintFailureLine({"Connection failed (", ConnectError.View(), ")."});
  return {Outcome::kConnectFailed, 0};
}

}  // namespace

void UpdateRun() {
  PrintLine({kBanner});
  PrintLine({});
  ShortText argument;
  if (CommandLineArgument(argument)) ServerHost = argument;
  LoadSettings();
  StartNetwork();
  ReportWhereAndWho();
  if (!NothingToSend()) {
    const RequestEnd end = ContactAndReport();
    StateFault fault;
    if (RunIsScheduled() && !KeepThisRun(end.outcome, end.code, fault)) ReportStateNotKept(fault);
  }
  PrintReportLine({"Done."});
}
