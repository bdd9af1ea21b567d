#include "net/loopback_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <stdexcept>

namespace kesto::test {

namespace {

sockaddr_in Loopback(std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// Binding to port 0 lets the kernel choose a free port, which getsockname reads back. The socket
// is non-blocking so that a read after a notification never hangs. Socket and bind failures throw.
int BoundSocket(int type, std::uint16_t& port) {
  const int fd = ::socket(AF_INET, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  sockaddr_in address = Loopback(0);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) throw std::runtime_error("bind failed");
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return fd;
}

}  // namespace

// Returns true as soon as done() holds and false once timeoutMs has passed. Each round turns the
// loop for up to 10 ms, then delivers DeferredDelete events, which processEvents does not, so
// objects released with deleteLater are destroyed between rounds.
bool WaitFor(const std::function<bool()>& done, int timeoutMs) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  return true;
}

void Pump(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// The port was free when the kernel chose it, but once the socket is closed nothing holds it.
std::uint16_t UnusedPort() {
  std::uint16_t port = 0;
  const int fd = BoundSocket(SOCK_STREAM, port);
  ::close(fd);
  return port;
}

UdpServer::UdpServer() {
  fd_ = BoundSocket(SOCK_DGRAM, port_);
  notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
    char buffer[2048];
    sockaddr_in from{};
    socklen_t length = sizeof from;
    // One datagram is read per notification; a datagram longer than 2048 bytes is cut off.
    const ssize_t n = ::recvfrom(fd_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
    if (n < 0) return;
    received.emplace_back(buffer, static_cast<std::size_t>(n));
    // The callback gets the sender's address so that it can reply with SendTo.
    if (onDatagram) onDatagram(*this, received.back(), from);
  });
}

UdpServer::~UdpServer() {
  notifier_.reset();
  ::close(fd_);
}

void UdpServer::SendTo(const std::string& data, const sockaddr_in& to) {
  ::sendto(fd_, data.data(), data.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

TcpServer::TcpServer() {
  listen_ = BoundSocket(SOCK_STREAM, port_);
  ::listen(listen_, 4);
  listenNotifier_ = std::make_unique<QSocketNotifier>(listen_, QSocketNotifier::Read);
  QObject::connect(listenNotifier_.get(), &QSocketNotifier::activated, [this] { Accept(); });
}

TcpServer::~TcpServer() {
  *alive_ = false;
  CloseClient();
  listenNotifier_.reset();
  ::close(listen_);
}

void TcpServer::Accept() {
  const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (fd < 0) return;
  // A new connection replaces the current client, and its line buffer, closed flag and notifier
  // are reset. onAccept runs last, once the client can be sent to, so it can send a greeting.
  CloseClient();
  client_ = fd;
  clientClosed = false;
  pending_.clear();
  ++accepted;
  clientNotifier_ = std::make_unique<QSocketNotifier>(client_, QSocketNotifier::Read);
  QObject::connect(clientNotifier_.get(), &QSocketNotifier::activated, [this] { Read(); });
  if (onAccept) onAccept(*this);
}

void TcpServer::Read() {
  char buffer[4096];
  const ssize_t n = ::recv(client_, buffer, sizeof buffer, 0);
  // A return of 0 means the peer closed. Any error except EAGAIN is treated as a close as well.
  if (n <= 0) {
    if (n < 0 && errno == EAGAIN) return;
    clientClosed = true;
    CloseClient();
    return;
  }
  pending_.append(buffer, static_cast<std::size_t>(n));
  std::size_t end = 0;
  // For example, pending "user a\r\npa" yields the line "user a" and keeps "pa" until more data
  // arrives.
  while ((end = pending_.find("\r\n")) != std::string::npos) {
    std::string line = pending_.substr(0, end);
    pending_.erase(0, end + 2);
    lines.push_back(line);
    if (onLine) onLine(*this, line);
    // The handler may have closed the client, so no further lines are handed out for that
    // connection.
    if (client_ < 0) return;
  }
}

void TcpServer::Send(const std::string& data) {
  // Data is dropped when there is no client. MSG_NOSIGNAL keeps a closed peer from raising
  // SIGPIPE.
  if (client_ >= 0) ::send(client_, data.data(), data.size(), MSG_NOSIGNAL);
}

void TcpServer::SendLater(int ms, const std::string& data) {
  // The timer holds only a weak pointer to the flag, so `this` is used only while the server is
  // still alive.
  std::weak_ptr<bool> alive = alive_;
  QTimer::singleShot(ms, [this, alive, data] {
    if (alive.lock() && *alive.lock()) Send(data);
  });
}

void TcpServer::CloseClient() {
  // The notifier is removed before the close so that it never watches a closed descriptor; -1
  // marks that there is no client.
  clientNotifier_.reset();
  if (client_ >= 0) ::close(client_);
  client_ = -1;
}

}  // namespace kesto::test
