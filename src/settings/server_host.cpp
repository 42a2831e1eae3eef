// The built-in update server, replaced by argument 1. A packager sets it with
// the CMake cache variable QUORVAL_DEFAULT_SERVER_HOST.
#include "settings/server_host.h"

ShortText DefaultServerHost() { return ShortText(QUORVAL_DEFAULT_SERVER_HOST); }
