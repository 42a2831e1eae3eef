// Whole runs against the local update service: each case pairs what the
// service does with the exact request it must receive and the report the
// user must see.
#include <string>
#include <vector>

#include "service_fixture.h"

namespace {

using std::chrono::milliseconds;
using Kind = Behaviour::Kind;

const std::string kContacted = kBullet + "Contacted successfully, running CGI";
const std::string kParsing = kBullet + "CGI run successfully, parsing return code";

// The five lines up to "Contacting:" come before these four, so a run that gets an answer reports
// nine lines.
std::vector<std::string> Answered(const std::string& message) {
  return {kContacted, kParsing, kBullet + "Server returned \"" + message + "\"", kDone};
}

// One line shorter than Answered(), as no return code is parsed: eight lines in a full report. The
// status is text so that "-12" can be expected as it was sent; "0" stands for a reply that gave no
// status.
std::vector<std::string> HttpError(const std::string& status) {
  return {kContacted, kBullet + "Server returned HTTP error code " + status, kDone};
}

struct ExchangeCase {
  const char* what;
  std::string settings;
  Behaviour behaviour;
  std::vector<std::string> report;
};

TEST_F(ServiceTest, TheReportFollowsTheServicesAnswer) {
  // The zero byte is added as a string of its own because one inside the literal would end it on
  // conversion to std::string. The capture then stops after "<TITLE>10", before any closing tag,
  // and the report shows an empty code, not 10.
  const std::string zero_cut = Ok("<TITLE>10") + std::string(1, '\0') + "15</TITLE>\r\n";
  // The 6000 filler bytes push the title past the 5120 that are read, so its valid code 1015 must
  // not be found.
  const std::string too_long = Ok(std::string(6000, 'x') + "\r\n<TITLE>1015</TITLE>\r\n");
  const ExchangeCase cases[] = {
      {"a successful update", kDemo, {}, Answered("Updated successfully")},
      {"a wrong password", "username: demo\r\npassword: wrong\r\n", {},
       Answered("Incorrect password entered")},
      {"an unknown user", "username: nobody\r\npassword: x\r\n", {}, Answered("Unknown username")},
      {"an unknown code", kDemo, Canned({{0, Ok("<TITLE>1099</TITLE>\r\n")}}),
       Answered("Unknown return code, check for client updates (1099)")},
      {"the last code", kDemo, Canned({{0, Ok("<TITLE>1021</TITLE>\r\n")}}), Answered("(dohh)")},
      {"a 404", kDemo, Canned({{0, "HTTP/1.0 404 Not Found\r\n\r\n"}}), HttpError("404")},
      {"a negative status", kDemo, Canned({{0, "HTTP/1.0 -12 Odd\r\n\r\n"}}), HttpError("-12")},
      {"closed without an answer", kDemo, {Kind::kCloseAtOnce, {}, false}, HttpError("0")},
      {"reset after the request", kDemo, {Kind::kReset, {}, false}, HttpError("0")},
      {"a zero byte cuts the capture", kDemo, Canned({{0, zero_cut}}),
       Answered("Unknown return code, check for client updates ()")},
      {"a reply past 5120 bytes", kDemo, Canned({{0, too_long}}),
       Answered("Unknown return code, check for client updates ()")},
      {"two parts within the window", kDemo,
       Canned({{0, "HTTP/1.0 200 OK\r\n"}, {300, "\r\n<TITLE>1017</TITLE>\r\n"}}),
       Answered("Record updated successfully")},
  };
  for (const ExchangeCase& c : cases) {
    // The run leaves its outcome in the fixture (served_, the report lines), which the next row
    // overwrites, so each row is checked before the loop goes on.
    const RunResult result = RunAgainst(c.behaviour, c.settings);
    EXPECT_TRUE(served_) << c.what;
    EXPECT_EQ(AfterContacting(), c.report) << c.what << "\n" << result.out;
    // A refusal or an HTTP error still exits with 0; the report line alone tells them from an
    // update.
    EXPECT_EQ(result.exit_code, 0) << c.what;
    EXPECT_EQ(result.out.find("demo-password"), std::string::npos) << c.what;
    EXPECT_EQ(WithoutAddressNote(result.err), "") << c.what;
  }
}

TEST_F(ServiceTest, TheRequestIsExactAndTheRunQuick) {
  const RunResult result = RunAgainst({}, kDemo);
  EXPECT_EQ(request_, ExpectedRequest("demo", "demo-password"));
  ASSERT_EQ(lines_.size(), 9U) << result.out;
  EXPECT_EQ(lines_[3], kBullet + "Username  : demo");
  // The limit lies below the second that a connection held open costs, so a run that waits that
  // long here fails.
  EXPECT_LT(result.since_output, milliseconds(500));
}

TEST_F(ServiceTest, PasswordBytesArriveIntactAfterDecoding) {
  // The hex escape ends at F6 because "r" is no hex digit; a letter from a to f there would be
  // taken into it.
  const std::string password = "p&ss#%+= w\xF6rd";
  accounts_.Add("user name", password);
  RunAgainst({}, "username: user name\r\npassword: " + password + "\r\n");
  // ExpectedRequest() takes values already encoded: the space becomes %20, & becomes %26 and the
  // byte F6 becomes %F6. The successful answer below shows that the service decodes them back to
  // the stored account.
  EXPECT_EQ(request_, ExpectedRequest("user%20name", "p%26ss%23%25%2B%3D%20w%F6rd"));
  EXPECT_EQ(AfterContacting(), Answered("Updated successfully"));
}

TEST_F(ServiceTest, LongValuesAreSentWhole) {
  // 200 + 200 bytes: a request cut at 255 bytes would lose the password and the address.
  const std::string user(200, 'u');
  const std::string password(200, 'p');
  accounts_.Add(user, password);
  const RunResult result = RunAgainst({}, "username: " + user + "\r\npassword: " + password + "\r\n");
  EXPECT_EQ(request_, ExpectedRequest(user, password));
  EXPECT_EQ(AfterContacting(), Answered("Updated successfully")) << result.out;
}

TEST_F(ServiceTest, AServiceThatKeepsTheConnectionOpenEndsTheRunASecondAfterItsData) {
  const RunResult result =
      RunAgainst(Canned({{0, Ok("<TITLE>1015</TITLE>\r\n")}}, true), kDemo);
  EXPECT_EQ(AfterContacting(), Answered("Updated successfully"));
  // A second after the data, as the service saw it: not the program's start,
  // its emulator's or the machine's load before the reply.
  EXPECT_GE(HeldAfterReply(), milliseconds(1000));
  EXPECT_LT(HeldAfterReply(), milliseconds(1500));
}

TEST_F(ServiceTest, ASilentServiceEndsTheRunAtTheBound) {
  const RunResult result = RunAgainst({Kind::kSilent, {}, false}, kDemo);
  EXPECT_EQ(AfterContacting(), HttpError("0"));
  // The lower limit is on the whole run, start included; the upper one counts from the connection,
  // so a slow launcher cannot break it.
  EXPECT_GE(result.elapsed, milliseconds(15250));
  EXPECT_LT(SinceConnected(), milliseconds(16000));
}

TEST_F(ServiceTest, AConsoleThatFailsAtTheBannerContactsNobody) {
  // Nobody is expected to connect, so the service's wait is cut short; it has to be set before the
  // run starts.
  accept_ms_ = 1500;
  const RunResult result = RunAgainst({}, kDemo, {{"127.0.0.1"}, Output::kFull});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_FALSE(served_);
}

}  // namespace

