#include "run/send_gate.h"

#include "exchange/reply_result.h"
#include "report/error_notes.h"
#include "report/report.h"
#include "run/settings_report.h"
#include "settings/settings_digest.h"
#include "system/process.h"
#include "text/text_number.h"

namespace {

// A scheduled run keeps its state or sends nothing: a folder it cannot write
// would make every run send the same address again.
void PrintFolderLine(SendBar bar, const ScheduledRun& scheduled, const FolderLock& lock) {
  if (bar == SendBar::kFolderBusy) {
    PrintUnsentLine({"Nothing sent: another run holds the state folder ", scheduled.folder.name,
                     " and did not end within ", IntToText(kFolderWaitMs / 1000).View(), " s"});
    return;
  }
  const ShortText user = IntToText(static_cast<std::int32_t>(lock.run_user));
  PrintUnsentLine({"Nothing sent: the state folder ", scheduled.folder.name, " cannot be written (",
                   SystemErrorText(lock.error), ")", lock.owner_is_cause ? "; it must be writable by user " : "",
                   lock.owner_is_cause ? user.View() : ""});
}

// A run that found no state to decide on says why it sends; one whose folder
// cannot be used says so when it cannot keep the state.
void SayWhyWithoutState(const ScheduledRun& scheduled) {
  if (scheduled.state_read || scheduled.folder.error != 0) return;
  ReportNoStateYet(scheduled.folder.name, scheduled.state_file_length > 0);
}

}  // namespace

bool MaySendOrSaysWhy(SendBar bar, const ScheduledRun* scheduled, const FoundBeforeSending& found) {
  switch (bar) {
    case SendBar::kNone:
      return true;
    case SendBar::kNoAccount:
      PrintNoAccountLine(found.file);
      break;
    case SendBar::kFolderBusy:
    case SendBar::kFolderClosed:
      PrintFolderLine(bar, *scheduled, found.lock);
      break;
    case SendBar::kNoAddress:
      PrintUnsentLine({"Nothing sent: ", found.address.why_not.View()});
      break;
    case SendBar::kNoNetwork:
      // What a machine without a network reports would overwrite a good
      // record until the next run.
      PrintUnsentLine({"Nothing sent: the machine has no usable address (", found.address_text.View(), ")"});
      break;
  }
  return false;
}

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
  if (EndAfter(scheduled->state.outcome, false) != RunEnd::kNothingDue) {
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
