// Where the address comes from, as a user sets it: an address echo service
// ("checkip", here on 127.0.0.2 port 80 beside the update service on
// 127.0.0.1), an interface by its name ("iface"), or the machine's list by
// position. An address that cannot be learned means nothing is sent.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "service_fixture.h"
#include "test_interfaces.h"

namespace {

using Kind = Behaviour::Kind;
using std::chrono::milliseconds;

const std::string kPublic = "203.0.113.7";
const std::string kEchoRequest = "GET /ip HTTP/1.0\r\nHost: 127.0.0.2\r\nUser-Agent: quorval/" + kVersion + "\r\n\r\n";
const std::string kPlainOk = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n";

class AddressSource : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(echo_.Listening()) << "port 80 of 127.0.0.2 is taken";
    echo_.EchoAs(kPublic);
  }

  // A run that sends its update to the update service, after asking the echo
  // service, playing `echo`, when the settings name it.
  RunResult Sends(const Behaviour& echo, const std::string& settings, const RunOptions& options = {{"127.0.0.1"}}) {
    work_.WriteSettings(settings);
    const bool asks = settings.find("checkip:") != std::string::npos;
    echo_served_ = false;
    std::thread serve([&] {
      if (asks) echo_served_ = echo_.ServeOne(echo, accounts_, 20000, echo_request_);
    });
    RunResult result = RunIn(work_, {}, options);
    serve.join();
    EXPECT_EQ(echo_served_, asks) << "the echo service was asked: " << echo_served_ << "\n" << result.out;
    EXPECT_FALSE(echo_.ConnectionWaiting()) << "the echo service was asked when it was not named";
    EXPECT_TRUE(served_) << "the run did not reach the update service\n" << result.out;
    return result;
  }

  // A run that must send nothing: the echo service, when the settings name it,
  // plays `echo`; the update service must not be reached.
  RunResult SendsNothing(const Behaviour& echo, const std::string& settings,
                         const RunOptions& options = {{"127.0.0.1"}}) {
    work_.WriteSettings(settings);
    echo_served_ = false;
    const bool asks = settings.find("checkip: 127.0.0.2") != std::string::npos;
    std::thread serve([&] {
      if (asks) echo_served_ = echo_.ServeOne(echo, accounts_, 20000, echo_request_);
    });
    RunResult result = RunProgram(work_, options);
    serve.join();
    SplitLines(result.out, lines_, options.output == Output::kJournal ? "\n" : "\r\n");
    EXPECT_EQ(echo_served_, asks);
    EXPECT_FALSE(echo_.ConnectionWaiting()) << "the echo service was asked when it was not named";
    EXPECT_FALSE(service_.ConnectionWaiting()) << "a run that sends nothing reached the update service";
    EXPECT_EQ(result.exit_code, 0);
    return result;
  }

  // The report of a run that sent nothing: where (with no address), who, why
  // (the whole line, or how it begins), "Done.".
  void ExpectNothingSent(const std::string& why, const std::string& address = "0.0.0.0",
                         bool whole = true) const {
    ASSERT_EQ(lines_.size(), 6U);
    EXPECT_EQ(lines_[2], kBullet + "Running at: " + ReportedHostName() + " (" + address + ")");
    EXPECT_EQ(lines_[3], kBullet + "Username  : demo");
    const std::string line = kBullet + "Nothing sent: " + why;
    EXPECT_EQ(whole ? lines_[4] : lines_[4].substr(0, line.size()), line);
    EXPECT_EQ(lines_[5], kDone);
  }

  RunOptions Scheduled() const {
    return {{"127.0.0.1"}, Output::kPipe, milliseconds(30000), {"STATE_DIRECTORY=" + NamedForProgram(state_.Path())}};
  }

  UpdateService echo_{"127.0.0.2", 80};
  bool echo_served_ = false;
  std::string echo_request_;
  WorkDirectory work_;
  WorkDirectory state_;
};

