/*
 * Recognises the service's three kinds of GET request by their first line alone. Update requests
 * also have their query split into decoded parameters; headers are ignored throughout.
 */
#include "update_query.h"

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string PercentDecode(const std::string& text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // "%41" becomes 4 * 16 + 1 = 65, "A". A cut-off or non-hex escape such as "%4" or "%zz" is
    // copied unchanged, and so is "+".
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
        HexValue(text[i + 2]) >= 0) {
      decoded += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

UpdateQuery ParseUpdateRequest(const std::string& request) {
  UpdateQuery query;
  const std::string line = request.substr(0, request.find("\r\n"));
  const std::string prefix = "GET /cgi-bin/cgi_updateip.exe";
  const std::size_t end = line.rfind(' ');
  // The last blank must follow the path, so a line without a protocol version after it is no
  // update.
  if (line.rfind(prefix, 0) != 0 || end == std::string::npos || end < prefix.size()) return query;
  const std::string target = line.substr(prefix.size(), end - prefix.size());
  if (!target.empty() && target[0] != '?') return query;
  query.is_update = true;
  const std::string fields = target.empty() ? "" : target.substr(1);
  // For "a=1&b=2" the fields start at 0 and 4, then at becomes 8, past the size of 7, and the loop
  // ends.
  for (std::size_t at = 0; at <= fields.size() && !fields.empty();) {
    const std::size_t amp = std::min(fields.find('&', at), fields.size());
    const std::string field = fields.substr(at, amp - at);
    const std::size_t equals = field.find('=');
    if (equals != std::string::npos) {
      // Decoded only after splitting, so an escaped "&" or "=" stays part of its name or value. A
      // repeated name keeps its last value.
      query.parameters[PercentDecode(field.substr(0, equals))] = PercentDecode(field.substr(equals + 1));
    }
    at = amp + 1;
  }
  return query;
}

bool IsEchoRequest(const std::string& request) {
  const std::string line = request.substr(0, request.find("\r\n"));
  // The blank after "/ip" makes the path match exactly, so "/ipx" is refused.
  return line.rfind("GET /ip ", 0) == 0;
}

std::string PingPath(const std::string& request) {
  const std::string line = request.substr(0, request.find("\r\n"));
  if (line.rfind("GET /ping", 0) != 0) return "";
  // Searching from 4 skips the blank after "GET"; "GET /ping/a HTTP/1.1" has the next one at 11
  // and yields "/ping/a".
  const std::size_t blank = line.find(' ', 4);
  return line.substr(4, blank == std::string::npos ? std::string::npos : blank - 4);
}
