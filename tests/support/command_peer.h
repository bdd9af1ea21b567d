#pragma once
// Talking to a command server that lives on this thread's event loop: the
// program's own blocking client run on a thread of its own while the loop
// runs, and a raw peer for what the client never does (say nothing, send too
// much, stop half-way).
#include <QTest>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <string>

#include "system/command_client.h"

namespace kesto::test {

// Runs `work` on a thread while the event loop runs here; its result.
template <typename Work>
auto WhileServing(Work work) {
  auto done = std::async(std::launch::async, std::move(work));
  while (done.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) QTest::qWait(2);
  return done.get();
}

inline CommandResult Ask(const std::string& path, const std::string& command,
                         std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
  return WhileServing([=] { return SendCommand(path, command, timeout); });
}

// Leaves a socket file at `path` that nobody listens on, as a killed gadget
// leaves its own; false when it could not be made.
inline bool LeaveStaleSocket(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  const bool made = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return made;
}

class RawPeer {
 public:
  explicit RawPeer(const std::string& path) {
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    connected_ = ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  }
  ~RawPeer() { Close(); }
  RawPeer(const RawPeer&) = delete;
  RawPeer& operator=(const RawPeer&) = delete;

  bool Connected() const { return connected_; }
  void Send(const std::string& bytes) const { ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
  void StopSending() const { ::shutdown(fd_, SHUT_WR); }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  // Everything the server sends until it closes the connection, the event
  // loop running meanwhile; `closed` tells whether it did within `waitMs`.
  std::string ReadToEnd(bool* closed = nullptr, int waitMs = 10000) {
    std::string received;
    bool ended = false;
    for (int waited = 0; waited < waitMs && !ended; waited += 5) {
      QTest::qWait(5);
      pollfd ready{fd_, POLLIN, 0};
      while (!ended && ::poll(&ready, 1, 0) > 0) {
        char buffer[512];
        const ssize_t count = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
        if (count <= 0)
          ended = true;
        else
          received.append(buffer, static_cast<std::size_t>(count));
      }
    }
    if (closed != nullptr) *closed = ended;
    return received;
  }

 private:
  int fd_ = -1;
  bool connected_ = false;
};

}  // namespace kesto::test
