#include <fcntl.h>
#include <sys/stat.h>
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
    opened = OpenSettingsFile("quorval.ini", file, error) == SettingsFileKind::kFile;
  }
  EXPECT_TRUE(opened);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(settings_opens, 3);
  if (opened) CloseSettingsFile(file);
  fs::current_path(before);
  fs::remove_all(folder);
}

int RefusedSettingsOpen(int /*folder*/, const char* /*name*/, int /*flags*/, mode_t /*mode*/) {

  return errno = EACCES, -1;
}

// What stands under the name is told apart: only a regular file is read;
// a directory, a FIFO or a device is named as what it is, never waited on;
// nothing at all, or a link that leads nowhere, is no file; a file that is
// there but refused is named with the reason.
TEST(SettingsFile, WhatStandsUnderTheNameIsToldApart) {
  const fs::path before = fs::current_path();
  const fs::path folder = fs::temp_directory_path() / ("quorval-kind-" + std::to_string(std::random_device()()));
  using K = SettingsFileKind;
  const struct {
    const char* what;
    bool (*make)();
    K kind;
  } cases[] = {
      {"a file", [] { return static_cast<bool>(std::ofstream("quorval.ini") << "username: demo\n"); }, K::kFile},
      {"nothing", [] { return true; }, K::kNone},
      {"a dangling link", [] { return ::symlink("absent", "quorval.ini") == 0; }, K::kNone},
      {"a directory", [] { return ::mkdir("quorval.ini", 0700) == 0; }, K::kDirectory},
      {"a FIFO", [] { return ::mkfifo("quorval.ini", 0600) == 0; }, K::kNotAFile},
      {"a device", [] { return ::symlink("/dev/null", "quorval.ini") == 0; }, K::kNotAFile},
  };
  for (const auto& c : cases) {
    fs::create_directories(folder);
    fs::current_path(folder);
    ASSERT_TRUE(c.make()) << c.what;
    SettingsFileHandle file = -1;
    int error = -1;
    EXPECT_EQ(OpenSettingsFile("quorval.ini", file, error), c.kind) << c.what;
    EXPECT_EQ(error, 0) << c.what;
    if (c.kind == K::kFile) CloseSettingsFile(file);
    fs::current_path(before);
    fs::remove_all(folder);
  }
  fs::create_directories(folder);
  fs::current_path(folder);
  std::ofstream("quorval.ini") << "username: demo\n";
  SystemCalls calls = Sys;
  calls.openat = RefusedSettingsOpen;
  SettingsFileHandle file = -1;
  int error = 0;
  {
    const ScopedSystemCalls refused(calls);
    EXPECT_EQ(OpenSettingsFile("quorval.ini", file, error), K::kUnreadable);
  }
  EXPECT_EQ(error, EACCES);
  fs::current_path(before);
  fs::remove_all(folder);
}

}  // namespace
