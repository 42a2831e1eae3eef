#include "exchange/address_echo.h"

#include <algorithm>

#include "exchange/reply_reader.h"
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

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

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

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Whether the scheme stands at `at`, in any case.
bool HasScheme(std::string_view text, std::size_t at, std::string_view scheme) {
  if (text.size() - at < scheme.size()) return false;
  for (const char c : scheme) {
    const char given = text[at++];
    if ((given >= 'A' && given <= 'Z' ? given + 32 : given) != c) return false;
  }
  return true;
}

// A port after the host's last colon, taken off the host's end: true for
// none or for 80, false for any other (the host then stays as it is).
bool TakePort(std::string_view text, std::size_t from, std::size_t& end) {
  std::size_t colon = end;
  while (colon > from && IsDigit(text[colon - 1])) --colon;
  if (colon == from || text[colon - 1] != ':') return true;
  const bool http = Between(text, colon, end) == "80";
  if (http) end = colon - 1;
  return http;
}

}  // namespace

EchoSource ParseEchoSource(const ShortText& setting) {
  const std::string_view text = setting.View();
  std::size_t from = 0;
  std::size_t to = text.size();
  while (from < to && IsBlank(text[from])) ++from;
  while (to > from && IsBlank(text[to - 1])) --to;
  EchoSource source;
  if (HasScheme(text, from, "https://")) {
    source.not_plain_http = true;
    from += 8;
  } else if (HasScheme(text, from, "http://")) {
    from += 7;
  }
  std::size_t end = from;
  while (end < to && text[end] != '/' && text[end] != '?' && text[end] != '#') ++end;
  std::size_t host_end = end;
  if (!TakePort(text, from, host_end)) source.not_plain_http = true;
  AppendText(source.host, Between(text, from, host_end));
  std::size_t path_end = end;
  while (path_end < to && text[path_end] != '#') ++path_end;
  if (end == path_end || text[end] != '/') AppendText(source.path, "/");
  AppendText(source.path, Between(text, end, path_end));
  return source;
}

EchoRequest BuildEchoRequest(const EchoSource& source, std::string_view version) {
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

bool GetOverHttp(Exchange& exchange, const EchoSource& source, std::string_view version,
                 const ConnectOptions& options, const CaptureBounds& bounds) {
  const bool connected = ConnectToServer(exchange.connection, source.host, options);
  if (connected) ExchangeOnConnection(exchange, BuildEchoRequest(source, version).View(), bounds);
  // The update makes a connection of its own.
  CloseConnection(exchange.connection);
  return connected;
}

EchoAnswer AskAddressEcho(Exchange& exchange, const EchoSource& source, std::string_view version,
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
