#include "net/socket_errors.h"

#include <netdb.h>

#include <cerrno>
#include <cstring>

namespace kesto {

namespace {

struct ErrnoMapping {
  int errnoValue;
  int code;
};

// Where two errno values share a number, the first is the one whose text
// stands for it.
constexpr ErrnoMapping kErrnoMap[] = {
    {EINTR, 10004},
    {EBADF, 10009},
    {EACCES, 10013},
    {EPERM, 10013},
    {EFAULT, 10014},
    {EINVAL, 10022},
    {EMFILE, 10024},
    {ENFILE, 10024},
    {EAGAIN, 10035},
    {EINPROGRESS, 10036},
    {EALREADY, 10037},
    {ENOTSOCK, 10038},
    {EDESTADDRREQ, 10039},
    {EMSGSIZE, 10040},
    {EPROTOTYPE, 10041},
    {ENOPROTOOPT, 10042},
    {EPROTONOSUPPORT, 10043},
    {ESOCKTNOSUPPORT, 10044},
    {EOPNOTSUPP, 10045},
    {EPFNOSUPPORT, 10046},
    {EAFNOSUPPORT, 10047},
    {EADDRINUSE, 10048},
    {EADDRNOTAVAIL, 10049},
    {ENETDOWN, 10050},
    {ENETUNREACH, 10051},
    {ENETRESET, 10052},
    {ECONNABORTED, 10053},
    // A write to a connection the peer has torn down: Windows calls that an
    // aborted connection, and the send path then treats the socket as closed.
    {EPIPE, 10053},
    {ECONNRESET, 10054},
    {ENOBUFS, 10055},
    {ENOMEM, 10055},
    {EISCONN, 10056},
    {ENOTCONN, 10057},
    {ESHUTDOWN, 10058},
    {ETOOMANYREFS, 10059},
    {ETIMEDOUT, 10060},
    {ECONNREFUSED, 10061},
    {ELOOP, 10062},
    {ENAMETOOLONG, 10063},
    {EHOSTDOWN, 10064},
    {EHOSTUNREACH, 10065},
    {ENOTEMPTY, 10066},
    {EUSERS, 10068},
    {EDQUOT, 10069},
    {ESTALE, 10070},
    {EREMOTE, 10071},
};

// The resolver value each host-lookup number stands for.
int ResolverValueOf(int code) {
  switch (code) {
    case wsa::kHostNotFound: return EAI_NONAME;
    case wsa::kTryAgain: return EAI_AGAIN;
#ifdef EAI_NODATA
    case wsa::kNoData: return EAI_NODATA;
#else
    case wsa::kNoData: return EAI_NONAME;
#endif
    default: return EAI_FAIL;
  }
}

}  // namespace

std::string SystemErrorText(int errnoValue) {
  char buffer[256] = {};
  // The GNU strerror_r returns its text, which need not be in `buffer`.
  const char* text = ::strerror_r(errnoValue, buffer, sizeof buffer);
  return text != nullptr ? text : "Unknown error " + std::to_string(errnoValue);
}

bool IsResolverError(int code) { return code >= wsa::kHostNotFound && code <= wsa::kNoData; }

std::string ErrorDesc(int code) {
  if (IsResolverError(code)) return ::gai_strerror(ResolverValueOf(code));
  for (const ErrnoMapping& entry : kErrnoMap) {
    if (entry.code == code) return SystemErrorText(entry.errnoValue);
  }
  return SystemErrorText(code);
}

int SocketErrorFromErrno(int errnoValue) {
  if (errnoValue == 0) return 0;
#if EWOULDBLOCK != EAGAIN
  if (errnoValue == EWOULDBLOCK) return wsa::kWouldBlock;
#endif
  for (const ErrnoMapping& entry : kErrnoMap) {
    if (entry.errnoValue == errnoValue) return entry.code;
  }
  return errnoValue;
}

int SocketErrorFromResolver(int gaiError, int systemErrno) {
  switch (gaiError) {
    case 0: return 0;
    case EAI_NONAME: return wsa::kHostNotFound;
#ifdef EAI_NODATA
    case EAI_NODATA: return wsa::kNoData;
#endif
    case EAI_AGAIN: return wsa::kTryAgain;
    case EAI_SYSTEM: return SocketErrorFromErrno(systemErrno);
    case EAI_FAMILY: return 10047;
    case EAI_MEMORY: return 10055;
    default: return wsa::kNoRecovery;
  }
}

std::string ResolverErrorText(int gaiError, int systemErrno) {
  if (gaiError == EAI_SYSTEM) return SystemErrorText(systemErrno);
  return ::gai_strerror(gaiError);
}

}  // namespace kesto
