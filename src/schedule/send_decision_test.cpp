#include "schedule/send_decision.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "schedule/scheduled_run.h"

namespace {

// Well after any release's build time, before which a clock is no time.
constexpr UtcSeconds kThen = 1924287667;  // 2030-12-23 20:21:07 UTC
// Two days past the 28-day refresh, so a state updated then would be due at kThen if its age alone
// decided.
constexpr UtcSeconds kLongAgo = kThen - 30 * kDay;
// The rules' times, written out here rather than taken from the code, so
// that a change of a rule shows here too: the refresh after 28 days, the
// first back-off of half an hour, the longest of a day.
constexpr UtcSeconds kTwentyEightDays = 2419200;
constexpr UtcSeconds kHalfAnHour = 1800;
constexpr UtcSeconds kOneDay = 86400;

// The state that RunAt matches in address, account, server and digest. DecideSend compares those
// four before it looks at times, so a value changed here must change there too, or the cases end
// as kChanged.
RunState Updated() {
  RunState state;
  state.address = "192.0.2.10";
  state.account = "demo";
  state.server = "update.quorval.net";
  state.settings_digest = 77;
  state.updated_at = kThen;
  state.requested_at = kThen;
  state.outcome = Outcome::kUpdated;
  state.code = 1015;
  return state;
}

// Only the update moves to kLongAgo; the request stays at kThen, and the back-off counts from the
// request. With 1800 seconds of back-off the wait ends at kThen + 1800, although the update is 30
// days old.
RunState Failed(Outcome outcome, std::int32_t code, UtcSeconds backoff) {
  RunState state = Updated();
  state.updated_at = kLongAgo;  // past the refresh: a back-off still holds
  state.outcome = outcome;
  state.code = code;
  state.backoff = backoff;
  return state;
}

// `after` counts from kThen, not from 1970, and may be negative: -1 gives a clock one second
// before the remembered request.
ThisRun RunAt(UtcSeconds after) {
  return {"192.0.2.10", "demo", "update.quorval.net", 77, kThen + after};
}

template <typename Change>
ThisRun RunWith(UtcSeconds after, Change change) {
  // The change comes last, so it can override whatever RunAt set, the time included.
  ThisRun run = RunAt(after);
  change(run);
  return run;
}

// `line` also carries the expected decision: an empty one means that the run must send, so a case
// that sends nothing has to spell out its whole report line.
struct DecisionCase {
  const char* what;
  std::optional<RunState> state;
  ThisRun run;
  SendReason reason;
  std::string line;  // the report line of a run that sends nothing
};

TEST(SendDecision, SendsOnAChangeARefreshOrAnEndedBackoffAndOtherwiseSaysWhyNot) {
  const DecisionCase cases[] = {
      {"no state", std::nullopt, RunAt(600), SendReason::kNoState, ""},
      {"nothing changed", Updated(), RunAt(600), SendReason::kUnchanged,
       "Nothing sent: the address is unchanged since the update at 2030-12-23 20:21:07 UTC; "
       "a refresh is due at 2031-01-20 20:21:07 UTC"},
      {"another address", Updated(), RunWith(600, [](ThisRun& r) { r.address = "192.0.2.11"; }),
       SendReason::kChanged, ""},
      {"another account", Updated(), RunWith(600, [](ThisRun& r) { r.account = "demo2"; }),
       SendReason::kChanged, ""},
      {"another server", Updated(), RunWith(600, [](ThisRun& r) { r.server = "127.0.0.1"; }),
       SendReason::kChanged, ""},
      {"other settings", Updated(), RunWith(600, [](ThisRun& r) { r.settings_digest = 78; }),
       SendReason::kChanged, ""},
      {"a second before the refresh", Updated(), RunAt(kTwentyEightDays - 1), SendReason::kUnchanged,
       "Nothing sent: the address is unchanged since the update at 2030-12-23 20:21:07 UTC; "
       "a refresh is due at 2031-01-20 20:21:07 UTC"},
      {"28 days after the update", Updated(), RunAt(kTwentyEightDays), SendReason::kRefreshDue, ""},
      {"the clock set back before the update", Updated(), RunAt(-1), SendReason::kClockSetBack, ""},
      {"the clock set back before the request", Failed(Outcome::kRefused, 1011, kHalfAnHour),
       RunAt(-60), SendReason::kClockSetBack, ""},
      {"the last run could not connect", Failed(Outcome::kConnectFailed, 0, 0), RunAt(60),
       SendReason::kNeverReached, ""},
      {"within the back-off of a refusal", Failed(Outcome::kRefused, 1011, kHalfAnHour),
       RunAt(kHalfAnHour - 1), SendReason::kBackingOff,
       "Nothing sent: the service refused the update (return code 1011) at 2030-12-23 20:21:07 "
       "UTC; "
       "the next try is at 2030-12-23 20:51:07 UTC"},
      {"the back-off of a refusal over", Failed(Outcome::kRefused, 1011, kHalfAnHour),
       RunAt(kHalfAnHour), SendReason::kBackoffOver, ""},
      {"within the back-off of an HTTP error", Failed(Outcome::kHttpError, 500, 2 * kHour),
       RunAt(kHour), SendReason::kBackingOff,
       "Nothing sent: the service answered HTTP error code 500 at 2030-12-23 20:21:07 UTC; "
       "the next try is at 2030-12-23 22:21:07 UTC"},
      {"within the back-off after no answer", Failed(Outcome::kNoAnswer, 0, kHalfAnHour),
       RunAt(60), SendReason::kBackingOff,
       "Nothing sent: the service did not answer at 2030-12-23 20:21:07 UTC; "
       "the next try is at 2030-12-23 20:51:07 UTC"},
      {"the back-off after no answer over", Failed(Outcome::kNoAnswer, 0, kHalfAnHour),
       RunAt(kHalfAnHour), SendReason::kBackoffOver, ""},
      {"an unknown return code backs off", Failed(Outcome::kRefused, 0, kHalfAnHour), RunAt(60),
       SendReason::kBackingOff,
       "Nothing sent: the service refused the update (return code 0) at 2030-12-23 20:21:07 UTC; "
       "the next try is at 2030-12-23 20:51:07 UTC"},
      {"a refusal 28 days after the last update still backs off",
       Failed(Outcome::kRefused, 1011, kHalfAnHour), RunAt(60), SendReason::kBackingOff,
       "Nothing sent: the service refused the update (return code 1011) at 2030-12-23 20:21:07 "
       "UTC; "
       "the next try is at 2030-12-23 20:51:07 UTC"},
      {"a new password ends the back-off", Failed(Outcome::kRefused, 1011, kOneDay),
       RunWith(60, [](ThisRun& r) { r.settings_digest = 78; }), SendReason::kChanged, ""},
  };
  for (const DecisionCase& c : cases) {
    const RunState* state = c.state ? &*c.state : nullptr;
    const SendDecision decision = DecideSend(state, c.run);
    EXPECT_EQ(decision.reason, c.reason) << c.what;
    EXPECT_EQ(decision.send, c.line.empty()) << c.what;
    if (!decision.send) {
      EXPECT_EQ(NothingSentLine(*state, decision).View(), c.line) << c.what;
    }
  }
}

// The last two fields are what the next state must hold after the request ended with `outcome`.
// The other checked values are compared with the run and the outcome themselves.
struct AfterCase {
  const char* what;
  std::optional<RunState> state;
  ThisRun run;
  Outcome outcome;
  UtcSeconds updated_at;
  UtcSeconds backoff;
};

TEST(SendDecision, TheBackoffStartsAtHalfAnHourDoublesToADayAndEndsWithAChangeOrAnUpdate) {
  // A day after kThen is enough for even the longest back-off to have ended, and too early for the
  // refresh of an update made at kThen.
  const ThisRun later = RunAt(kDay);
  const ThisRun changed = RunWith(kDay, [](ThisRun& r) { r.address = "192.0.2.11"; });
  // The wait doubles until half a day or more is reached, and then becomes a day: 4 hours give 8,
  // but 16 give 24 rather than 32. The changed address drops the remembered 4 hours first, so its
  // refusal starts again at 1800 seconds.
  const AfterCase cases[] = {
      {"a first update", std::nullopt, later, Outcome::kUpdated, later.now, 0},
      {"a first refusal", std::nullopt, later, Outcome::kRefused, 0, kHalfAnHour},
      {"a refusal after an update", Updated(), later, Outcome::kRefused, kThen, kHalfAnHour},
      {"a second refusal", Failed(Outcome::kRefused, 1011, kHalfAnHour), later, Outcome::kRefused,
       kLongAgo, 2 * kHalfAnHour},
      {"an HTTP error after a refusal", Failed(Outcome::kRefused, 1011, 4 * kHour), later,
       Outcome::kHttpError, kLongAgo, 8 * kHour},
      {"the longest back-off", Failed(Outcome::kHttpError, 500, 16 * kHour), later,
       Outcome::kHttpError, kLongAgo, kOneDay},
      {"it stays at a day", Failed(Outcome::kHttpError, 500, kOneDay), later,
       Outcome::kHttpError, kLongAgo, kOneDay},
      {"a failed connection keeps the back-off", Failed(Outcome::kRefused, 1011, 4 * kHour), later,
       Outcome::kConnectFailed, kLongAgo, 4 * kHour},
      {"an update ends it", Failed(Outcome::kRefused, 1011, 4 * kHour), later, Outcome::kUpdated,
       later.now, 0},
      {"a change ends it", Failed(Outcome::kRefused, 1011, 4 * kHour), changed, Outcome::kRefused,
       kLongAgo, kHalfAnHour},
  };
  for (const AfterCase& c : cases) {
    const RunState* state = c.state ? &*c.state : nullptr;
    // The refusal after an update gets kUnchanged here, yet is recorded all the same.
    // RememberThisRun does not look at `send`; of the decision it uses only whether the reason is
    // kChanged.
    const SendDecision decision = DecideSend(state, c.run);
    // Without a remembered state the work starts from a default one, and the false passed for
    // `remembered` makes RememberThisRun clear its update time and ignore its back-off.
    RunState next = c.state.value_or(RunState{});
    RememberThisRun(next, state != nullptr, decision, c.run, c.outcome, 1011);
    EXPECT_EQ(next.address.View(), c.run.address) << c.what;
    EXPECT_EQ(next.requested_at, c.run.now) << c.what;
    EXPECT_EQ(next.outcome, c.outcome) << c.what;
    EXPECT_EQ(next.updated_at, c.updated_at) << c.what;
    EXPECT_EQ(next.backoff, c.backoff) << c.what;
  }
}

// Runs every 10 minutes from `start`, each answered with `outcome` when it
// sends: which of them sent, as a string of 's' and '-'.
std::string RunsEveryTenMinutes(RunState& state, UtcSeconds start, int runs, Outcome outcome) {
  std::string sent;
  for (int i = 0; i < runs; ++i) {
    // RunAt adds kThen back, so the run's clock reads `start` plus ten minutes for each run before
    // it.
    const ThisRun run = RunAt(start - kThen + UtcSeconds{i} * 10 * kMinute);
    const SendDecision decision = DecideSend(&state, run);
    sent += decision.send ? 's' : '-';
    // A run that sends nothing leaves the state untouched, so the wait keeps counting from the
    // last run that sent.
    if (decision.send) RememberThisRun(state, true, decision, run, outcome, 500);
  }
  return sent;
}

// A clock can be set ahead by mistake: a remembered time in the future makes
// one run send, and from then on the back-off and the refresh count from
// that run.
TEST(SendDecision, AWrongClockNeverVoidsTheBackoffOrTheRefresh) {
  constexpr UtcSeconds kTenYearsOn = kThen + UtcSeconds{10} * 365 * kDay;
  RunState ahead = Updated();
  ahead.updated_at = kTenYearsOn;
  ahead.requested_at = kTenYearsOn;
  EXPECT_EQ(RunsEveryTenMinutes(ahead, kThen, 7, Outcome::kHttpError), "s--s---");
  EXPECT_EQ(ahead.updated_at, kThen);  // counted from the run that sent
  EXPECT_EQ(ahead.backoff, 2 * kHalfAnHour);

  RunState updated = Updated();
  updated.updated_at = kTenYearsOn;
  updated.requested_at = kTenYearsOn;
  EXPECT_EQ(RunsEveryTenMinutes(updated, kThen, 3, Outcome::kUpdated), "s--");
  const SendDecision refresh = DecideSend(&updated, RunAt(kTwentyEightDays));
  EXPECT_EQ(refresh.reason, SendReason::kRefreshDue);
}

// A router boots with its clock in 1970 until NTP sets it. A clock before
// the program was made is no time: such a run sends on a change alone, never
// for a refresh or an ended back-off, and keeps its times as unknown; the
// first run with a true clock counts them from its own time, sending nothing.
TEST(SendDecision, AClockBeforeTheBuildIsNoTime) {
  ASSERT_GT(kThen, BuildTime());
  constexpr UtcSeconds kIn1970 = 600;
  RunState refused = Failed(Outcome::kRefused, 1014, kHalfAnHour);
  EXPECT_EQ(RunsEveryTenMinutes(refused, kIn1970, 7, Outcome::kRefused), "-------");
  EXPECT_EQ(refused.backoff, kHalfAnHour);
  const SendDecision held = DecideSend(&refused, RunAt(kIn1970 - kThen));
  EXPECT_EQ(held.reason, SendReason::kClockNotSet);
  EXPECT_EQ(NothingSentLine(refused, held).View(),
            "Nothing sent: the clock is not set; until it is, only a change of address, account, server or settings "
            "is sent");

  // A new address under that clock is sent, and kept without a time.
  RunState state = Updated();
  const ThisRun moved = RunWith(kIn1970 - kThen, [](ThisRun& run) { run.address = "192.0.2.11"; });
  const SendDecision sends = DecideSend(&state, moved);
  ASSERT_TRUE(sends.send);
  RememberThisRun(state, true, sends, moved, Outcome::kUpdated, 1015);
  EXPECT_EQ(state.updated_at, kTimeUnknown);
  EXPECT_EQ(state.requested_at, kTimeUnknown);
  ThisRun again = moved;
  again.now += 10 * kMinute;
  EXPECT_EQ(DecideSend(&state, again).reason, SendReason::kClockNotSet) << "the same address again";

  // NTP sets the clock: the same address is not sent again, and the refresh
  // falls due 28 days after this first true time, not after 1970.
  const ThisRun true_clock = RunWith(kDay, [](ThisRun& run) { run.address = "192.0.2.11"; });
  const SendDecision learned = DecideSend(&state, true_clock);
  EXPECT_FALSE(learned.send);
  EXPECT_EQ(learned.reason, SendReason::kTimeLearned);
  EXPECT_EQ(learned.until, true_clock.now + kTwentyEightDays);
  EXPECT_EQ(NothingSentLine(state, learned).View(),
            "Nothing sent: the address is unchanged since the update at a time the clock did not know; a refresh "
            "is due at 2031-01-21 20:21:07 UTC");
  LearnTheTime(state, true_clock.now);
  EXPECT_EQ(state.updated_at, true_clock.now);
  ThisRun later = true_clock;
  later.now += kTwentyEightDays - kMinute;
  EXPECT_EQ(DecideSend(&state, later).reason, SendReason::kUnchanged);
  later.now += kMinute;
  EXPECT_EQ(DecideSend(&state, later).reason, SendReason::kRefreshDue);

  // A refusal under that clock: the back-off runs from the first true time.
  RunState refused_then = Updated();
  RememberThisRun(refused_then, true, {true, SendReason::kChanged, 0}, RunAt(kIn1970 - kThen), Outcome::kRefused, 1011);
  EXPECT_EQ(refused_then.requested_at, kTimeUnknown);
  const SendDecision waits = DecideSend(&refused_then, RunAt(kDay));
  EXPECT_EQ(waits.reason, SendReason::kTimeLearned);
  EXPECT_EQ(waits.until, kThen + kDay + kHalfAnHour);
}

TEST(SettingsDigest, EveryByteOfThePasswordAndEveryBoundaryCounts) {
  const SipKey salt{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}};
  const std::string password = "s3cret-pw with \xff bytes";
  const std::uint64_t digest = SettingsDigest(salt, {{"demo", password, "0"}});
  for (std::size_t at = 0; at < password.size(); ++at) {
    std::string other = password;
    // Flipping the lowest bit is the smallest change a byte can have, and it leaves the length
    // alone, so a differing digest shows that the byte itself was taken in.
    other[at] = static_cast<char>(other[at] ^ 1);
    EXPECT_NE(SettingsDigest(salt, {{"demo", other, "0"}}), digest) << "byte " << at;
  }
  // Joined together, both lists give the same bytes, since the password's first letter only moves
  // to the end of the account. The lengths taken into the digest are what tells them apart.
  EXPECT_NE(SettingsDigest(salt, {{"demos", password.substr(1), "0"}}),
            digest);  // a byte moved across
  EXPECT_NE(SettingsDigest(salt, {{"demo", password, "1"}}), digest);
  SipKey other_salt = salt;
  other_salt.bytes[0] = 0;
  EXPECT_NE(SettingsDigest(other_salt, {{"demo", password, "0"}}), digest);
  // The same salt and values must give the same digest again, or every scheduled run would look
  // like a change of settings and send.
  EXPECT_EQ(SettingsDigest(salt, {{"demo", password, "0"}}), digest);
}

}  // namespace
