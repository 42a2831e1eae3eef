/*
 * Builds the update's request line piece by piece in a fixed buffer, then sends it without header
 * lines through the exchange, which captures the reply.
 */
#include "exchange/update_request.h"

#include <algorithm>
#include <cstring>

#include "text/percent_encoding.h"

namespace {

void Append(RequestLine& line, std::string_view piece) {
  // Writes at the current length, so the order of the calls is the order in the line; no zero byte
  // ends the text, length alone does.
  std::copy_n(piece.data(), piece.size(), line.bytes + line.length);
  line.length += static_cast<int>(piece.size());
}

// Every byte outside A-Z a-z 0-9 - . _ ~ as '%' and two upper-case hex digits.
void AppendEncoded(RequestLine& line, const ShortText& value) {
  line.length += static_cast<int>(PercentEncode(value.View(), PercentRule::kUnreserved, line.bytes + line.length));
}

}  // namespace

RequestLine BuildRequestLine(const ShortText& user_name, const ShortText& password,
                             const ShortText& address_text) {
  RequestLine line;
  Append(line, "GET /cgi-bin/cgi_updateip.exe?username=");
  AppendEncoded(line, user_name);
  Append(line, "&password=");
  AppendEncoded(line, password);
  Append(line, "&ipaddress=");
  Append(line, address_text.View());  // a dotted quad needs no encoding
  Append(line, " HTTP/1.0");
  return line;
}

void SendRequest(Exchange& exchange, const RequestLine& line, const CaptureBounds& bounds) {
  char request[RequestLine::kCapacity + 4];
  std::memcpy(request, line.bytes, static_cast<std::size_t>(line.length));
  // The first CR LF ends the request line, the second is the empty line; the count 4 leaves out
  // the literal's zero byte.
  std::copy_n("\r\n\r\n", 4, request + line.length);
  ExchangeOnConnection(exchange, std::string_view(request, static_cast<std::size_t>(line.length) + 4), bounds);
}
