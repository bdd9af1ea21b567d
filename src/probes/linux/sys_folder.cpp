/*
 * Helpers that look through sysfs folders once, when sensors are opened. ForEachName walks a
 * folder with opendir and readdir, skipping "." and ".." and stopping after kMaxEntries names.
 * NumberedEntries and FolderNames filter and sort what it yields, while ReadAttribute and
 * PathExists each answer for a single path.
 */
#include "probes/linux/sys_folder.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include "probes/linux/proc_file.h"
#include "probes/linux/sensor_text.h"
#include "text/integer_text.h"

namespace kesto::proc {
namespace {

constexpr std::size_t kAttributeLimit = 4096;
// A folder listing is cut here: /sys/class/* of a real machine holds tens.
constexpr std::size_t kMaxEntries = 4096;

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

template <typename Visit>
void ForEachName(const std::string& folder, Visit visit) {
  const std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
  if (!dir) return;
  std::size_t seen = 0;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    // Counting before visiting means at most 4096 names reach visit; any further names are
    // dropped, in whatever order readdir gives them.
    if (++seen > kMaxEntries) break;
    visit(name);
  }
}

}  // namespace

std::vector<NumberedEntry> NumberedEntries(const std::string& folder, std::string_view prefix,
                                           std::string_view suffix) {
  std::vector<NumberedEntry> entries;
  ForEachName(folder, [&](std::string_view name) {
    // The strict size test requires at least one character between prefix and suffix, and
    // ParseWhole then rejects anything but a number: "temp2_input" with "temp" and "_input" gives
    // 2.
    if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix)) return;
    const std::string_view digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    std::uint32_t number = 0;
    if (!ParseWhole(digits, number)) return;
    entries.push_back({number, std::string(name)});
  });
  // Sorted by the parsed number, not by name, so hwmon10 comes after hwmon2 whatever order readdir
  // returned.
  std::sort(entries.begin(), entries.end(),
            [](const NumberedEntry& a, const NumberedEntry& b) { return a.number < b.number; });
  return entries;
}

std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  ForEachName(folder, [&](std::string_view name) { names.emplace_back(name); });
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<std::string> ReadAttribute(const std::string& path) {
  ProcTextFile file(path, kAttributeLimit);
  const auto text = file.Read();
  if (!text) return std::nullopt;
  // AttributeText gives a view into the text the local file read, so it is copied into a string
  // before that file goes out of scope.
  return std::string(AttributeText(*text));
}

bool PathExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

}  // namespace kesto::proc
