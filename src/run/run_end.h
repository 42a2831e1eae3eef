// How a complete run ended, as a scheduler reads it from the exit status.
// The bare program exits 0 after every complete run, as its callers have
// always relied on; QUORVAL_EXIT=status in the environment (the units, the
// Windows task's launcher and the container image set it) asks for a status
// per outcome instead, so that a failed update shows as a failed job.
#pragma once

#include <cstdint>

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
