#include "probes/linux/proc_net_parsers.h"

#include <bit>

#include "probes/linux/proc_text.h"

namespace kesto::proc {
namespace {

constexpr int kNetDevCounters = 16;
constexpr int kSentBytesColumn = 8;

// The counters of one interface's line: sixteen blank-separated decimal
// numbers (what follows them is not read), of which the received and the
// sent bytes are kept in `parsed`; false when there are fewer or one is not a
// number. One pass over the characters that converts only the two numbers
// kept: every refresh reads every interface's line.
bool ReadCounters(std::string_view counters, NetDevLine& parsed) {
  int column = -1;
  bool inWord = false;
  std::uint64_t* kept = nullptr;
  for (const char c : counters) {
    if (IsBlank(c)) {
      inWord = false;
      continue;
    }
    if (!inWord) {
      if (++column == kNetDevCounters) return true;
      inWord = true;
      kept = column == 0 ? &parsed.receivedBytes : column == kSentBytesColumn ? &parsed.sentBytes : nullptr;
    }
    const unsigned digit = static_cast<unsigned char>(c) - unsigned{'0'};
    if (digit > 9) return false;
    if (kept != nullptr && !AppendDigit(*kept, digit)) return false;
  }
  return column == kNetDevCounters - 1;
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
  lines.reserve(8);
  while (!text.empty()) {
    std::string_view line = NextLine(text);
    // Interface names cannot hold a colon; the header lines have none.
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    std::string_view name = line.substr(0, colon);
    while (!name.empty() && IsBlank(name.front())) name.remove_prefix(1);
    while (!name.empty() && IsBlank(name.back())) name.remove_suffix(1);
    if (name.empty()) continue;
    NetDevLine parsed;
    // A line cut short (a truncated file) would look like a counter reset.
    if (!ReadCounters(line.substr(colon + 1), parsed)) continue;
    parsed.name = std::string(name);
    lines.push_back(std::move(parsed));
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
    if (slot.size() < 2 || slot.back() != ':' || !ParseWhole(slot.substr(0, slot.size() - 1), slotNumber, 10)) continue;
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
