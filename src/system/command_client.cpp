#include "system/command_client.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "system/command_socket.h"

namespace kesto {
namespace {

using Clock = std::chrono::steady_clock;

// The longest answer line read; the rest of a longer one is not waited for.
constexpr std::size_t kMaxReply = 256;

// Closes the socket whichever way the talk ends.
class SocketFd {
 public:
  explicit SocketFd(int fd) : fd_(fd) {}
  ~SocketFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  SocketFd(const SocketFd&) = delete;
  SocketFd& operator=(const SocketFd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

CommandResult Failure(std::string error) {
  CommandResult result;
  result.outcome = CommandOutcome::Failed;
  result.error = std::move(error);
  return result;
}

// Waits for `events` on `fd` until `deadline`; false on a time-out.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd ready{fd, events, 0};
    const int count = ::poll(&ready, 1, static_cast<int>(left));
    if (count > 0) return true;
    if (count < 0 && errno != EINTR) return false;
  }
}

std::string Seconds(std::chrono::milliseconds time) {
  const auto tenths = (time.count() + 50) / 100;
  return std::to_string(tenths / 10) + (tenths % 10 != 0 ? "." + std::to_string(tenths % 10) : "") + " s";
}

}  // namespace

CommandResult SendCommand(const std::string& path, const std::string& command, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  std::string problem;
  const auto address = CommandSocketAddress(path, problem);
  if (!address) return Failure(problem);
  const SocketFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (socket.get() < 0) return Failure(std::string("cannot open a socket: ") + std::strerror(errno));

  // A Unix socket connects at once or not at all; EAGAIN means its queue
  // is full, which a caller that retries treats as "not listening yet".
  if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
    if (errno == ENOENT || errno == ECONNREFUSED || errno == EAGAIN) {
      CommandResult result;
      result.outcome = CommandOutcome::NotListening;
      result.error = std::strerror(errno);
      return result;
    }
    return Failure("cannot reach " + path + ": " + std::strerror(errno));
  }
  // Whoever listens there must be this user: the folder is private, but a
  // runtime folder given by the environment need not be.
  ucred peer{};
  socklen_t length = sizeof peer;
  if (::getsockopt(socket.get(), SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != ::getuid())
    return Failure(path + " belongs to another user");

  const std::string line = command + "\n";
  std::size_t sent = 0;
  while (sent < line.size()) {
    const ssize_t count = ::send(socket.get(), line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
    if (count > 0) {
      sent += static_cast<std::size_t>(count);
    } else if (count < 0 && errno == EINTR) {
      continue;
    } else if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!WaitFor(socket.get(), POLLOUT, deadline))
        return Failure("the gadget took no command within " + Seconds(timeout));
    } else {
      return Failure(std::string("the command could not be sent: ") + std::strerror(errno));
    }
  }

  std::string reply;
  for (;;) {
    if (!WaitFor(socket.get(), POLLIN, deadline))
      return Failure("the gadget did not answer within " + Seconds(timeout));
    char buffer[kMaxReply];
    const ssize_t count = ::recv(socket.get(), buffer, sizeof buffer, 0);
    if (count < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    if (count < 0) return Failure(std::string("the answer could not be read: ") + std::strerror(errno));
    reply.append(buffer, static_cast<std::size_t>(count));
    const auto end = reply.find('\n');
    if (count == 0 || end != std::string::npos || reply.size() >= kMaxReply) {
      if (end != std::string::npos) reply.resize(end);
      if (reply.empty()) return Failure("the gadget closed the connection without an answer");
      if (reply.size() > kMaxReply) reply.resize(kMaxReply);
      CommandResult result;
      result.outcome = CommandOutcome::Answered;
      result.reply = reply;
      return result;
    }
  }
}

}  // namespace kesto
