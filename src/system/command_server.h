#pragma once
// CommandServer: the gadget's ear for other processes of its user. It
// listens on a Unix socket (see command_socket.h), takes one short line per
// connection, asks its handler whether the line is a command it knows,
// answers "ok" or an error line, and closes. Everything happens on the
// event loop, through socket notifiers; nothing here ever blocks.
//
// The socket is trusted no more than any peer: a peer of another user is
// dropped unheard, a line is bounded, a peer that says nothing is dropped
// after a time-out, and only so many connections are open at once.
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

namespace kesto {

class CommandServer : public QObject {
 public:
  // True when `command` is one the gadget knows. The work it asks for is to
  // be queued, not done here: the answer goes out after the handler
  // returns, and a modal dialog opened here would hold the peer waiting.
  using Handler = std::function<bool(const std::string& command)>;

  struct Limits {
    int connections = 8;                       // open at once; more are turned away
    std::chrono::milliseconds lineTime{2000};  // for a peer to send its line
  };

  CommandServer(std::string path, Handler handler, Limits limits, QObject* parent = nullptr);
  CommandServer(std::string path, Handler handler, QObject* parent = nullptr)
      : CommandServer(std::move(path), std::move(handler), Limits{}, parent) {}
  // Stops listening and removes the socket file (when it is still its own).
  ~CommandServer() override;
  CommandServer(const CommandServer&) = delete;
  CommandServer& operator=(const CommandServer&) = delete;

  // Starts listening; false, with Error() saying why, when it cannot. A
  // socket file already at the path is taken for one a killed gadget left
  // and replaced, so only the holder of the single-instance lock may call this.
  bool Listen();
  const std::string& Error() const { return error_; }
  const std::string& Path() const { return path_; }
  int OpenConnections() const { return static_cast<int>(connections_.size()); }

 private:
  struct Connection {
    int fd = -1;
    std::string line;
    QSocketNotifier* readable = nullptr;
    QTimer* deadline = nullptr;
  };

  bool Fail(const std::string& what, int error);
  bool BindReplacingStaleSocket(int fd);
  void AcceptWaiting();
  void Take(int fd);
  void ReadFrom(std::uint64_t id);
  void Answer(std::uint64_t id, const std::string& line);
  void Close(std::uint64_t id, const char* reply = nullptr);

  std::string path_;
  Handler handler_;
  Limits limits_;
  std::string error_;
  int listenFd_ = -1;
  QSocketNotifier* listening_ = nullptr;
  QTimer* acceptPause_ = nullptr;
  // The socket file as this server made it, so that only that one is removed.
  dev_t device_ = 0;
  ino_t inode_ = 0;
  std::map<std::uint64_t, Connection> connections_;
  std::uint64_t nextId_ = 1;
};

}  // namespace kesto
