#include "system/system_calls-posix.h"

#include <fcntl.h>
#include <poll.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

namespace {

// openat takes its mode only with O_CREAT; the table's entry always passes one.
int OpenAt(int folder, const char* name, int flags, mode_t mode) { return ::openat(folder, name, flags, mode); }

}  // namespace

SystemCalls Sys = {::socket, ::send,     ::recv,  ::poll,     ::connect, ::write, ::nanosleep,
                   OpenAt,   ::fsync,    ::renameat, ::mkdir, ::read, ::getrandom};
