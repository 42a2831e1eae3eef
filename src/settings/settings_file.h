// The settings file as the platform opens and reads it.
#pragma once

#include <cstdint>

using SettingsFileHandle = std::intptr_t;

// What stands under the settings file's name.
enum class SettingsFileKind : std::uint8_t {
  kFile,        // a regular file, open for reading
  kNone,        // nothing (or a link that leads nowhere)
  kDirectory,   // a directory, as docker makes one for a bind mount whose file is missing
  kNotAFile,    // POSIX: a FIFO, a socket or a device, which is never waited on or read
  kUnreadable,  // a file that is there but cannot be opened: `error` says why
};

// Read-only, shared with other programs for reading and writing: `file` is
// set for kFile alone. kUnreadable carries the system's error code in
// `error` (another owner's file, a mounted secret, a locked file).
SettingsFileKind OpenSettingsFile(const char* name, SettingsFileHandle& file, int& error);

// Bytes read into the buffer, 0 at the end of the file, -1 with `error` set on failure.
int ReadSettingsFile(SettingsFileHandle file, unsigned char* buffer, int size, int& error);

void CloseSettingsFile(SettingsFileHandle file);

// Who may read the file: its permission bits, whether the run owns it, and
// whose it is, with the run's own group, for the note that says how to keep
// it to its reader.
struct SettingsFileAccess {
  unsigned mode = 0;
  bool owned_by_run = true;
  std::uint32_t owner = 0;
  std::uint32_t run_group = 0;
};

// Whether others than the file's owner can read it (the group or the rest),
// and who may; never on Windows, where the profile decides.
bool OthersCanReadSettingsFile(SettingsFileHandle file, SettingsFileAccess& access);

// The rule, given the file's permission bits, whether the run owns it, and
// whether the run is in the file's group. Another user's file that the run
// reads through its group, and the rest cannot, is as meant: a cluster
// mounts its Secrets so (0440 root:GROUP, fsGroup), and chmod 600 cannot be
// followed there.
constexpr bool OthersCanRead(unsigned mode, bool owned_by_run, bool in_files_group) {
  if ((mode & 04U) != 0) return true;
  if ((mode & 040U) == 0) return false;
  return owned_by_run || !in_files_group;
}
