#include "exchange/update_request.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsUnreserved(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
         (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~';
}

void Append(RequestLine& line, std::string_view piece) {
  std::copy_n(piece.data(), piece.size(), line.bytes + line.length);
  line.length += static_cast<int>(piece.size());
}

// Every byte outside A-Z a-z 0-9 - . _ ~ as '%' and two upper-case hex digits.
// Returns the bytes written; `out` holds three times the input's bytes.
int PercentEncode(std::string_view value, char* out) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  int length = 0;
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (IsUnreserved(byte)) {
      out[length++] = c;
    } else {
      out[length++] = '%';
      out[length++] = kHex[byte >> 4];
      out[length++] = kHex[byte & 0x0F];
    }
  }
  return length;
}

void AppendEncoded(RequestLine& line, const ShortText& value) {
  line.length += PercentEncode(value.View(), line.bytes + line.length);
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
  std::copy_n("\r\n\r\n", 4, request + line.length);
  ExchangeOnConnection(exchange, std::string_view(request, static_cast<std::size_t>(line.length) + 4), bounds);
}
