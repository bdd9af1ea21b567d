// How readiness of the socket's handle becomes TWSocket's events: the Qt event
// loop watches the handle, each readiness is classified as one notification
// (connect complete, readable, writable, peer closed) and dispatched alone,
// and no exception from a handler ever unwinds into the event loop.
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <QMetaObject>
#include <QSocketNotifier>
#include <cerrno>
#include <utility>

#include "net/socket_errors.h"
#include "net/wsocket.h"

namespace kesto {

// Both lambdas capture the handle number current now, so a notice that fires after a close or
// reconnect, even on a reused fd number, is ignored.
void TWSocket::WatchHandle() {
  const std::uint64_t handle = handle_;
  readNotifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
  connect(readNotifier_, &QSocketNotifier::activated, this, [this, handle] { OnReadReady(handle); });
  writeNotifier_ = new QSocketNotifier(fd_, QSocketNotifier::Write, this);
  // Write readiness is watched only on demand, through WantWrite.
  writeNotifier_->setEnabled(false);
  connect(writeNotifier_, &QSocketNotifier::activated, this, [this, handle] { OnWriteReady(handle); });
  // A stream socket has nothing to read before it is connected; watching it
  // earlier would only report the failure of the connect twice.
  readNotifier_->setEnabled(!IsTcp());
}

void TWSocket::WantWrite(bool on) {
  if (writeNotifier_ != nullptr) writeNotifier_->setEnabled(on);
}

void TWSocket::OnReadReady(std::uint64_t handle) {
  if (handle != handle_ || fd_ < 0) return;
  if (!IsTcp()) {
    Dispatch(handle, Notice::Readable, 0);
    return;
  }
  // A stream reports data, an orderly end and a reset all as "readable";
  // a peek tells them apart.
  char probe = 0;
  const ssize_t n = ::recv(fd_, &probe, 1, MSG_PEEK);
  if (n > 0) {
    Dispatch(handle, Notice::Readable, 0);
  } else if (n == 0) {
    Dispatch(handle, Notice::PeerClosed, 0);
  } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
    // Would-block and interrupted peeks are spurious wake-ups and dispatch nothing; any other
    // error ends the session with its code.
    Dispatch(handle, Notice::PeerClosed, SocketErrorFromErrno(errno));
  }
}

void TWSocket::OnWriteReady(std::uint64_t handle) {
  if (handle != handle_ || fd_ < 0) return;
  if (state_ == wsConnecting) {
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
    // Reading starts only after a successful connect, and the write watcher stays on only while
    // data waits. A failure still dispatches ConnectDone with the converted error.
    if (readNotifier_ != nullptr) readNotifier_->setEnabled(error == 0);
    WantWrite(!QueueEmpty());
    Dispatch(handle, Notice::ConnectDone, SocketErrorFromErrno(error));
    return;
  }
  Dispatch(handle, Notice::Writable, 0);
}

void TWSocket::PostWritable() {
  // Queued so that it runs after the caller returns; the captured handle drops it if the socket
  // closes first.
  const std::uint64_t handle = handle_;
  QMetaObject::invokeMethod(
      this, [this, handle] { Dispatch(handle, Notice::Writable, 0); }, Qt::QueuedConnection);
}

void TWSocket::Dispatch(std::uint64_t handle, Notice notice, int error) {
  if (handle == 0 || handle != handle_) return;
  try {
    DispatchNotice(notice, error);
  } catch (...) {
    HandleBackgroundException(std::current_exception());
  }
}

void TWSocket::DispatchNotice(Notice notice, int error) {
  switch (notice) {
    case Notice::ConnectDone:
      // The state becomes wsConnected even on failure, and OnSessionConnected receives the error.
      // If the handler has not closed a failed socket, Close does, raising OnSessionClosed with 0.
      if (state_ == wsConnected) return;
      ChangeState(wsConnected);
      TriggerSession(OnSessionConnected, error);
      if (error != 0 && state_ != wsClosed) Close();
      return;
    case Notice::Readable:
      // Readable data that arrives before ConnectDone counts as the connection's completion.
      if (state_ != wsConnected) {
        ChangeState(wsConnected);
        TriggerSession(OnSessionConnected, error);
      }
      ReceiveLoop(error);
      return;
    case Notice::Writable:
      TryToSend();
      // OnDataSent fires each time a writable notice finds the queue drained, including the notice
      // that PostWritable queues.
      if (QueueEmpty()) TriggerSession(OnDataSent, error);
      return;
    case Notice::PeerClosed:
      if (state_ == wsConnecting) return;
      // Data still buffered is handed out before the close is reported. The flag is set first so
      // that Close does not raise OnSessionClosed again.
      ReceiveLoop(0);
      if (!closeEventRaised_) {
        closeEventRaised_ = true;
        TriggerSession(OnSessionClosed, error);
      }
      if (state_ != wsClosed) Close();
      return;
  }
}

