#include "run/update_run.h"

#include "exchange/exchange.h"
#include "net/local_address.h"
#include "net/socket_layer.h"
#include "report/error_notes.h"
#include "report/report.h"
#include "run/health_report.h"
#include "run/options.h"
#include "run/program_version.h"
#include "run/run_address.h"
#include "run/run_rules.h"
#include "run/send_gate.h"
#include "run/settings_report.h"
#include "run/update_report.h"
#include "schedule/scheduled_run.h"
#include "schedule/state_folder.h"
#include "settings/command_line.h"
#include "settings/server_host.h"
#include "settings/settings.h"

namespace {

// The update that went out, kept for the next scheduled run to decide on.
void KeepTheUpdate(ScheduledRun* scheduled, const UpdateRecord& record) {
  StateFault fault;
  if (scheduled != nullptr && !KeepThisRun(*scheduled, record.outcome, record.code, fault)) {
    ReportStateNotKept(scheduled->folder.name, fault.step, fault.error);
  }
}

// The run itself, once the banner stands; `scheduled` is null at a console.
RunEnd SendIfDue(ScheduledRun* scheduled, Settings& settings, Exchange& exchange, const ShortText& server_host) {
  const bool is_scheduled = scheduled != nullptr;
  const SettingsFound file = LoadAndTellSettings(settings, is_scheduled);
  StartNetwork(exchange.connection);
  // Without an account to send, a scheduled run asks no echo service either.
  const bool account = !is_scheduled || settings.UserName.Length() > 0;
  // A scheduled run holds its folder before it learns the address: of runs
  // that waited for each other, the one that sends last learned it last.
  const FolderLock lock = account && is_scheduled ? LockStateFolder(scheduled->folder, kFolderWaitMs) : FolderLock{};
  const bool learns = account && lock.taken == LockTaken::kHeld;
  const RunAddress found = learns ? FindRunAddress(exchange, settings, ProgramVersion()) : RunAddress{};
  const ShortText address_text = AddressToText(found.address);
  ReportWhereAndWho(found.address, address_text, settings);
  const SendBar bar = BarToSending(is_scheduled, settings, lock.taken, found);
  if (!MaySendOrSaysWhy(bar, scheduled, {file, lock, found, address_text})) return RunEnd::kCannotSend;
  const RunTarget target{server_host, address_text};
  if (NothingToSendAndSaysSo(scheduled, settings, target)) return EndAfter(scheduled->state.outcome, false);
  const UpdateRecord record = RecordOf(ContactAndReport(exchange, found.address, settings, target));
  KeepTheUpdate(scheduled, record);
  return EndAfter(record.outcome, true);
}

}  // namespace

int UpdateRun() {
  ShortText argument;
  ShortText server_host = DefaultServerHost();
  if (CommandLineArgument(argument)) {
    if (IsOption(argument)) return AnswerOption(argument, ProgramBanner());
    server_host = argument;
  }
  HoldOpeningLines();
  PrintLine({ProgramBanner()});
  PrintLine({});
  // All a scheduled run knows, for the whole run: its folder, its state and
  // the decision; what quorval.ini sets; and the exchanges with the services.
  ScheduledRun scheduled;
  Settings settings;
  Exchange exchange;
  const RunEnd end = SendIfDue(OpenScheduledRun(scheduled) ? &scheduled : nullptr, settings, exchange, server_host);
  // The state is kept: the next run may decide on it while this one tells its health check.
  UnlockStateFolder(scheduled.folder);
  const std::string_view closing = ClosingLine(LineStoodAlone());
  if (!closing.empty()) PrintReportLine({closing});
  TellHealthCheckAndNoteFailure(exchange, end, settings);
  return ExitStatusOf(end, ExitStatusPerOutcome());
}
