#pragma once
// TMailChk: counts the messages waiting in a POP3 mailbox. Each check looks the
// host up, connects, logs in with USER/PASS, reads the count with STAT and logs
// out, over TLS when Security() asks for it or the server offers STLS
// (pop3_dialogue.h); every ending passes through one place that raises OnDisconnected before
// OnError or OnTimeOut. A server that hangs up before the dialogue is over
// fails the check at once, so no check waits on a connection that is gone.
// With CheckTime above 0 checks repeat on their own.
#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>

#include "net/job_failure.h"
#include "net/pop3_dialogue.h"

namespace kesto {

class TWSocket;

class TMailChk : public QObject {
  Q_OBJECT

 public:
  using TNotifyEvent = std::function<void(TMailChk* sender)>;
  using TGetMailEvent = std::function<void(TMailChk* sender, int mailCount)>;

  explicit TMailChk(QObject* parent = nullptr);
  ~TMailChk() override;

  const std::string& Host() const { return host_; }
  void SetHost(const std::string& host) { host_ = host; }
  const std::string& Port() const { return port_; }
  void SetPort(const std::string& port) { port_ = port; }
  const std::string& User() const { return user_; }
  void SetUser(const std::string& user) { user_ = user; }
  const std::string& Pass() const { return pass_; }
  void SetPass(const std::string& pass) { pass_ = pass; }
  Pop3Security Security() const { return security_; }
  void SetSecurity(Pop3Security security) { security_ = security; }
  // Limit in seconds for one whole check; 0 = none.
  int TimeOut() const { return timeOut_; }
  void SetTimeOut(int seconds) { timeOut_ = seconds; }
  // Period of automatic checks in seconds; 0 = none, negative is taken as 0.
  // Never checks at once: the first automatic check is one period away.
  int CheckTime() const { return checkTime_; }
  void SetCheckTime(int seconds);

  // Starts a check unless one is running.
  void CheckMail();
  bool Checking() const { return socket_ != nullptr; }
  // Why the last check failed, for diagnostics (OnError carries no text).
  const std::string& LastErrorMessage() const { return lastErrorMessage_; }
  // Why the last check failed, for the user (FailureSentence); nothing after
  // a check that worked, or while one runs. Set before OnDisconnected, so
  // every ending can be told from it, the quiet ones (a refused connection)
  // as well.
  const std::optional<JobFailure>& LastFailure() const { return lastFailure_; }

  TGetMailEvent OnGetMail;
  TNotifyEvent OnError;
  TNotifyEvent OnTimeOut;
  TNotifyEvent OnDisconnected;

 private:
  void FinishCheck();
  void ReleaseCheck();
  void Fail(const std::string& message, FailureCause cause, const std::string& detail);
  // The first reason of a check counts: what follows it is its consequence.
  void RecordFailure(FailureCause cause, const std::string& subject, const std::string& detail);
  std::string Server() const { return host_ + ":" + port_; }
  void DataAvailable(TWSocket* socket);
  void SessionClosed(int error);
  void SessionConnected(TWSocket* socket, int error);
  void TlsDone(TWSocket* socket);
  void Act(TWSocket* socket, const Pop3Step& step, const std::string& reply);

  std::string host_;
  std::string port_ = "110";
  std::string user_;
  std::string pass_;
  Pop3Security security_ = Pop3Security::Plain;
  int timeOut_ = 0;
  int checkTime_ = 0;
  std::string lastErrorMessage_;
  std::optional<JobFailure> lastFailure_;
  // The connection to the server stands (a socket error means a broken one,
  // not one that could not be made).
  bool connected_ = false;

  // Both exist only while a check runs; a check ended from inside one of their
  // own events is released once that event has returned.
  TWSocket* socket_ = nullptr;
  QTimer* timeOutTimer_ = nullptr;
  QTimer* checkTimer_ = nullptr;
  Pop3Dialogue dialogue_;
  Pop3LineReader reader_;
  // Set while FinishCheck aborts the socket: the session closed by our own
  // hand is no hang-up of the server.
  bool aborting_ = false;
  // Between the start of the TLS handshake and its end.
  bool handshaking_ = false;
};

}  // namespace kesto