TEST_F(AddressSource, TheEchoedAddressIsSentAndWinsOverTheOtherSources) {
  const RunResult result =
      Sends({}, kDemo + "iface: lo\r\nuseip#: 3\r\ncheckip: 127.0.0.2/ip\r\n");
  ASSERT_EQ(lines_.size(), 9U) << result.out;
  EXPECT_EQ(lines_[2], kBullet + "Running at: " + ReportedHostName() + " (" + kPublic + ")");
  EXPECT_EQ(lines_[7], kBullet + "Server returned \"Updated successfully\"");
  EXPECT_EQ(request_, ExpectedRequest("demo", "demo-password"));
  // The echo is asked for the address alone: nothing of the account goes with it.
  EXPECT_EQ(echo_request_, kEchoRequest);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_code, 0);
}

TEST_F(AddressSource, APageOnTheDefaultPathGivesItsAddress) {
  const std::string page =
      "<html><head><title>Current IP Check</title></head><body>Current IP Address: 198.51.100.23"
      "</body></html>\r\n";
  const RunResult result = Sends(Canned({{0, "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n" + page}}),
                                 kDemo + "checkip: 127.0.0.2\r\n");
  EXPECT_EQ(ReportedAddress(), "198.51.100.23") << result.out;
  EXPECT_EQ(request_, ExpectedRequest("demo", "demo-password"));
  EXPECT_EQ(echo_request_, "GET / HTTP/1.0\r\nHost: 127.0.0.2\r\nUser-Agent: quorval/" + kVersion + "\r\n\r\n");
}

struct EchoFailure {
  const char* what;
  std::string source;
  Behaviour echo;
  std::string reason;
};

TEST_F(AddressSource, AnAddressThatCannotBeLearnedSendsNothing) {
  const std::string learned = "the address could not be learned from ";
  const std::string cases_long(5120, 'x');
  const EchoFailure cases[] = {
      {"a refused connection", "127.0.0.3/ip", {}, "127.0.0.3 (Unable to connect (Connection refused))"},
      {"a 404", "127.0.0.2/ip", Canned({{0, "HTTP/1.0 404 Not Found\r\n\r\n" + kPublic}}),
       "127.0.0.2 (HTTP error code 404)"},
      {"no address in the answer", "127.0.0.2/ip", Canned({{0, kPlainOk + "hello\n"}}),
       "127.0.0.2 (no address in the answer)"},
      {"five numbers are no address", "127.0.0.2/ip", Canned({{0, kPlainOk + "203.0.113.7.1\n"}}),
       "127.0.0.2 (no address in the answer)"},
      {"the address past 5120 bytes", "127.0.0.2/ip", Canned({{0, kPlainOk + cases_long + kPublic}}),
       "127.0.0.2 (the answer is a page, not an address: a sign-in page?)"},
      {"a private address", "127.0.0.2/ip", Canned({{0, kPlainOk + "192.168.1.20\n"}}),
       "127.0.0.2 (a private address: 192.168.1.20)"},
      {"the loopback address", "127.0.0.2/ip", Canned({{0, kPlainOk + "127.0.0.1\n"}}),
       "127.0.0.2 (a private address: 127.0.0.1)"},
      {"closed without an answer", "127.0.0.2/ip", {Kind::kCloseAtOnce, {}, false},
       "127.0.0.2 (no answer)"},
  };
  for (const EchoFailure& c : cases) {
    const RunResult result = SendsNothing(c.echo, kDemo + "checkip: " + c.source + "\r\n");
    ExpectNothingSent(learned + c.reason);
    EXPECT_EQ(result.err, "") << c.what;
  }
  // A name no one resolves is named as such, the shortest too: the
  // machine's own address is never sent in its place.
  for (const std::string name : {"no-such-host.invalid", "x"}) {
    std::string settings = kDemo;
    settings.append("checkip: ").append(name).append("/ip\r\n");
    const RunResult unresolved = SendsNothing({}, settings);
    ASSERT_EQ(lines_.size(), 6U) << unresolved.out;
    ExpectNothingSent(learned + std::string(name).append(" (its name does not resolve)"));
  }
}

