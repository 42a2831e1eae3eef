// A small local update service: the demo's peer and the tests' peer. It plays
// the real service's answer from its accounts, or, for tests, whatever a case
// asks for, and hands back the exact bytes of the request it received.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "accounts.h"

struct ReplyPart {
  int pause_ms = 0;  // before the part is sent
  std::string bytes;
};

struct Behaviour {
  enum class Kind {
    kAnswer,       // the reply the accounts give, then close
    kCanned,       // the parts, then close (or hold the connection open)
    kSilent,       // read the request, never answer
    kCloseAtOnce,  // read the request, close without answering
    kReset,        // read the request, reset the connection
    kNeverRead,    // accept and never read
  };
  Kind kind = Kind::kAnswer;
  std::vector<ReplyPart> parts;
  bool hold_open = false;  // after the parts, until the client closes
};

// When the connection came, when a canned reply's last part went out, and
// when the client then closed the connection held open for it: the run's
// times in the exchange, as the service sees them, whatever the start or the
// load of the program's machine before it.
struct ServeTimes {
  std::chrono::steady_clock::time_point accepted{};
  std::chrono::steady_clock::time_point last_part_sent{};
  std::chrono::steady_clock::time_point closed{};
};

// The service's reply for a request: 200 with the return code in the title;
// for a GET of /ip, the address echo's 200 with `echoed`, the address it
// sees; for a GET of /ping and below, a health check's 200; 404 for
// anything else.
std::string AnswerFor(const std::string& request, const Accounts& accounts,
                      const std::string& echoed = "");

class UpdateService {
 public:
  UpdateService(const std::string& address, int port);
  ~UpdateService();
  UpdateService(const UpdateService&) = delete;
  UpdateService& operator=(const UpdateService&) = delete;

  bool Listening() const { return listener_ >= 0; }
  int Port() const { return port_; }

  // Waits up to `accept_ms` for one connection and plays the behaviour on it.
  // False when no client came; `request` holds what the client sent.
  bool ServeOne(const Behaviour& behaviour, const Accounts& accounts, int accept_ms,
                std::string& request, ServeTimes* times = nullptr) const;

  // Whether a client has connected and waits to be served, without waiting:
  // after a run, whether it reached the service.
  bool ConnectionWaiting() const { return Listening() && Readable(0); }

  // The address echo answers this address instead of the client's: on
  // loopback the client is 127.0.0.1, which no machine on the internet is.
  void EchoAs(const std::string& address) { echo_as_ = address; }

 private:
  bool Readable(int wait_ms) const;

  int listener_ = -1;
  int port_ = 0;
  std::string echo_as_;
};
