#include "schedule/run_state.h"
#include "schedule/send_decision.h"

#include <gtest/gtest.h>

#include <string>

#include "kept_state.h"
#include "state_file.h"

namespace {

// No field keeps its default, and the two times lie 600 seconds apart, so a field that is skipped
// or swapped with its neighbour shows in a comparison.
RunState Sample() {
  RunState state;
  state.address = "192.0.2.10";
  state.account = "demo";
  state.server = "update.quorval.net";
  state.settings_digest = 0x0123456789abcdefULL;
  state.updated_at = 1798057267;
  state.requested_at = 1798057867;
  state.outcome = Outcome::kRefused;
  state.code = 1011;
  state.backoff = 1800;
  return state;
}

std::string Format(const RunState& state) {
  char file[kStateFileMost];
  // FormatState fills the buffer while the arguments are evaluated, before the string copies from
  // it. Its count is needed because the buffer gets no terminating null.
  return {file, static_cast<std::size_t>(FormatState(state, file))};
}

// A file of these lines with the check that fits them, by the suite's own
// SipHash-2-4 of the format's key: the program's is not asked.
std::string Checked(const std::string& lines) {
  const unsigned char key[16] = {'q', 'u', 'o', 'r', 'v', 'a', 'l', '-', 's', 't', 'a', 't', 'e', '-', 'v', '1'};
  std::uint64_t check = SipHash24(key, lines);
  std::string hex(16, '0');
  // Fills the digits from the last to the first, four bits at a time: a check ending in 9e puts
  // 'e' at index 15 and '9' at index 14. Leading zeros stay, as the reader wants exactly 16
  // digits.
  for (int i = 15; i >= 0; --i, check >>= 4) hex[static_cast<std::size_t>(i)] = "0123456789abcdef"[check & 15];
  return lines + "check " + hex + "\n";
}

// Uses EXPECT rather than ASSERT, so one failure lists every field that differs.
void ExpectSame(const RunState& a, const RunState& b) {
  EXPECT_EQ(a.address.View(), b.address.View());
  EXPECT_EQ(a.account.View(), b.account.View());
  EXPECT_EQ(a.server.View(), b.server.View());
  EXPECT_EQ(a.settings_digest, b.settings_digest);
  EXPECT_EQ(a.updated_at, b.updated_at);
  EXPECT_EQ(a.requested_at, b.requested_at);
  EXPECT_EQ(a.outcome, b.outcome);
  EXPECT_EQ(a.code, b.code);
  EXPECT_EQ(a.backoff, b.backoff);
}

TEST(RunState, IsWrittenAsLinesAndReadBack) {
  // The literal pins the names, the order of the lines and the check's value, which a round trip
  // alone would not: a writer and reader changed together would still agree.
  EXPECT_EQ(Format(Sample()),
            "quorval-state 1\naddress 192.0.2.10\naccount demo\n"
            "server update.quorval.net\nsettings 0123456789abcdef\n"
            "updated 1798057267\nrequested 1798057867\noutcome refused 1011\n"
            "backoff 1800\ncheck c9ae5084b3a0b39e\n");
  RunState read;
  ASSERT_TRUE(ParseState(Format(Sample()), read));
  ExpectSame(read, Sample());
}

// A state file that version 0.01 wrote (src/schedule/testdata/state-1),
// kept in the tree: every later version reads it as it was meant, so that an
// upgrade forgets nothing. While format 1 is the one written, it is written
// byte for byte so; a change of the format needs a version line of its own,
// and this file must still read.
TEST(RunState, AStateFileOfFormatOneIsReadByEveryLaterVersion) {
  // ParseState wants a newline as the last byte, so the array's final byte has to stay out of the
  // string.
  const std::string kept(kKeptStateFormat1, sizeof kKeptStateFormat1 - 1);
  RunState read;
  ASSERT_TRUE(ParseState(kept, read));
  EXPECT_EQ(read.address.View(), "203.0.113.7");
  EXPECT_EQ(read.account.View(), "demo");
  EXPECT_EQ(read.server.View(), "update.quorval.net");
  EXPECT_EQ(read.settings_digest, 0x5f1d3c2b9a887766ULL);
  EXPECT_EQ(read.updated_at, 1798057267);
  EXPECT_EQ(read.requested_at, 1798057267);
  EXPECT_EQ(read.outcome, Outcome::kUpdated);
  EXPECT_EQ(read.code, 1015);
  EXPECT_EQ(read.backoff, 0);
  EXPECT_EQ(Format(read), kept);
}

TEST(RunState, AnyBytesOfTheTextsComeBackAndTheLargestFileFits) {
  RunState odd = Sample();
  // The explicit length of 9 carries the zero byte, where a plain C string would end. Six of the
  // nine bytes are written as %XX, so the text takes 3 + 6 * 3 = 21 bytes in the file.
  odd.account = std::string("a b%c\n\r\x00\xff", 9);
  odd.server = "";
  odd.outcome = Outcome::kHttpError;
  odd.code = -12;
  RunState read;
  ASSERT_TRUE(ParseState(Format(odd), read));
  ExpectSame(read, odd);
  RunState largest = Sample();
  largest.account = std::string(255, '\xff');
  largest.server = std::string(255, ' ');
  largest.outcome = Outcome::kConnectFailed;
  // Written as a subtraction because 2147483648 does not fit an int. This is the lowest code
  // DecodeOutcome accepts.
  largest.code = -2147483647 - 1;
  const std::string file = Format(largest);
  // Both long texts take 765 bytes and the whole file 1712. The writer drops bytes once its buffer
  // is full, so it is the parse below that shows nothing was lost.
  EXPECT_LE(file.size(), static_cast<std::size_t>(kStateFileMost));
  ASSERT_TRUE(ParseState(file, read));
  ExpectSame(read, largest);
  EXPECT_LT(Format(Sample()).size(), 256U);  // a usual file
}

// The reader's bound is the file's: one of exactly 2048 bytes reads, and one
// byte more in a text, with a check that fits, does not.
TEST(RunState, AFileOfTheBoundReadsAndOneByteMoreDoesNot) {
  RunState state = Sample();
  state.address = std::string(255, '\xff');  // 765 bytes in the file each
  state.account = std::string(255, '\xff');
  state.server = "";
  // With an empty server the file has 1695 bytes, which leaves 353 to fill.
  const std::size_t missing = 2048 - Format(state).size();
  // Bytes as %XX take three each; the server keeps room for one more byte.
  const std::size_t encoded = missing > 254 ? (missing - 254 + 1) / 2 : 0;
  state.server = std::string(encoded, '\xff') + std::string(missing - 3 * encoded, 's');
  const std::string file = Format(state);
  ASSERT_EQ(file.size(), 2048U);
  RunState read;
  ASSERT_TRUE(ParseState(file, read));
  ExpectSame(read, state);
  std::string lines = file.substr(0, file.rfind("check "));
  // The 8 skips "\nserver ", so the new byte starts the server's value. That text is then 254
  // bytes, still within its own limit, which leaves the file's size as the only reason to refuse
  // it.
  lines.insert(lines.find("\nserver ") + 8, "s");
  const std::string longer = Checked(lines);
  ASSERT_EQ(longer.size(), 2049U);
  EXPECT_FALSE(ParseState(longer, read));
  EXPECT_TRUE(ParseState(Checked(file.substr(0, file.rfind("check "))), read));  // the suite's check is the program's
}

TEST(RunState, EveryOutcomeIsReadBackAsItWasWritten) {
  for (const Outcome outcome : {Outcome::kUpdated, Outcome::kRefused, Outcome::kHttpError,
                                Outcome::kConnectFailed, Outcome::kNoAnswer}) {
    RunState state = Sample();
    state.outcome = outcome;
    RunState read;
    ASSERT_TRUE(ParseState(Format(state), read)) << static_cast<int>(outcome);
    EXPECT_EQ(read.outcome, outcome);
  }
  // A title that reads as a negative number is a refusal like any other:
  // its code comes back, and so its back-off holds.
  for (const std::int32_t code : {-1, 0, 2147483647, -2147483647 - 1}) {
    RunState refused = Sample();
    refused.code = code;
    refused.updated_at = BuildTime() + kDay;
    refused.requested_at = BuildTime() + 2 * kDay;
    RunState read;
    ASSERT_TRUE(ParseState(Format(refused), read)) << code;
    EXPECT_EQ(read.code, code);
    const ThisRun run{"192.0.2.10", "demo", "update.quorval.net", read.settings_digest, read.requested_at + 60};
    EXPECT_EQ(DecideSend(&read, run).reason, SendReason::kBackingOff) << code;
  }
  EXPECT_NE(Format([] {
              RunState silent = Sample();
              silent.outcome = Outcome::kNoAnswer;
              return silent;
            }()).find("\noutcome silent 1011\n"),
            std::string::npos);
}

TEST(RunState, AFileCutShortAtAnyByteOrDamagedInAnyByteIsNoState) {
  const std::string file = Format(Sample());
  RunState read;
  // Starts at the empty file and stops one short of the whole; the last cut removes just the final
  // newline.
  for (std::size_t length = 0; length < file.size(); ++length) {
    EXPECT_FALSE(ParseState(file.substr(0, length), read)) << "cut to " << length;
  }
  for (std::size_t at = 0; at < file.size(); ++at) {
    std::string damaged = file;
    // Flipping one bit always changes the byte: a newline becomes '*' and a letter changes case,
    // which the check's lower-case digits do not allow either.
    damaged[at] = static_cast<char>(damaged[at] ^ 0x20);
    EXPECT_FALSE(ParseState(damaged, read)) << "byte " << at;
  }
  // The added newline falls among the check's digits. In the doubled file the last check is
  // compared with a digest that also covers the first copy.
  EXPECT_FALSE(ParseState(file + "\n", read));
  EXPECT_FALSE(ParseState(file + file, read));
}

TEST(RunState, OnlyThisVersionsLinesInTheirFormsAreRead) {
  const std::string head =
      "quorval-state 1\naddress 192.0.2.10\naccount demo\nserver s\nsettings 0123456789abcdef\n";
  const std::string times = "updated 10\nrequested 20\n";
  const std::string tail = "outcome updated 1015\nbackoff 0\n";
  // A refused parse may leave this partly filled; only the returned flag is looked at here.
  RunState read;
  ASSERT_TRUE(
      ParseState(Checked(head + times + tail), read));  // the control: all lines well formed
  struct BadCase {
    const char* what;
    std::string lines;
  };
  // Each case departs from the control in one respect. In the first, substr(15) cuts off
  // "quorval-state 1" so that another version can stand there.
  const BadCase cases[] = {
      {"another version", "quorval-state 2" + (head + times + tail).substr(15)},
      {"lines in another order", head + "requested 20\nupdated 10\n" + tail},
      {"a line missing", head + "updated 10\n" + tail},
      {"a line more", head + times + tail + "extra 1\n"},
      {"an unknown outcome", head + times + "outcome maybe 1015\nbackoff 0\n"},
      {"a back-off past a day", head + times + "outcome refused 1011\nbackoff 86401\n"},
      {"a negative time", head + "updated -10\nrequested 20\n" + tail},
      {"a leading zero", head + "updated 010\nrequested 20\n" + tail},
      {"a blank in a text",
       "quorval-state 1\naddress 192.0.2.10\naccount de mo\nserver s\nsettings 0123456789abcdef\n" +
           times + tail},
      {"a byte written as %XX that needs none",
       "quorval-state 1\naddress 192.0.2.10\naccount %41\nserver s\nsettings 0123456789abcdef\n" +
           times + tail},
      {"lower-case %xx",
       "quorval-state 1\naddress 192.0.2.10\naccount %ff\nserver s\nsettings 0123456789abcdef\n" +
           times + tail},
      {"a short digest",
       "quorval-state 1\naddress 192.0.2.10\naccount demo\nserver s\nsettings 0123\n" + times +
           tail},
      {"a text past 255 bytes", "quorval-state 1\naddress 192.0.2.10\naccount " +
                                    std::string(256, 'a') +
                                    "\nserver s\nsettings 0123456789abcdef\n" + times + tail},
  };
  for (const BadCase& c : cases) EXPECT_FALSE(ParseState(Checked(c.lines), read)) << c.what;
}

}  // namespace
