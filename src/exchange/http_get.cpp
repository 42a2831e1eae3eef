/*
 * Builds a GET request in a fixed buffer and runs it over a connection that lasts for this one
 * exchange. GetOverHttp connects, sends the built bytes, captures the answer into the Exchange and
 * closes; AnswerStatus then reads the capture and leaves the body unread for its caller.
 */
#include "exchange/http_get.h"

#include <algorithm>

#include "exchange/reply_reader.h"
#include "text/byte_view.h"
#include "text/line_end.h"
#include "text/percent_encoding.h"
#include "text/text_number.h"

namespace {

void Append(GetRequest& request, std::string_view piece) {
  std::copy_n(piece.data(), piece.size(), request.bytes + request.length);
  request.length += static_cast<int>(piece.size());
}

// What would break the request line goes as %XX; a path's own %XX stays.
void AppendPath(GetRequest& request, std::string_view path) {
  request.length += static_cast<int>(PercentEncode(path, PercentRule::kVisible, request.bytes + request.length));
}

}  // namespace

// The widest request is 4 + 765 + 17 + 765 + 22 + 16 + 4 = 1593 bytes, within kCapacity. Append
// relies on this, so a new header line or a longer version has to fit the sum.
GetRequest BuildGetRequest(const HostPath& source, std::string_view version) {
  GetRequest request;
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

bool GetOverHttp(Exchange& exchange, const HostPath& source, std::string_view version,
                 const ConnectOptions& options, const CaptureBounds& bounds) {
  const bool connected = ConnectToServer(exchange.connection, source.host, options);
  // The request is a temporary that lives to the end of this statement, so its View holds
  // throughout the exchange.
  if (connected) ExchangeOnConnection(exchange, BuildGetRequest(source, version).View(), bounds);
  // The update makes a connection of its own.
  CloseConnection(exchange.connection);
  return connected;
}
