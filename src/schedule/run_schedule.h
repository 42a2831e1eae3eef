// A scheduled run's memory across runs: read and decided on before any
// connection, kept after a run that sent. Without a state folder a run is
// not scheduled and sends, as a run at a console always does.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "schedule/send_decision.h"
#include "schedule/siphash.h"
#include "schedule/state_folder.h"

// Whether this run is scheduled: reads the environment once.
bool RunIsScheduled();

// Decides from the memory in the state folder, at the wall clock's time, for
// the address, account and server this run would send (texts that live as
// long as the run). The settings' values are remembered only by their digest
// under the folder's own random salt.
SendDecision DecideThisRun(std::string_view address, std::string_view account,
                           std::string_view server,
                           std::initializer_list<std::string_view> settings);

// The line of a run that sends nothing, after DecideThisRun said so.
ShortText NothingSentText();

// After a run that sent (or tried to): the memory for the next run, written
// whole or not at all. False, with the step that failed, when it could not be.
bool KeepThisRun(Outcome outcome, std::int32_t code, StateFault& fault);

// The digest of the settings' values under a salt, each value with its length.
std::uint64_t SettingsDigest(const SipKey& key, std::initializer_list<std::string_view> settings);
