// quorval-update-service: a small local update service for the demo and for
// trying the client by hand.
//   quorval-update-service [--address A] [--port P] [--accounts FILE] [--count N] [--echo-as A]
// Answers N requests (0: until stopped): updates from the accounts file, lines
// "name:password", GETs of /ip with the client's address, or with A, and a
// health check's GETs of /ping and below, each named on standard error.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "update_query.h"
#include "update_service.h"

int main(int argc, char** argv) {
  std::string address = "127.0.0.1";
  int port = 80;
  int count = 0;
  Accounts accounts;
  std::string echo_as;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    const std::string value = argv[i + 1];
    if (option == "--address") address = value;
    if (option == "--port") port = static_cast<int>(std::strtol(value.c_str(), nullptr, 10));
    if (option == "--echo-as") echo_as = value;
    if (option == "--count") count = static_cast<int>(std::strtol(value.c_str(), nullptr, 10));
    if (option == "--accounts") {
      std::ifstream file(value, std::ios::binary);
      std::stringstream text;
      text << file.rdbuf();
      accounts = Accounts::Parse(text.str());
    }
  }
  UpdateService service(address, port);
  service.EchoAs(echo_as);
  if (!service.Listening()) {
    static_cast<void>(std::fprintf(stderr, "quorval-update-service: cannot listen on %s port %d: %s\n",
                                   address.c_str(), port, std::strerror(errno)));
    return 1;
  }
  static_cast<void>(std::fprintf(stderr, "quorval-update-service: listening on %s port %d\n",
                                 address.c_str(), service.Port()));
  for (int served = 0; count == 0 || served < count;) {
    std::string request;
    if (!service.ServeOne(Behaviour{}, accounts, 1000, request)) continue;
    const std::string ping = PingPath(request);
    if (!ping.empty()) static_cast<void>(std::fprintf(stderr, "quorval-update-service: ping %s\n", ping.c_str()));
    // One line per request, so that a test can count what reached the service.
    static_cast<void>(std::fprintf(stderr, "quorval-update-service: served request %d\n", ++served));
  }
  return 0;
}
