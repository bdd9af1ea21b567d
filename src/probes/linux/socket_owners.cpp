#include "probes/linux/socket_owners.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <string_view>

#include "text/integer_text.h"

namespace kesto {
namespace {

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};
using Dir = std::unique_ptr<DIR, DirCloser>;

bool AllDigits(std::string_view name) {
  if (name.empty()) return false;
  for (const char c : name)
    if (c < '0' || c > '9') return false;
  return true;
}

// The inode of a descriptor link "socket:[12345]"; 0 for any other link.
std::uint64_t SocketInode(std::string_view link) {
  constexpr std::string_view kPrefix = "socket:[";
  if (link.size() <= kPrefix.size() + 1 || link.substr(0, kPrefix.size()) != kPrefix || link.back() != ']') return 0;
  std::uint64_t inode = 0;
  return ParseWhole(link.substr(kPrefix.size(), link.size() - kPrefix.size() - 1), inode, 10) ? inode : 0;
}

// The first line of PID/comm, at most the kernel's 15 characters and a few
// more; a character that is no printable ASCII becomes '?', so that a name
// a program gave itself cannot disturb the list. Empty when unreadable.
std::string ProgramName(const std::string& processFolder) {
  const int fd = ::open((processFolder + "/comm").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  char buffer[64];
  const ssize_t n = ::read(fd, buffer, sizeof buffer);
  ::close(fd);
  if (n <= 0) return {};
  std::string name;
  for (ssize_t i = 0; i < n && buffer[i] != '\n'; ++i) name += buffer[i] >= 0x20 && buffer[i] < 0x7F ? buffer[i] : '?';
  return name;
}

}  // namespace

std::unordered_map<std::uint64_t, std::string> SocketOwners(const std::string& procRoot,
                                                            const std::unordered_set<std::uint64_t>& inodes) {
  std::unordered_map<std::uint64_t, std::string> owners;
  if (inodes.empty()) return owners;
  const Dir processes(::opendir(procRoot.c_str()));
  if (!processes) return owners;
  while (const dirent* process = ::readdir(processes.get())) {
    if (!AllDigits(process->d_name)) continue;
    const std::string folder = procRoot + "/" + process->d_name;
    const std::string fdFolder = folder + "/fd";
    // Another user's process: its descriptors are not ours to read.
    const Dir descriptors(::opendir(fdFolder.c_str()));
    if (!descriptors) continue;
    std::string name;
    bool named = false;
    while (const dirent* descriptor = ::readdir(descriptors.get())) {
      if (!AllDigits(descriptor->d_name)) continue;
      char link[64];
      const ssize_t n = ::readlink((fdFolder + "/" + descriptor->d_name).c_str(), link, sizeof link);
      if (n <= 0 || static_cast<std::size_t>(n) >= sizeof link) continue;
      const std::uint64_t inode = SocketInode(std::string_view(link, static_cast<std::size_t>(n)));
      if (inode == 0 || inodes.count(inode) == 0 || owners.count(inode) != 0) continue;
      if (!named) {
        name = ProgramName(folder);
        named = true;
      }
      if (!name.empty()) owners.emplace(inode, name);
      if (owners.size() == inodes.size()) return owners;
    }
  }
  return owners;
}

}  // namespace kesto
