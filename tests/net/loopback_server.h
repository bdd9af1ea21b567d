#pragma once
// Scripted servers on 127.0.0.1 for the network tests. They run in the test's
// own thread, driven by the same Qt event loop as the clients under test.
#include <netinet/in.h>

#include <QObject>
#include <QSocketNotifier>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kesto::test {

// Processes events until `done` holds or `timeoutMs` has passed; returns `done()`.
bool WaitFor(const std::function<bool()>& done, int timeoutMs = 5000);
// Lets the event loop run for `ms` milliseconds.
void Pump(int ms);
// A loopback port on which nothing listens (bound once, then released).
std::uint16_t UnusedPort();

class UdpServer {
 public:
  UdpServer();
  ~UdpServer();
  std::uint16_t Port() const { return port_; }
  // Called for every datagram received.
  std::function<void(UdpServer&, const std::string& data, const sockaddr_in& from)> onDatagram;
  void SendTo(const std::string& data, const sockaddr_in& to);
  std::vector<std::string> received;

 private:
  int fd_ = -1;
  std::uint16_t port_ = 0;
  std::unique_ptr<QSocketNotifier> notifier_;
};

// One client at a time; received bytes are cut into lines (CR LF removed).
class TcpServer {
 public:
  TcpServer();
  ~TcpServer();
  std::uint16_t Port() const { return port_; }
  std::function<void(TcpServer&)> onAccept;
  std::function<void(TcpServer&, const std::string& line)> onLine;
  void Send(const std::string& data);
  void SendLater(int ms, const std::string& data);
  void CloseClient();
  bool HasClient() const { return client_ >= 0; }
  int accepted = 0;
  std::vector<std::string> lines;
  bool clientClosed = false;

 private:
  void Accept();
  void Read();
  int listen_ = -1;
  int client_ = -1;
  std::uint16_t port_ = 0;
  std::string pending_;
  std::unique_ptr<QSocketNotifier> listenNotifier_;
  std::unique_ptr<QSocketNotifier> clientNotifier_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kesto::test
