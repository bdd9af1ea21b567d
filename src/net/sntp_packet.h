#pragma once
// The SNTP exchange as bytes: the client's request and the checks a reply must
// pass before the clock may be judged by it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "net/ntp_time.h"

namespace kesto {

inline constexpr std::size_t kSntpPacketSize = 48;
using SntpPacket = std::array<std::uint8_t, kSntpPacketSize>;

// Leap indicator 0, version 4, mode 3 (client). Servers silently drop
// requests of a version above 4.
inline constexpr std::uint8_t kSntpRequestHeader = 0x23;

// A client request carrying `t1` in its transmit timestamp; a server copies it
// into the originate timestamp of its reply, which ties reply to request.
SntpPacket BuildSntpRequest(const NtpTimestamp& t1);

struct SntpReplyTimes {
  NtpTimestamp receive;   // T2, the server's receive time
  NtpTimestamp transmit;  // T3, the server's send time
};

// The server's timestamps when `reply` is a usable answer to the request sent
// at `t1`: at least 48 bytes, server mode, a non-zero stratum, not
// unsynchronised (leap indicator 3) and with `t1` as its originate timestamp.
std::optional<SntpReplyTimes> CheckSntpReply(const std::uint8_t* reply, std::size_t length, const NtpTimestamp& t1);

// How far the local clock is behind the server's, in seconds (negative: ahead).
double SntpClockError(const NtpTimestamp& t1, const NtpTimestamp& t2, const NtpTimestamp& t3, const NtpTimestamp& t4);

}  // namespace kesto
