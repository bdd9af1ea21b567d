#include "skinning/data_source.h"

#include "skinning/rounding.h"

namespace kesto {
namespace {

double Megabytes(std::int64_t bytes) { return double(bytes) / double(kMegabyte); }

std::int64_t UsedBytes(const TMemory& m) { return m.PhysicalTotal - m.PhysicalFree; }

// Speed as a share of the peak. The peak never drops below 1.0, but a value
// that arrives without one must not divide by zero.
std::int32_t SpeedPercent(double speed, double peak) {
  if (!(peak > 0.0)) return 0;
  return RoundHalfEven(static_cast<long double>(speed) / peak * 100.0L);
}

// Share of the physical memory; an unknown total gives 0.
std::int32_t MemoryPercent(std::int64_t part, std::int64_t total) {
  if (total <= 0) return 0;
  return RoundHalfEven(static_cast<long double>(part) / static_cast<long double>(total) * 100.0L);
}

}  // namespace

TSkinValues SkinValuesFrom(const TSystemProbe& probe, const TNetworkMonitor& network, std::int32_t mailCount) {
  TSkinValues v;
  v.Resources = probe.Resources();
  v.Memory = probe.Memory();
  v.Kernel = probe.Kernel();
  v.NetInSpeed = network.NetInSpeed;
  v.NetOutSpeed = network.NetOutSpeed;
  v.NetInPeak = network.NetInPeak;
  v.NetOutPeak = network.NetOutPeak;
  v.MailCount = mailCount;
  return v;
}

std::optional<TDataSource> DataSourceFromKeyword(std::string_view keyword) {
  for (std::size_t i = 0; i < kDataSourceKeywords.size(); ++i) {
    if (kDataSourceKeywords[i] == keyword) return static_cast<TDataSource>(i);
  }
  return std::nullopt;
}

std::string_view DataSourceKeyword(std::int32_t source) {
  if (source < 0 || source >= static_cast<std::int32_t>(kDataSourceKeywords.size())) return {};
  return kDataSourceKeywords[static_cast<std::size_t>(source)];
}

double MeterValue(std::int32_t source, const TSkinValues& v) {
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
  switch (source) {
    case dsSys: return v.Resources.SystemResources;
    case dsUser: return v.Resources.UserResources;
    case dsGdi: return v.Resources.GDIResources;
    case dsCpu: return v.Kernel.CPUUsage;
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
    case dsMemFree: return MemoryPercent(v.Memory.PhysicalFree, v.Memory.PhysicalTotal);
    case dsMemUsage: return MemoryPercent(UsedBytes(v.Memory), v.Memory.PhysicalTotal);
    case dsMemTotal:
    case dsMail: return 0;  // not shown by graphs
    default: return GaugePosition(source, v);
  }
}

}  // namespace kesto
