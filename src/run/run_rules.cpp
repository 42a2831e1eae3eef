/*
 * Judges a run at each stage and prints nothing. BarToSending decides before the service is asked.
 * Afterwards RecordOf reduces the answer to what the state keeps, EndAfter maps that outcome to an
 * end, and ExitStatusOf maps the end to a number: a 503 becomes {kHttpError, 503}, then
 * kNotReached, then 3.
 */
#include "run/run_rules.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "net/ipv4_address.h"

namespace {

// By RunEnd, in its order.
constexpr unsigned char kStatusOf[] = {0, 0, 2, 3, 4};
// kCannotSend must stay the last end: the table is measured by it, and ExitStatusOf indexes
// unchecked.
static_assert(sizeof kStatusOf == static_cast<std::size_t>(RunEnd::kCannotSend) + 1,
              "a status for every end");

}  // namespace

int ExitStatusOf(RunEnd end, bool per_outcome) {
  return per_outcome ? kStatusOf[static_cast<int>(end)] : 0;
}

bool ExitStatusPerOutcome() {
  const char* asked = std::getenv("QUORVAL_EXIT");
  return asked != nullptr && std::strcmp(asked, "status") == 0;
}

UpdateRecord RecordOf(const UpdateAnswer& answer) {
  switch (answer.outcome) {
    case UpdateOutcome::kUpdated:
      return {Outcome::kUpdated, answer.result.return_code};
    case UpdateOutcome::kRefused:
      return {Outcome::kRefused, answer.result.return_code};
    case UpdateOutcome::kHttpError:
      return {Outcome::kHttpError, answer.http_status};
    case UpdateOutcome::kNoAnswer:
      return {Outcome::kNoAnswer, answer.http_status};
    case UpdateOutcome::kNoConnection:
      break;
  }
  return {Outcome::kConnectFailed, 0};
}

RunEnd EndAfter(Outcome outcome, bool sent) {
  if (outcome == Outcome::kUpdated) return sent ? RunEnd::kUpdated : RunEnd::kNothingDue;
  return outcome == Outcome::kRefused ? RunEnd::kRefused : RunEnd::kNotReached;
}

SendBar BarToSending(bool scheduled, const Settings& settings, LockTaken lock, const RunAddress& found) {
  // A scheduled run takes no lock without an account and learns no address without the lock, so
  // `found` is tested after both; otherwise kNoAddress could hide the real cause.
  if (scheduled && settings.UserName.Length() == 0) return SendBar::kNoAccount;
  if (scheduled && lock == LockTaken::kBusy) return SendBar::kFolderBusy;
  if (scheduled && lock == LockTaken::kNotWritable) return SendBar::kFolderClosed;
  if (!found.found) return SendBar::kNoAddress;
  return scheduled && IsNoNetworkAddress(found.address) ? SendBar::kNoNetwork : SendBar::kNone;
}

std::string_view ClosingLine(bool line_stood_alone) { return line_stood_alone ? std::string_view() : "Done."; }