// Answers as echo services give them, read as a person reads them.
TEST_F(AddressSource, TheEchosAnswerIsReadAsItsReaderSeesIt) {
  struct Case {
    const char* what;
    std::string body;
    std::string address;  // "" when nothing is sent
    std::string why;
  };
  const Case cases[] = {
      {"a version in a tag before it", "<meta name=\"version\" content=\"2.4.1.0\"><p>203.0.113.9</p>",
       "203.0.113.9", ""},
      {"a sentence's full stop", "Your IP is 203.0.113.62.", "203.0.113.62", ""},
      {"a small page", "<html><head><title>Current IP Check</title></head><body>Current IP Address: "
                       "198.51.100.27</body></html>\r\n", "198.51.100.27", ""},
      {"the same address twice", "198.51.100.25\r\n<!-- served by 10.1.2.3 -->\r\n198.51.100.25\r\n",
       "198.51.100.25", ""},
      // A captive portal answers every request with its sign-in page.
      {"a sign-in page", "<html><head><title>Cafe Wi-Fi</title></head><body><h1>Welcome</h1><p>Please sign in "
                         "to use the network.</p><form><input name=\"room\"></form><footer>Portal firmware "
                         "2.4.1.7</footer></body></html>", "", "the answer is a page, not an address: a sign-in page?"},
      {"two addresses", "203.0.113.9 198.51.100.25", "", "the answer is a page, not an address: a sign-in page?"},
      {"multicast", "224.0.0.1", "", "an address no one can reach: 224.0.0.1"},
      {"the broadcast address", "255.255.255.255", "", "an address no one can reach: 255.255.255.255"},
      {"a benchmarking address", "198.18.0.1", "", "an address no one can reach: 198.18.0.1"},
      {"a private address", "192.168.1.20", "", "a private address: 192.168.1.20"},
  };
  for (const Case& c : cases) {
    const Behaviour echo = Canned({{0, kPlainOk + c.body}});
    const std::string settings = kDemo + "checkip: 127.0.0.2/ip\r\n";
    if (c.address.empty()) {
      SendsNothing(echo, settings);
      ExpectNothingSent("the address could not be learned from 127.0.0.2 (" + c.why + ")");
      // Asked for its status, such a run is one that could send nothing.
      RunOptions status{{"127.0.0.1"}};
      status.environment.emplace_back("QUORVAL_EXIT=status");
      std::thread serve([&] { echo_.ServeOne(echo, accounts_, 20000, echo_request_); });
      EXPECT_EQ(RunProgram(work_, status).exit_code, 4) << c.what;
      serve.join();
    } else {
      Sends(echo, settings);
      EXPECT_EQ(ReportedAddress(), c.address) << c.what;
    }
  }
}

// The value as people paste it from a browser or a service's page.
TEST_F(AddressSource, PastedEchoSettingsAreTakenAsMeant) {
  for (const char* pasted : {"http://127.0.0.2/ip", "127.0.0.2:80/ip", "HTTP://127.0.0.2:80/ip  \t"}) {
    Sends({}, kDemo + "checkip: " + pasted + "\r\n");
    EXPECT_EQ(echo_request_, kEchoRequest) << pasted;
  }
  Sends(Canned({{0, kPlainOk + kPublic}}), kDemo + "checkip: 127.0.0.2?format=text\r\n");
  EXPECT_EQ(echo_request_, "GET /?format=text HTTP/1.0\r\nHost: 127.0.0.2\r\nUser-Agent: quorval/" + kVersion + "\r\n\r\n");
  // https and another port are not spoken: one line says so, and nothing is asked.
  for (const std::string pasted : {"https://127.0.0.2/ip", "127.0.0.2:8080/ip"}) {
    std::string settings = kDemo;
    settings += "checkip: " + pasted + "\r\n";
    work_.WriteSettings(settings);
    SplitLines(RunProgram(work_, {{"127.0.0.1"}}).out, lines_);
    EXPECT_FALSE(echo_.ConnectionWaiting() || service_.ConnectionWaiting()) << pasted;
    ExpectNothingSent("checkip: asks over plain HTTP on port 80; " + pasted + " cannot be used");
  }
}

TEST_F(AddressSource, ASilentEchoServiceEndsTheRunWithinItsBound) {
  const RunResult result = SendsNothing({Kind::kSilent, {}, false}, kDemo + "checkip: 127.0.0.2/ip\r\n");
  ExpectNothingSent("the address could not be learned from 127.0.0.2 (no answer)");
  // From the banner, which comes before the connection: the bound itself is
  // counted from the request.
  EXPECT_LT(result.since_output, milliseconds(16500));
  EXPECT_GE(result.since_output, milliseconds(15000));
}

