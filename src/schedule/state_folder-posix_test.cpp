// The state folder on real files, and each step of a replacement failing the
// way a full or failing disk makes it fail, through the system call table.
#include "schedule/state_folder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <chrono>
#include <thread>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "system/system_calls-posix.h"

namespace {

namespace fs = std::filesystem;

// The folder the environment names, as the last Name() opened it.
StateFolder open_folder;
bool OpenNamedFolder() {
  open_folder = StateFolder{};
  return OpenStateFolder(open_folder);
}

std::string Contents(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

class StateFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        fs::temp_directory_path() / ("quorval-state-" + std::to_string(std::random_device()()));
    fs::create_directories(folder_);
    Name(folder_.string());
  }
  void TearDown() override {
    ::unsetenv("STATE_DIRECTORY");
    fs::remove_all(folder_);
  }
  static bool Name(const std::string& value) {
    ::setenv("STATE_DIRECTORY", value.c_str(), 1);
    return OpenNamedFolder();
  }
  void Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }
  static std::string Read(const char* name, int most = 64) {
    unsigned char buffer[64];
    const int length = ReadStateFile(open_folder, name, buffer, most);
    return length < 0
               ? "(none)"
               : std::string(reinterpret_cast<char*>(buffer), static_cast<std::size_t>(length));
  }
  // The folder's file names, sorted.
  std::string Names() const {
    std::string names;
    for (const auto& entry : fs::directory_iterator(folder_))
      names += entry.path().filename().string() + " ";
    return names;
  }
  fs::path folder_;
};

TEST_F(StateFolderTest, TheFirstNamedFolderIsTheStateFolder) {
  EXPECT_TRUE(Name(folder_.string() + ":/elsewhere:/more"));
  Put("state", "kept");
  EXPECT_EQ(Read("state"), "kept");
  EXPECT_FALSE(Name(""));
  EXPECT_FALSE(Name(":/elsewhere"));
  ::unsetenv("STATE_DIRECTORY");
  EXPECT_FALSE(OpenNamedFolder());
}

TEST_F(StateFolderTest, OnlyARegularFileWithinItsBoundIsRead) {
  Put("exact", std::string(64, 'x'));
  Put("too-long", std::string(65, 'x'));
  Put("empty", "");
  Put("other", "another file's bytes");
  fs::create_directory(folder_ / "directory");
  ASSERT_EQ(::mkfifo((folder_ / "fifo").c_str(), 0600), 0);
  fs::create_symlink(folder_ / "other", folder_ / "link");
  EXPECT_EQ(Read("exact"), std::string(64, 'x'));
  EXPECT_EQ(Read("too-long"), "(none)");
  EXPECT_EQ(Read("empty"), "");
  EXPECT_EQ(Read("absent"), "(none)");
  EXPECT_EQ(Read("directory"), "(none)");
  EXPECT_EQ(Read("fifo"), "(none)");  // never waited on
  EXPECT_EQ(Read("link"), "(none)");  // never followed
}

