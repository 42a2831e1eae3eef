// The machine's address as the internet sees it, from an address echo
// service: one GET (http_get.h), whose answer's body is the address (a plain
// "203.0.113.7", or a small page that says it).
#pragma once

#include <cstdint>
#include <string_view>

#include "exchange/bounded_exchange.h"
#include "exchange/exchange.h"
#include "exchange/http_get.h"
#include "net/ipv4_address.h"
#include "net/socket_layer.h"
#include "text/host_path.h"

enum class EchoOutcome : std::uint8_t {
  kAddress,       // the answer gave an address
  kNotPlainHttp,  // the setting names https or another port than 80: not asked
  kNoConnection,  // the service could not be reached: the reason is in ConnectError
  kNoAnswer,      // connected, but nothing came back
  kHttpError,     // an answer whose status is not 200
  kNoAddress,     // a 200 answer without an address in its body
  kPage,          // a 200 answer that is a page (a captive portal's sign-in), not an address
};

struct EchoAnswer {
  EchoOutcome outcome = EchoOutcome::kNoAnswer;
  std::int32_t status = 0;  // the HTTP status, when there was an answer
  Ipv4Address address = 0;
};

// Reads the captured answer: the status from bytes 10 to 12 of its first
// line, as the update's reply is read; only 200 counts. The body (after the
// header block's empty line) is read as its reader sees it: the text outside
// its tags and comments, blanks, tabs and line ends trimmed at both ends and
// each inner run of them one byte. It is an address when that text is at
// most kMostAnswerText bytes and holds one address: a dotted quad, four
// decimal numbers of 0 to 255 between dots, not part of a longer run of
// digits and dots but for one full stop after it; the same quad standing
// twice is one. A longer text, two addresses, or an address beside another
// run of four or more numbers between dots, is a page: a captive portal's
// sign-in page, whose firmware's version would pass for an address.
inline constexpr int kMostAnswerText = 64;
EchoAnswer ReadEchoAnswer(Exchange& exchange);

// The whole exchange: connects to the host on the options' port, sends the
// request, captures at most 5120 bytes of the answer within the bounds, reads
// it and closes the connection.
EchoAnswer AskAddressEcho(Exchange& exchange, const HostPath& source, std::string_view version,
                          const ConnectOptions& options = {}, const CaptureBounds& bounds = {});
