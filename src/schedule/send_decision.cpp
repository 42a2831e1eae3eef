#include "schedule/send_decision.h"

#include "text/text_number.h"

namespace {

bool SameRun(const RunMemory& memory, const ThisRun& run) {
  return memory.address.View() == run.address && memory.account.View() == run.account &&
         memory.server.View() == run.server && memory.settings_digest == run.settings_digest;
}

// A text set in place: a whole ShortText copied is 256 bytes, however short.
void SetText(ShortText& text, std::string_view value) {
  text.length = 0;
  AppendText(text, value);
}

constexpr SendDecision Send(SendReason reason) {
  return {true, reason, 0};
}

}  // namespace

SendDecision DecideSend(const RunMemory* memory, const ThisRun& run) {
  if (memory == nullptr) return Send(SendReason::kNoMemory);
  if (!SameRun(*memory, run)) return Send(SendReason::kChanged);
  if (memory->updated_at > run.now || memory->requested_at > run.now) {
    return Send(SendReason::kClockSetBack);
  }
  switch (memory->outcome) {
    case Outcome::kConnectFailed:
      return Send(SendReason::kNeverReached);
    case Outcome::kUpdated: {
      const UtcSeconds due = memory->updated_at + kRefreshAfter;
      if (run.now >= due) return Send(SendReason::kRefreshDue);
      return {false, SendReason::kUnchanged, due};
    }
    case Outcome::kRefused:
    case Outcome::kHttpError:
    case Outcome::kNoAnswer:
      break;
  }
  const UtcSeconds over = memory->requested_at + memory->backoff;
  if (run.now >= over) return Send(SendReason::kBackoffOver);
  return {false, SendReason::kBackingOff, over};
}

void RememberThisRun(RunMemory& memory, bool remembered, const SendDecision& decision,
                     const ThisRun& run, Outcome outcome, std::int32_t code) {
  // A change of address, account, server or settings ends a back-off at once.
  const UtcSeconds backoff =
      remembered && decision.reason != SendReason::kChanged ? memory.backoff : 0;
  if (!remembered) memory.updated_at = 0;
  // A remembered time in the future was the clock's fault (a router boots in
  // 1970, a clock is set ahead by mistake): it counts from this run's own
  // time, so that no clock voids the back-off or the refresh.
  if (memory.updated_at > run.now) memory.updated_at = run.now;
  SetText(memory.address, run.address);
  SetText(memory.account, run.account);
  SetText(memory.server, run.server);
  memory.settings_digest = run.settings_digest;
  memory.requested_at = run.now;
  memory.outcome = outcome;
  memory.code = code;
  switch (outcome) {
    case Outcome::kUpdated:
      memory.updated_at = run.now;
      memory.backoff = 0;
      break;
    case Outcome::kConnectFailed:  // the service never saw it: the back-off stands as it was
      memory.backoff = backoff;
      break;
    case Outcome::kRefused:
    case Outcome::kHttpError:
    case Outcome::kNoAnswer:
      memory.backoff = backoff == 0
                           ? kFirstBackoff
                           : (backoff >= kLongestBackoff / 2 ? kLongestBackoff : 2 * backoff);
      break;
  }
}

ShortText NothingSentLine(const RunMemory& memory, const SendDecision& decision) {
  ShortText line("Nothing sent: ");
  if (decision.reason == SendReason::kUnchanged) {
    AppendText(line, "the address is unchanged since the update at ");
    AppendText(line, UtcText(memory.updated_at).View());
    AppendText(line, "; a refresh is due at ");
  } else if (memory.outcome == Outcome::kNoAnswer) {
    AppendText(line, "the service did not answer at ");
    AppendText(line, UtcText(memory.requested_at).View());
    AppendText(line, "; the next try is at ");
  } else {
    const bool refused = memory.outcome == Outcome::kRefused;
    AppendText(line, refused ? "the service refused the update (return code "
                             : "the service answered HTTP error code ");
    AppendText(line, IntToText(memory.code).View());
    AppendText(line, refused ? ") at " : " at ");
    AppendText(line, UtcText(memory.requested_at).View());
    AppendText(line, "; the next try is at ");
  }
  AppendText(line, UtcText(decision.until).View());
  return line;
}
