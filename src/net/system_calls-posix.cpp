#include "net/system_calls-posix.h"

#include <poll.h>
#include <sys/socket.h>

SystemCalls Sys = {::socket, ::send, ::recv, ::poll, ::connect};
