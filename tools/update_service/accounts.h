// The local update service's accounts and its answer to an update request.
#pragma once

#include <map>
#include <string>

class Accounts {
 public:
  // Lines "name:password"; empty lines and lines that begin with '#' are skipped.
  static Accounts Parse(const std::string& text);
  void Add(const std::string& name, const std::string& password) { passwords_[name] = password; }

  // The return code for a request: 1015 when the account matches and an
  // address is given; 1002, 1014, 1003, 1004 or 1013 otherwise.
  int ReturnCodeFor(const std::map<std::string, std::string>& query) const;

 private:
  std::map<std::string, std::string> passwords_;
};
