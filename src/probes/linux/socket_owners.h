#pragma once
// Which program holds a socket, as far as /proc lets this user see: the
// links /proc/PID/fd/* of a socket read "socket:[INODE]", and /proc/PID/comm
// names the program.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace kesto {

// The program names of the sockets with these inodes, found under
// `procRoot` (normally "/proc"). Processes and descriptors this user may not
// read are passed over; a socket held by none found is left out. The walk
// ends as soon as every inode has its owner.
std::unordered_map<std::uint64_t, std::string> SocketOwners(const std::string& procRoot,
                                                            const std::unordered_set<std::uint64_t>& inodes);

}  // namespace kesto
