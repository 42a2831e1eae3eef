// A health check told how each run went: one GET (http_get.h) of its path when
// the run updated or had nothing to send, of the path and "/fail" when it did
// not, the convention of the common health check services, where the path is
// the check's id. A check that hears nothing, or hears of a failure, tells the
// user in its own ways (a mail, a page). The ping carries nothing of the
// account, the address or the report.
#pragma once

#include <cstdint>
#include <string_view>

#include "exchange/bounded_exchange.h"
#include "exchange/exchange.h"
#include "exchange/http_get.h"
#include "net/socket_layer.h"
#include "text/host_path.h"

// Tighter than the update's: the whole ping ends within 16 s, name lookups aside.
constexpr ConnectOptions kPingConnect{ServerPort, 5000};
constexpr CaptureBounds kPingCapture{10000, 1000};

// The GET of the check's setting for this run's outcome.
HostPath PingTarget(const HostPath& check, bool went_well);

enum class PingOutcome : std::uint8_t {
  kHeard,         // a 2xx answer
  kNotPlainHttp,  // the setting names https or another port than 80: not asked
  kNoConnection,  // the check could not be reached: the reason is in ConnectError
  kNoAnswer,      // connected, but nothing came back
  kHttpError,     // an answer whose status is not 2xx
};

struct PingAnswer {
  PingOutcome outcome = PingOutcome::kNoAnswer;
  std::int32_t status = 0;
};

// What the captured answer says.
PingAnswer ReadPingAnswer(Exchange& exchange);

PingAnswer SendHealthPing(Exchange& exchange, const HostPath& target, std::string_view version,
                          const ConnectOptions& options = kPingConnect,
                          const CaptureBounds& bounds = kPingCapture);
