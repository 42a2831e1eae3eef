#include "client/update_run.h"

#include "client/command_line.h"
#include "client/report.h"
#include "client/server_host.h"
#include "client/settings.h"
#include "exchange/reply_reader.h"
#include "exchange/reply_result.h"
#include "exchange/update_request.h"
#include "net/local_address.h"
#include "net/socket_layer.h"
#include "text/text_number.h"

ShortText LocalAddressText;
std::int32_t StatusCode = 0;

namespace {

constexpr std::string_view kBanner = "QUORVAL v0.01 - Copyright (c) 2026 the QUORVAL authors";

void ReportWhereAndWho() {
  LocalAddressText = AddressToText(LocalAddress(AddressIndex));
  PrintReportLine({"Running at: ", LocalHostName().View(), " (", LocalAddressText.View(), ")"});
  PrintReportLine({"Username  : ", UserName.View()});
  PrintReportLine({"Contacting: ", ServerHost.View()});
}

// The update itself on the connection that stands: the request sent, the
// reply captured, and what the service answered reported.
void ExchangeAndReport() {
  PrintReportLine({"Contacted successfully, running CGI"});
  SendRequest(BuildRequestLine(UserName, Password, LocalAddressText));
  StatusCode = ReadStatusCode();
  if (StatusCode == 200) {
    PrintReportLine({"CGI run successfully, parsing return code"});
    const ReplyResult result = ReturnCodeMessage(FindReplyTitle());
    StatusCode = result.return_code;  // the HTTP status has served its purpose
    const std::initializer_list<std::string_view> answer{"Server returned \"", result.message.View(), "\""};
    if (result.updated) {
      PrintReportLine(answer);
    } else {
      PrintFailureLine(answer);
    }
  } else {
    PrintFailureLine({"Server returned HTTP error code ", IntToText(StatusCode).View()});
  }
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
  if (ConnectToServer(ServerHost)) {
    ExchangeAndReport();
  } else {
    PrintFailureLine({"Connection failed (", ConnectError.View(), ")."});
  }
  PrintReportLine({"Done."});
}
