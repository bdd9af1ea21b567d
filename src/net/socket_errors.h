#pragma once
// The socket layer numbers its errors as Windows Sockets does, so that callers
// keep one meaning whatever the platform: POSIX errno values and resolver
// failures are mapped onto them here. The numbers stay inside the program:
// whatever the user reads is Linux's own text (strerror, gai_strerror) for
// the errno or resolver value a number stands for.
#include <string>

namespace kesto {

namespace wsa {
inline constexpr int kInterrupted = 10004;  // a pending lookup was cancelled
inline constexpr int kInvalidArgument = 10022;
inline constexpr int kWouldBlock = 10035;
inline constexpr int kInProgress = 10036;
inline constexpr int kNotSocket = 10038;
inline constexpr int kConnectionAborted = 10053;
inline constexpr int kConnectionReset = 10054;
inline constexpr int kNotConnected = 10057;
inline constexpr int kTimedOut = 10060;
inline constexpr int kConnectionRefused = 10061;
inline constexpr int kHostNotFound = 11001;
inline constexpr int kTryAgain = 11002;
inline constexpr int kNoRecovery = 11003;
inline constexpr int kNoData = 11004;
}  // namespace wsa

// The system's own words for a socket error number: strerror() of the errno
// it stands for, gai_strerror() for the host-lookup numbers 11001..11004, and
// strerror() of a number that is no socket error (an errno passed through).
// 0 is "Success", as strerror(0) says.
std::string ErrorDesc(int code);

// True for the host-lookup numbers 11001..11004.
bool IsResolverError(int code);

// Maps a POSIX errno value to its Windows Sockets number; 0 stays 0 and an
// errno without a counterpart is passed through unchanged.
int SocketErrorFromErrno(int errnoValue);

// Maps a getaddrinfo() result to the host-lookup numbers 11001..11004 (or,
// for EAI_SYSTEM, to the number of `systemErrno`).
int SocketErrorFromResolver(int gaiError, int systemErrno = 0);

// The resolver's own words for a getaddrinfo() result: gai_strerror(), or for
// EAI_SYSTEM strerror() of the errno that came with it.
std::string ResolverErrorText(int gaiError, int systemErrno);

// strerror() as text, safe on any thread.
std::string SystemErrorText(int errnoValue);

}  // namespace kesto
