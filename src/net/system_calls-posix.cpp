#include "net/system_calls-posix.h"

#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

SystemCalls Sys = {::socket, ::send, ::recv, ::poll, ::connect, ::write, ::nanosleep};
