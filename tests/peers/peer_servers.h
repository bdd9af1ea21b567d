#pragma once
// Real servers for the network clients' tests: chrony (SNTP) and dovecot
// (POP3), each started in the foreground on a free loopback port with its own
// configuration and state in a temp folder, never as a system service, and
// stopped when the fixture goes.
#include <QProcess>
#include <cstdint>
#include <memory>
#include <string>

#include "support/temp_dir.h"

namespace kesto::test {

class PeerServer {
 public:
  virtual ~PeerServer();
  std::uint16_t Port() const { return port_; }
  // Why the server is not usable ("" when it runs).
  const std::string& Problem() const { return problem_; }
  std::string Log() const;

 protected:
  bool Launch(const std::string& program, const QStringList& arguments);

  TempDir dir_;
  QProcess process_;
  std::uint16_t port_ = 0;
  std::string problem_;
  std::string logFile_;
};

// chronyd serving time at stratum 8 from the local clock, with the clock
// capability dropped so that it can never set the machine's time.
class ChronyServer : public PeerServer {
 public:
  ChronyServer();
};

// How a dovecot serves TLS: with `ssl = required` and no login in clear,
// STLS on the plain port and TLS from the start on a second one. It listens
// on addresses other than the client's 127.0.0.1, or it would count the
// client as a local, secured one and let it log in in clear.
struct DovecotTls {
  std::string certFile;
  std::string keyFile;
  std::string listen = "127.0.0.2, 127.0.0.3";
};

// dovecot with one POP3 user and `messages` messages in its mailbox, on
// 127.0.0.1 without TLS, or as `tls` says.
class DovecotServer : public PeerServer {
 public:
  DovecotServer(const std::string& user, const std::string& pass, int messages, const DovecotTls* tls = nullptr);
  // The port of TLS from the start (0 without TLS).
  std::uint16_t TlsPort() const { return tlsPort_; }

 private:
  std::uint16_t tlsPort_ = 0;
};

std::uint16_t FreeLoopbackPort(int type);

}  // namespace kesto::test
