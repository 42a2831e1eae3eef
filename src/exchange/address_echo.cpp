#include "exchange/address_echo.h"

#include <algorithm>

#include "exchange/reply_reader.h"
#include "text/byte_kinds.h"
#include "text/byte_view.h"
#include "text/percent_encoding.h"
#include "text/text_number.h"

namespace {

constexpr std::int32_t kStatusOk = 200;

void Append(EchoRequest& request, std::string_view piece) {
  std::copy_n(piece.data(), piece.size(), request.bytes + request.length);
  request.length += static_cast<int>(piece.size());
}

// What would break the request line goes as %XX; a path's own %XX stays.
void AppendPath(EchoRequest& request, std::string_view path) {
  request.length += static_cast<int>(PercentEncode(path, PercentRule::kVisible, request.bytes + request.length));
}


// A run of digits and dots that is exactly a dotted quad of numbers 0 to 255.
bool ReadQuad(std::string_view run, Ipv4Address& address) {
  unsigned char octets[4] = {};
  int octet = 0;
  int digits = 0;
  unsigned value = 0;
  for (const char c : run) {
    if (c == '.') {
      if (digits == 0 || octet == 3) return false;
      octets[octet++] = static_cast<unsigned char>(value);
      digits = 0;
      value = 0;
      continue;
    }
    value = value * 10 + static_cast<unsigned>(c - '0');
    if (++digits > 3 || value > 255) return false;
  }
  if (digits == 0 || octet != 3) return false;
  octets[3] = static_cast<unsigned char>(value);
  std::copy_n(octets, 4, reinterpret_cast<unsigned char*>(&address));
  return true;
}

// The first dotted quad of the text a reader sees: what stands inside a
// page's tags (<meta content="2.4.1.0">) is not read, and a quad may end a
// sentence with its full stop.
bool FindQuad(std::string_view body, Ipv4Address& address) {
  std::size_t at = 0;
  while (at < body.size()) {
    if (body[at] == '<') {
      while (at < body.size() && body[at] != '>') ++at;
      continue;
    }
    if (!IsDigit(body[at]) && body[at] != '.') {
      ++at;
      continue;
    }
    const std::size_t start = at;
    while (at < body.size() && (IsDigit(body[at]) || body[at] == '.')) ++at;
    const std::size_t end = at - start > 1 && body[at - 1] == '.' ? at - 1 : at;
    if (ReadQuad(Between(body, start, end), address)) return true;
  }
  return false;
}

}  // namespace

EchoRequest BuildEchoRequest(const HostPath& source, std::string_view version) {
  EchoRequest request;
  Append(request, "GET ");
  AppendPath(request, source.path.View());
  Append(request, " HTTP/1.0\r\nHost: ");
  AppendPath(request, source.host.View());
  Append(request, "\r\nUser-Agent: quorval/");
  Append(request, Between(version, 0, std::min<std::size_t>(version.size(), 16)));
  Append(request, "\r\n\r\n");
  return request;
}

ShortText HttpErrorText(std::int32_t status) { return JoinText("HTTP error code ", IntToText(status)); }

std::int32_t AnswerStatus(Exchange& exchange) { return ReadStatusCode(exchange, LineEnds::kAtCrOrLf); }

EchoAnswer ReadEchoAnswer(Exchange& exchange) {
  EchoAnswer answer;
  if (exchange.ReplyLen == 0) return answer;
  answer.status = AnswerStatus(exchange);
  answer.outcome = EchoOutcome::kHttpError;
  if (answer.status != kStatusOk) return answer;
  answer.outcome = FindQuad(exchange.Unread(), answer.address) ? EchoOutcome::kAddress : EchoOutcome::kNoAddress;
  return answer;
}

bool GetOverHttp(Exchange& exchange, const HostPath& source, std::string_view version,
                 const ConnectOptions& options, const CaptureBounds& bounds) {
  const bool connected = ConnectToServer(exchange.connection, source.host, options);
  if (connected) ExchangeOnConnection(exchange, BuildEchoRequest(source, version).View(), bounds);
  // The update makes a connection of its own.
  CloseConnection(exchange.connection);
  return connected;
}

EchoAnswer AskAddressEcho(Exchange& exchange, const HostPath& source, std::string_view version,
                          const ConnectOptions& options, const CaptureBounds& bounds) {
  EchoAnswer answer;
  if (source.not_plain_http) {
    answer.outcome = EchoOutcome::kNotPlainHttp;
  } else if (!GetOverHttp(exchange, source, version, options, bounds)) {
    answer.outcome = EchoOutcome::kNoConnection;
  } else {
    answer = ReadEchoAnswer(exchange);
  }
  return answer;
}
