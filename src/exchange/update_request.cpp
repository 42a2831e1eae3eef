#include "exchange/update_request.h"

#include <algorithm>
#include <cstring>

#include "net/socket_layer.h"

unsigned char ReplyBuffer[kReplyCapacity + 1];
std::int32_t ReplyPos = 0;
std::int32_t ReplyLen = 0;

namespace {

constexpr std::int32_t kWouldBlock = 10035;
constexpr std::int32_t kInterrupted = 10004;
constexpr std::int32_t kSendRetryMs = 10;

bool IsUnreserved(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
         (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~';
}

void Append(RequestLine& line, std::string_view piece) {
  std::copy_n(piece.data(), piece.size(), line.bytes + line.length);
  line.length += static_cast<int>(piece.size());
}

void AppendEncoded(RequestLine& line, const ShortText& value) {
  line.length += PercentEncode(value.View(), line.bytes + line.length);
}

// A point on the socket layer's monotonic clock `milliseconds` from now.
std::int64_t After(std::int32_t milliseconds) {
  return MonotonicMicroseconds() + std::int64_t{milliseconds} * 1000;
}

bool TryAgain(int result) {
  return result < 0 && (LastSocketError() == kWouldBlock || LastSocketError() == kInterrupted);
}

// A send may take only part of the request; the rest follows until all is out,
// the connection fails, or the capture's time is up.
void SendAll(std::string_view bytes, std::int64_t end) {
  const auto* next = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t left = bytes.size();
  while (left > 0) {
    const int sent = SocketWrite(ClientSocket, next, static_cast<std::int32_t>(left), 0);
    if (sent > 0) {
      next += sent;
      left -= static_cast<std::size_t>(sent);
    } else if (!TryAgain(sent) || MillisecondsUntil(end) == 0) {
      return;
    } else if (LastSocketError() == kWouldBlock) {
      Pause(kSendRetryMs);
    }
  }
}

void CaptureReply(std::int64_t end, std::int32_t since_first_data_ms) {
  std::int32_t captured = 0;
  bool data_seen = false;
  while (captured < kReplyCapacity) {
    const std::int32_t wait = MillisecondsUntil(end);
    if (wait == 0 || !DataWaiting(ClientSocket, wait)) break;
    const int count = SocketRead(ClientSocket, ReplyBuffer + captured, kReplyCapacity - captured, 0);
    if (count == 0 || (count < 0 && !TryAgain(count))) break;  // closed, or failed
    if (count < 0) continue;
    captured += count;
    if (!data_seen) {
      data_seen = true;
      end = std::min(end, After(since_first_data_ms));
    }
  }
}

}  // namespace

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

void SendRequest(const RequestLine& line, const CaptureBounds& bounds) {
  const std::int64_t end = After(bounds.since_send_ms);
  char request[RequestLine::kCapacity + 4];
  std::memcpy(request, line.bytes, static_cast<std::size_t>(line.length));
  std::copy_n("\r\n\r\n", 4, request + line.length);
  SendAll(std::string_view(request, static_cast<std::size_t>(line.length) + 4), end);
  std::memset(ReplyBuffer, 0, sizeof ReplyBuffer);
  CaptureReply(end, bounds.since_first_data_ms);
  ReplyPos = 0;
  ReplyLen = ZeroTerminatedLength(ReplyBuffer);
}
