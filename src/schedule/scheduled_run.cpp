/*
 * Takes one scheduled run from its folder to a decision and back to disk. DecideThisRun loads the
 * salt, digests the settings under it, reads the state file and hands the result to DecideSend,
 * leaving all of it in the ScheduledRun. The text and the two keeping functions work from those
 * fields, so they come after it, on the same value.
 */
#include "schedule/scheduled_run.h"

#include "schedule/wall_clock.h"
#include "system/random_bytes.h"

namespace {

constexpr const char* kStateFile = "state";
constexpr const char* kSaltFile = "salt";

void TakeSalt(ScheduledRun& run) {
  // The spare byte keeps a longer file from passing for a salt: 17 bytes or more cannot count as
  // 16.
  unsigned char kept[kSipKeyBytes + 1];
  if (ReadStateFile(run.folder, kSaltFile, kept, sizeof kept) == kSipKeyBytes) {
    for (int i = 0; i < kSipKeyBytes; ++i) run.salt.bytes[i] = kept[i];
    return;
  }
  run.salt_is_new = true;
  run.salt_missing = !MakeRandomBytes(run.salt.bytes, kSipKeyBytes);
}

std::string_view StateFileRead(const ScheduledRun& run) {
  return {reinterpret_cast<const char*>(run.state_file), static_cast<std::size_t>(run.state_file_length)};
}

bool ReadState(ScheduledRun& run) {
  run.state_file_length = ReadStateFile(run.folder, kStateFile, run.state_file, kStateFileMost);
  // The length stays set when parsing fails, so KeepThisRun can still hand over a damaged file's
  // bytes as the previous ones.
  return run.state_file_length > 0 && ParseState(StateFileRead(run), run.state);
}

}  // namespace

bool OpenScheduledRun(ScheduledRun& run) { return OpenStateFolder(run.folder); }

std::uint64_t SettingsDigest(const SipKey& key, std::span<const std::string_view> settings) {
  SipHasher hasher(key);
  for (const std::string_view value : settings) {
    // The length marks where a value ends: "ab", "c" goes in as 2 a b 1 c, but "a", "bc" as 1 a 2
    // b c.
    hasher.AddByte(static_cast<unsigned char>(value.size()));
    hasher.Add(value);
  }
  return hasher.Finish();
}

SendDecision DecideThisRun(ScheduledRun& run, std::string_view address, std::string_view account,
                           std::string_view server, std::span<const std::string_view> settings) {
  TakeSalt(run);
  run.this_run = {address, account, server, SettingsDigest(run.salt, settings), WallClockSeconds()};
  // A new salt gives a digest that no state holds: that run sends.
  run.state_read = ReadState(run);
  run.decision = DecideSend(run.state_read ? &run.state : nullptr, run.this_run);
  return run.decision;
}

ShortText NothingSentText(const ScheduledRun& run, std::string_view refusal) {
  return NothingSentLine(run.state, run.decision, refusal);
}

bool KeepLearnedTime(ScheduledRun& run, StateFault& fault) {
  char file[kStateFileMost];
  LearnTheTime(run.state, run.this_run.now);
  const int length = FormatState(run.state, file);
  const std::string_view previous = StateFileRead(run);
  return ReplaceStateFile(run.folder, kStateFile, std::string_view(file, static_cast<std::size_t>(length)), &previous,
                          fault);
}

bool KeepThisRun(ScheduledRun& run, Outcome outcome, std::int32_t code, StateFault& fault) {
  if (run.salt_missing) {
    fault = {"making the salt", 0};
    return false;
  }
  const std::string_view salt_bytes(reinterpret_cast<const char*>(run.salt.bytes), kSipKeyBytes);
  // The salt goes first: were a state stored and its salt lost, the next run's digest would
  // differ, and it would send as changed despite a back-off.
  if (run.salt_is_new && !ReplaceStateFile(run.folder, kSaltFile, salt_bytes, nullptr, fault)) return false;
  run.salt_is_new = false;
  char file[kStateFileMost];
  RememberThisRun(run.state, run.state_read, run.decision, run.this_run, outcome, code);
  const int length = FormatState(run.state, file);
  const std::string_view previous = StateFileRead(run);
  // An empty file, length 0, still counts as previous content; a negative length gives null.
  return ReplaceStateFile(run.folder, kStateFile, std::string_view(file, static_cast<std::size_t>(length)),
                          run.state_file_length >= 0 ? &previous : nullptr, fault);
}
