// One HTTP/1.0 GET on port 80 and the capture of its answer: the address
// echo's question and the health check's ping. The request carries the
// host, the path and the program's version, nothing of the account.
#pragma once

#include <cstdint>
#include <string_view>

#include "exchange/bounded_exchange.h"
#include "exchange/exchange.h"
#include "net/socket_layer.h"
#include "text/host_path.h"
#include "text/short_text.h"

// "GET /PATH HTTP/1.0", then the Host and User-Agent lines and the empty
// line. Bytes of the path that would break the request line (controls,
// blanks, bytes past ASCII) go as %XX.
struct GetRequest {
  static constexpr int kCapacity = 1664;  // both texts with every byte as %XX
  char bytes[kCapacity];
  int length = 0;

  std::string_view View() const { return {bytes, static_cast<std::size_t>(length)}; }
};
GetRequest BuildGetRequest(const HostPath& source, std::string_view version);

// Why a setting that names https or another port is not asked, after its key.
inline constexpr std::string_view kPlainHttpOnly = ": asks over plain HTTP on port 80; ";

// The words for an answer whose status is not the one wanted.
ShortText HttpErrorText(std::int32_t status);

// The status from bytes 10 to 12 of the captured answer's first line, 0 for
// none; the header block is consumed, as the update's reply's is, but lines
// end at an LF alone too.
std::int32_t AnswerStatus(Exchange& exchange);

// One GET: connects to the host on the options' port, sends the request,
// captures at most kReplyCapacity bytes within the bounds and closes the
// connection. False when no connection stood (the reason is in ConnectError
// and FailedAt).
bool GetOverHttp(Exchange& exchange, const HostPath& source, std::string_view version,
                 const ConnectOptions& options, const CaptureBounds& bounds);
