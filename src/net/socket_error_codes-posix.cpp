#include <netdb.h>

#include <cerrno>

#include "net/socket_error_codes-posix.h"

namespace {

struct CodePair {
  int error_number;
  int winsock;
};

// Windows Sockets numbers its errors 10000 + the BSD number of the same name;
// Linux numbers them its own way.
constexpr CodePair kCodes[] = {
    {EPERM, 10001},           {ESRCH, 10003},          {EINTR, 10004},
    {ENXIO, 10006},           {EBADF, 10009},          {EACCES, 10013},
    {EFAULT, 10014},          {EINVAL, 10022},         {EMFILE, 10024},
    {ENFILE, 10024},          {EPIPE, 10032},          {EWOULDBLOCK, 10035},
    {EINPROGRESS, 10036},     {EALREADY, 10037},       {ENOTSOCK, 10038},
    {EDESTADDRREQ, 10039},    {EMSGSIZE, 10040},       {EPROTOTYPE, 10041},
    {ENOPROTOOPT, 10042},     {EPROTONOSUPPORT, 10043}, {ESOCKTNOSUPPORT, 10044},
    {EOPNOTSUPP, 10045},      {EPFNOSUPPORT, 10046},   {EAFNOSUPPORT, 10047},
    {EADDRINUSE, 10048},      {EADDRNOTAVAIL, 10049},  {ENETDOWN, 10050},
    {ENETUNREACH, 10051},     {ENETRESET, 10052},      {ECONNABORTED, 10053},
    {ECONNRESET, 10054},      {ENOBUFS, 10055},        {ENOMEM, 10055},
    {EISCONN, 10056},         {ENOTCONN, 10057},       {ESHUTDOWN, 10058},
    {ETOOMANYREFS, 10059},    {ETIMEDOUT, 10060},      {ECONNREFUSED, 10061},
    {ELOOP, 10062},           {ENAMETOOLONG, 10063},   {EHOSTDOWN, 10064},
    {EHOSTUNREACH, 10065},    {ENOTEMPTY, 10066},
};

constexpr int kHostNotFound = 11001;
constexpr int kTryAgain = 11002;
constexpr int kNoRecovery = 11003;
constexpr int kNoData = 11004;

}  // namespace

int WinsockCode(int error_number) {
  for (const CodePair& pair : kCodes) {
    if (pair.error_number == error_number) return pair.winsock;
  }
  return error_number;  // no Windows Sockets name: shown without a text
}

int ResolverCode(int resolver_error, int error_number) {
  switch (resolver_error) {
    case EAI_NONAME:
      return kHostNotFound;
    case EAI_AGAIN:
      return kTryAgain;
    case EAI_NODATA:
    case EAI_ADDRFAMILY:
      return kNoData;
    case EAI_SYSTEM:
      return WinsockCode(error_number);
    default:
      return kNoRecovery;
  }
}
