/*
 * Turns the probes' readings into the numbers skin widgets draw. SkinValuesFrom gathers one
 * refresh into a TSkinValues. MeterValue, GaugePosition and GraphPosition read it by source code:
 * codes from kSensorCode up pick a sensor slot, and lower codes pick the classic sources.
 * ParseDataWord maps a skin's data word to a classic code or a sensor name, and GaugeCanShow and
 * DefaultMeterFormat decide how that word is shown. The sensor span is only a view, so the values
 * hold only while the caller's sensor storage does.
 */
#include "skinning/data_source.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "skinning/rounding.h"
#include "text/text_util.h"

namespace kesto {
namespace {

// For example, 1572864 bytes give 1.5.
double Megabytes(std::int64_t bytes) { return double(bytes) / double(kMegabyte); }

std::int64_t UsedBytes(const TMemory& m) { return m.PhysicalTotal - m.PhysicalFree; }

// Speed as a share of the peak. The peak never drops below 1.0, but a value
// that arrives without one must not divide by zero.
std::int32_t SpeedPercent(double speed, double peak) {
  // Written as !(peak > 0.0) so that a NaN peak also gives 0.
  if (!(peak > 0.0)) return 0;
  // For example, 30 KiB/s against a peak of 200 gives 15.
  return RoundHalfEven(static_cast<long double>(speed) / peak * 100.0L);
}

// Share of the physical memory; an unknown total gives 0.
std::int32_t MemoryPercent(std::int64_t part, std::int64_t total) {
  if (total <= 0) return 0;
  // For example, 2 GiB used of 8 GiB gives 25.
  return RoundHalfEven(static_cast<long double>(part) / static_cast<long double>(total) * 100.0L);
}

const TSensorValue* SensorOf(std::int32_t source, const TSkinValues& v) {
  // A code below kSensorCode wraps to a huge unsigned slot and fails the bound, as does a slot
  // past the span. For example, 1002 is slot 2, valid only with three or more sensors.
  const auto slot = static_cast<std::size_t>(source - kSensorCode);
  return slot < v.Sensors.size() ? &v.Sensors[slot] : nullptr;
}

// A sensor's share of its full scale, 0 to 100; an unknown value is 0, an
// empty gauge.
std::int32_t SensorPercent(std::int32_t source, const TSkinValues& v) {
  const TSensorValue* sensor = SensorOf(source, v);
  if (sensor == nullptr || !std::isfinite(sensor->value) || !(sensor->fullScale > 0.0)) return 0;
  const long double share = static_cast<long double>(sensor->value) / sensor->fullScale * 100.0L;
  // A reading past full scale fills the gauge (150 of 100 gives 100), and a negative one empties
  // it.
  return RoundHalfEven(std::clamp(share, 0.0L, 100.0L));
}

}  // namespace

TSkinValues SkinValuesFrom(const TSystemProbe& probe, const TNetworkMonitor& network, std::int32_t mailCount,
                           std::span<const TSensorValue> sensors) {
  TSkinValues v;
  v.Resources = probe.Resources();
  v.Memory = probe.Memory();
  v.Kernel = probe.Kernel();
  v.NetInSpeed = network.NetInSpeed;
  v.NetOutSpeed = network.NetOutSpeed;
  v.NetInPeak = network.NetInPeak;
  v.NetOutPeak = network.NetOutPeak;
  v.MailCount = mailCount;
  v.Sensors = sensors;
  return v;
}

std::optional<TDataSource> DataSourceFromKeyword(std::string_view keyword) {
  for (std::size_t i = 0; i < kDataSourceKeywords.size(); ++i) {
    // The index is the code, kept in step with the enum by the static_assert; the comparison is
    // exact, so callers lower-case the keyword first.
    if (kDataSourceKeywords[i] == keyword) return static_cast<TDataSource>(i);
  }
  return std::nullopt;
}

std::string_view DataSourceKeyword(std::int32_t source) {
  if (source < 0 || source >= static_cast<std::int32_t>(kDataSourceKeywords.size())) return {};
  return kDataSourceKeywords[static_cast<std::size_t>(source)];
}

std::optional<TDataWord> ParseDataWord(std::string_view value) {
  // Classic words are trimmed and lower-cased, so " CPU " gives dsCpu; ParseSensorName gets the
  // raw value, so its argument keeps its case.
  if (const auto classic = DataSourceFromKeyword(ToLowerAscii(TrimBlanks(value)))) return TDataWord{classic, {}};
  if (auto sensor = ParseSensorName(value)) return TDataWord{{}, std::move(sensor)};
  return std::nullopt;
}

bool GaugeCanShow(const TDataWord& word) {
  // Expects classic to hold a value whenever sensor is empty, as every word from ParseDataWord
  // does.
  return word.sensor || (*word.classic != dsMemTotal && *word.classic != dsMail);
}

std::string_view DefaultMeterFormat(const TDataWord& word) {
  if (word.classic) return (*word.classic == dsNetIn || *word.classic == dsNetOut) ? "0.00" : "0";
  switch (word.sensor->kind) {
    case SensorKind::load1:
    case SensorKind::load5:
    case SensorKind::load15: return "0.00";
    case SensorKind::uptimeHours:
    case SensorKind::diskRead:
    case SensorKind::diskWrite:
    case SensorKind::netIn:
    case SensorKind::netOut: return "0.0";
    default: return "0";
  }
}

double MeterValue(std::int32_t source, const TSkinValues& v) {
  if (IsSensorCode(source)) {
    const TSensorValue* sensor = SensorOf(source, v);
    // A missing slot gives NaN, while an unknown classic code gives 0.0.
    return sensor != nullptr ? sensor->value : std::numeric_limits<double>::quiet_NaN();
  }
  switch (source) {
    case dsSys: return v.Resources.SystemResources;
    case dsUser: return v.Resources.UserResources;
    case dsGdi: return v.Resources.GDIResources;
    case dsCpu: return v.Kernel.CPUUsage;
    case dsMemFree: return Megabytes(v.Memory.PhysicalFree);
    case dsSwap: return v.Memory.SwapUsage;
    case dsNetIn: return v.NetInSpeed;
    case dsNetOut: return v.NetOutSpeed;
    case dsMemUsage: return Megabytes(UsedBytes(v.Memory));
    case dsMemTotal: return Megabytes(v.Memory.PhysicalTotal);
    case dsMail: return v.MailCount;
    default: return 0.0;
  }
}

std::int32_t GaugePosition(std::int32_t source, const TSkinValues& v) {
  if (IsSensorCode(source)) return SensorPercent(source, v);
  switch (source) {
    case dsSys: return v.Resources.SystemResources;
    case dsUser: return v.Resources.UserResources;
    case dsGdi: return v.Resources.GDIResources;
    case dsCpu: return v.Kernel.CPUUsage;
    // Integer division drops the fraction, so 1.5 MB free shows as 1.
    case dsMemFree: return static_cast<std::int32_t>(v.Memory.PhysicalFree / kMegabyte);
    case dsSwap: return v.Memory.SwapUsage;
    case dsNetIn: return SpeedPercent(v.NetInSpeed, v.NetInPeak);
    case dsNetOut: return SpeedPercent(v.NetOutSpeed, v.NetOutPeak);
    case dsMemUsage: return static_cast<std::int32_t>(UsedBytes(v.Memory) / kMegabyte);
    default: return 0;  // total memory and mail are not shown by gauges
  }
}

std::int32_t GraphPosition(std::int32_t source, const TSkinValues& v) {
  switch (source) {
    // Graphs show memory as a share of the total rather than in MB, which keeps them within 0 to
    // 100.
    case dsMemFree: return MemoryPercent(v.Memory.PhysicalFree, v.Memory.PhysicalTotal);
    case dsMemUsage: return MemoryPercent(UsedBytes(v.Memory), v.Memory.PhysicalTotal);
    case dsMemTotal:
    case dsMail: return 0;  // not shown by graphs
    // Sensor codes land here as well and reach SensorPercent through GaugePosition.
    default: return GaugePosition(source, v);
  }
}

}  // namespace kesto
