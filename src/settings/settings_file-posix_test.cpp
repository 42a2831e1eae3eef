#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "settings/settings_file.h"
#include "system/system_calls-posix.h"

namespace {

namespace fs = std::filesystem;

// The platform's openat, after `settings_open_interruptions` settings_opens that a signal broke off.
int settings_open_interruptions = 0;
int settings_opens = 0;
int InterruptedSettingsOpen(int folder, const char* name, int flags, mode_t mode) {
  ++settings_opens;
  if (settings_open_interruptions > 0) {
    --settings_open_interruptions;
    errno = EINTR;
    return -1;
  }
  return ::openat(folder, name, flags, mode);
}

// An open that a signal interrupts (as on a FUSE file system) is made again,
// and the file is read as if nothing had happened.
TEST(SettingsFile, AnInterruptedOpenIsMadeAgain) {
  const fs::path before = fs::current_path();
  const fs::path folder = fs::temp_directory_path() / ("quorval-open-" + std::to_string(std::random_device()()));
  fs::create_directories(folder);
  fs::current_path(folder);
  std::ofstream("quorval.ini") << "username: demo\n";
  SystemCalls calls = Sys;
  calls.openat = InterruptedSettingsOpen;
  settings_open_interruptions = 2;
  settings_opens = 0;
  SettingsFileHandle file = 0;
  int error = -1;
  bool opened = false;
  {
    const ScopedSystemCalls interrupted(calls);
    opened = OpenSettingsFile("quorval.ini", file, error);
  }
  EXPECT_TRUE(opened);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(settings_opens, 3);
  if (opened) CloseSettingsFile(file);
  fs::current_path(before);
  fs::remove_all(folder);
}

}  // namespace
