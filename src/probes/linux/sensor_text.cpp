#include "probes/linux/sensor_text.h"

#include <algorithm>
#include <iterator>

#include "probes/linux/proc_text.h"

namespace kesto::proc {
namespace {

bool IsTrailing(char c) { return c == '\n' || c == '\r' || IsBlank(c); }

// Counters after the name on a diskstats row: the kernel prints 11 (before
// 4.18), 15 or 17; the ones read here are the 3rd and 7th.
constexpr int kDiskstatsCountersNeeded = 11;

}  // namespace

std::string_view AttributeText(std::string_view text) {
  text = text.substr(0, text.find('\n'));
  while (!text.empty() && IsTrailing(text.back())) text.remove_suffix(1);
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return text;
}

std::optional<std::int64_t> ParseAttributeInteger(std::string_view text) {
  std::int64_t value = 0;
  if (!ParseWhole(AttributeText(text), value)) return std::nullopt;
  return value;
}

std::optional<double> ParseDecimal(std::string_view word) {
  // All the digits as one whole number, divided once by the power of ten of
  // the fraction: "0.61" is then the double nearest 0.61, as a compiler
  // reads it, which adding up tenths and hundredths would miss.
  static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                                            1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
  std::uint64_t digits = 0;
  std::size_t fraction = 0;
  bool point = false;
  bool any = false;
  for (const char c : word) {
    if (c == '.' && !point && any) {
      point = true;
      continue;
    }
    const unsigned digit = static_cast<unsigned char>(c) - unsigned{'0'};
    if (digit > 9 || !AppendDigit(digits, digit)) return std::nullopt;
    any = true;
    if (point) ++fraction;
  }
  if (!any || (point && fraction == 0) || fraction >= std::size(kPowersOfTen)) return std::nullopt;
  return static_cast<double>(digits) / kPowersOfTen[fraction];
}

std::optional<double> ParseLoadAverage(std::string_view text, int field) {
  std::string_view line = NextLine(text);
  std::string_view word;
  for (int i = 0; i <= field; ++i) word = NextWord(line);
  // The fourth word ("2/129") must follow: a line cut short may have lost
  // the last digits of the word asked for.
  if (NextWord(line).empty()) return std::nullopt;
  return ParseDecimal(word);
}

std::optional<double> ParseUptimeSeconds(std::string_view text) {
  std::string_view line = NextLine(text);
  const std::string_view first = NextWord(line);
  if (NextWord(line).empty()) return std::nullopt;  // cut short, see above
  return ParseDecimal(first);
}

std::optional<double> ParseCpuinfoMeanMHz(std::string_view text) {
  constexpr std::string_view kKey = "cpu MHz";
  double sum = 0;
  int count = 0;
  while (!text.empty()) {
    const bool complete = text.find('\n') != std::string_view::npos;
    std::string_view line = NextLine(text);
    if (!complete || !line.starts_with(kKey)) continue;
    line.remove_prefix(kKey.size());
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    std::string_view value = line.substr(colon + 1);
    if (const auto mhz = ParseDecimal(NextWord(value)); mhz && NextWord(value).empty()) {
      sum += *mhz;
      ++count;
    }
  }
  if (count == 0) return std::nullopt;
  return sum / count;
}

void ParseDiskstats(std::string_view text, std::vector<DiskstatsRow>& rows, std::span<const std::string> only) {
  rows.clear();
  while (!text.empty()) {
    // A last line without its '\n' was cut by the read limit: left out.
    if (text.find('\n') == std::string_view::npos) break;
    std::string_view line = NextLine(text);
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    if (!NextDecimal(line, major) || !NextDecimal(line, minor)) continue;
    if (line.empty() || !IsBlank(line.front())) continue;
    DiskstatsRow row;
    row.name = NextWord(line);
    if (row.name.empty()) continue;
    if (!only.empty() && std::find(only.begin(), only.end(), row.name) == only.end()) continue;
    std::uint64_t counters[kDiskstatsCountersNeeded] = {};
    bool ok = true;
    for (std::uint64_t& counter : counters) {
      std::string_view word = NextWord(line);
      if (!ParseWhole(word, counter)) {
        ok = false;
        break;
      }
    }
    if (!ok) continue;
    row.sectorsRead = counters[2];
    row.sectorsWritten = counters[6];
    rows.push_back(row);
  }
}

}  // namespace kesto::proc
