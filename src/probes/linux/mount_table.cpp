#include "probes/linux/mount_table.h"

#include <array>

namespace kesto::proc {
namespace {

// The kernel writes a blank, a tab, a newline and a backslash of a mount
// point as three octal digits after a backslash ("\040").
std::string Unescaped(std::string_view field) {
  std::string text;
  text.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size()) {
      const char a = field[i + 1], b = field[i + 2], c = field[i + 3];
      if (a >= '0' && a <= '3' && b >= '0' && b <= '7' && c >= '0' && c <= '7') {
        text += static_cast<char>((a - '0') * 64 + (b - '0') * 8 + (c - '0'));
        i += 3;
        continue;
      }
    }
    text += field[i];
  }
  return text;
}

// Whether `mountPoint` is `path` or one of its folders.
bool Holds(std::string_view mountPoint, std::string_view path) {
  if (!path.starts_with(mountPoint)) return false;
  return mountPoint == "/" || path.size() == mountPoint.size() || path[mountPoint.size()] == '/';
}

// The blank-separated field `index` of a line.
std::string_view Field(std::string_view line, int index) {
  for (int i = 0;; ++i) {
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos) return {};
    line.remove_prefix(start);
    const std::size_t end = line.find(' ');
    if (i == index) return line.substr(0, end);
    if (end == std::string_view::npos) return {};
    line.remove_prefix(end);
  }
}

}  // namespace

std::optional<std::string> MountTypeOf(std::string_view mountinfo, std::string_view path) {
  std::optional<std::string> type;
  std::size_t longest = 0;
  while (!mountinfo.empty()) {
    const std::size_t newline = mountinfo.find('\n');
    // An unfinished last line may be cut anywhere: it is left out.
    if (newline == std::string_view::npos) break;
    const std::string_view line = mountinfo.substr(0, newline);
    mountinfo.remove_prefix(newline + 1);
    // "36 35 98:0 /root /mnt/point options [optional fields...] - type source options"
    const std::size_t separator = line.find(" - ");
    if (separator == std::string_view::npos) continue;
    const std::string point = Unescaped(Field(line, 4));
    const std::string_view fsType = Field(line.substr(separator + 3), 0);
    if (point.empty() || point.front() != '/' || fsType.empty() || !Holds(point, path)) continue;
    if (point.size() >= longest) {
      longest = point.size();
      type = std::string(fsType);
    }
  }
  return type;
}

bool IsNetworkFileSystem(std::string_view type) {
  static constexpr std::array<std::string_view, 14> kNetwork = {"nfs",    "nfs4", "cifs",  "smb3",      "smbfs",
                                                                "ncpfs",  "9p",   "ceph",  "glusterfs", "afs",
                                                                "lustre", "gpfs", "davfs", "coda"};
  for (const std::string_view network : kNetwork)
    if (type == network) return true;
  // A FUSE file system is a program: sshfs, rclone, s3fs and their kind
  // reach servers. Only the block-device kind (ntfs-3g, exfat) is local.
  return type.starts_with("fuse.") || type == "fuse";
}

}  // namespace kesto::proc
