// Whether a scheduled run sends its update, from what the last one that sent
// left behind. Providers block clients that send the same address again and
// again, and those that keep retrying a refused account or a failing service;
// they expect a refresh about once a month.
#pragma once

#include "schedule/run_state.h"

constexpr UtcSeconds kRefreshAfter = 28 * kDay;

// The source's date (its last changelog entry's, SOURCE_DATE_EPOCH): a wall
// clock before it is no time at all, as a router's without a battery shows
// 1970 until NTP sets it. Such a run decides on what changed alone, and keeps
// its times as unknown: the run after it with a true clock counts the refresh
// and the back-off from its own time.
UtcSeconds BuildTime();
// The time kept for a request made under a clock that was no time.
constexpr UtcSeconds kTimeUnknown = 0;
constexpr UtcSeconds kFirstBackoff = 30 * kMinute;
constexpr UtcSeconds kLongestBackoff = kDay;

// This run, as far as it is known before any connection; the texts are the
// run's own, which live as long as the run.
struct ThisRun {
  std::string_view address;
  std::string_view account;
  std::string_view server;
  std::uint64_t settings_digest = 0;
  UtcSeconds now = 0;
};

enum class SendReason : std::uint8_t {
  kNoState,      // send: nothing (readable) remembered
  kChanged,       // send: the address, account, server or settings differ
  kClockSetBack,  // send: a remembered time lies in the future
  kNeverReached,  // send: the last run could not connect
  kRefreshDue,    // send: the last update is 28 days old
  kBackoffOver,   // send: the wait after a refusal or an HTTP error has passed
  kUnchanged,     // nothing: updated, and nothing changed since
  kBackingOff,    // nothing: refused or failed, and the wait goes on
  kClockNotSet,   // nothing: the clock is no time, and nothing changed
  kTimeLearned,   // nothing: the last run's clock was no time; its times are this run's, kept
};

struct SendDecision {
  bool send;
  SendReason reason;
  UtcSeconds until;  // when nothing is sent: the time from which a run sends again
};

// `state` is null when there is none.
SendDecision DecideSend(const RunState* state, const ThisRun& run);

// Turns the state into what a run that sent leaves behind for the next, given
// how its request ended; `remembered` says whether it held one before.
void RememberThisRun(RunState& state, bool remembered, const SendDecision& decision,
                     const ThisRun& run, Outcome outcome, std::int32_t code);

// The times of a run under a clock that was no time become this run's: the
// refresh falls due 28 days from it, and a back-off runs from it.
void LearnTheTime(RunState& state, UtcSeconds now);

// The report line of a run that sends nothing: why, and until when. A run
// held back after a refusal names it as the report did: `refusal` is the
// service's words for the kept return code, empty for a code it has none for.
ShortText NothingSentLine(const RunState& state, const SendDecision& decision, std::string_view refusal = {});
