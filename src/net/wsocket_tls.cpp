// TLS on TWSocket. The session runs on memory buffers (TlsChannel): what the
// handle delivers is fed in when it turns readable, what the session has to
// say joins the ordinary send queue, so TLS is driven by the same readiness
// notifications as plain data and never blocks the GUI thread.
#include <sys/socket.h>

#include <cerrno>

#include "net/socket_errors.h"
#include "net/wsocket.h"

namespace kesto {

namespace {

// One TLS record at most per read.
constexpr int kTlsReadSize = 16 * 1024 + 512;

}  // namespace

bool TWSocket::TlsEstablished() const { return tls_ != nullptr && tls_->Established(); }

void TWSocket::StartTls(const std::string& peerName) {
  if (state_ != wsConnected || !IsTcp() || fd_ < 0) {
    SocketError("StartTls", wsa::kNotConnected);
    return;
  }
  if (tls_ != nullptr) {
    ReportError("StartTls: TLS is already running");
    return;
  }
  tls_ = std::make_unique<TlsChannel>(peerName);
  tlsPlain_.clear();
  tlsFailureReason_.clear();
  tlsCertificateRejected_ = false;
  // The client speaks first: the hello goes out now.
  if (tls_->Handshake() == TlsChannel::Status::Failed) {
    TlsFailed(tls_->Error());
    return;
  }
  FlushTls();
}

void TWSocket::FlushTls() {
  if (tls_ == nullptr) return;
  const std::string bytes = tls_->TakeOutput();
  if (!bytes.empty()) QueueRaw(bytes.data(), static_cast<int>(bytes.size()));
}

void TWSocket::TlsFailed(const std::string& message) {
  const std::uint64_t handle = handle_;
  lastError_ = wsa::kConnectionAborted;
  if (tls_ != nullptr) {
    tlsFailureReason_ = tls_->Reason().empty() ? message : tls_->Reason();
    tlsCertificateRejected_ = tls_->CertificateRejected();
  }
  // Reported before the connection goes, so that the owner hears the reason
  // and not a mere hang-up.
  ReportError(message);
  if (handle == handle_ && fd_ >= 0) Abort();
}

void TWSocket::TlsReceiveLoop(int error) {
  const std::uint64_t handle = handle_;
  char raw[kTlsReadSize];
  for (int pass = 0; pass < kMaxReceivePasses; ++pass) {
    const ssize_t n = ::recv(fd_, raw, sizeof raw, 0);
    // Nothing more now, the end or an error: the handle's next notification
    // reports the last two.
    if (n <= 0) break;
    readCount_ += n;
    tls_->Feed(raw, static_cast<std::size_t>(n));
  }
  if (!tls_->Established()) {
    const TlsChannel::Status status = tls_->Handshake();
    FlushTls();
    if (status == TlsChannel::Status::Failed) {
      TlsFailed(tls_->Error());
      return;
    }
    if (status == TlsChannel::Status::InProgress) return;
    TriggerSession(OnTlsDone, 0);
    if (handle != handle_ || fd_ < 0 || tls_ == nullptr) return;
  }
  const bool read = tls_->Read(tlsPlain_);
  FlushTls();  // a session may answer on its own (key updates)
  if (!read) {
    TlsFailed(tls_->Error());
    return;
  }
  // Handed out until the reader has taken it all: no later notification
  // would come for data that has already left the handle. The reads above
  // bound what there is.
  while (!tlsPlain_.empty()) {
    const std::size_t before = tlsPlain_.size();
    lastError_ = 0;
    try {
      if (OnDataAvailable) {
        OnDataAvailable(this, error);
      } else {
        tlsPlain_.clear();
      }
    } catch (...) {
      return;  // a failing reader ends this notification's reading, nothing more
    }
    if (handle != handle_ || fd_ < 0) return;  // closed by the handler
    if (tlsPlain_.size() == before) return;    // the reader takes no more now
  }
}

}  // namespace kesto
