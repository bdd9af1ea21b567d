#include "system/command_socket.h"

#include <cstring>

namespace kesto {

std::optional<sockaddr_un> CommandSocketAddress(const std::string& path, std::string& error) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.empty()) {
    error = "no folder for the command socket (neither $XDG_RUNTIME_DIR nor a private cache folder)";
    return std::nullopt;
  }
  // The name and its terminating zero must fit: a longer one would be cut
  // off, and the socket would be made (or looked for) under another name.
  if (path.size() >= sizeof address.sun_path) {
    error = "the command socket's path is too long (" + std::to_string(path.size()) + " bytes, at most " +
            std::to_string(sizeof address.sun_path - 1) + "): " + path;
    return std::nullopt;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return address;
}

}  // namespace kesto
