// The request line of an update as the service reads it.
#pragma once

#include <map>
#include <string>

struct UpdateQuery {
  bool is_update = false;  // a GET of /cgi-bin/cgi_updateip.exe
  std::map<std::string, std::string> parameters;  // percent-decoded
};

UpdateQuery ParseUpdateRequest(const std::string& request);

// A GET of /ip: the address echo, which answers with the address it sees.
bool IsEchoRequest(const std::string& request);

// A GET whose path begins with /ping: a health check's, which records it
// and answers 200. Its path, or "" for any other request.
std::string PingPath(const std::string& request);

std::string PercentDecode(const std::string& text);
