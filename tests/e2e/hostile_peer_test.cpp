// Whatever answers on port 80 is untrusted: no reply may crash the run, hang
// it past its bounds or change what it does beyond the one report line.
#include <numeric>
#include <string>
#include <vector>

#include "service_fixture.h"

namespace {

using std::chrono::milliseconds;
using Kind = Behaviour::Kind;

const std::string kUnknown = "Unknown return code, check for client updates (";

// The report line after "Contacted successfully": the HTTP error line or, on
// status 200, the answer line.
std::string Outcome(const std::vector<std::string>& lines) {
  if (lines.size() == 8) return lines[6];
  if (lines.size() == 9) return lines[7];
  return "a report of " + std::to_string(lines.size()) + " lines";
}

struct HostileCase {
  const char* what;
  Behaviour behaviour;
  std::string outcome;  // how the outcome line begins
  milliseconds at_least;
  milliseconds below;
};

TEST_F(ServiceTest, HostileRepliesEndWithinTheirBounds) {
  std::vector<ReplyPart> trickle;
  trickle.reserve(64);
  for (const char byte : std::string("HTTP/1.0 200 OK\r\n\r\n<TITLE>1015</TITLE>\r\n")) {
    trickle.push_back({100, std::string(1, byte)});
  }
  std::string many_headers = "HTTP/1.0 200 OK\r\n";
  for (int i = 0; i < 250; ++i) many_headers += "X-Header: " + std::to_string(i) + "\r\n";
  const HostileCase cases[] = {
      {"a reply of 1 MB", Canned({{0, Ok(std::string(1 << 20, 'x'))}}),
       kBullet + "Server returned \"" + kUnknown + ")\"", milliseconds(0), milliseconds(1000)},
      // A byte every 100 ms: the capture ends 1 s after the first, inside the status line.
      {"a reply trickled a byte at a time", Canned(trickle, true),
       kBullet + "Server returned HTTP error code 0", milliseconds(1000), milliseconds(1800)},
      {"a status line of 300 bytes", Canned({{0, "HTTP/1.0 200 " + std::string(287, 'x') + "\r\n\r\n<TITLE>1015</TITLE>\r\n"}}),
       kBullet + "Server returned \"Updated successfully\"", milliseconds(0), milliseconds(1000)},
      // No empty line within 201 header lines: the title scan starts at the 202nd,
      // and the header lines it meets fill the work text, so the title line finds no room.
      {"250 header lines", Canned({{0, many_headers + "\r\n<TITLE>1015</TITLE>\r\n"}}),
       kBullet + "Server returned \"" + kUnknown + ")\"", milliseconds(0), milliseconds(1000)},
      {"a reset after the request", {Kind::kReset, {}, false},
       kBullet + "Server returned HTTP error code 0", milliseconds(0), milliseconds(1000)},
      {"a peer that never reads", {Kind::kNeverRead, {}, false},
       kBullet + "Server returned HTTP error code 0", milliseconds(15250), milliseconds(16000)},
  };
  for (const HostileCase& c : cases) {
    const RunResult result = RunAgainst(c.behaviour, kDemo);
    EXPECT_EQ(result.exit_code, 0) << c.what;
    EXPECT_EQ(Outcome(lines_).substr(0, c.outcome.size()), c.outcome) << c.what << "\n" << result.out;
    EXPECT_EQ(lines_.back(), kBullet + "Done.") << c.what;
    EXPECT_GE(result.elapsed, c.at_least) << c.what;
    EXPECT_LT(SinceConnected(), c.below) << c.what;
  }
}

// Every byte value in the status line and inside the title: the run always
// ends with a report of 8 or 9 lines, quickly, and shows at most a bounded title.
TEST_F(ServiceTest, EveryByteValueInTheStatusLineAndTheTitle) {
  // Behind qemu or wine each run pays the launcher's start as well, several
  // times the program's own time: a sample of the bytes that mean something to
  // the reader stands for the rest there, and the unit suite reads every byte
  // on that processor.
  std::vector<int> bytes(256);
  std::iota(bytes.begin(), bytes.end(), 0);
  if (TargetIsLaunched()) bytes = {0, 9, 10, 13, 26, 32, 34, 36, 43, 45, 48, 60, 62, 127, 128, 254, 255};
  // 768 runs: a program built with the sanitizers spends half of each at its
  // exit, looking for leaks, which the reply's bytes cannot change (reading a
  // reply allocates nothing). Every other case still looks; this one checks
  // the reading itself, byte by byte. Other builds ignore the setting.
  const RunOptions options{{"127.0.0.1"}, Output::kPipe, milliseconds(30000), {"ASAN_OPTIONS=detect_leaks=0"}};
  for (const int b : bytes) {
    const std::string byte(1, static_cast<char>(b));
    for (const std::string& reply : {"HTTP/1.0 2" + byte + "0 OK\r\n\r\n<TITLE>1015</TITLE>\r\n",
                                     Ok("<TITLE>10" + byte + "15</TITLE>\r\n"),
                                     Ok("<TITLE>" + byte + "</TITLE>\r\n")}) {
      const RunResult result = RunAgainst(Canned({{0, reply}}), kDemo, options);
      EXPECT_EQ(result.exit_code, 0) << "byte " << b;
      EXPECT_TRUE(lines_.size() == 8 || lines_.size() == 9) << "byte " << b << "\n" << result.out;
      EXPECT_EQ(lines_.empty() ? "" : lines_.back(), kBullet + "Done.") << "byte " << b;
      EXPECT_LT(result.since_output, milliseconds(2000)) << "byte " << b;
    }
  }
}

TEST_F(ServiceTest, ATitleWithAReturnByteIsReadAcrossTheLineEnd) {
  RunAgainst(Canned({{0, Ok("<TITLE>10\r15</TITLE>\r\n")}}), kDemo);
  EXPECT_EQ(Outcome(lines_), kBullet + "Server returned \"Updated successfully\"");
}

}  // namespace
