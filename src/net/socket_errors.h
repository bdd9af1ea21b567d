#pragma once
// The socket layer speaks in Windows Sockets error numbers, so that callers and
// their messages keep one meaning whatever the platform: POSIX errno values and
// resolver failures are mapped onto them here.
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
inline constexpr int kConnectionRefused = 10061;
inline constexpr int kNotInitialised = 10093;
inline constexpr int kHostNotFound = 11001;
inline constexpr int kTryAgain = 11002;
inline constexpr int kNoRecovery = 11003;
inline constexpr int kNoData = 11004;
}  // namespace wsa

// The text belonging to a Windows Sockets error number ("Not a WinSock error"
// for any number outside the table).
std::string ErrorDesc(int code);

// Maps a POSIX errno value to its Windows Sockets number; 0 stays 0 and an
// errno without a counterpart is passed through unchanged.
int SocketErrorFromErrno(int errnoValue);

// Maps a getaddrinfo() result to the host-lookup numbers 11001..11004.
int SocketErrorFromResolver(int gaiError);

}  // namespace kesto
