#include "run/run_rules.h"

#include <gtest/gtest.h>

#include "net/socket_calls.h"

namespace {

UpdateAnswer Answer(UpdateOutcome outcome, std::int32_t http_status, std::int32_t return_code) {
  UpdateAnswer answer;
  answer.outcome = outcome;
  answer.http_status = http_status;
  answer.result.return_code = return_code;
  return answer;
}

// An update that went out: what the state keeps of it, how the run ends,
// what its status says with QUORVAL_EXIT=status and without, and what the
// health check hears.
TEST(RunRules, AnUpdateThatWentOutEndsTheRunByWhatTheServiceDid) {
  struct Case {
    const char* what;
    UpdateAnswer answer;
    Outcome kept;
    std::int32_t code;
    RunEnd end;
    int status;
    bool went_well;
  };
  const Case cases[] = {
      {"updated", Answer(UpdateOutcome::kUpdated, 200, 1015), Outcome::kUpdated, 1015, RunEnd::kUpdated, 0, true},
      {"refused", Answer(UpdateOutcome::kRefused, 200, 1002), Outcome::kRefused, 1002, RunEnd::kRefused, 2, false},
      {"an HTTP error", Answer(UpdateOutcome::kHttpError, 503, 0), Outcome::kHttpError, 503, RunEnd::kNotReached, 3,
       false},
      {"no answer", Answer(UpdateOutcome::kNoAnswer, 0, 0), Outcome::kNoAnswer, 0, RunEnd::kNotReached, 3, false},
      {"no connection", Answer(UpdateOutcome::kNoConnection, 0, 0), Outcome::kConnectFailed, 0, RunEnd::kNotReached,
       3, false},
  };
  for (const Case& c : cases) {
    const UpdateRecord record = RecordOf(c.answer);
    EXPECT_EQ(record.outcome, c.kept) << c.what;
    EXPECT_EQ(record.code, c.code) << c.what;
    const RunEnd end = EndAfter(record.outcome, true);
    EXPECT_EQ(end, c.end) << c.what;
    EXPECT_EQ(ExitStatusOf(end, true), c.status) << c.what;
    EXPECT_EQ(ExitStatusOf(end, false), 0) << c.what;
    EXPECT_EQ(RunWentWell(end), c.went_well) << c.what;
  }
}

// A run held back ends as the update it waits after did, and one whose last
// update went through has nothing due: the same mapping, with no news.
TEST(RunRules, ARunHeldBackEndsAsTheUpdateItWaitsAfter) {
  struct Case {
    Outcome kept;
    RunEnd end;
    int status;
  };
  const Case cases[] = {
      {Outcome::kUpdated, RunEnd::kNothingDue, 0},      {Outcome::kRefused, RunEnd::kRefused, 2},
      {Outcome::kHttpError, RunEnd::kNotReached, 3},    {Outcome::kConnectFailed, RunEnd::kNotReached, 3},
      {Outcome::kNoAnswer, RunEnd::kNotReached, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EndAfter(c.kept, false), c.end) << static_cast<int>(c.kept);
    EXPECT_EQ(ExitStatusOf(EndAfter(c.kept, false), true), c.status) << static_cast<int>(c.kept);
  }
  EXPECT_EQ(ExitStatusOf(RunEnd::kCannotSend, true), 4);
}

// The account comes first, then the state folder, then the address; a
// console run is barred by no address it found.
TEST(RunRules, WhatBarsARunFromSending) {
  Settings with_account;
  with_account.UserName = "demo";
  const Settings without_account;
  const RunAddress public_address{true, ParseAddress("203.0.113.7"), {}};
  const RunAddress none{false, 0, "the interface wan has no IPv4 address"};
  const RunAddress no_network{true, 0, {}};  // 0.0.0.0: a machine without a network
  struct Case {
    const char* what;
    bool scheduled;
    const Settings& settings;
    LockTaken lock;
    const RunAddress& found;
    SendBar bar;
  };
  const Case cases[] = {
      {"a scheduled run with all it needs", true, with_account, LockTaken::kHeld, public_address, SendBar::kNone},
      {"no account", true, without_account, LockTaken::kHeld, none, SendBar::kNoAccount},
      {"no account, whatever the folder", true, without_account, LockTaken::kBusy, public_address,
       SendBar::kNoAccount},
      {"a folder held past the wait", true, with_account, LockTaken::kBusy, none, SendBar::kFolderBusy},
      {"a folder that cannot be written", true, with_account, LockTaken::kNotWritable, public_address,
       SendBar::kFolderClosed},
      {"no address", true, with_account, LockTaken::kHeld, none, SendBar::kNoAddress},
      {"no network", true, with_account, LockTaken::kHeld, no_network, SendBar::kNoNetwork},
      {"a console run sends the empty account", false, without_account, LockTaken::kHeld, public_address,
       SendBar::kNone},
      {"a console run sends what it found", false, with_account, LockTaken::kHeld, no_network, SendBar::kNone},
      {"a console run without an address", false, without_account, LockTaken::kHeld, none, SendBar::kNoAddress},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BarToSending(c.scheduled, c.settings, c.lock, c.found), c.bar) << c.what;
  }
}

TEST(RunRules, TheReportEndsWithDoneUnlessItsOneLineStoodAlone) {
  EXPECT_EQ(ClosingLine(false), "Done.");
  EXPECT_EQ(ClosingLine(true), "");
}

}  // namespace
