#include "run/update_run.h"

#include "settings/command_line.h"
#include "report/error_notes.h"
#include "system/process.h"
#include "report/report.h"
#include "run/run_address.h"
#include "settings/server_host.h"
#include "settings/settings.h"
#include "settings/settings_digest.h"
#include "exchange/exchange.h"
#include "exchange/reply_reader.h"
#include "exchange/reply_result.h"
#include "exchange/update_request.h"
#include "net/local_address.h"
#include "net/socket_layer.h"
#include "schedule/scheduled_run.h"
#include "exchange/bounded_exchange.h"
#include "exchange/health_ping.h"
#include "run/options.h"
#include "run/program_version.h"
#include "run/run_end.h"
#include "text/text_number.h"

namespace {

struct RequestEnd {
  Outcome outcome;
  std::int32_t code;
};

// How a request that went out ended, as the run's end.
RunEnd EndOfRequest(Outcome outcome) {
  if (outcome == Outcome::kUpdated) return RunEnd::kUpdated;
  return outcome == Outcome::kRefused ? RunEnd::kRefused : RunEnd::kNotReached;
}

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

// What the reading of quorval.ini found to tell, told on standard error.
void ReportUnreadable(int error) {
  const SettingsName shown = NameOfSettings();
  ReportUnreadableSettings(shown.before, shown.name, error);
}
void ReportReadable(const SettingsFileAccess& access) {
  ReportReadableSettings(access.mode, access.owned_by_run, access.owner, access.run_group);
}
constexpr SettingsNotes kToldSettingsNotes{ReportSettingsLine, ReportMoreSettingsLines, ReportUtf16Settings,
                                           ReportUnreadable, ReportReadable, ReportAccountEdge};

// What stands under quorval.ini's name when it is no file to read.
std::string_view NotAFileWords(SettingsFileKind kind) {
  if (kind == SettingsFileKind::kDirectory) return " is a directory, not a file";
  return kind == SettingsFileKind::kNotAFile ? " is not a regular file" : std::string_view();
}

// A console run sends the empty account all the same, as it always has; it
// says what quorval.ini is, where that is why the account is empty.
void SayWhatTheSettingsAre(bool scheduled, SettingsFound found) {
  const std::string_view what = NotAFileWords(found.kind);
  if (scheduled || what.empty()) return;
  const SettingsName shown = NameOfSettings();
  ReportSettingsNotAFile(shown.before, shown.name, what);
}

// Why the file gave no account, after "no account is set: ": one line, its
// pieces chosen by what the file was.
void PrintNoAccountLine(SettingsFound found) {
  const SettingsName shown = NameOfSettings();
  const bool unreadable = found.kind == SettingsFileKind::kUnreadable;
  std::string_view what = NotAFileWords(found.kind);
  if (found.utf16) {
    what = " is in UTF-16, which is not read: save it as UTF-8";
  } else if (found.kind == SettingsFileKind::kFile) {
    what = " names no username";
  } else if (unreadable) {
    what = " cannot be read (";
  }
  PrintUnsentLine({"Nothing sent: no account is set: ", found.kind == SettingsFileKind::kNone ? "there is no " : "",
                   shown.before, shown.name, what, unreadable ? SystemErrorText(found.error) : "",
                   unreadable ? ")" : ""});
}

// A scheduled run without an account would send an empty one at every run,
// and a refusal would follow each: it says where the account was looked for.
bool HasAccountOrSaysWhy(bool scheduled, SettingsFound found, const Settings& settings) {
  if (!scheduled || settings.UserName.Length() > 0) return true;
  PrintNoAccountLine(found);
  return false;
}

// Whether the run has an address to send; otherwise it says why not and
// stops here. A scheduled run never sends what a machine without a network
// reports: that would overwrite a good record until the next run.
bool HasAddressToSendOrSaysWhy(bool scheduled, const RunAddress& found, const ShortText& address_text) {
  if (!found.found) {
    PrintUnsentLine({"Nothing sent: ", found.why_not.View()});
    return false;
  }
  if (scheduled && IsNoNetworkAddress(found.address)) {
    PrintUnsentLine({"Nothing sent: the machine has no usable address (", address_text.View(), ")"});
    return false;
  }
  return true;
}

// Another run that holds the state folder ends within its exchanges' bounds
// (the echo's and the update's, each its connection's and its answer's),
// after which this one learns the address and decides on what that one
// kept. Two runs at once thus send once.
constexpr std::int32_t kExchangeBoundMs = ConnectBoundMs + CaptureBounds{}.since_send_ms;
constexpr std::int32_t kFolderWaitMs = 2 * kExchangeBoundMs + 4000;
static_assert(kFolderWaitMs == 76500, "the documented wait");

// A scheduled run keeps its state or sends nothing: a folder it cannot write
// would make every run send the same address again.
bool HoldsTheFolderOrSaysWhy(const ScheduledRun* scheduled, const FolderLock& lock) {
  if (scheduled == nullptr || lock.taken == LockTaken::kHeld) return true;
  if (lock.taken == LockTaken::kBusy) {
    PrintUnsentLine({"Nothing sent: another run holds the state folder ", scheduled->folder.name,
                     " and did not end within ", IntToText(kFolderWaitMs / 1000).View(), " s"});
    return false;
  }
  const ShortText user = IntToText(static_cast<std::int32_t>(lock.run_user));
  PrintUnsentLine({"Nothing sent: the state folder ", scheduled->folder.name, " cannot be written (",
                   SystemErrorText(lock.error), ")", lock.owner_is_cause ? "; it must be writable by user " : "",
                   lock.owner_is_cause ? user.View() : ""});
  return false;
}

// A run that found no state to decide on says why it sends; one whose folder
// cannot be used says so when it cannot keep the state.
void SayWhyWithoutState(const ScheduledRun& scheduled) {
  if (scheduled.state_read || scheduled.folder.error != 0) return;
  ReportNoStateYet(scheduled.folder.name, scheduled.state_file_length > 0);
}

// A run held back ends as the run it waits after did.
RunEnd HeldBack(const ScheduledRun& scheduled) {
  if (scheduled.state.outcome == Outcome::kUpdated) return RunEnd::kNothingDue;
  return scheduled.state.outcome == Outcome::kRefused ? RunEnd::kRefused : RunEnd::kNotReached;
}

// What the run has come to know by the time it would send: the server it
// would ask, and the address as the request and the state give it.
struct RunTarget {
  const ShortText& server_host;
  const ShortText& address_text;
};

// A scheduled run sends only when something changed, a refresh is due or a
// back-off has passed; otherwise it says why and stops here. A run held back
// after a failure is a failure still, and is told as one.
bool NothingToSendAndSaysSo(ScheduledRun* scheduled, const Settings& settings, const RunTarget& target) {
  if (scheduled == nullptr) return false;
  // The digest's values are views of the settings, held for the one call.
  const SendDecision decision = DecideThisRun(*scheduled, target.address_text.View(), settings.UserName.View(),
                                              target.server_host.View(), ValuesForTheDigest(settings).View());
  if (decision.send) {
    SayWhyWithoutState(*scheduled);
    return false;
  }
  const ShortText line = NothingSentText(*scheduled, ReturnCodeWords(scheduled->state.code));
  if (HeldBack(*scheduled) != RunEnd::kNothingDue) {
    PrintUnsentLine({line.View()});
  } else {
    PrintQuietLine({line.View()});
  }
  // The first run with a true clock after one without: its time is kept.
  StateFault fault;
  if (decision.reason == SendReason::kTimeLearned && !KeepLearnedTime(*scheduled, fault)) {
    ReportStateNotKept(scheduled->folder.name, fault.step, fault.error);
  }
  return true;
}

// The update itself on the connection that stands: the request sent, the
// reply captured, and what the service answered reported.
RequestEnd ExchangeAndReport(Exchange& exchange, const Settings& settings, const ShortText& address_text) {
  PrintReportLine({"Contacted successfully, running CGI"});
  SendRequest(exchange, BuildRequestLine(settings.UserName, settings.Password, address_text));
  const std::int32_t http_status = ReadStatusCode(exchange);
  if (http_status != 200) {
    PrintFailureLine({"Server returned HTTP error code ", IntToText(http_status).View()});
    // Nothing came before the service closed or the time was up: a later run
    // that sends nothing says the service did not answer.
    return {exchange.ReplyLen == 0 ? Outcome::kNoAnswer : Outcome::kHttpError, http_status};
  }
  PrintReportLine({"CGI run successfully, parsing return code"});
  const ReplyResult result = ReturnCodeMessage(FindReplyTitle(exchange));
  const std::initializer_list<std::string_view> answer{"Server returned \"", result.message.View(), "\""};
  if (result.updated) {
    PrintReportLine(answer);
    return {Outcome::kUpdated, result.return_code};
  }
  PrintFailureLine(answer);
  return {Outcome::kRefused, result.return_code};
}

RequestEnd ContactAndReport(Exchange& exchange, Ipv4Address address, const Settings& settings,
                            const RunTarget& target) {
  LetOutHeldLines();
  if (!IsPublicAddress(address)) ReportPrivateAddress(target.address_text);
  PrintReportLine({"Contacting: ", target.server_host.View()});
  if (ConnectToServer(exchange.connection, target.server_host)) {
    return ExchangeAndReport(exchange, settings, target.address_text);
  }
  PrintFailureLine({"Connection failed (", exchange.connection.ConnectError.View(), ")."});
  return {Outcome::kConnectFailed, 0};
}

// The run itself, once the banner stands; `scheduled` is null at a console.
RunEnd SendIfDue(ScheduledRun* scheduled, Settings& settings, Exchange& exchange, const ShortText& server_host) {
  const SettingsFound file = LoadSettings(settings, kToldSettingsNotes);
  SayWhatTheSettingsAre(scheduled != nullptr, file);
  StartNetwork(exchange.connection);
  // Without an account to send, a scheduled run asks no echo service either.
  const bool account = scheduled == nullptr || settings.UserName.Length() > 0;
  // A scheduled run holds its folder before it learns the address: of runs
  // that waited for each other, the one that sends last learned it last.
  const FolderLock lock =
      account && scheduled != nullptr ? LockStateFolder(scheduled->folder, kFolderWaitMs) : FolderLock{};
  const bool learns = account && lock.taken == LockTaken::kHeld;
  const RunAddress found = learns ? FindRunAddress(exchange, settings, ProgramVersion()) : RunAddress{};
  const ShortText address_text = AddressToText(found.address);
  ReportWhereAndWho(found.address, address_text, settings);
  if (!HasAccountOrSaysWhy(scheduled != nullptr, file, settings) || !HoldsTheFolderOrSaysWhy(scheduled, lock) ||
      !HasAddressToSendOrSaysWhy(scheduled != nullptr, found, address_text)) {
    return RunEnd::kCannotSend;
  }
  const RunTarget target{server_host, address_text};
  if (NothingToSendAndSaysSo(scheduled, settings, target)) return HeldBack(*scheduled);
  const RequestEnd end = ContactAndReport(exchange, found.address, settings, target);
  StateFault fault;
  if (scheduled != nullptr && !KeepThisRun(*scheduled, end.outcome, end.code, fault)) {
    ReportStateNotKept(scheduled->folder.name, fault.step, fault.error);
  }
  return EndOfRequest(end.outcome);
}

// The health check hears of every run that has an account to speak of; its
// own failure changes nothing of the run but a note.
void TellHealthCheckAndNoteFailure(Exchange& exchange, RunEnd end, const Settings& settings) {
  const ShortText& ping = settings.HealthPing;
  if (ping.Length() == 0 || settings.UserName.Length() == 0) return;
  const HostPath target = PingTarget(settings.HealthCheck, RunWentWell(end));
  const PingAnswer answer = SendHealthPing(exchange, target, ProgramVersion());
  switch (answer.outcome) {
    case PingOutcome::kHeard:
      return;
    case PingOutcome::kNotPlainHttp:
      return ReportPingFailed(target.host, JoinText("ping", kPlainHttpOnly, ping, " cannot be used").View());
    case PingOutcome::kNoConnection:
      return ReportPingFailed(target.host, exchange.connection.ConnectError.View());
    case PingOutcome::kNoAnswer:
      return ReportPingFailed(target.host, "no answer");
    case PingOutcome::kHttpError:
      break;
  }
  ReportPingFailed(target.host, "HTTP error code ", answer.status);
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
  if (!LineStoodAlone()) PrintReportLine({"Done."});
  TellHealthCheckAndNoteFailure(exchange, end, settings);
  return ExitStatusOf(end, ExitStatusPerOutcome());
}
