/*
 * Loads name and password pairs from text and grades an update request's decoded parameters
 * against them.
 */
#include "accounts.h"

#include <sstream>

Accounts Accounts::Parse(const std::string& text) {
  Accounts accounts;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t colon = line.find(':');
    if (line.empty() || line[0] == '#' || colon == std::string::npos) continue;
    // Splits at the first colon, so "ann:a:b" has the password "a:b"; a repeated name keeps its
    // last password.
    accounts.Add(line.substr(0, colon), line.substr(colon + 1));
  }
  return accounts;
}

int Accounts::ReturnCodeFor(const std::map<std::string, std::string>& query) const {
  const auto user = query.find("username");
  const auto password = query.find("password");
  const auto address = query.find("ipaddress");
  // The order decides which code wins: a request with no parameters gets 1003, and missing fields
  // are reported before a wrong password.
  if (user == query.end()) return 1003;
  if (password == query.end()) return 1004;
  if (address == query.end() || address->second.empty()) return 1013;
  const auto account = passwords_.find(user->second);
  if (account == passwords_.end()) return 1014;
  if (account->second != password->second) return 1002;
  return 1015;
}
