#include "net/mail_chk.h"

#include <QScopedValueRollback>

#include "net/socket_errors.h"
#include "net/wsocket.h"

namespace kesto {

namespace {

constexpr int kReadSize = 1024;

}  // namespace

TMailChk::TMailChk(QObject* parent) : QObject(parent) {}

TMailChk::~TMailChk() = default;  // the socket and timers are children

void TMailChk::SetCheckTime(int seconds) {
  checkTime_ = seconds < 0 ? 0 : seconds;
  if (checkTime_ > 0) {
    const int interval = checkTime_ * 1000;
    if (checkTimer_ == nullptr) {
      checkTimer_ = new QTimer(this);
      connect(checkTimer_, &QTimer::timeout, this, [this] { CheckMail(); });
      checkTimer_->start(interval);
    } else if (checkTimer_->interval() != interval) {
      checkTimer_->start(interval);  // a new period starts from now
    }
    return;
  }
  if (checkTimer_ != nullptr) {
    checkTimer_->stop();
    checkTimer_->deleteLater();
    checkTimer_ = nullptr;
  }
}

void TMailChk::CheckMail() {
  if (socket_ != nullptr) return;
  lastErrorMessage_.clear();
  lastFailure_.reset();
  connected_ = false;
  auto* socket = new TWSocket(this);
  socket_ = socket;
  socket->OnDataAvailable = [this](TWSocket* s, int) {
    if (s == socket_) DataAvailable(s);
  };
  socket->OnError = [this](TWSocket* s) {
    if (s != socket_) return;
    if (handshaking_) {
      Fail(s->LastErrorMessage(),
           s->TlsCertificateRejected() ? FailureCause::CertificateRejected : FailureCause::SecureConnectionFailed,
           s->TlsFailureReason());
    } else if (!connected_ && s->LastError() != 0) {
      Fail(s->LastErrorMessage(), ConnectFailureCause(s->LastError()), ErrorDesc(s->LastError()));
    } else {
      const std::string& tlsReason = s->TlsFailureReason();
      Fail(s->LastErrorMessage(), FailureCause::ConnectionLost,
           !tlsReason.empty()    ? tlsReason
           : s->LastError() != 0 ? ErrorDesc(s->LastError())
                                 : s->LastErrorMessage());
    }
  };
  socket->OnSessionClosed = [this](TWSocket* s, int error) {
    if (s == socket_ && !aborting_) SessionClosed(error);
  };
  socket->OnSessionConnected = [this](TWSocket* s, int error) {
    if (s == socket_) SessionConnected(s, error);
  };
  socket->OnTlsDone = [this](TWSocket* s, int) {
    if (s == socket_) TlsDone(s);
  };
  socket->OnDnsLookupDone = [this](TWSocket* s, int error) {
    if (s != socket_) return;
    if (error != 0) {
      Fail("Host lookup of " + host_ + " failed: " + s->DnsErrorText(), LookupFailureCause(error), s->DnsErrorText());
      return;
    }
    // Connect to the address just found: re-resolving the name there would
    // block the GUI thread for a second lookup, as nothing caches the answer.
    s->SetAddr(s->DnsResult());
    s->Connect();
  };
  socket->SetAddr(host_);
  socket->SetPort(port_);
  if (timeOut_ > 0) {
    timeOutTimer_ = new QTimer(this);
    timeOutTimer_->setSingleShot(true);
    timeOutTimer_->setTimerType(Qt::PreciseTimer);  // a coarse timer may fire early
    connect(timeOutTimer_, &QTimer::timeout, this, [this] {
      RecordFailure(FailureCause::NoAnswer, Server(), {});
      FinishCheck();
      if (OnTimeOut) OnTimeOut(this);
    });
    timeOutTimer_->start(timeOut_ * 1000);
  }
  dialogue_.Start(user_, pass_, security_);
  handshaking_ = false;
  reader_.Clear();
  socket->DnsLookup(host_);
}

void TMailChk::SessionConnected(TWSocket* socket, int error) {
  if (error != 0) {
    // No error event: an unreachable server leaves the last count standing.
    // The reason is kept for whoever asks (the console check prints it).
    lastErrorMessage_ = "Cannot connect to " + Server() + ": " + ErrorDesc(error);
    RecordFailure(ConnectFailureCause(error), Server(), ErrorDesc(error));
    FinishCheck();
    return;
  }
  connected_ = true;
  if (security_ == Pop3Security::Implicit) {
    handshaking_ = true;
    socket->StartTls(host_);
  }
}

void TMailChk::TlsDone(TWSocket* socket) {
  handshaking_ = false;
  // With TLS from the start the server's greeting comes next; after STLS
  // the login does.
  if (security_ == Pop3Security::Implicit) return;
  Act(socket, dialogue_.OnTlsEstablished(), {});
}

void TMailChk::RecordFailure(FailureCause cause, const std::string& subject, const std::string& detail) {
  if (lastFailure_) return;
  JobFailure failure;
  failure.job = FailedJob::MailCheck;
  failure.cause = cause;
  failure.subject = subject;
  failure.detail = detail;
  if (cause == FailureCause::NoAnswer) failure.seconds = timeOut_;
  lastFailure_ = std::move(failure);
}

void TMailChk::Fail(const std::string& message, FailureCause cause, const std::string& detail) {
  // A lookup is about the name; everything after it about the server's address.
  RecordFailure(cause, cause == FailureCause::HostNotFound || cause == FailureCause::LookupFailed ? host_ : Server(),
                detail);
  lastErrorMessage_ = message;
  FinishCheck();
  if (OnError) OnError(this);
}

void TMailChk::FinishCheck() {
  // Aborting cancels a pending lookup, whose handler may end the check from
  // in here; ReleaseCheck then finds nothing left to release.
  if (socket_ != nullptr) {
    const QScopedValueRollback<bool> ownClose(aborting_, true);
    socket_->Abort();
  }
  ReleaseCheck();
  if (OnDisconnected) OnDisconnected(this);
}

void TMailChk::SessionClosed(int error) {
  // Once QUIT is on its way the count has been reported, and the server
  // closing is how a POP3 session ends, whether or not its goodbye came first.
  if (dialogue_.State() == Pop3State::AwaitQuitReply) {
    FinishCheck();
    return;
  }
  // Before that the dialogue can never finish: the check fails now rather than
  // waiting for its time-out, or for ever when it has none. A close reported
  // together with a socket error wins the race to this point, and the error
  // that follows finds the check already over, so the failure counts once.
  std::string message = handshaking_ ? "The server " + host_ + " closed the connection during the TLS handshake"
                                     : "The server closed the connection before the check was over";
  std::string detail =
      handshaking_ ? "the server closed the connection during the TLS handshake" : "the check was not over yet";
  if (error != 0) {
    message += ": " + ErrorDesc(error);
    detail += " (" + ErrorDesc(error) + ")";
  }
  Fail(message, handshaking_ ? FailureCause::SecureConnectionFailed : FailureCause::ConnectionLost, detail);
}

void TMailChk::ReleaseCheck() {
  if (socket_ != nullptr) {
    socket_->ReleaseLater();
    socket_ = nullptr;
  }
  if (timeOutTimer_ != nullptr) {
    timeOutTimer_->stop();
    timeOutTimer_->deleteLater();
    timeOutTimer_ = nullptr;
  }
}

void TMailChk::DataAvailable(TWSocket* socket) {
  char buffer[kReadSize];
  const int length = socket->Receive(buffer, kReadSize);
  if (length <= 0) return;
  reader_.Append(buffer, static_cast<std::size_t>(length));
  std::string reply;
  while (socket == socket_) {
    const Pop3LineReader::Result read = reader_.Next(reply);
    if (read == Pop3LineReader::Result::NeedMore) return;
    if (read == Pop3LineReader::Result::TooLong) {
      Fail("POP3 reply line too long", FailureCause::ServerError, "a reply line is too long");
      return;
    }
    Act(socket, dialogue_.OnReply(reply, static_cast<bool>(OnGetMail)), reply);
  }
}

void TMailChk::Act(TWSocket* socket, const Pop3Step& step, const std::string& reply) {
  switch (step.kind) {
    case Pop3Step::Kind::Fail: {
      const std::string& why = step.failure.empty() ? reply : step.failure;
      Fail(why, step.failureCause, why);
      return;
    }
    case Pop3Step::Kind::Finish: FinishCheck(); return;
    case Pop3Step::Kind::Wait: return;
    case Pop3Step::Kind::StartTls:
      // Whatever came after the STLS reply was sent in clear and could have
      // been put there by anyone on the way: it is not taken for TLS.
      if (!reader_.Empty()) {
        Fail("The server sent data before the TLS handshake", FailureCause::SecureConnectionFailed,
             "the server sent data before the TLS handshake");
        return;
      }
      handshaking_ = true;
      socket->StartTls(host_);
      return;
    case Pop3Step::Kind::Send:
      if (step.mailCount && OnGetMail) OnGetMail(this, *step.mailCount);
      if (socket == socket_) socket->SendText(step.command);
      return;
  }
}

}  // namespace kesto
