#include "probes/linux/proc_net_parsers.h"

#include <bit>
#include <charconv>

namespace kesto::proc {
namespace {

constexpr int kNetDevCounters = 16;
constexpr int kSentBytesColumn = 8;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Splits off the next line (without its '\n'); the last line may lack one.
std::string_view NextLine(std::string_view& text) {
  const auto nl = text.find('\n');
  std::string_view line = text.substr(0, nl);
  text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
  return line;
}

// The next blank-separated word of `line`, advancing past it; empty at the end.
std::string_view NextWord(std::string_view& line) {
  std::size_t at = 0;
  while (at < line.size() && IsBlank(line[at])) ++at;
  std::size_t end = at;
  while (end < line.size() && !IsBlank(line[end])) ++end;
  const std::string_view word = line.substr(at, end - at);
  line.remove_prefix(end);
  return word;
}

// The whole of `word` as a number in `base`; false for anything else.
template <typename Number>
bool ParseWhole(std::string_view word, Number& value, int base) {
  if (word.empty()) return false;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value, base);
  return ec == std::errc() && end == word.data() + word.size();
}

// The next blank-separated word of `line` as a whole decimal number,
// advancing past it; false when the word is missing or not a number. One pass
// over the characters: every refresh reads every interface's sixteen counters.
bool NextCounter(std::string_view& line, std::uint64_t& value) {
  std::size_t at = 0;
  while (at < line.size() && IsBlank(line[at])) ++at;
  const char* const begin = line.data() + at;
  const char* const end = line.data() + line.size();
  const auto [stop, ec] = std::from_chars(begin, end, value, 10);
  if (ec != std::errc() || stop == begin || (stop != end && !IsBlank(*stop))) return false;
  line.remove_prefix(static_cast<std::size_t>(stop - line.data()));
  return true;
}

// "0100007F:0016": the address as the kernel prints it (the 32-bit word of the
// address bytes in this machine's order) and the port in host order.
bool ParseEndpoint(std::string_view word, std::uint32_t& address, std::uint16_t& port) {
  const auto colon = word.find(':');
  if (colon != 8 || word.size() != 13) return false;
  std::uint32_t printed = 0;
  if (!ParseWhole(word.substr(0, 8), printed, 16) || !ParseWhole(word.substr(9), port, 16)) return false;
  // Address rows keep the first octet in their lowest byte, whatever the machine.
  address = std::endian::native == std::endian::little ? printed : __builtin_bswap32(printed);
  return true;
}

}  // namespace

std::vector<NetDevLine> ParseNetDev(std::string_view text) {
  std::vector<NetDevLine> lines;
  while (!text.empty()) {
    std::string_view line = NextLine(text);
    // Interface names cannot hold a colon; the header lines have none.
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    std::string_view name = line.substr(0, colon);
    while (!name.empty() && IsBlank(name.front())) name.remove_prefix(1);
    while (!name.empty() && IsBlank(name.back())) name.remove_suffix(1);
    if (name.empty()) continue;
    line.remove_prefix(colon + 1);
    NetDevLine parsed;
    parsed.name = std::string(name);
    bool whole = true;
    for (int column = 0; column < kNetDevCounters && whole; ++column) {
      std::uint64_t value = 0;
      whole = NextCounter(line, value);
      if (column == 0) parsed.receivedBytes = value;
      if (column == kSentBytesColumn) parsed.sentBytes = value;
    }
    // A line cut short (a truncated file) would look like a counter reset.
    if (whole) lines.push_back(std::move(parsed));
  }
  return lines;
}

std::vector<TMibTcpRow> ParseNetTcp(std::string_view text) {
  std::vector<TMibTcpRow> rows;
  while (!text.empty()) {
    std::string_view line = NextLine(text);
    // Every row starts with its slot number and a colon; the header does not.
    const std::string_view slot = NextWord(line);
    std::uint32_t slotNumber = 0;
    if (slot.size() < 2 || slot.back() != ':' || !ParseWhole(slot.substr(0, slot.size() - 1), slotNumber, 10))
      continue;
    TMibTcpRow row;
    if (!ParseEndpoint(NextWord(line), row.dwLocalAddr, row.localPort)) continue;
    if (!ParseEndpoint(NextWord(line), row.dwRemoteAddr, row.remotePort)) continue;
    const std::string_view state = NextWord(line);
    if (state.size() != 2 || !ParseWhole(state, row.dwState, 16)) continue;
    rows.push_back(row);
  }
  return rows;
}

}  // namespace kesto::proc
