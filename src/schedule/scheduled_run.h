// A scheduled run's state across runs: read and decided on before any
// connection, kept after a run that sent. Without a state folder a run is
// not scheduled and sends, as a run at a console always does. All that a
// scheduled run knows is one value, which the update run holds and hands to
// each step: the decision, the line of a run that sends nothing, the keeping.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "schedule/send_decision.h"
#include "schedule/state_folder.h"
#include "text/siphash.h"

struct ScheduledRun {
  StateFolder folder;
  // The salt is made once and kept beside the state; a new one is written
  // only with the first state that uses it.
  SipKey salt{};
  bool salt_is_new = false;
  bool salt_missing = false;  // a new salt was wanted and the system gave no random bytes
  RunState state;
  bool state_read = false;
  // The state file's bytes as they were read, put back should its replacement fail halfway.
  unsigned char state_file[kStateFileMost] = {};
  int state_file_length = -1;
  ThisRun this_run;
  SendDecision decision{true, SendReason::kNoState, 0};
};

// Whether this run is scheduled, from its environment: its state folder then
// stands in `run`.
bool OpenScheduledRun(ScheduledRun& run);

// Decides from the state in the folder, at the wall clock's time, for the
// address, account and server this run would send (texts that live as long
// as the run). The settings' values are remembered only by their digest
// under the folder's own random salt.
SendDecision DecideThisRun(ScheduledRun& run, std::string_view address, std::string_view account,
                           std::string_view server, std::span<const std::string_view> settings);

// The line of a run that sends nothing, after DecideThisRun said so, with
// the service's words for the kept return code of a refusal.
ShortText NothingSentText(const ScheduledRun& run, std::string_view refusal);

// After a run that sent (or tried to): the state for the next run, written
// whole or not at all. False, with the step that failed, when it could not be.
bool KeepThisRun(ScheduledRun& run, Outcome outcome, std::int32_t code, StateFault& fault);

// After a run that learned the times of one under a clock that was no time
// (DecideThisRun said kTimeLearned): the state with this run's time, written
// whole or not at all.
bool KeepLearnedTime(ScheduledRun& run, StateFault& fault);

// The digest of the settings' values under a salt, each value with its length.
std::uint64_t SettingsDigest(const SipKey& key, std::span<const std::string_view> settings);
