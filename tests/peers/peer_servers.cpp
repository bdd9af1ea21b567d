/*
 * Starts real servers on the loopback interface for tests: chronyd answering SNTP, and dovecot
 * serving POP3, optionally with TLS. Each fixture needs root, takes a free port and writes its
 * configuration into its own temp folder. It launches the program through PeerServer::Launch with
 * output sent to a log file, then probes the port until it answers, the process exits or a timeout
 * passes. Any failure is kept in problem_ and cuts the constructor short, and the destructor
 * terminates a process that is still running.
 */
#include "peers/peer_servers.h"

#include <arpa/inet.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QStandardPaths>
#include <QThread>
#include <filesystem>
#include <fstream>

namespace kesto::test {

namespace {

// host is in host byte order; port and host are both converted to network order here.
sockaddr_in Loopback(std::uint16_t port, in_addr_t host = INADDR_LOOPBACK) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(host);
  return address;
}

// One SNTP request, answered within 200 ms?
bool SntpAnswers(std::uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  unsigned char request[48] = {0x23};
  request[47] = 1;
  const sockaddr_in to = Loopback(port);
  ::sendto(fd, request, sizeof request, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  pollfd wait{fd, POLLIN, 0};
  // Only whether some reply arrives within 200 ms is checked; its content is never read.
  const bool answered = ::poll(&wait, 1, 200) == 1;
  ::close(fd);
  return answered;
}

// Does the port greet with "+OK" within 500 ms?
bool Pop3Greets(std::uint16_t port, in_addr_t host) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const sockaddr_in to = Loopback(port, host);
  bool greeted = false;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0) {
    pollfd wait{fd, POLLIN, 0};
    char buffer[64] = {};
    // Reads one byte less than the buffer, so the zeroed last byte keeps the text terminated for
    // std::string.
    if (::poll(&wait, 1, 500) == 1 && ::recv(fd, buffer, sizeof buffer - 1, 0) > 0) {
      greeted = std::string(buffer).rfind("+OK", 0) == 0;
    }
  }
  ::close(fd);
  return greeted;
}

bool WaitUntil(const std::function<bool()>& ready, QProcess& process, int timeoutMs) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < timeoutMs) {
    // A process that has exited ends the wait at once, before ready is asked again.
    if (process.state() == QProcess::NotRunning) return false;
    if (ready()) return true;
    QThread::msleep(100);
  }
  return false;
}

}  // namespace

std::uint16_t FreeLoopbackPort(int type) {
  const int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
  // Port 0 lets the kernel choose a free port, which getsockname then reads back.
  sockaddr_in address = Loopback(0);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

PeerServer::~PeerServer() {
  if (process_.state() != QProcess::NotRunning) {
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
      process_.kill();
      process_.waitForFinished(2000);
    }
  }
}

std::string PeerServer::Log() const {
  // The prefix tells a reader of the log that the server has exited.
  std::string log = process_.state() == QProcess::NotRunning ? "(not running)\n" : "";
  if (!logFile_.empty()) log += ReadFile(logFile_);
  return log;
}

bool PeerServer::Launch(const std::string& program, const QStringList& arguments) {
  // Looked up only in these system folders, with a plain reason when the program is absent.
  if (QStandardPaths::findExecutable(QString::fromStdString(program), {"/usr/sbin", "/usr/bin", "/sbin"}).isEmpty()) {
    problem_ = program + " is not installed";
    return false;
  }
  process_.setProcessChannelMode(QProcess::MergedChannels);
  process_.setStandardOutputFile(QString::fromStdString(dir_.File("stdout.log")));
  process_.start(QString::fromStdString(program), arguments);
  if (!process_.waitForStarted(5000)) {
    problem_ = program + " did not start";
    return false;
  }
  return true;
}

ChronyServer::ChronyServer() {
  if (::geteuid() != 0) {
    problem_ = "chronyd serves only when started as root";
    return;
  }
  port_ = FreeLoopbackPort(SOCK_DGRAM);
  // Serves SNTP only on the chosen loopback port, with the command port off and its drift and pid
  // files kept in the temp folder.
  const std::string conf = dir_.Write("chrony.conf", "port " + std::to_string(port_) +
                                                         "\n"
                                                         "bindaddress 127.0.0.1\n"
                                                         "allow 127.0.0.1\n"
                                                         "local stratum 8\n"
                                                         "cmdport 0\n"
                                                         "bindcmdaddress /\n"
                                                         "driftfile " +
                                                         dir_.File("drift") +
                                                         "\n"
                                                         "pidfile " +
                                                         dir_.File("chronyd.pid") + "\n");
  logFile_ = dir_.File("stdout.log");
  // setpriv drops sys_time from the bounding set, so chronyd cannot change the host clock even
  // though it runs as root.
  if (!Launch("setpriv",
              {"--bounding-set=-sys_time", "chronyd", "-d", "-x", "-u", "root", "-f", QString::fromStdString(conf)})) {
    return;
  }
  if (!WaitUntil([this] { return SntpAnswers(port_); }, process_, 10000)) problem_ = "chronyd does not answer";
}

