// The rules of a run, apart from what it prints: how it ends after what its
// update did (sent now, or kept from the run it waits after), what a
// scheduler reads from its exit status, whether it may send at all, and its
// report's last line.
// The bare program exits 0 after every complete run, as its callers have
// always relied on; QUORVAL_EXIT=status in the environment (the units, the
// Windows task's launcher and the container image set it) asks for a status
// per outcome instead, so that a failed update shows as a failed job.
#pragma once

#include <cstdint>
#include <string_view>

#include "exchange/update_exchange.h"
#include "run/run_address.h"
#include "schedule/run_state.h"
#include "schedule/state_folder.h"
#include "settings/settings.h"

enum class RunEnd : std::uint8_t {
  kUpdated,     // the service answered with an update
  kNothingDue,  // a scheduled run had nothing to send: nothing changed, no refresh due
  kRefused,     // the service's answer was no update; or a run held back after one
  kNotReached,  // no connection, an HTTP error or no answer; or a run held back after one
  kCannotSend,  // nothing sent for want of an account, an address or readable settings
};

// Whether the run went as it should: what a health check is told.
constexpr bool RunWentWell(RunEnd end) {
  return end == RunEnd::kUpdated || end == RunEnd::kNothingDue;
}

// The exit status of a complete run: 0, 2, 3 or 4 when `per_outcome`, else 0.
int ExitStatusOf(RunEnd end, bool per_outcome);

// Whether the environment asks for a status per outcome.
bool ExitStatusPerOutcome();

// What an update that went out leaves in the state: how it ended, and its
// code (the return code after a 200, else the HTTP status, 0 for none).
struct UpdateRecord {
  Outcome outcome;
  std::int32_t code;
};
UpdateRecord RecordOf(const UpdateAnswer& answer);

// How the run ends after an update that ended so: one that went out now
// (`sent`), or the one a run held back waits after, whose update is no news.
RunEnd EndAfter(Outcome outcome, bool sent);

// Why a run may not send, before it asks the service anything.
enum class SendBar : std::uint8_t {
  kNone,          // it may send
  kNoAccount,     // a scheduled run without a username would be refused at every run
  kFolderBusy,    // another scheduled run held the state folder past the wait
  kFolderClosed,  // the state folder cannot be written: every run would send again
  kNoAddress,     // the settings' source gave no address to send
  kNoNetwork,     // a scheduled run's address is a machine's without a network
};
// In that order: the account, the state folder (taken before the address is
// learned), the address. A console run keeps no state, and sends the empty
// account and whatever address the machine has, as it always has.
SendBar BarToSending(bool scheduled, const Settings& settings, LockTaken lock, const RunAddress& found);

// The report's last line: "Done.", unless the run's one line stood alone in
// its place (a run that sent nothing, in the system log's form); then nothing.
std::string_view ClosingLine(bool line_stood_alone);