void TWSocket::ReceiveLoop(int error) {
  const std::uint64_t handle = handle_;
  if (tls_ != nullptr) {
    TlsReceiveLoop(error);
    return;
  }
  // The handler is called at most kMaxReceivePasses times per notice. It is expected to call
  // Receive and is called again while no error was recorded and FIONREAD still shows bytes.
  // Without a handler, 1024-byte reads are discarded until the handle would block.
  for (int pass = 0; pass < kMaxReceivePasses; ++pass) {
    lastError_ = 0;
    try {
      if (OnDataAvailable) {
        OnDataAvailable(this, error);
      } else {
        char discard[1024];
        if (Receive(discard, sizeof discard) < 0 && lastError_ == wsa::kWouldBlock) {
          lastError_ = 0;
          return;
        }
      }
    } catch (...) {
      return;  // a failing reader ends this notification's reading, nothing more
    }
    // wsoNoReceiveLoop gives a single call per notice. An error ends the loop, including
    // would-block from the handler's own Receive.
    if ((options_ & wsoNoReceiveLoop) != 0 || lastError_ != 0) return;
    if (handle != handle_ || fd_ < 0) return;  // closed by the handler
    if (tls_ != nullptr) return;               // what follows is TLS, read on the next notification
    int pending = 0;
    if (::ioctl(fd_, FIONREAD, &pending) != 0) {
      lastError_ = SocketErrorFromErrno(errno);
      return;
    }
    if (pending <= 0) return;
  }
}

bool TWSocket::QueueEmpty() const {
  for (const TBuffer& chunk : queue_) {
    if (!chunk.Empty()) return false;
  }
  return true;
}

void TWSocket::TryToSend() {
  while (fd_ >= 0 && !QueueEmpty()) {
    TBuffer& chunk = queue_.front();
    int length = 0;
    const char* data = chunk.Peek(length);
    if (length == 0) {
      queue_.pop_front();
      continue;
    }
    ssize_t sent = 0;
    if (IsTcp()) {
      // MSG_NOSIGNAL turns a broken connection into an EPIPE error instead of a SIGPIPE signal.
      sent = ::send(fd_, data, static_cast<std::size_t>(length), MSG_NOSIGNAL);
    } else {
      sockaddr_in remote{};
      remote.sin_family = AF_INET;
      remote.sin_port = remotePort_;
      remote.sin_addr.s_addr = remoteAddr_;
      sent = ::sendto(fd_, data, static_cast<std::size_t>(length), MSG_NOSIGNAL,
                      reinterpret_cast<const sockaddr*>(&remote), sizeof remote);
    }
    if (sent < 0) {
      const int systemErrno = errno;
      const int code = SocketErrorFromErrno(systemErrno);
      // The socket buffer is full; sending resumes when OnWriteReady reports the handle writable.
      if (code == wsa::kWouldBlock) {
        WantWrite(true);
        return;
      }
      if (code == wsa::kConnectionReset || code == wsa::kNotSocket || code == wsa::kNotConnected ||
          code == wsa::kInvalidArgument || code == wsa::kConnectionAborted) {
        // Lost-connection codes close without an error report. The flag set before Close keeps
        // Close silent, so OnSessionClosed is raised afterwards carrying the code.
        closeEventRaised_ = true;
        Close();
        TriggerSession(OnSessionClosed, code);
        return;
      }
      SocketError("Send", code, systemErrno);
      return;
    }
    chunk.Remove(static_cast<int>(sent));
    if (sent < length) {
      WantWrite(true);
      return;
    }
    // The last chunk is kept, emptied, to take new data.
    if (chunk.Empty() && queue_.size() > 1) queue_.pop_front();
  }
  if (queue_.empty()) queue_.emplace_back(kChunkSize);
  if (QueueEmpty()) {
    allSent_ = true;
    // While connecting, the write watcher must stay on, since it reports the connect outcome.
    if (state_ != wsConnecting) WantWrite(false);
  }
}

void TWSocket::HandleBackgroundException(std::exception_ptr error) {
  // Aborting is the default, and OnBgException may set canClose to false to keep the connection.
  // Exceptions from the handler or from Abort are swallowed.
  bool canClose = true;
  if (OnBgException) {
    try {
      OnBgException(this, std::move(error), canClose);
    } catch (...) {
    }
  }
  if (!canClose) return;
  try {
    Abort();
  } catch (...) {
  }
}

}  // namespace kesto
