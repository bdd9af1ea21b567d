#include "cli/skin_render.h"

#include <QWidget>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include "skinning/form_rgn.h"
#include "skinning/skin_loader.h"
#include "skinning/skin_update.h"
#include "text/text_util.h"

namespace kesto::cli {
namespace {

std::string Trim(std::string_view text) { return std::string(TrimBlanks(text)); }

// The largest memory figure taken, in MB: a petabyte, far above any machine
// and far below what a 64-bit byte count holds.
constexpr double kMaxMegabytes = 1e9;
constexpr double kMaxSpeed = 1e12;  // KiB per second

struct Range {
  double low;
  double high;
  bool whole;  // only whole numbers
};

const std::map<std::string, Range>& Ranges() {
  static const std::map<std::string, Range> ranges = {
      {"sys", {0, 101, true}},
      {"user", {0, 101, true}},
      {"gdi", {0, 101, true}},
      {"cpu", {0, 100, true}},
      {"swap", {0, 100, true}},
      {"mem_free", {0, kMaxMegabytes, false}},
      {"mem_usage", {0, kMaxMegabytes, false}},
      {"mem_total", {0, kMaxMegabytes, false}},
      {"net_in", {0, kMaxSpeed, false}},
      {"net_out", {0, kMaxSpeed, false}},
      {"mail", {-1, 2147483647.0, true}},
  };
  return ranges;
}

// What a sensor can read: a share is 0 to 100, the mains flag 0 or 1, a
// temperature from absolute zero to what no sensor survives; the others are
// counts and rates.
Range SensorRange(SensorKind kind) {
  switch (kind) {
    case SensorKind::cpuCore: return {0, 100, true};
    case SensorKind::battery:
    case SensorKind::diskUsed: return {0, 100, false};
    case SensorKind::ac: return {0, 1, true};
    case SensorKind::temp: return {-273, 1000, false};
    case SensorKind::procs: return {0, 2147483647.0, true};
    case SensorKind::diskRead:
    case SensorKind::diskWrite:
    case SensorKind::netIn:
    case SensorKind::netOut: return {0, kMaxSpeed, false};
    default: return {0, 1e9, false};
  }
}

double Number(const std::string& name, const std::string& text, const Range& range) {
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    throw EValueList("'" + text + "' is not a number (" + name + ")");
  if (value < range.low || value > range.high || (range.whole && value != std::floor(value))) {
    char bounds[80];
    std::snprintf(bounds, sizeof bounds, "%s%g to %g", range.whole ? "a whole number from " : "from ", range.low,
                  range.high);
    throw EValueList(name + " must be " + bounds);
  }
  return value;
}

std::int64_t Bytes(double megabytes) { return std::llround(megabytes * double(kMegabyte)); }

}  // namespace

SkinValueList ParseSkinValues(const std::string& list) {
  std::map<std::string, double> given;
  SkinValueList result;
  std::string_view rest = list;
  while (!rest.empty()) {
    const auto comma = rest.find(',');
    const std::string entry = Trim(rest.substr(0, comma));
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    if (entry.empty()) continue;
    // The last '=': a sensor's path may hold one.
    const auto equals = entry.rfind('=');
    if (equals == std::string::npos) throw EValueList("'" + entry + "' is not NAME=VALUE");
    const std::string written = Trim(std::string_view(entry).substr(0, equals));
    const std::string text = Trim(std::string_view(entry).substr(equals + 1));
    const std::string name = ToLowerAscii(written);
    if (const auto range = Ranges().find(name); range != Ranges().end()) {
      if (given.count(name) != 0) throw EValueList(name + " is given twice");
      given[name] = Number(name, text, range->second);
      continue;
    }
    const auto sensor = ParseSensorName(written);
    if (!sensor) throw EValueList("unknown value name '" + written + "'");
    const std::string canonical = SensorNameText(*sensor);
    for (const auto& [known, value] : result.sensors)
      if (known == *sensor) throw EValueList(canonical + " is given twice");
    result.sensors.emplace_back(*sensor, Number(canonical, text, SensorRange(sensor->kind)));
  }
  const auto value = [&](const char* name) { return given.count(name) != 0 ? given[name] : 0.0; };
  const auto has = [&](const char* name) { return given.count(name) != 0; };

  TSkinValues& values = result.classic;
  values.Resources.SystemResources = static_cast<std::uint8_t>(value("sys"));
  values.Resources.UserResources = static_cast<std::uint8_t>(value("user"));
  values.Resources.GDIResources = static_cast<std::uint8_t>(value("gdi"));
  values.Kernel.CPUUsage = static_cast<std::int32_t>(value("cpu"));
  values.Memory.SwapUsage = static_cast<std::int32_t>(value("swap"));
  values.NetInSpeed = value("net_in");
  values.NetOutSpeed = value("net_out");
  // The running peaks: never below 1, never below the speed itself.
  values.NetInPeak = std::max(1.0, values.NetInSpeed);
  values.NetOutPeak = std::max(1.0, values.NetOutSpeed);
  values.MailCount = static_cast<std::int32_t>(value("mail"));

  // Free, used and total memory are one figure seen three ways: the total is
  // the one given, or else free plus used.
  const double free = value("mem_free"), used = value("mem_usage");
  const double total = has("mem_total") ? value("mem_total") : free + used;
  if (has("mem_total") && has("mem_free") && has("mem_usage") && Bytes(free) + Bytes(used) != Bytes(total))
    throw EValueList("mem_free and mem_usage must add up to mem_total");
  if (free > total || used > total) throw EValueList("mem_free and mem_usage cannot exceed mem_total");
  values.Memory.PhysicalTotal = Bytes(total);
  values.Memory.PhysicalFree = has("mem_free") ? Bytes(free) : has("mem_usage") ? Bytes(total) - Bytes(used) : 0;
  return result;
}

RenderResult RenderSkin(const std::string& path, const SkinValueList& given, int steps) {
  TScratchSkin skin(given.classic.Memory.PhysicalTotal / kMegabyte);
  TSkinLoader(skin.Target()).Read(path);  // a skipped element simply does not show

  // The skin's sensors in its slots: those given, the others not on this
  // machine. A gauge is full at the kind's own top, else at the value.
  std::vector<TSensorValue> sensors(skin.sensors.size());
  for (std::size_t slot = 0; slot < sensors.size(); ++slot) {
    const SensorName& name = skin.sensors[slot];
    const auto value = std::find_if(given.sensors.begin(), given.sensors.end(),
                                    [&name](const auto& entry) { return entry.first == name; });
    if (value == given.sensors.end()) continue;
    sensors[slot].value = value->second;
    sensors[slot].fullScale = NaturalFullScale(name.kind).value_or(std::max(1.0, value->second));
  }
  TSkinValues values = given.classic;
  values.Sensors = sensors;

  QWidget& window = skin.window;
  TSkinWidgets& widgets = skin.widgets;
  std::unique_ptr<TGlyphList>& glyphs = skin.glyphs;

  RenderResult result;
  for (int step = 0; step < steps; ++step) {
    // As in the gadget's refresh: a meter that cannot be drawn does not keep
    // the gauges and graphs from moving.
    try {
      UpdateMeters(widgets.Meters, glyphs.get(), values);
    } catch (const EMeterError& error) {
      result.meterProblem = error.what();
    }
    UpdateBarsAndGraphs(widgets.Bars, widgets.Graphs, values);
  }

  window.show();
  QImage shown = window.grab().toImage().convertToFormat(QImage::Format_ARGB32);
  const QRegion shape = window.mask();
  if (!shape.isEmpty()) {
    // Only the pixels inside the shape are kept; the rest is see-through
    // black, so that equal windows give equal files.
    QImage cut(shown.size(), QImage::Format_ARGB32);
    cut.fill(Qt::transparent);
    for (const QRect& band : shape) {
      const QRect r = band & shown.rect();
      for (int y = r.top(); y <= r.bottom(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(cut.scanLine(y));
        std::copy(from + r.left(), from + r.right() + 1, to + r.left());
      }
    }
    shown = std::move(cut);
  }
  window.hide();
  result.picture = std::move(shown);
  return result;
}

}  // namespace kesto::cli