TEST_F(StateFolderTest, AReplacementIsWholePrivateAndLeavesNoTwin) {
  Put("state", "old");
  StateFault fault;
  ASSERT_TRUE(ReplaceStateFile(open_folder, "state", "new state", nullptr, fault)) << fault.step;
  EXPECT_EQ(Contents(folder_ / "state"), "new state");
  struct stat status {};
  ASSERT_EQ(::stat((folder_ / "state").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600U);
  EXPECT_EQ(Names(), "state ");
  // A twin left by a stopped run trips nothing.
  Put("state.new", "half");
  ASSERT_TRUE(ReplaceStateFile(open_folder, "state", "newer", nullptr, fault)) << fault.step;
  EXPECT_EQ(Contents(folder_ / "state"), "newer");
  EXPECT_EQ(Names(), "state ");
  // A symbolic link in the file's place is replaced, never written through.
  Put("other", "untouched");
  fs::remove(folder_ / "state");
  fs::create_symlink(folder_ / "other", folder_ / "state");
  ASSERT_TRUE(ReplaceStateFile(open_folder, "state", "state", nullptr, fault)) << fault.step;
  EXPECT_EQ(Contents(folder_ / "other"), "untouched");
  EXPECT_EQ(Contents(folder_ / "state"), "state");
}

// A tmpfs after a reboot, or a folder never made: it is made, with its
// parents, for its owner alone; a folder that is there keeps its mode.
TEST_F(StateFolderTest, AFolderThatIsNotThereIsMadeWithItsParents) {
  const fs::path made = folder_ / "var" / "lib" / "quorval";
  // A hotplug script's umask: the folders above the state's are the system's.
  const mode_t umask_before = ::umask(077);
  ASSERT_TRUE(Name(made.string() + "/"));
  StateFault fault;
  ASSERT_TRUE(ReplaceStateFile(open_folder, "state", "new", nullptr, fault)) << fault.step;
  EXPECT_EQ(Contents(made / "state"), "new");
  struct stat status {};
  ASSERT_EQ(::stat(made.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700U);
  for (const fs::path& above : {folder_ / "var", folder_ / "var" / "lib"}) {
    ASSERT_EQ(::stat(above.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0755U) << above;
  }
  ::umask(umask_before);
  ASSERT_EQ(::chmod(made.c_str(), 0750), 0);
  ASSERT_TRUE(Name(made.string()));
  ASSERT_EQ(::stat(made.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0750U);
}

// The kernel's lock, held here through a file description of the test's
// own, as another run holds it: a run waits for it up to its bound, and
// takes it once it is let go; a run lets go of it before it ends.
TEST_F(StateFolderTest, OneRunAtATimeHoldsTheFolder) {
  const int other = ::open((folder_ / "lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX), 0);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(LockStateFolder(open_folder, 300).taken, LockTaken::kBusy);
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(300));
  EXPECT_LT(waited, std::chrono::milliseconds(1300));
  UnlockStateFolder(open_folder);
  std::thread release([other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ::close(other);  // as a run's end lets go of it
  });
  EXPECT_EQ(LockStateFolder(open_folder, 5000).taken, LockTaken::kHeld);
  release.join();
  const int next = ::open((folder_ / "lock").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(next, 0);
  EXPECT_NE(::flock(next, LOCK_EX | LOCK_NB), 0) << "the lock was not held";
  UnlockStateFolder(open_folder);
  EXPECT_EQ(::flock(next, LOCK_EX | LOCK_NB), 0) << "the lock was not let go";
  ::close(next);
  UnlockStateFolder(open_folder);  // twice is once
}

int lock_error = 0;
int FailingLockOpen(int folder, const char* name, int flags, mode_t mode) {
  if (std::strcmp(name, "lock") == 0) return errno = lock_error, -1;
  return ::openat(folder, name, flags, mode);
}

// A folder that cannot be made, or whose lock file cannot be made in it (a
// read-only mount, a full disk, another user's folder), is one the run
// cannot keep its state in: it says why, and whether the folder's owner is
// the reason.
TEST_F(StateFolderTest, AFolderWhoseLockCannotBeMadeCannotBeWritten) {
  Put("file", "");
  ASSERT_TRUE(Name((folder_ / "file" / "state").string()));
  FolderLock lock = LockStateFolder(open_folder, 0);
  EXPECT_EQ(lock.taken, LockTaken::kNotWritable);
  EXPECT_EQ(lock.error, ENOTDIR);
  EXPECT_FALSE(lock.owner_is_cause);
  const struct {
    int error;
    uid_t owner;
    bool owner_is_cause;
  } cases[] = {
      {EROFS, ::geteuid(), false},        // a read-only mount
      {ENOSPC, ::geteuid(), false},       // a full disk
      {EACCES, ::geteuid(), false},       // the run's own folder, made read-only
      {EACCES, ::geteuid() + 4321, true},  // another user's
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Name(folder_.string()));
    if (c.owner != ::geteuid() && ::chown(folder_.c_str(), c.owner, static_cast<gid_t>(-1)) != 0) continue;
    SystemCalls calls = Sys;
    calls.openat = FailingLockOpen;
    lock_error = c.error;
    {
      const ScopedSystemCalls faulty(calls);
      lock = LockStateFolder(open_folder, 0);
    }
    EXPECT_EQ(lock.taken, LockTaken::kNotWritable) << c.error;
    EXPECT_EQ(lock.error, c.error);
    EXPECT_EQ(lock.owner_is_cause, c.owner_is_cause) << c.error << " " << c.owner;
    EXPECT_EQ(lock.run_user, ::geteuid());
    ASSERT_EQ(::chown(folder_.c_str(), ::geteuid(), static_cast<gid_t>(-1)), 0);
  }
}

int FailingMkdir(const char* /*path*/, mode_t /*mode*/) { return errno = EACCES, -1; }

TEST_F(StateFolderTest, AFolderThatCannotBeMadeIsAFaultToTell) {
  SystemCalls calls = Sys;
  calls.mkdir = FailingMkdir;
  {
    const ScopedSystemCalls faulty(calls);
    Name((folder_ / "absent").string());
  }
  EXPECT_FALSE(fs::exists(folder_ / "absent"));
  EXPECT_EQ(Read("state"), "(none)");
  StateFault fault;
  EXPECT_FALSE(ReplaceStateFile(open_folder, "state", "new", nullptr, fault));
  EXPECT_STREQ(fault.step, "opening the folder");
  EXPECT_EQ(fault.error, EACCES);
  // Under a file, no folder can be made.
  Put("file", "");
  Name((folder_ / "file" / "state").string());
  EXPECT_FALSE(ReplaceStateFile(open_folder, "state", "new", nullptr, fault));
  EXPECT_EQ(fault.error, ENOTDIR);
}

// Faults by call: the Nth call of a kind fails with an error, or takes only a
// few bytes.
int fail_open = 0;
int fail_fsync = 0;  // counted over the file's flush and the folder's
int fail_rename = 0;
int fail_write = 0;
int short_writes = 0;
int interrupted_writes = 0;
int opens = 0;
int fsyncs = 0;
int writes = 0;

int FaultyOpen(int folder, const char* name, int flags, mode_t mode) {
  if (++opens == fail_open) return errno = EACCES, -1;
  return ::openat(folder, name, flags, mode);
}
int FaultyFsync(int fd) {
  if (++fsyncs == fail_fsync) return errno = EIO, -1;
  return ::fsync(fd);
}
int FaultyRename(int from_folder, const char* from, int to_folder, const char* to) {
  if (fail_rename != 0) return errno = EXDEV, -1;
  return ::renameat(from_folder, from, to_folder, to);
}
ssize_t FaultyWrite(int fd, const void* bytes, size_t length) {
  ++writes;
  if (writes <= interrupted_writes) return errno = EINTR, -1;
  if (writes == fail_write) return errno = ENOSPC, -1;
  if (short_writes != 0) return ::write(fd, bytes, std::min<size_t>(length, 3));
  return ::write(fd, bytes, length);
}

struct FaultCase {
  const char* what;
  int open, fsync, rename, write, short_writes, interrupted;
  const char* step;  // empty: the replacement succeeds
  int error;
};

TEST_F(StateFolderTest, EveryFailedStepLeavesTheOldFileByteForByte) {
  const FaultCase cases[] = {
      {"the temporary file cannot be made", 1, 0, 0, 0, 0, 0, "creating", EACCES},
      {"the first write fails", 0, 0, 0, 1, 0, 0, "writing", ENOSPC},
      {"a short write, then the disk is full", 0, 0, 0, 3, 1, 0, "writing", ENOSPC},
      {"the file's flush fails", 0, 1, 0, 0, 0, 0, "flushing", EIO},
      {"the rename fails", 0, 0, 1, 0, 0, 0, "renaming", EXDEV},
      {"the folder's flush fails", 0, 2, 0, 0, 0, 0, "flushing the folder", EIO},
      {"interrupted writes are written again", 0, 0, 0, 0, 0, 2, "", 0},
      {"short writes are continued", 0, 0, 0, 0, 1, 0, "", 0},
  };
  const std::string state = "a state of some forty bytes, written whole";
  for (const bool had_old : {true, false}) {
    for (const FaultCase& c : cases) {
      fs::remove_all(folder_);
      fs::create_directories(folder_);
      Name(folder_.string());
      if (had_old) Put("state", "old state");
      opens = fsyncs = writes = 0;
      fail_open = c.open, fail_fsync = c.fsync, fail_rename = c.rename, fail_write = c.write;
      short_writes = c.short_writes, interrupted_writes = c.interrupted;
      SystemCalls faulty = Sys;
      faulty.openat = FaultyOpen;
      faulty.fsync = FaultyFsync;
      faulty.renameat = FaultyRename;
      faulty.write = FaultyWrite;
      StateFault fault;
      bool replaced = false;
      {
        const ScopedSystemCalls faults(faulty);
        const std::string_view old = "old state";
        replaced = ReplaceStateFile(open_folder, "state", state, had_old ? &old : nullptr, fault);
      }
      const bool should = *c.step == '\0';
      EXPECT_EQ(replaced, should) << c.what;
      EXPECT_STREQ(fault.step, c.step) << c.what;
      EXPECT_EQ(fault.error, c.error) << c.what;
      const std::string left = had_old ? "old state" : "(none)";
      EXPECT_EQ(Read("state"), should ? state : left)
          << c.what << (had_old ? "" : ", no old file");
      EXPECT_EQ(Names(), should || had_old ? "state " : "") << c.what;
    }
  }
}

// A read of a state file that fails gives no file, at once; an interrupted
// read goes on.
int failing_reads = 0;
int read_error = 0;
ssize_t FaultyRead(int fd, void* buffer, size_t length) {
  if (failing_reads > 0) {
    --failing_reads;
    return errno = read_error, -1;
  }
  return ::read(fd, buffer, length);
}

TEST_F(StateFolderTest, AReadThatFailsIsNoFileAndAnInterruptedOneGoesOn) {
  Put("state", "state");
  SystemCalls faulty = Sys;
  faulty.read = FaultyRead;
  const ScopedSystemCalls faults(faulty);
  failing_reads = 1, read_error = EIO;
  EXPECT_EQ(Read("state"), "(none)");
  EXPECT_EQ(failing_reads, 0);
  failing_reads = 3, read_error = EINTR;
  EXPECT_EQ(Read("state"), "state");
}

}  // namespace