TEST_F(AddressSource, InTheJournalANothingSentForWantOfAnAddressIsAnError) {
  if (TargetIsWindows()) GTEST_SKIP() << "the Windows console has no journal";
  RunOptions journal{{"127.0.0.1"}, Output::kJournal};
  SendsNothing(Canned({{0, kPlainOk + "nothing\n"}}), kDemo + "checkip: 127.0.0.2/ip\r\n", journal);
  ASSERT_EQ(lines_.size(), 6U);
  EXPECT_EQ(lines_[4], "<3>\xE2\x96\xA0 Nothing sent: the address could not be learned from 127.0.0.2 "
                       "(no address in the answer)");
  EXPECT_EQ(lines_[5], "<6>\xE2\x96\xA0 Done.");
}

TEST_F(AddressSource, AScheduledRunAsksTheEchoEveryTimeAndSendsOnAChange) {
  const std::string settings = kDemo + "checkip: 127.0.0.2/ip\r\n";
  Sends({}, settings, Scheduled());
  EXPECT_EQ(ReportedAddress(), kPublic);
  SendsNothing({}, settings, Scheduled());
  EXPECT_TRUE(echo_served_);
  ExpectNothingSent("the address is unchanged since the update at ", kPublic, false);
  echo_.EchoAs("203.0.113.8");
  Sends({}, settings, Scheduled());
  EXPECT_EQ(ReportedAddress(), "203.0.113.8");
  const std::string state = FileContents(state_.Path() + "/state");
  // An echo that fails leaves the state as it was.
  SendsNothing(Canned({{0, "HTTP/1.0 503 Busy\r\n\r\n"}}), settings, Scheduled());
  ExpectNothingSent("the address could not be learned from 127.0.0.2 (HTTP error code 503)");
  EXPECT_EQ(FileContents(state_.Path() + "/state"), state);
  SendsNothing({}, settings, Scheduled());
  ExpectNothingSent("the address is unchanged since the update at ", "203.0.113.8", false);
}

// Interfaces as a router has them: its LAN made before its WAN, so that the
// LAN comes first in the machine's list.
class InterfaceByName : public AddressSource {
 protected:
  void SetUp() override {
    AddressSource::SetUp();
    if (IsSkipped()) return;
    if (!AddInterface("qv-lan", "192.168.1.1") || !AddInterface("qv-wan", kPublic) ||
        !AddInterface("qv-bare")) {
      GTEST_SKIP() << "cannot add test interfaces here";
    }
  }
  void TearDown() override {
    for (const char* name : {"qv-lan", "qv-wan", "qv-bare"}) RemoveInterface(name);
  }
};

TEST_F(InterfaceByName, TheNamedInterfacesAddressIsSentWhateverItsPlace) {
  Sends({}, kDemo + "iface: qv-wan\r\nuseip#: 0\r\n");
  EXPECT_EQ(ReportedAddress(), kPublic);
  EXPECT_EQ(request_, ExpectedRequest("demo", "demo-password"));
}

TEST_F(InterfaceByName, AnInterfaceThatIsNotThereOrHasNoAddressSendsNothing) {
  const RunResult missing = SendsNothing({}, kDemo + "iface: qv-none\r\n");
  ExpectNothingSent("there is no interface qv-none");
  EXPECT_EQ(missing.err, "");
  SendsNothing({}, kDemo + "iface: qv-bare\r\n");
  ExpectNothingSent("the interface qv-bare has no IPv4 address");
  EXPECT_FALSE(echo_served_);  // no echo asked
}

// An interface's address that reaches no one is not sent: an interface set
// down or without its carrier keeps its address, and a carrier's shared
// address, a link-local one or one no machine has are of no use to anyone.
// Sets qv-wan's link, then waits until `ip link` shows what the words of
// grep find. The kernel tells of a carrier's change a moment later (its link
// watch runs deferred, longer on a busy machine), as a run after an unplugged
// cable would see it.
bool SetLinkAndWait(const std::string& command, const std::string& shown) {
  std::string script = command;
  script.append(" && for i in $(seq 100); do ip -o link show qv-wan | grep -q ")
      .append(shown)
      .append(" && exit 0; sleep 0.05; done; exit 1");
  return std::system(script.c_str()) == 0;
}

