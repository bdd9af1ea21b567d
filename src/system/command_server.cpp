#include "system/command_server.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "system/command_socket.h"

namespace kesto {
namespace {

constexpr int kBacklog = 8;
// How long accepting rests when the process is out of file descriptors:
// the listening socket stays readable, and trying at once again would spin.
constexpr int kAcceptPauseMs = 200;

// The command as it may be shown back to the peer: printable ASCII only.
std::string Printable(const std::string& text) {
  std::string shown = text;
  for (char& c : shown)
    if (c < 0x20 || c > 0x7e) c = '?';
  return shown;
}

bool FromThisUser(int fd) {
  ucred peer{};
  socklen_t length = sizeof peer;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && length == sizeof peer &&
         peer.uid == ::getuid();
}

}  // namespace

CommandServer::CommandServer(std::string path, Handler handler, Limits limits, QObject* parent)
    : QObject(parent), path_(std::move(path)), handler_(std::move(handler)), limits_(limits) {}

CommandServer::~CommandServer() {
  while (!connections_.empty()) Close(connections_.begin()->first);
  if (listenFd_ < 0) return;
  listening_->setEnabled(false);
  ::close(listenFd_);
  // A file put in its place meanwhile is not this server's to remove.
  struct stat st {};
  if (::lstat(path_.c_str(), &st) == 0 && st.st_dev == device_ && st.st_ino == inode_) ::unlink(path_.c_str());
}

bool CommandServer::Fail(const std::string& what, int error) {
  error_ = what + ": " + std::strerror(error);
  return false;
}

bool CommandServer::BindReplacingStaleSocket(int fd) {
  std::string problem;
  const auto address = CommandSocketAddress(path_, problem);
  if (!address) {
    error_ = problem;
    return false;
  }
  const auto bindIt = [&] { return ::bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0; };
  if (bindIt()) return true;
  if (errno != EADDRINUSE) return Fail("cannot make the command socket " + path_, errno);
  // The lock is ours, so no gadget listens there any more: the file is a
  // killed one's. Anything else under that name is left alone.
  struct stat st {};
  if (::lstat(path_.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) {
    error_ = "cannot make the command socket " + path_ + ": something else is in its place";
    return false;
  }
  if (::unlink(path_.c_str()) != 0) return Fail("cannot remove the old command socket " + path_, errno);
  return bindIt() || Fail("cannot make the command socket " + path_, errno);
}

bool CommandServer::Listen() {
  if (listenFd_ >= 0) return true;
  error_.clear();
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return Fail("cannot open a socket for commands", errno);
  if (!BindReplacingStaleSocket(fd)) {
    ::close(fd);
    return false;
  }
  // The folder is the user's alone already; the socket is too.
  struct stat st {};
  if (::chmod(path_.c_str(), 0600) != 0 || ::lstat(path_.c_str(), &st) != 0 || ::listen(fd, kBacklog) != 0) {
    const int error = errno;
    ::close(fd);
    ::unlink(path_.c_str());
    return Fail("cannot listen on the command socket " + path_, error);
  }
  device_ = st.st_dev;
  inode_ = st.st_ino;
  listenFd_ = fd;
  listening_ = new QSocketNotifier(static_cast<qintptr>(fd), QSocketNotifier::Read, this);
  QObject::connect(listening_, &QSocketNotifier::activated, this, [this] { AcceptWaiting(); });
  acceptPause_ = new QTimer(this);
  acceptPause_->setSingleShot(true);
  QObject::connect(acceptPause_, &QTimer::timeout, this, [this] { listening_->setEnabled(true); });
  return true;
}

void CommandServer::AcceptWaiting() {
  for (;;) {
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd >= 0) {
      Take(fd);
      continue;
    }
    if (errno == EINTR || errno == ECONNABORTED) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) {
      listening_->setEnabled(false);  // out of descriptors or memory: rest a little
      acceptPause_->start(kAcceptPauseMs);
    }
    return;
  }
}

void CommandServer::Take(int fd) {
  if (!FromThisUser(fd)) {
    ::close(fd);  // not a word to another user
    return;
  }
  if (OpenConnections() >= limits_.connections) {
    static constexpr char kBusy[] = "error: busy, try again\n";
    ::send(fd, kBusy, sizeof kBusy - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    ::close(fd);
    return;
  }
  const std::uint64_t id = nextId_++;
  Connection& connection = connections_[id];
  connection.fd = fd;
  connection.readable = new QSocketNotifier(static_cast<qintptr>(fd), QSocketNotifier::Read, this);
  QObject::connect(connection.readable, &QSocketNotifier::activated, this, [this, id] { ReadFrom(id); });
  // One deadline for the whole line: a peer that sends a byte now and then
  // is dropped as surely as one that sends nothing.
  connection.deadline = new QTimer(this);
  connection.deadline->setSingleShot(true);
  QObject::connect(connection.deadline, &QTimer::timeout, this, [this, id] { Close(id); });
  connection.deadline->start(limits_.lineTime);
}

void CommandServer::ReadFrom(std::uint64_t id) {
  const auto found = connections_.find(id);
  if (found == connections_.end()) return;
  Connection& connection = found->second;
  for (;;) {
    char buffer[kMaxCommandLine];
    const std::size_t room = kMaxCommandLine - connection.line.size();
    const ssize_t count = ::recv(connection.fd, buffer, room, 0);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (count < 0) return Close(id);
    if (count == 0) {
      // The peer is done sending: a line without its line end counts too.
      if (connection.line.empty()) return Close(id);
      return Answer(id, connection.line);
    }
    connection.line.append(buffer, static_cast<std::size_t>(count));
    const auto end = connection.line.find('\n');
    if (end != std::string::npos) return Answer(id, connection.line.substr(0, end));
    if (connection.line.size() >= kMaxCommandLine) return Close(id, "error: the command is too long");
  }
}

void CommandServer::Answer(std::uint64_t id, const std::string& line) {
  std::string command = line;
  if (!command.empty() && command.back() == '\r') command.pop_back();
  if (command.empty()) return Close(id, "error: no command given");
  if (handler_ && handler_(command)) return Close(id, kCommandReplyOk);
  const std::string reply = "error: unknown command '" + Printable(command) + "'";
  Close(id, reply.c_str());
}

void CommandServer::Close(std::uint64_t id, const char* reply) {
  const auto found = connections_.find(id);
  if (found == connections_.end()) return;
  Connection connection = found->second;
  connections_.erase(found);
  if (reply != nullptr) {
    // A line is far smaller than a socket's buffer, so one send takes it;
    // a peer that has gone away only misses its answer.
    const std::string text = std::string(reply) + "\n";
    ::send(connection.fd, text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  }
  // The notifier and the timer may be the ones whose signal runs now.
  connection.readable->setEnabled(false);
  connection.readable->deleteLater();
  connection.deadline->stop();
  connection.deadline->deleteLater();
  ::close(connection.fd);
}

}  // namespace kesto