// Every other case's service listens on 127.0.0.1, where a connect to the
// address 0.0.0.0 lands as well; this one listens elsewhere, so that an
// address lost on its way to the connect cannot pass.
TEST(OtherAddress, TheUpdateGoesToTheAddressAskedFor) {
  if (!InPrivateNetwork()) GTEST_SKIP() << "no private network namespace on this machine";
  const UpdateService service("127.0.0.2", 80);
  // This must stay ahead of the thread: a failed ASSERT returns from the test, and destroying a
  // thread that was not joined ends the whole process.
  ASSERT_TRUE(service.Listening());
  Accounts accounts;
  accounts.Add("demo", "demo-password");
  std::string request;
  bool served = false;
  std::thread serve([&] { served = service.ServeOne({}, accounts, 20000, request); });
  WorkDirectory directory;
  directory.WriteSettings(kDemo);
  const RunResult result = RunProgram(directory, {{"127.0.0.2"}});
  // The thread writes served and request through references, so neither may be read before this
  // join.
  serve.join();
  EXPECT_TRUE(served);
  const std::vector<std::string> lines = ReportLines(result);
  ASSERT_EQ(lines.size(), 9U) << result.out;
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 5, lines.end()), Answered("Updated successfully"));
  // Searching backwards from position 0 matches at the start or nowhere, a prefix test. The
  // address after it depends on the machine and is left open.
  EXPECT_EQ(request.rfind("GET /cgi-bin/cgi_updateip.exe?username=demo&password=demo-password&ipaddress=", 0), 0U);
}
