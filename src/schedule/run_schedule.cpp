/*
 * Decides whether a scheduled run has to send and stores what came of it for the next one. The
 * functions share file-scope variables instead of passing them along: DecideThisRun fills the
 * salt, this_run, memory and decision, which NothingSentText and KeepThisRun read afterwards, so
 * it must run first. RunIsScheduled opens the state folder and so comes before all three.
 */
#include "schedule/run_schedule.h"

namespace {

constexpr const char* kMemoryFile = "state";
constexpr const char* kSaltFile = "salt";

enum class Scheduled : std::uint8_t { kUnknown, kNo, kYes };
Scheduled scheduled = Scheduled::kUnknown;

// The salt is made once and kept beside the memory; a new one is written
// only with the first memory that uses it.
SipKey salt{};
bool salt_is_new = false;
bool salt_made = true;

RunMemory memory;
bool memory_read = false;
// The memory file's bytes as they were read, put back should its replacement fail halfway.
unsigned char memory_file[kMemoryFileMost];
int memory_file_length = -1;
ThisRun this_run;
SendDecision decision{true, SendReason::kNoMemory, 0};

void TakeSalt() {
  // One byte more than a key, so that a longer file does not pass for a salt by its first bytes.
  unsigned char kept[kSipKeyBytes + 1];
  if (ReadStateFile(kSaltFile, kept, sizeof kept) == kSipKeyBytes) {
    for (int i = 0; i < kSipKeyBytes; ++i) salt.bytes[i] = kept[i];
    return;
  }
  salt_is_new = true;
  // A failure here does not stop the decision; KeepThisRun reports it and then writes nothing.
  salt_made = MakeRandomBytes(salt.bytes, kSipKeyBytes);
}

std::string_view MemoryFileRead() {
  return {reinterpret_cast<const char*>(memory_file), static_cast<std::size_t>(memory_file_length)};
}

bool ReadMemory() {
  memory_file_length = ReadStateFile(kMemoryFile, memory_file, kMemoryFileMost);
  // The length is tested first, since MemoryFileRead would cast a negative one to a huge size.
  return memory_file_length > 0 && ParseMemory(MemoryFileRead(), memory);
}

}  // namespace

bool RunIsScheduled() {
  if (scheduled == Scheduled::kUnknown)
    scheduled = OpenStateFolder() ? Scheduled::kYes : Scheduled::kNo;
  return scheduled == Scheduled::kYes;
}

std::uint64_t SettingsDigest(const SipKey& key, std::initializer_list<std::string_view> settings) {
  SipHasher hasher(key);
  for (const std::string_view value : settings) {
    // The length keeps neighbours apart: "ab", "c" goes in as 2 a b 1 c, but "a", "bc" as 1 a 2 b
    // c.
    hasher.AddByte(static_cast<unsigned char>(value.size()));
    hasher.Add(value);
  }
  return hasher.Finish();
}

SendDecision DecideThisRun(std::string_view address, std::string_view account,
                           std::string_view server,
                           std::initializer_list<std::string_view> settings) {
  TakeSalt();
  this_run = {address, account, server, SettingsDigest(salt, settings), WallClockSeconds()};
  // A new salt gives a digest that no memory holds: that run sends.
  memory_read = ReadMemory();
  decision = DecideSend(memory_read ? &memory : nullptr, this_run);
  return decision;
}

ShortText NothingSentText() {
  return NothingSentLine(memory, decision);
}

bool KeepThisRun(Outcome outcome, std::int32_t code, StateFault& fault) {
  if (!salt_made) {
    fault = {"making the salt", 0};
    return false;
  }
  const std::string_view salt_bytes(reinterpret_cast<const char*>(salt.bytes), kSipKeyBytes);
  // The salt goes first, so that no stored memory holds a digest whose salt was never written.
  if (salt_is_new && !ReplaceStateFile(kSaltFile, salt_bytes, nullptr, fault)) return false;
  salt_is_new = false;
  char file[kMemoryFileMost];
  RememberThisRun(memory, memory_read, decision, this_run, outcome, code);
  const int length = FormatMemory(memory, file);
  const std::string_view previous = MemoryFileRead();
  return ReplaceStateFile(kMemoryFile, std::string_view(file, static_cast<std::size_t>(length)),
                          memory_file_length >= 0 ? &previous : nullptr, fault);
}
