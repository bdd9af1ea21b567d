#pragma once
// NTP timestamps: 8 bytes big-endian, unsigned 32-bit seconds since
// 1900-01-01 00:00 UTC and an unsigned 32-bit fraction of a second.
#include <array>
#include <cstdint>

#include "net/wall_clock.h"

namespace kesto {

using NtpTimestamp = std::array<std::uint8_t, 8>;

// The clock's UTC time as an NTP timestamp. The seconds come from the clock
// with its milliseconds set to 0; the milliseconds go only into the fraction.
NtpTimestamp NtpNow(WallClock& clock);

// Seconds + fraction / (2^32 - 1). The divisor is one less than a true binary
// fraction, so an all-ones fraction reads as exactly one second.
double NtpToSeconds(const NtpTimestamp& stamp);

NtpTimestamp NtpFromParts(std::uint32_t seconds, std::uint32_t fraction);
NtpTimestamp NtpAt(const std::uint8_t* bytes);

}  // namespace kesto
