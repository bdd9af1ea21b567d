#pragma once
// The arithmetic of one throughput sample, kept pure so it is tested with tables.
#include <cstdint>
#include <optional>
#include <string>

namespace kesto {

// Bytes counted between two readings of an interface byte counter.
// A counter that moves forward gives the plain difference. One that goes
// backwards while its previous value still fits 32 bits is a 32-bit counter
// that wrapped (some drivers keep only 32 bits): the difference modulo 2^32.
// A larger counter is the kernel's 64-bit one and is taken modulo 2^64 — unless
// that would mean more than 2^63 bytes, which no link carries between two
// samples: such a counter was reset (interface re-created), and the bytes since
// the reset are its current value.
std::uint64_t CounterDelta(std::uint64_t previous, std::uint64_t current);

// Hundredths of a KiB in `bytes`, rounded half to even, times 10.
std::int64_t ScaledHundredthsOfKiB(std::uint64_t bytes);

// The signed milliseconds from `now` back to `lastTick` (negative when time
// moved on), correct across the 32-bit wrap of the tick count.
std::int32_t ElapsedTicks(std::uint32_t lastTick, std::uint32_t now);

// KiB per second: |scaled / elapsed|; nothing when no time has passed.
std::optional<double> SpeedKiBPerSecond(std::int64_t scaled, std::int32_t elapsed);

// A sorting key for an address row's dwAddr (first octet in its lowest byte)
// that orders addresses the way they are written: 9.x before 10.x.
constexpr std::uint32_t AddressSortKey(std::uint32_t dwAddr) {
  return (dwAddr & 0xFFu) << 24 | (dwAddr & 0xFF00u) << 8 | (dwAddr >> 8 & 0xFF00u) | dwAddr >> 24;
}

// The text a device list shows for an interface description: leading and
// trailing blanks and control characters (and a terminating zero) removed.
std::string DeviceEntryText(const std::string& description);

}  // namespace kesto