TEST_F(InterfaceByName, AnAddressOfNoUseIsNotSent) {
  struct Case {
    const char* what;
    std::string address;
    std::string why;
  };
  const std::string carrier_nat =
      "), which the internet cannot reach; checkip: would send the carrier's shared one, reachable only if the "
      "carrier forwards it; a public address is the provider's to give";
  const Case cases[] = {
      {"a carrier's shared address", "100.64.12.34",
       "the interface qv-use has a carrier-NAT address (100.64.12.34" + carrier_nat},
      {"a link-local address", "169.254.10.20", "the interface qv-use has an address no one can reach (169.254.10.20)"},
      {"a benchmarking address", "198.18.0.1", "the interface qv-use has an address no one can reach (198.18.0.1)"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(AddInterface("qv-use", c.address)) << c.what;
    SendsNothing({}, kDemo + "iface: qv-use\r\n");
    RemoveInterface("qv-use");
    ExpectNothingSent(c.why);
  }
  // The longest name the kernel keeps, with the longest such address: the
  // line is whole, within the 255 bytes of its text.
  ASSERT_TRUE(AddInterface("qv-carriernat15", "100.127.255.254/32", "qv-cn15-p"));
  SendsNothing({}, kDemo + "iface: qv-carriernat15\r\n");
  ASSERT_TRUE(RemoveInterface("qv-carriernat15"));
  ExpectNothingSent("the interface qv-carriernat15 has a carrier-NAT address (100.127.255.254" + carrier_nat);
  const struct {
    const char* command;
    const char* why;
  } downs[] = {{"ip link set qv-wan down", "the interface qv-wan is down"},
               {"ip link set qv-wan-p down", "the interface qv-wan has no carrier"}};
  for (const auto& down : downs) {
    // wine reads a carrier from /sys, which shows the machine's interfaces,
    // not those of the suite's namespace: there only a link set down shows.
    if (TargetIsWindows() && std::string(down.command).find("-p") != std::string::npos) continue;
    ASSERT_TRUE(SetLinkAndWait(down.command, "-e 'state DOWN' -e NO-CARRIER")) << down.command;
    SendsNothing({}, kDemo + "iface: qv-wan\r\n");
    ExpectNothingSent(down.why);
    ASSERT_TRUE(SetLinkAndWait("ip link set qv-wan-p up && ip link set qv-wan up", "'state UP'"));
  }
  Sends({}, kDemo + "iface: qv-wan\r\n");  // up again, with its carrier
  EXPECT_EQ(ReportedAddress(), kPublic);
}

TEST_F(InterfaceByName, APrivateAddressIsSentWithOneLineOnStandardError) {
  const RunResult result = Sends({}, kDemo + "iface: qv-lan\r\n");
  EXPECT_EQ(ReportedAddress(), "192.168.1.1");
  EXPECT_EQ(lines_.size(), 9U) << result.out;
  EXPECT_EQ(result.err.find("192.168.1.1" + kPrivateAddressNote), result.err.find(": ") + 2) << result.err;
  EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
}

TEST_F(AddressSource, AScheduledRunNeverSendsALoopbackAddress) {
  if (!AddInterface("qv-loop", "127.1.0.1")) GTEST_SKIP() << "cannot add a test interface here";
  const RunResult result = SendsNothing({}, kDemo + "iface: qv-loop\r\n", Scheduled());
  ExpectNothingSent("the machine has no usable address (127.1.0.1)", "127.1.0.1");
  EXPECT_EQ(result.err, "");
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(state_.Path()) / "state"));
  // At a console it is sent, with a word on standard error.
  const RunResult console = Sends({}, kDemo + "iface: qv-loop\r\n");
  RemoveInterface("qv-loop");
  EXPECT_EQ(lines_.size(), 9U) << console.out;
  EXPECT_NE(console.err.find("127.1.0.1" + kPrivateAddressNote), std::string::npos) << console.err;
}

}  // namespace
