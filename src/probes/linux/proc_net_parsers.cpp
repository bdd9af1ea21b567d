#include "probes/linux/proc_net_parsers.h"

#include <algorithm>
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

namespace {

// "00000000000000000000000001000000:0277": the address as four 32-bit words
// of its bytes in this machine's order, and the port in host order. An
// IPv4-mapped address (::ffff:a.b.c.d) is made an IPv4 endpoint.
bool ParseEndpoint6(std::string_view word, bool& ipv6, Ipv6Address& address6, std::uint32_t& address,
                    std::uint16_t& port) {
  const auto colon = word.find(':');
  if (colon != 32 || word.size() != 37) return false;
  Ipv6Address bytes{};
  for (std::size_t i = 0; i < 4; ++i) {
    std::uint32_t printed = 0;
    if (!ParseWhole(word.substr(8 * i, 8), printed, 16)) return false;
    const std::uint32_t first = std::endian::native == std::endian::little ? printed : __builtin_bswap32(printed);
    for (std::size_t b = 0; b < 4; ++b) bytes[4 * i + b] = static_cast<std::uint8_t>(first >> (8 * b));
  }
  if (!ParseWhole(word.substr(33), port, 16)) return false;
  constexpr Ipv6Address kMappedPrefix{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
  if (std::equal(bytes.begin(), bytes.begin() + 12, kMappedPrefix.begin())) {
    ipv6 = false;
    address = std::uint32_t{bytes[12]} | std::uint32_t{bytes[13]} << 8 | std::uint32_t{bytes[14]} << 16 |
              std::uint32_t{bytes[15]} << 24;
  } else {
    ipv6 = true;
    address6 = bytes;
  }
  return true;
}

// The rows of /proc/net/tcp or tcp6: "sl: local remote st tx:rx tr:when
// retrnsmt uid timeout inode ...". `endpoint` reads one address:port word
// into the row's local or remote side.
template <typename ReadEndpoint>
std::vector<TMibTcpRow> ParseTcpRows(std::string_view text, ReadEndpoint endpoint) {
  std::vector<TMibTcpRow> rows;
  while (!text.empty()) {
    std::string_view line = NextLine(text);
    // Every row starts with its slot number and a colon; the header does not.
    const std::string_view slot = NextWord(line);
    std::uint32_t slotNumber = 0;
    if (slot.size() < 2 || slot.back() != ':' || !ParseWhole(slot.substr(0, slot.size() - 1), slotNumber, 10)) continue;
    TMibTcpRow row;
    if (!endpoint(NextWord(line), row, true)) continue;
    if (!endpoint(NextWord(line), row, false)) continue;
    const std::string_view state = NextWord(line);
    if (state.size() != 2 || !ParseWhole(state, row.dwState, 16)) continue;
    // The inode only names the owner: a row without one is still listed.
    for (int skipped = 0; skipped < 5; ++skipped) NextWord(line);
    if (!ParseWhole(NextWord(line), row.inode, 10)) row.inode = 0;
    rows.push_back(row);
  }
  return rows;
}

}  // namespace

std::vector<TMibTcpRow> ParseNetTcp(std::string_view text) {
  return ParseTcpRows(text, [](std::string_view word, TMibTcpRow& row, bool local) {
    return local ? ParseEndpoint(word, row.dwLocalAddr, row.localPort)
                 : ParseEndpoint(word, row.dwRemoteAddr, row.remotePort);
  });
}

std::vector<TMibTcpRow> ParseNetTcp6(std::string_view text) {
  return ParseTcpRows(text, [](std::string_view word, TMibTcpRow& row, bool local) {
    if (local) return ParseEndpoint6(word, row.ipv6, row.localAddr6, row.dwLocalAddr, row.localPort);
    // Both ends of a connection are of one kind (a listening socket's remote
    // side is all zeros, whatever its kind); a row that says otherwise is
    // not one the kernel wrote.
    bool remoteIpv6 = false;
    if (!ParseEndpoint6(word, remoteIpv6, row.remoteAddr6, row.dwRemoteAddr, row.remotePort)) return false;
    const bool unset =
        remoteIpv6 && std::all_of(row.remoteAddr6.begin(), row.remoteAddr6.end(), [](auto b) { return b == 0; });
    return remoteIpv6 == row.ipv6 || unset;
  });
}

}  // namespace kesto::proc
