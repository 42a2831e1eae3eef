#include "client/update_run.h"

#include "client/command_line.h"
#include "client/report.h"
#include "client/settings.h"
#include "net/local_address.h"
#include "net/socket_layer.h"

ShortText LocalAddressText;
std::int32_t StatusCode = 0;

namespace {

constexpr std::string_view kBanner = "QUORVAL v0.01 - Copyright (c) 2026 the QUORVAL authors";

void ReportWhereAndWho() {
  LocalAddressText = AddressToText(LocalAddress());
  PrintReportLine({"Running at: ", LocalHostName().View(), " (", LocalAddressText.View(), ")"});
  PrintReportLine({"Username  : ", UserName.View()});
  PrintReportLine({"Contacting: ", ServerHost.View()});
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
    PrintReportLine({"Contacted successfully, running CGI"});
  } else {
    PrintReportLine({"Connection failed (", ConnectError.View(), ")."});
  }
  PrintReportLine({"Done."});
}
