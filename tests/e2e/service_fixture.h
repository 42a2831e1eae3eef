// The local update service on 127.0.0.1 port 80 of the test's own network
// namespace, serving one connection on a thread while the program runs.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "private_network.h"
#include "program_run.h"
#include "report_lines.h"
#include "update_service.h"

// The demo account's settings, with the line ends the program's own example has.
inline const std::string kDemo = "username: demo\r\npassword: demo-password\r\n";

// A path as the program under test is told it: wine takes a Unix path as one
// on its drive Z:, which maps the whole file system.
inline std::string NamedForProgram(const std::string& path) {
  if (!TargetIsWindows()) return path;
  std::string windows = "Z:" + path;
  for (char& c : windows) c = c == '/' ? '\\' : c;
  return windows;
}

// The service plays these parts of a reply, keeping the connection open after
// them when asked.
inline Behaviour Canned(std::vector<ReplyPart> parts, bool hold_open = false) {
  return Behaviour{Behaviour::Kind::kCanned, std::move(parts), hold_open};
}

// A status 200 reply with this body.
inline std::string Ok(const std::string& body) {
  return "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n" + body;
}

class ServiceTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!InPrivateNetwork()) GTEST_SKIP() << "no private network namespace on this machine";
    ASSERT_TRUE(service_.Listening()) << "port 80 of the private namespace is taken";
    accounts_.Add("demo", "demo-password");
  }

  // Runs the program against the service playing `behaviour`, with these settings.
  RunResult RunAgainst(const Behaviour& behaviour, const std::string& settings,
                       const RunOptions& options = {{"127.0.0.1"}}) {
    WorkDirectory directory;
    directory.WriteSettings(settings);
    return RunIn(directory, behaviour, options);
  }

  // The same in a working directory that the case has prepared itself.
  RunResult RunIn(const WorkDirectory& directory, const Behaviour& behaviour,
                  const RunOptions& options = {{"127.0.0.1"}}) {
    request_.clear();
    served_ = false;
    times_ = {};
    std::thread serve([&] { served_ = service_.ServeOne(behaviour, accounts_, accept_ms_, request_, &times_); });
    RunResult result = RunProgram(directory, options);
    ended_ = std::chrono::steady_clock::now();
    serve.join();
    SplitLines(result.out, lines_);
    return result;
  }

  // The address the run reported on its "Running at" line.
  std::string ReportedAddress() const {
    if (lines_.size() < 3) return "";
    const std::string& line = lines_[2];
    const std::size_t open = line.rfind('(');
    return open == std::string::npos ? "" : line.substr(open + 1, line.size() - open - 2);
  }

  std::string ExpectedRequest(const std::string& encoded_user, const std::string& encoded_password) const {
    return "GET /cgi-bin/cgi_updateip.exe?username=" + encoded_user + "&password=" +
           encoded_password + "&ipaddress=" + ReportedAddress() + " HTTP/1.0\r\n\r\n";
  }

  // The run's time from its connection to its end: its bounded exchange, without
  // the start of a process, an emulator or wine, or the work before it connects.
  std::chrono::milliseconds SinceConnected() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(ended_ - times_.accepted);
  }

  // How long the run kept a held connection open after the reply's last part.
  std::chrono::milliseconds HeldAfterReply() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(times_.closed - times_.last_part_sent);
  }

  // The report from the connection on: what the exchange printed, then "Done.".
  std::vector<std::string> AfterContacting() const {
    return lines_.size() > 5 ? std::vector<std::string>(lines_.begin() + 5, lines_.end())
                             : std::vector<std::string>{};
  }

  UpdateService service_{"127.0.0.1", 80};
  Accounts accounts_;
  int accept_ms_ = 20000;
  bool served_ = false;
  ServeTimes times_;
  std::chrono::steady_clock::time_point ended_{};
  std::string request_;
  std::vector<std::string> lines_;
};
