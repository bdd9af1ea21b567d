#pragma once
// What the gadget's command socket and the processes that talk to it share:
// the address and the shape of the talk. A client sends one short line (a
// command word) and gets one line back: "ok", or "error: " and the reason.
// Only the user who runs the gadget may talk to it.
#include <sys/socket.h>
#include <sys/un.h>

#include <cstddef>
#include <optional>
#include <string>

namespace kesto {

// The longest command line taken, its line end included; a longer one is refused.
inline constexpr std::size_t kMaxCommandLine = 64;
inline constexpr const char* kCommandReplyOk = "ok";

// The socket's address for `path`; nothing (and `error` says why) when the
// path is empty or too long for a socket's address (107 bytes on Linux).
std::optional<sockaddr_un> CommandSocketAddress(const std::string& path, std::string& error);

}  // namespace kesto
