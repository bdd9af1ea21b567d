/*
 * Builds the client request and checks a reply by byte position: the leap indicator is in the top
 * two bits of byte 0, the mode in its low three bits, the stratum in byte 1, and the originate,
 * receive and transmit timestamps start at offsets 24, 32 and 40.
 */
#include "net/sntp_packet.h"

#include <algorithm>

namespace kesto {

namespace {

constexpr int kModeServer = 4;
constexpr int kLeapUnsynchronised = 3;
constexpr std::size_t kOriginateOffset = 24;
constexpr std::size_t kReceiveOffset = 32;
constexpr std::size_t kTransmitOffset = 40;

}  // namespace

SntpPacket BuildSntpRequest(const NtpTimestamp& t1) {
  SntpPacket packet{};
  packet[0] = kSntpRequestHeader;
  std::copy(t1.begin(), t1.end(), packet.begin() + kTransmitOffset);
  return packet;
}

std::optional<SntpReplyTimes> CheckSntpReply(const std::uint8_t* reply, std::size_t length, const NtpTimestamp& t1) {
  if (reply == nullptr || length < kSntpPacketSize) return std::nullopt;
  const int leap = reply[0] >> 6;
  const int mode = reply[0] & 0x07;
  const int stratum = reply[1];
  if (mode != kModeServer || stratum == 0 || leap == kLeapUnsynchronised) return std::nullopt;
  // A reply to an earlier request carries a different t1 in this field, so it is dropped here.
  if (!std::equal(t1.begin(), t1.end(), reply + kOriginateOffset)) return std::nullopt;
  return SntpReplyTimes{NtpAt(reply + kReceiveOffset), NtpAt(reply + kTransmitOffset)};
}

// Example: t1=100, t2=105, t3=105.5 and t4=101 give (5 + 4.5) / 2 = 4.75, so the local clock is
// 4.75 s behind.
double SntpClockError(const NtpTimestamp& t1, const NtpTimestamp& t2, const NtpTimestamp& t3, const NtpTimestamp& t4) {
  return ((NtpToSeconds(t2) - NtpToSeconds(t1)) + (NtpToSeconds(t3) - NtpToSeconds(t4))) / 2.0;
}

}  // namespace kesto
