#include "probes/linux/proc_parsers.h"

#include <algorithm>
#include <cstdint>

#include "probes/linux/proc_text.h"

namespace kesto::proc {
namespace {

// Reads one unsigned decimal number after optional blanks; advances `text`.
std::optional<std::uint64_t> NextNumber(std::string_view& text) {
  std::uint64_t value = 0;
  if (!NextDecimal(text, value)) return std::nullopt;
  return value;
}

// The fields of /proc/meminfo that are read, in the order the kernel lists them.
enum MeminfoField { kMemTotal, kMemFree, kMemAvailable, kSwapTotal, kSwapFree, kMeminfoFields };
constexpr std::string_view kMeminfoNames[kMeminfoFields] = {"MemTotal", "MemFree", "MemAvailable", "SwapTotal",
                                                            "SwapFree"};

// The fields of a "cpu" line after its name, in clock ticks: idle + iowait
// against the sum of the first eight (guest time is already part of user time).
std::optional<CpuTimes> ParseCpuFields(std::string_view line) {
  std::uint64_t fields[8] = {};
  int count = 0;
  for (; count < 8; ++count) {
    const auto value = NextNumber(line);
    if (!value) break;
    fields[count] = *value;
  }
  if (count < 4) return std::nullopt;  // user, nice, system, idle at the least
  CpuTimes times;
  times.idle = fields[3] + fields[4];
  for (const std::uint64_t field : fields) times.elapsed += field;
  return times;
}

}  // namespace

std::optional<MemoryStatus> ParseMeminfo(std::string_view text) {
  // One pass over "Name:   1234 kB" lines, ending once every field was seen;
  // of a name given twice the first line counts, and a value that is not a
  // number (or does not fit in bytes) counts as missing.
  std::optional<std::uint64_t> bytes[kMeminfoFields];
  bool seen[kMeminfoFields] = {};
  int left = kMeminfoFields;
  while (!text.empty() && left > 0) {
    std::string_view line = NextLine(text);
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view name = line.substr(0, colon);
    for (int field = 0; field < kMeminfoFields; ++field) {
      if (seen[field] || name != kMeminfoNames[field]) continue;
      seen[field] = true;
      --left;
      line.remove_prefix(colon + 1);
      const auto kb = NextNumber(line);
      if (kb && *kb <= UINT64_MAX / 1024) bytes[field] = *kb * 1024;
      break;
    }
  }
  const auto& total = bytes[kMemTotal];
  const auto& available = bytes[kMemAvailable] ? bytes[kMemAvailable] : bytes[kMemFree];
  if (!total || !available) return std::nullopt;
  MemoryStatus status;
  status.physicalTotal = *total;
  status.physicalFree = std::min(*available, *total);
  status.pageFileTotal = bytes[kSwapTotal].value_or(0);
  status.pageFileFree = std::min(bytes[kSwapFree].value_or(0), status.pageFileTotal);
  status.memoryLoad = status.physicalTotal == 0
                          ? 0
                          : static_cast<std::uint32_t>((status.physicalTotal - status.physicalFree) * 100.0 /
                                                       static_cast<double>(status.physicalTotal));
  return status;
}

std::optional<CpuTimes> ParseStatCpu(std::string_view text) {
  std::string_view line = NextLine(text);
  if (line.substr(0, 4) != "cpu " && line.substr(0, 4) != "cpu\t") return std::nullopt;
  line.remove_prefix(3);
  return ParseCpuFields(line);
}

void ParseStatCores(std::string_view text, std::vector<CoreTimes>& cores) {
  cores.clear();
  NextLine(text);  // the total of all CPUs
  // The per-CPU lines follow it, one after another; the first other line
  // ("intr", "ctxt", ...) ends them.
  while (!text.empty()) {
    const auto newline = text.find('\n');
    // A text cut short at the read limit ends in part of a line, whose
    // fields may be cut too.
    if (newline == std::string_view::npos) break;
    std::string_view line = NextLine(text);
    if (line.substr(0, 3) != "cpu") break;
    line.remove_prefix(3);
    std::uint64_t id = 0;
    if (line.empty() || IsBlank(line.front()) || !NextDecimal(line, id)) break;
    if (id > UINT32_MAX) continue;
    if (const auto times = ParseCpuFields(line)) cores.push_back({static_cast<std::uint32_t>(id), *times});
  }
}

std::optional<std::uint32_t> ParseCpuListHighest(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || IsBlank(text.back()))) text.remove_suffix(1);
  std::size_t start = text.size();
  while (start > 0 && text[start - 1] >= '0' && text[start - 1] <= '9') --start;
  // The number ends the list, and follows its start, a comma or a dash.
  if (start == text.size() || (start > 0 && text[start - 1] != ',' && text[start - 1] != '-')) return std::nullopt;
  std::string_view digits = text.substr(start);
  std::uint64_t highest = 0;
  if (!NextDecimal(digits, highest) || highest >= UINT32_MAX) return std::nullopt;
  return static_cast<std::uint32_t>(highest);
}

std::optional<std::uint64_t> ParseStatmPages(std::string_view text) { return NextNumber(text); }

}  // namespace kesto::proc
