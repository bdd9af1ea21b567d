#include "probes/linux/proc_parsers.h"

#include <charconv>
#include <cstdint>

namespace kesto::proc {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

// Reads one unsigned decimal number after optional blanks; advances `text`.
std::optional<std::uint64_t> NextNumber(std::string_view& text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end == text.data()) return std::nullopt;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return value;
}

std::string_view FirstLine(std::string_view text) {
  const auto nl = text.find('\n');
  return nl == std::string_view::npos ? text : text.substr(0, nl);
}

// The value in kB of a "Name:   1234 kB" line of /proc/meminfo, in bytes.
std::optional<std::uint64_t> MeminfoField(std::string_view text, std::string_view name) {
  std::size_t at = 0;
  while (at < text.size()) {
    const auto nl = text.find('\n', at);
    std::string_view line = text.substr(at, nl == std::string_view::npos ? text.npos : nl - at);
    at = nl == std::string_view::npos ? text.size() : nl + 1;
    if (line.size() > name.size() && line.substr(0, name.size()) == name && line[name.size()] == ':') {
      line.remove_prefix(name.size() + 1);
      const auto kb = NextNumber(line);
      if (!kb || *kb > UINT64_MAX / 1024) return std::nullopt;
      return *kb * 1024;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<MemoryStatus> ParseMeminfo(std::string_view text) {
  const auto total = MeminfoField(text, "MemTotal");
  auto available = MeminfoField(text, "MemAvailable");
  if (!available) available = MeminfoField(text, "MemFree");
  if (!total || !available) return std::nullopt;
  MemoryStatus status;
  status.physicalTotal = *total;
  status.physicalFree = std::min(*available, *total);
  status.pageFileTotal = MeminfoField(text, "SwapTotal").value_or(0);
  status.pageFileFree = std::min(MeminfoField(text, "SwapFree").value_or(0), status.pageFileTotal);
  status.memoryLoad = status.physicalTotal == 0
                          ? 0
                          : static_cast<std::uint32_t>((status.physicalTotal - status.physicalFree) * 100.0 /
                                                       static_cast<double>(status.physicalTotal));
  return status;
}

std::optional<CpuTimes> ParseStatCpu(std::string_view text) {
  std::string_view line = FirstLine(text);
  if (line.substr(0, 4) != "cpu " && line.substr(0, 4) != "cpu\t") return std::nullopt;
  line.remove_prefix(3);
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

std::optional<std::uint64_t> ParseStatmPages(std::string_view text) { return NextNumber(text); }

}  // namespace kesto::proc
