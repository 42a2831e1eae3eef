#include "schedule/send_decision.h"

#include "text/text_number.h"

namespace {

bool SameRun(const RunState& state, const ThisRun& run) {
  return state.address.View() == run.address && state.account.View() == run.account &&
         state.server.View() == run.server && state.settings_digest == run.settings_digest;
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

UtcSeconds BuildTime() { return QUORVAL_BUILD_TIME; }

SendDecision DecideSend(const RunState* state, const ThisRun& run) {
  if (state == nullptr) return Send(SendReason::kNoState);
  if (!SameRun(*state, run)) return Send(SendReason::kChanged);
  if (run.now < BuildTime()) return {false, SendReason::kClockNotSet, 0};
  if (state->requested_at == kTimeUnknown && state->outcome != Outcome::kConnectFailed) {
    const UtcSeconds until = state->outcome == Outcome::kUpdated ? run.now + kRefreshAfter : run.now + state->backoff;
    return {false, SendReason::kTimeLearned, until};
  }
  if (state->updated_at > run.now || state->requested_at > run.now) {
    return Send(SendReason::kClockSetBack);
  }
  switch (state->outcome) {
    case Outcome::kConnectFailed:
      return Send(SendReason::kNeverReached);
    case Outcome::kUpdated: {
      const UtcSeconds due = state->updated_at + kRefreshAfter;
      if (run.now >= due) return Send(SendReason::kRefreshDue);
      return {false, SendReason::kUnchanged, due};
    }
    case Outcome::kRefused:
    case Outcome::kHttpError:
    case Outcome::kNoAnswer:
      break;
  }
  const UtcSeconds over = state->requested_at + state->backoff;
  if (run.now >= over) return Send(SendReason::kBackoffOver);
  return {false, SendReason::kBackingOff, over};
}

void RememberThisRun(RunState& state, bool remembered, const SendDecision& decision,
                     const ThisRun& run, Outcome outcome, std::int32_t code) {
  // A change of address, account, server or settings ends a back-off at once.
  const UtcSeconds backoff =
      remembered && decision.reason != SendReason::kChanged ? state.backoff : 0;
  if (!remembered) state.updated_at = 0;
  // A clock before the build is no time: the run's times are kept as unknown.
  const UtcSeconds now = run.now < BuildTime() ? kTimeUnknown : run.now;
  // A remembered time in the future was the clock's fault (a clock set ahead
  // by mistake): it counts from this run's own time, so that no clock voids
  // the back-off or the refresh.
  if (state.updated_at > now) state.updated_at = now;
  SetText(state.address, run.address);
  SetText(state.account, run.account);
  SetText(state.server, run.server);
  state.settings_digest = run.settings_digest;
  state.requested_at = now;
  state.outcome = outcome;
  state.code = code;
  switch (outcome) {
    case Outcome::kUpdated:
      state.updated_at = now;
      state.backoff = 0;
      break;
    case Outcome::kConnectFailed:  // the service never saw it: the back-off stands as it was
      state.backoff = backoff;
      break;
    case Outcome::kRefused:
    case Outcome::kHttpError:
    case Outcome::kNoAnswer:
      state.backoff = backoff == 0
                           ? kFirstBackoff
                           : (backoff >= kLongestBackoff / 2 ? kLongestBackoff : 2 * backoff);
      break;
  }
}

void LearnTheTime(RunState& state, UtcSeconds now) {
  if (state.outcome == Outcome::kUpdated && state.updated_at == kTimeUnknown) state.updated_at = now;
  state.requested_at = now;
}

namespace {

// A kept time, or the words for one that a clock that was no time left.
void AppendTime(ShortText& line, UtcSeconds time) {
  AppendText(line, time == kTimeUnknown ? std::string_view("a time the clock did not know") : UtcText(time).View());
}

}  // namespace

ShortText NothingSentLine(const RunState& state, const SendDecision& decision, std::string_view refusal) {
  ShortText line("Nothing sent: ");
  if (decision.reason == SendReason::kClockNotSet) {
    AppendText(line, "the clock is not set; until it is, only a change of address, account, server or settings is sent");
    return line;
  }
  if (state.outcome == Outcome::kUpdated) {
    AppendText(line, "the address is unchanged since the update at ");
    AppendTime(line, state.updated_at);
    AppendText(line, "; a refresh is due at ");
  } else if (state.outcome == Outcome::kNoAnswer) {
    AppendText(line, "the service did not answer at ");
    AppendTime(line, state.requested_at);
    AppendText(line, "; the next try is at ");
  } else if (state.outcome == Outcome::kRefused) {
    AppendText(line, "the service refused the update (");
    if (!refusal.empty()) {
      AppendText(line, "\"");
      AppendText(line, refusal);
      AppendText(line, "\", ");
    }
    AppendText(line, "return code ");
    AppendText(line, IntToText(state.code).View());
    AppendText(line, ") at ");
    AppendTime(line, state.requested_at);
    AppendText(line, "; the next try is at ");
  } else {
    AppendText(line, "the service answered HTTP error code ");
    AppendText(line, IntToText(state.code).View());
    AppendText(line, " at ");
    AppendTime(line, state.requested_at);
    AppendText(line, "; the next try is at ");
  }
  AppendText(line, UtcText(decision.until).View());
  return line;
}
