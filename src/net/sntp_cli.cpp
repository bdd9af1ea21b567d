#include "net/sntp_cli.h"

#include <array>
#include <string>

#include "net/sntp_packet.h"
#include "net/socket_errors.h"

namespace kesto {

namespace {

// Room for a reply with extension fields or a MAC; only the first 48 bytes count.
constexpr int kReplyBufferSize = 512;

}  // namespace

TSntpCli::TSntpCli(QObject* parent, std::shared_ptr<WallClock> clock)
    : QObject(parent), clock_(std::move(clock)), socket_(new TWSocket(this)) {
  socket_->SetProto("udp");
  socket_->OnSessionConnected = [this](TWSocket*, int) { SendRequest(); };
  socket_->OnDataAvailable = [this](TWSocket*, int) { EvaluateReply(); };
  socket_->OnError = [this](TWSocket* s) {
    if (!running_) return;
    // Over UDP every socket error is one of reaching the server: a refusal
    // comes back as the ICMP answer of a closed port.
    const int code = s->LastError();
    Fail(s->LastErrorMessage(), code != 0 ? ConnectFailureCause(code) : FailureCause::Failed, host_ + ":" + port_,
         code != 0 ? ErrorDesc(code) : s->LastErrorMessage());
  };
  socket_->OnDnsLookupDone = [this](TWSocket*, int error) { LookupDone(error); };
  timer_.setTimerType(Qt::PreciseTimer);  // a coarse timer may end the wait early
  connect(&timer_, &QTimer::timeout, this, [this] {
    JobFailure failure{FailedJob::TimeQuery, FailureCause::NoAnswer, host_, {}, timeOut_};
    lastFailure_ = std::move(failure);
    StopQuery();
    if (OnTimeOut) OnTimeOut(this);
  });
}

TSntpCli::~TSntpCli() {
  socket_->OnError = nullptr;
  socket_->OnSessionConnected = nullptr;
  socket_->OnDataAvailable = nullptr;
  socket_->OnDnsLookupDone = nullptr;
}

void TSntpCli::GetNtp() {
  const int interval = timeOut_ * 1000;
  if (interval <= 0) {
    timer_.stop();
  } else if (!timer_.isActive() || timer_.interval() != interval) {
    // A period already running with the same length is left as it is.
    timer_.start(interval);
  }
  // A query still running is dropped quietly, its pending lookup with it.
  running_ = false;
  socket_->Abort();
  running_ = true;
  lastErrorMessage_.clear();
  lastFailure_.reset();
  // A name is looked up on a worker thread, so a slow name server cannot stop
  // the window repainting; a dotted address answers at once.
  socket_->DnsLookup(host_);
}

void TSntpCli::LookupDone(int error) {
  if (!running_) return;  // the query was dropped or has already failed
  if (error != 0) {
    const std::string& reason = socket_->DnsErrorText();
    Fail("Host lookup of '" + host_ + "' failed: " + reason, LookupFailureCause(error), host_, reason);
    return;
  }
  // Connect to the address just found: the name again would mean a second,
  // blocking lookup on this thread.
  socket_->SetPort(port_);
  socket_->SetAddr(socket_->DnsResult());
  socket_->SetProto("udp");
  socket_->Connect();
}

void TSntpCli::Fail(const std::string& message, FailureCause cause, const std::string& subject,
                    const std::string& detail) {
  lastErrorMessage_ = message;
  lastFailure_ = JobFailure{FailedJob::TimeQuery, cause, subject, detail, 0};
  StopQuery();
  if (OnError) OnError(this);
}

void TSntpCli::SendRequest() {
  t1_ = NtpNow(*clock_);
  const SntpPacket request = BuildSntpRequest(t1_);
  socket_->Send(request.data(), static_cast<int>(request.size()));
}

void TSntpCli::EvaluateReply() {
  const NtpTimestamp t4 = NtpNow(*clock_);
  std::array<std::uint8_t, kReplyBufferSize> reply{};
  sockaddr_in from{};
  socklen_t fromLength = sizeof from;
  const int length = socket_->ReceiveFrom(reply.data(), static_cast<int>(reply.size()), from, fromLength);
  if (length < 0) return;
  // Anyone can send a datagram to our port: only the server we asked counts.
  if (from.sin_addr.s_addr != socket_->RemoteAddress() || from.sin_port != socket_->RemotePort()) return;
  const auto times = CheckSntpReply(reply.data(), static_cast<std::size_t>(length), t1_);
  if (!times) return;
  const double clockError = SntpClockError(t1_, times->receive, times->transmit, t4);
  StopQuery();
  serverTime_ = clock_->LocalNow() + clockError / 86400.0;
  if (OnGetNtp) OnGetNtp(this, serverTime_, clockError);
}

void TSntpCli::StopQuery() {
  running_ = false;
  socket_->Abort();
  timer_.stop();
  if (OnDisconnected) OnDisconnected(this);
}

}  // namespace kesto
