#pragma once
// TSntpCli: one SNTP query over UDP. GetNtp sends a request; the first usable
// reply ends the query with OnDisconnected and then OnGetNtp (server time and
// clock error). A socket error ends it with OnDisconnected then OnError, and
// silence for TimeOut seconds with OnDisconnected then OnTimeOut; the host
// name is looked up off the GUI thread, and a failed lookup ends the query
// like a socket error, within the same wait. Replies that
// do not answer this request (wrong sender, wrong originate timestamp, an
// unsynchronised server, a short datagram) are ignored and the query waits on.
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "net/job_failure.h"
#include "net/ntp_time.h"
#include "net/wsocket.h"

namespace kesto {

class TSntpCli : public QObject {
  Q_OBJECT

 public:
  using TNotifyEvent = std::function<void(TSntpCli* sender)>;
  // serverTime: local date-time by the server's clock; clockError: seconds the
  // local clock is behind (negative: ahead).
  using TGetNtpEvent = std::function<void(TSntpCli* sender, double serverTime, double clockError)>;

  explicit TSntpCli(QObject* parent = nullptr, std::shared_ptr<WallClock> clock = DefaultWallClock());
  ~TSntpCli() override;

  const std::string& Host() const { return host_; }
  void SetHost(const std::string& host) { host_ = host; }
  const std::string& Port() const { return port_; }
  void SetPort(const std::string& port) { port_ = port; }
  // Seconds to wait for the reply; 0 waits for ever.
  int TimeOut() const { return timeOut_; }
  void SetTimeOut(int seconds) { timeOut_ = seconds; }
  double ServerTime() const { return serverTime_; }
  // The text of the last error, the socket's or the lookup's (OnError carries none).
  const std::string& LastErrorMessage() const { return lastErrorMessage_; }
  // Why the last query failed, for the user (FailureSentence): set before
  // OnDisconnected of a failed or timed-out query, nothing after an answer.
  const std::optional<JobFailure>& LastFailure() const { return lastFailure_; }

  void GetNtp();

  TGetNtpEvent OnGetNtp;
  TNotifyEvent OnError;
  TNotifyEvent OnTimeOut;
  TNotifyEvent OnDisconnected;

 private:
  void LookupDone(int error);
  void Fail(const std::string& message, FailureCause cause, const std::string& subject, const std::string& detail);
  void SendRequest();
  void EvaluateReply();
  void StopQuery();

  std::shared_ptr<WallClock> clock_;
  TWSocket* socket_;
  QTimer timer_;
  NtpTimestamp t1_{};
  std::string host_;
  std::string port_ = "123";
  int timeOut_ = 0;
  // Between GetNtp and the end of the query; the lookup's answer and the
  // socket's errors count only then.
  bool running_ = false;
  std::string lastErrorMessage_;
  std::optional<JobFailure> lastFailure_;
  double serverTime_ = 0.0;
};

}  // namespace kesto