DovecotServer::DovecotServer(const std::string& user, const std::string& pass, int messages, const DovecotTls* tls) {
  if (::geteuid() != 0) {
    problem_ = "the dovecot fixture runs as root";
    return;
  }
  port_ = FreeLoopbackPort(SOCK_STREAM);
  if (tls != nullptr) tlsPort_ = FreeLoopbackPort(SOCK_STREAM);
  // The login processes refuse to run as root: they run as dovecot's own
  // unprivileged user where the package made one, and need to reach the
  // sockets in the temp folder.
  const std::string loginUser = ::getpwnam("dovenull") != nullptr ? "dovenull" : "root";
  // Execute for group and others lets an unprivileged login user pass through the temp folder to
  // reach its sockets.
  std::filesystem::permissions(dir_.Path(), std::filesystem::perms::owner_all | std::filesystem::perms::group_exec |
                                                std::filesystem::perms::others_exec);
  const std::string home = dir_.File("home");
  // One passwd-file entry, holding the password in plain text.
  dir_.Write("passwd", user + ":{PLAIN}" + pass + "\n");
  for (int i = 0; i < messages; ++i) {
    // A fixed base plus i, with i again in the suffix, gives each message its own file name in
    // Maildir/new.
    dir_.Write("home/" + user + "/Maildir/new/" + std::to_string(1700000000 + i) + ".M" + std::to_string(i) + ".kesto",
               "From: a@example.org\r\nTo: " + user + "@example.org\r\nSubject: test " + std::to_string(i) +
                   "\r\n\r\nbody\r\n");
  }
  // The .keep files make sure cur and tmp exist, so the Maildir is complete.
  dir_.Write("home/" + user + "/Maildir/cur/.keep", "");
  dir_.Write("home/" + user + "/Maildir/tmp/.keep", "");
  // Dovecot will not open a mailbox as root: the mail belongs to its own user.
  const passwd* mailUser = ::getpwnam("dovecot");
  const uid_t owner = mailUser != nullptr ? mailUser->pw_uid : 0;
  const gid_t group = mailUser != nullptr ? mailUser->pw_gid : 0;
  // A failed chown sets problem_ but the loop goes on; the single check after the home folder then
  // stops the constructor. With no dovecot user, everything stays with uid 0.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(home)) {
    if (::chown(entry.path().c_str(), owner, group) != 0) problem_ = "cannot hand the mailbox to dovecot";
  }
  if (::chown(home.c_str(), owner, group) != 0) problem_ = "cannot hand the mailbox to dovecot";
  if (!problem_.empty()) return;
  dir_.Write("run/.keep", "");
  dir_.Write("state/.keep", "");
  logFile_ = dir_.File("dovecot.log");
  std::string listeners = "  inet_listener pop3 {\n    port = " + std::to_string(port_) + "\n  }\n";
  std::string security = "ssl = no\ndisable_plaintext_auth = no\n";
  // With TLS a second listener is added on tlsPort_, TLS becomes required and plaintext login is
  // refused.
  if (tls != nullptr) {
    listeners += "  inet_listener pop3s {\n    port = " + std::to_string(tlsPort_) + "\n    ssl = yes\n  }\n";
    security = "ssl = required\nssl_cert = <" + tls->certFile + "\nssl_key = <" + tls->keyFile +
               "\ndisable_plaintext_auth = yes\n";
  }
  std::string text = "base_dir = " + dir_.File("run") + "\n" + "state_dir = " + dir_.File("state") + "\n";
  text += "protocols = pop3\n";
  text += "listen = " + (tls != nullptr ? tls->listen : std::string("127.0.0.1")) + "\n";
  text += "service pop3-login {\n" + listeners + "}\n";
  text += "service anvil {\n  unix_listener anvil-auth-penalty {\n    mode = 0\n  }\n}\n";
  // Failed logins are answered without delay, and uid and gid 0 are accepted, so root-owned mail
  // still works when no dovecot user exists.
  text += "auth_failure_delay = 0\nfirst_valid_uid = 0\nfirst_valid_gid = 0\n";
  text += security;
  text += "auth_mechanisms = plain\n";
  text += "passdb {\n  driver = passwd-file\n  args = scheme=PLAIN username_format=%u " + dir_.File("passwd") + "\n}\n";
  text += "userdb {\n  driver = static\n  args = uid=" + std::to_string(owner) + " gid=" + std::to_string(group) +
          " home=" + home + "/%u\n}\n";
  text += "mail_location = maildir:" + home + "/%u/Maildir\n";
  text += "default_internal_user = root\ndefault_login_user = " + loginUser + "\n";
  text += "log_path = " + logFile_ + "\n";
  const std::string conf = dir_.Write("dovecot.conf", text);
  if (!Launch("dovecot", {"-F", "-c", QString::fromStdString(conf)})) return;
  // With TLS the probe connects to the fixed host value in greeter instead of INADDR_LOOPBACK, and
  // it waits up to 15 seconds.
  const in_addr_t greeter = tls != nullptr ? 0x7f000002 : INADDR_LOOPBACK;
  if (!WaitUntil([this, greeter] { return Pop3Greets(port_, greeter); }, process_, 15000))
    problem_ = "dovecot does not greet";
}

}  // namespace kesto::test
