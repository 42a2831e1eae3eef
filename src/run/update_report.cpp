/*
 * Prints the update's part of the report. ReportWhereAndWho runs before the run is known to be
 * allowed to send, so its lines also stand for a run that is then barred. ContactAndReport follows
 * only when an update is due: it makes the exchange, with TellStep called back as steps pass, then
 * has ReportAnswer word the result and returns the answer for the state.
 */
#include "run/update_report.h"

#include <initializer_list>
#include <string_view>

#include "exchange/update_request.h"
#include "net/local_address.h"
#include "report/error_notes.h"
#include "report/report.h"
#include "text/text_number.h"

namespace {

// Each line as its step passes, by UpdateStep: a slow service shows where
// it waits.
constexpr std::string_view kStepLines[] = {"Contacted successfully, running CGI",
                                           "CGI run successfully, parsing return code"};
// The step is the index, unchecked, so kStepLines needs a line for each UpdateStep, in its order.
void TellStep(UpdateStep step) { PrintReportLine({kStepLines[static_cast<int>(step)]}); }

void ReportAnswer(const UpdateAnswer& answer, const Exchange& exchange) {
  if (answer.outcome == UpdateOutcome::kNoConnection) {
    PrintFailureLine({"Connection failed (", exchange.connection.ConnectError.View(), ")."});
    return;
  }
  // Both outcomes share this line and show the status as it stands: no answer with status 0 reads
  // "Server returned HTTP error code 0".
  if (answer.outcome == UpdateOutcome::kHttpError || answer.outcome == UpdateOutcome::kNoAnswer) {
    PrintFailureLine({"Server returned HTTP error code ", IntToText(answer.http_status).View()});
    return;
  }
  // Only kUpdated and kRefused get this far; they share the words and differ in the kind of line.
  const std::initializer_list<std::string_view> words{"Server returned \"", answer.result.message.View(), "\""};
  if (answer.outcome == UpdateOutcome::kUpdated) {
    PrintReportLine(words);
  } else {
    PrintFailureLine(words);
  }
}

}  // namespace

void ReportWhereAndWho(Ipv4Address address, const ShortText& address_text, const Settings& settings) {
  const ShortText host_name = LocalHostName();  // the line's pieces are views: it must outlive them
  const std::initializer_list<std::string_view> running_at{"Running at: ", host_name.View(), " (",
                                                          address_text.View(), ")"};
  if (IsPublicAddress(address)) {
    PrintReportLine(running_at);
  } else {
    PrintWarningLine(running_at);
  }
  PrintReportLine({"Username  : ", settings.UserName.View()});
}

UpdateAnswer ContactAndReport(Exchange& exchange, Ipv4Address address, const Settings& settings,
                              const RunTarget& target) {
  // Lines held since the banner must come out before the first line of the exchange, to keep the
  // report in order.
  LetOutHeldLines();
  if (!IsPublicAddress(address)) ReportPrivateAddress(target.address_text);
  PrintReportLine({"Contacting: ", target.server_host.View()});
  const UpdateAnswer answer = ExchangeUpdate(
      exchange, target.server_host, BuildRequestLine(settings.UserName, settings.Password, target.address_text),
      TellStep);
  ReportAnswer(answer, exchange);
  return answer;
}
