/*
 * Scans smaps text line by line, gathering what each mapping's header and its Rss, Anonymous,
 * Locked and VmFlags lines say into a Mapping, and keeps the range of each block that turns out
 * pristine. A header line closes the block before it and opens the next; lines before the first
 * header are skipped.
 */
#include "system/linux/file_mappings.h"

#include <optional>

#include "probes/linux/proc_text.h"

namespace kesto {
namespace {

using proc::NextWord;

// What one mapping's block of lines says about it.
struct Mapping {
  MappedRange range;
  bool fileBacked = false;  // a regular file (not [heap], [vdso], an anonymous mapping)
  bool readOnly = false;
  bool usable = true;  // false once a line of the block does not parse
  // Stays empty when no Anonymous line was read, and then Pristine fails: a block must report zero
  // anonymous pages, not merely leave the line out.
  std::optional<std::uint64_t> anonymousKiB;
  std::uint64_t lockedKiB = 0;
  bool deviceMemory = false;  // VmFlags "io" or "pf": not page-cache pages at all
  bool complete = false;      // its last line, VmFlags, was read

  // Every condition must hold; a range with nothing resident, or an empty or reversed one, is left
  // out.
  bool Pristine() const {
    return complete && usable && fileBacked && readOnly && anonymousKiB == 0u && lockedKiB == 0 && !deviceMemory &&
           range.residentKiB > 0 && range.end > range.begin;
  }
};

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// "7f83d4000000-7f83d4021000 r-xp 00000000 08:01 1234   /usr/lib/libx.so"
std::optional<Mapping> ParseHeader(std::string_view line) {
  // A header starts with a lower-case hex digit, while field lines start with a capital letter
  // such as "Rss:", so they never pass here.
  if (line.empty() || !IsHex(line.front())) return std::nullopt;
  std::string_view rest = line;
  const std::string_view range = NextWord(rest);
  const std::size_t dash = range.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  Mapping mapping;
  if (!ParseWhole(range.substr(0, dash), mapping.range.begin, 16) ||
      !ParseWhole(range.substr(dash + 1), mapping.range.end, 16))
    return std::nullopt;
  const std::string_view permissions = NextWord(rest);
  NextWord(rest);  // offset
  NextWord(rest);  // device
  const std::string_view inode = NextWord(rest);
  std::uint64_t inodeNumber = 0;
  // The permissions must be four letters, e.g. "r-xp"; an inode that does not parse makes the line
  // no header.
  if (permissions.size() != 4 || !ParseWhole(inode, inodeNumber)) return std::nullopt;
  const std::size_t pathStart = rest.find_first_not_of(' ');
  const std::string_view path = pathStart == std::string_view::npos ? std::string_view() : rest.substr(pathStart);
  // Readable and not writable: "r-xp" and "r--p" count, "rw-p" does not.
  mapping.readOnly = permissions[0] == 'r' && permissions[1] == '-';
  // Inode 0, a "[heap]"-style name or no path at all is not a file.
  mapping.fileBacked = inodeNumber != 0 && !path.empty() && path.front() == '/';
  return mapping;
}

// "Rss:                 132 kB"
std::optional<std::uint64_t> KiBValue(std::string_view line, std::string_view key) {
  // The key must start the line and be followed by a number and "kB": "Rss:   132 kB" gives 132.
  if (line.substr(0, key.size()) != key) return std::nullopt;
  std::string_view rest = line.substr(key.size());
  const std::string_view number = NextWord(rest);
  const std::string_view unit = NextWord(rest);
  std::uint64_t value = 0;
  if (unit != "kB" || !ParseWhole(number, value)) return std::nullopt;
  return value;
}

void ReadField(std::string_view line, Mapping& mapping) {
  static constexpr std::string_view kRss = "Rss:";
  static constexpr std::string_view kAnonymous = "Anonymous:";
  static constexpr std::string_view kLocked = "Locked:";
  static constexpr std::string_view kFlags = "VmFlags:";
  // True once the key matched, so the caller stops looking; a matched line whose value does not
  // parse marks the whole mapping unusable instead of being ignored.
  auto take = [&](std::string_view key, auto assign) {
    if (line.substr(0, key.size()) != key) return false;
    if (const auto value = KiBValue(line, key)) {
      assign(*value);
    } else {
      mapping.usable = false;
    }
    return true;
  };
  if (take(kRss, [&](std::uint64_t v) { mapping.range.residentKiB = v; })) return;
  if (take(kAnonymous, [&](std::uint64_t v) { mapping.anonymousKiB = v; })) return;
  if (take(kLocked, [&](std::uint64_t v) { mapping.lockedKiB = v; })) return;
  // VmFlags is the block's last line, so reading it marks the block complete.
  if (line.substr(0, kFlags.size()) == kFlags) {
    mapping.complete = true;
    std::string_view rest = line.substr(kFlags.size());
    for (std::string_view flag = NextWord(rest); !flag.empty(); flag = NextWord(rest))
      if (flag == "io" || flag == "pf") mapping.deviceMemory = true;
  }
}

}  // namespace

std::vector<MappedRange> PristineFileMappings(std::string_view smaps) {
  std::vector<MappedRange> ranges;
  std::optional<Mapping> current;
  // Called at each new header and once after the last line.
  auto finish = [&] {
    if (current && current->Pristine()) ranges.push_back(current->range);
    current.reset();
  };
  while (!smaps.empty()) {
    const std::size_t end = smaps.find('\n');
    if (end == std::string_view::npos) break;  // a cut-off last line: its mapping is unfinished
    const std::string_view line = smaps.substr(0, end);
    smaps.remove_prefix(end + 1);
    if (auto header = ParseHeader(line)) {
      finish();
      current = header;
    } else if (current) {
      ReadField(line, *current);
    }
  }
  // The last block ends with the text; if its VmFlags line was never read, it is not complete and
  // fails Pristine.
  finish();
  return ranges;
}

}  // namespace kesto
