// The folder a scheduled run keeps its state in, as the platform reaches it.
// A run is scheduled when its environment names a folder in STATE_DIRECTORY,
// as systemd does from StateDirectory=; systemd may name several, separated
// by colons, and the first is this program's (on Windows, where a colon
// belongs to a drive, the whole value is the folder).
#pragma once

#include <cstdint>
#include <string_view>

struct StateFolder {
  static constexpr int kNameMost = 4096;
  std::intptr_t handle = -1;  // POSIX: the open folder
  std::intptr_t lock = -1;    // the lock file, while this run holds it
  int error = 0;              // why it could not be opened or made
  bool too_long = false;
  char name[kNameMost + 1] = {};  // as named (UTF-8 on Windows), for messages
};

// From the environment; false when it names no folder. A folder that is not
// there is made, with the parents it needs (on POSIX for its owner alone). A
// folder that is named but cannot be opened or made still makes the run a
// scheduled one: its files then read as absent and cannot be replaced.
bool OpenStateFolder(StateFolder& folder);

// One run at a time decides on the folder's state and keeps it: the run
// takes the folder's lock, the file "lock" in it, before it learns the
// address it would send, and lets go of it once the state is kept. The lock
// is the kernel's (flock on POSIX, LockFileEx on Windows), which lets go of
// it when the process ends however it ends, so a killed run never blocks a
// later one. A second run waits for it up to `bound_ms`.
enum class LockTaken : std::uint8_t {
  kHeld,         // this run holds it (or the file system takes no locks: nothing to guard)
  kBusy,         // another run held it past the bound
  kNotWritable,  // the folder, or the lock file in it, cannot be made or opened for writing
};
struct FolderLock {
  LockTaken taken = LockTaken::kHeld;
  int error = 0;  // kNotWritable: the system's reason
  // POSIX: the folder is another user's, and so the reason; this run's user
  // is the one that must be able to write it.
  bool owner_is_cause = false;
  std::uint32_t run_user = 0;
};
FolderLock LockStateFolder(StateFolder& folder, std::int32_t bound_ms);
void UnlockStateFolder(StateFolder& folder);

// A file of the folder read whole into the buffer: its byte count, or -1 when
// it is absent, unreadable, larger than `most` bytes or no regular file. A
// symbolic link is never followed.
int ReadStateFile(const StateFolder& folder, const char* name, unsigned char* buffer, int most);

// The step at which replacing a file failed, and the system's error code.
struct StateFault {
  const char* step = "";
  int error = 0;
};

// Replaces a file of the folder whole, or leaves it as it was: the new file
// (NAME.new) written beside it, flushed to the disk, renamed over it, and the
// folder flushed. Readable and writable by the owner alone. `previous` holds
// the bytes the file had, to put back should the folder's flush fail once the
// new file stands; null when it had none worth keeping (the new file is then
// taken away).
bool ReplaceStateFile(const StateFolder& folder, const char* name, std::string_view bytes,
                      const std::string_view* previous, StateFault& fault);
