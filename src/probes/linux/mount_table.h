#pragma once
// Which file system a path lies on, from /proc/self/mountinfo, without
// asking the file system itself: a network file system whose server has
// gone answers statvfs only after a long wait, or never.
#include <optional>
#include <string>
#include <string_view>

namespace kesto::proc {

// The type ("ext4", "nfs4", "fuse.sshfs") of the mount holding the absolute
// `path` in the text of a mountinfo file: the longest mount point that is
// `path` or one of its folders, the later of two equal ones (it covers the
// earlier). Nothing when no row fits or the text is garbled.
std::optional<std::string> MountTypeOf(std::string_view mountinfo, std::string_view path);

// A file system reached over the network (or through a FUSE program that
// may reach it), which can keep a caller waiting.
bool IsNetworkFileSystem(std::string_view type);

}  // namespace kesto::proc
