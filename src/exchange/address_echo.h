// The machine's address as the internet sees it, from an address echo
// service: one HTTP/1.0 GET on port 80, whose answer's body is the address
// (a plain "203.0.113.7", or a small page that says it). The request carries
// nothing of the account.
#pragma once

#include <cstdint>
#include <string_view>

#include "exchange/bounded_exchange.h"
#include "exchange/exchange.h"
#include "net/ipv4_address.h"
#include "net/socket_layer.h"
#include "text/host_path.h"
#include "text/short_text.h"


// "GET /PATH HTTP/1.0", then the Host and User-Agent lines and the empty
// line. Bytes of the path that would break the request line (controls,
// blanks, bytes past ASCII) go as %XX.
struct EchoRequest {
  static constexpr int kCapacity = 1664;  // both texts with every byte as %XX
  char bytes[kCapacity];
  int length = 0;

  std::string_view View() const { return {bytes, static_cast<std::size_t>(length)}; }
};
EchoRequest BuildEchoRequest(const HostPath& source, std::string_view version);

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

// Why a setting that names https or another port is not asked, after its key.
inline constexpr std::string_view kPlainHttpOnly = ": asks over plain HTTP on port 80; ";

// The words for an answer whose status is not the one wanted.
ShortText HttpErrorText(std::int32_t status);

// The status from bytes 10 to 12 of the captured answer's first line, 0 for
// none; the header block is consumed, as the update's reply's is, but lines
// end at an LF alone too.
std::int32_t AnswerStatus(Exchange& exchange);

// One GET over HTTP/1.0: connects to the host on the options' port, sends the
// request, captures at most kReplyCapacity bytes within the bounds and closes
// the connection. False when no connection stood (the reason is in
// ConnectError).
bool GetOverHttp(Exchange& exchange, const HostPath& source, std::string_view version,
                 const ConnectOptions& options, const CaptureBounds& bounds);

// The whole exchange: connects to the host on the options' port, sends the
// request, captures at most 5120 bytes of the answer within the bounds, reads
// it and closes the connection.
EchoAnswer AskAddressEcho(Exchange& exchange, const HostPath& source, std::string_view version,
                          const ConnectOptions& options = {}, const CaptureBounds& bounds = {});
