#pragma once
// Looking around /sys and /proc once, when a sensor is opened: the numbered
// entries of a folder, a small attribute's text, whether a path exists.
// Nothing here is called per refresh.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kesto::proc {

struct NumberedEntry {
  std::uint32_t number = 0;
  std::string name;  // the entry's name, e.g. "hwmon3" or "temp2_input"
};

// The entries of `folder` named `prefix`, a decimal number, then `suffix`
// ("hwmon" 3 "", "temp" 2 "_input"), in the order of their numbers; empty
// when the folder cannot be read.
std::vector<NumberedEntry> NumberedEntries(const std::string& folder, std::string_view prefix,
                                           std::string_view suffix = {});

// The names in `folder` (but "." and ".."), sorted; empty when unreadable.
std::vector<std::string> FolderNames(const std::string& folder);

// A small attribute's first line without its newline (sysfs values are at
// most a page), or nothing when the file cannot be read.
std::optional<std::string> ReadAttribute(const std::string& path);

// Whether `path` names something (a link is followed).
bool PathExists(const std::string& path);

}  // namespace kesto::proc
