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

// Filled by name: an entry stands where its name says, whatever the order.
SystemCalls Sys = {
    .socket = ::socket,
    .send = ::send,
    .recv = ::recv,
    .poll = ::poll,
    .connect = ::connect,
    .write = ::write,
    .nanosleep = ::nanosleep,
    .openat = OpenAt,
    .fsync = ::fsync,
    .renameat = ::renameat,
    .mkdir = ::mkdir,
    .read = ::read,
    .getrandom = ::getrandom,
};
