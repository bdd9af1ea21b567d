#pragma once
// The data sources a skin can show, with the value each kind of widget takes
// from them: a meter shows a real number in the source's unit, a bar gauge a
// whole-number position, a line graph a position from 0 to 100.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include <span>

#include "probes/network_monitor.h"
#include "probes/sensor_board.h"
#include "probes/sensor_name.h"
#include "probes/system_probe.h"

namespace kesto {

enum TDataSource : std::int32_t {
  dsSys = 0,       // system resources, percent free (101 = not available)
  dsUser = 1,      // User resources, percent free
  dsGdi = 2,       // GDI resources, percent free
  dsCpu = 3,       // CPU usage, percent
  dsMemFree = 4,   // free physical memory, MB
  dsSwap = 5,      // swap usage, percent
  dsNetIn = 6,     // receive speed, KiB per second
  dsNetOut = 7,    // send speed, KiB per second
  dsMemUsage = 8,  // used physical memory, MB
  dsMemTotal = 9,  // total physical memory, MB
  dsMail = 10,     // messages waiting; -1 while unknown
};

// Everything the skin widgets show, gathered once per refresh.
struct TSkinValues {
  TResources Resources;
  TMemory Memory;
  TKernel Kernel;
  double NetInSpeed = 0.0;  // KiB per second
  double NetOutSpeed = 0.0;
  double NetInPeak = 1.0;  // highest speeds seen, never below 1.0
  double NetOutPeak = 1.0;
  std::int32_t MailCount = -1;
  // The sensors' values by slot; a widget showing a sensor has the code
  // kSensorCode + its slot.
  std::span<const TSensorValue> Sensors;
};

// The first code of a sensor: the code of slot 0. Far above the classic
// codes, so that those keep their meaning.
constexpr std::int32_t kSensorCode = 1000;
constexpr bool IsSensorCode(std::int32_t source) { return source >= kSensorCode; }

TSkinValues SkinValuesFrom(const TSystemProbe& probe, const TNetworkMonitor& network, std::int32_t mailCount,
                           std::span<const TSensorValue> sensors = {});

// The skin's words for the sources, in the order of their codes.
inline constexpr std::array<std::string_view, 11> kDataSourceKeywords = {
    "sys", "user", "gdi", "cpu", "mem_free", "swap", "net_in", "net_out", "mem_usage", "mem_total", "mail"};
static_assert(kDataSourceKeywords.size() == dsMail + 1);

// The code of a skin keyword (already lower-cased), or nothing for an unknown word.
std::optional<TDataSource> DataSourceFromKeyword(std::string_view keyword);
std::string_view DataSourceKeyword(std::int32_t source);  // "" for an unknown code

// What a skin's `data` value names: one of the classic sources or a sensor.
// The value is taken as written (the sensor's argument keeps its case).
struct TDataWord {
  std::optional<TDataSource> classic;
  std::optional<SensorName> sensor;
};
std::optional<TDataWord> ParseDataWord(std::string_view value);
// Whether bar gauges and line graphs can show it (all but the total memory
// and the mail count).
bool GaugeCanShow(const TDataWord& word);
// The meter format of a source whose meter gives none.
std::string_view DefaultMeterFormat(const TDataWord& word);

// One megabyte as the gadget shows memory.
constexpr std::int64_t kMegabyte = 1048576;

// A meter's value, in the source's unit, with fraction; NaN for a sensor
// whose value is not known.
double MeterValue(std::int32_t source, const TSkinValues& values);
// A bar gauge's position; 0 for sources gauges cannot show.
std::int32_t GaugePosition(std::int32_t source, const TSkinValues& values);
// A line graph's position, 0 to 100 for the sources graphs can show.
std::int32_t GraphPosition(std::int32_t source, const TSkinValues& values);

}  // namespace kesto
