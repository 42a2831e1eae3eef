// Stand-ins for the network stages until the socket layer is built.
#include "net/local_address.h"
#include "net/socket_layer.h"

std::int32_t ServerPort = 80;
SocketHandle ClientSocket = kInvalidSocket;
bool NetworkStarted = false;
ShortText ConnectError;
std::int32_t ConnectBoundMs = 21000;

void InitialiseNetworkLayer() {}
void StartNetwork() { NetworkStarted = true; }
void StopNetwork() {}

bool ConnectToServer(const ShortText& /*host*/) {
  ConnectError = "Unable to connect ()";
  return false;
}

ShortText LocalHostName() { return "amnesiac"; }
Ipv4Address LocalAddress() { return 0; }
ShortText AddressToText(Ipv4Address /*address*/) { return "0.0.0.0"; }
