// Closing TWSocket: gracefully or at once, the handle and its watchers given
// back, and the settings reset for the next Connect.
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>

#include "net/wsocket.h"

namespace kesto {

void TWSocket::Close() { InternalClose(true, 0); }

void TWSocket::Abort() {
  CancelDnsLookup();
  queue_.clear();
  queue_.emplace_back(kChunkSize);
  allSent_ = true;
  if (fd_ >= 0 && state_ == wsConnected && IsTcp()) {
    linger off{};
    ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &off, sizeof off);
  }
  InternalClose(false, 0);
}

void TWSocket::ReleaseLater() { deleteLater(); }

void TWSocket::CloseHandle() {
  if (readNotifier_ != nullptr) {
    readNotifier_->setEnabled(false);
    readNotifier_->deleteLater();
    readNotifier_ = nullptr;
  }
  if (writeNotifier_ != nullptr) {
    writeNotifier_->setEnabled(false);
    writeNotifier_->deleteLater();
    writeNotifier_ = nullptr;
  }
  if (fd_ >= 0) {
    // Linux releases the descriptor even when close() reports an error, so
    // there is nothing to retry.
    ::close(fd_);
    fd_ = -1;
  }
  handle_ = 0;
  tls_.reset();
  tlsPlain_.clear();
}

void TWSocket::InternalClose(bool graceful, int error) {
  if (fd_ < 0) {
    if (state_ != wsClosed) {
      ChangeState(wsClosed);
      ResetSettings();
    }
    return;
  }
  if (graceful) ::shutdown(fd_, SHUT_WR);
  CloseHandle();
  ChangeState(wsClosed);
  if (!destroying_ && !closeEventRaised_) {
    closeEventRaised_ = true;
    TriggerSession(OnSessionClosed, error);
  }
  ResetSettings();
}

void TWSocket::ResetSettings() {
  addrAssigned_ = false;
  portAssigned_ = false;
  proto_ = "tcp";
  localAddr_ = "0.0.0.0";
  localPort_ = "0";
  lingerOnOff_ = wsLingerOn;
  lingerTimeout_ = 0;
  addrResolved_ = false;
  portResolved_ = false;
  protoResolved_ = false;
  localPortResolved_ = false;
}

}  // namespace kesto
