// Windows answers its own host name with the addresses of its adapters.
#include <winsock.h>

#include "net/local_address.h"
#include "net/socket_layer.h"

bool MachineHostName(char* buffer, int size) { return gethostname(buffer, size) == 0; }

bool MachineAddressList(const ShortText& host_name, AddressList& list) {
  return LookupHost(host_name, list);
}
