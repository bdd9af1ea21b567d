/*
 * Packs and reads the 8-byte big-endian NTP timestamps: NtpNow turns the clock's UTC time into
 * whole seconds and a fraction, NtpFromParts writes the two words, and NtpToSeconds reads them
 * back as one double.
 */
#include "net/ntp_time.h"

#include <cmath>

namespace kesto {

namespace {

constexpr double kFractionDivisor = 4294967295.0;

// Writes the most significant byte first, so 258 becomes 00 00 01 02; GetBig32 reverses it.
void PutBig32(std::uint8_t* out, std::uint32_t value) {
  out[0] = static_cast<std::uint8_t>(value >> 24);
  out[1] = static_cast<std::uint8_t>(value >> 16);
  out[2] = static_cast<std::uint8_t>(value >> 8);
  out[3] = static_cast<std::uint8_t>(value);
}

std::uint32_t GetBig32(const std::uint8_t* in) {
  return (std::uint32_t{in[0]} << 24) | (std::uint32_t{in[1]} << 16) | (std::uint32_t{in[2]} << 8) | in[3];
}

}  // namespace

NtpTimestamp NtpFromParts(std::uint32_t seconds, std::uint32_t fraction) {
  NtpTimestamp stamp{};
  PutBig32(stamp.data(), seconds);
  PutBig32(stamp.data() + 4, fraction);
  return stamp;
}

// Copies exactly 8 bytes, so the caller must have that many readable at bytes.
NtpTimestamp NtpAt(const std::uint8_t* bytes) {
  NtpTimestamp stamp{};
  for (std::size_t i = 0; i < stamp.size(); ++i) stamp[i] = bytes[i];
  return stamp;
}

NtpTimestamp NtpNow(WallClock& clock) {
  TimeFields now = clock.UtcNow();
  const int milliseconds = now.millisecond;
  now.millisecond = 0;
  const double dateTime = EncodeDateTime(now);
  // nearbyint rounds halves to even under the default rounding mode.
  const auto seconds = static_cast<std::int64_t>(std::nearbyint((dateTime - 2.0) * 86400.0));
  // 500 ms gives 0.5 × 4294967295 = 2147483647.5, which rounds to 2147483648.
  const auto fraction = static_cast<std::uint32_t>(std::nearbyint(milliseconds / 1000.0 * kFractionDivisor));
  return NtpFromParts(static_cast<std::uint32_t>(seconds), fraction);
}

double NtpToSeconds(const NtpTimestamp& stamp) {
  return GetBig32(stamp.data()) + GetBig32(stamp.data() + 4) / kFractionDivisor;
}

}  // namespace kesto
