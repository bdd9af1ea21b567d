// Properties, Connect and Send/Receive of TWSocket. Host lookups live in
// wsocket_lookup.cpp, closing in wsocket_close.cpp and readiness dispatch in
// wsocket_dispatch.cpp.
#include "net/wsocket.h"

#include <arpa/inet.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "net/socket_errors.h"
#include "net/socket_exception.h"
#include "net/socket_resolve.h"

namespace kesto {

namespace {

// Strips surrounding whitespace: "  80 " gives "80". For an all-blank string, first is end() and
// last is begin(), so the result is empty.
std::string Trimmed(const std::string& text) {
  const auto notBlank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) == 0; };
  const auto first = std::find_if(text.begin(), text.end(), notBlank);
  const auto last = std::find_if(text.rbegin(), text.rend(), notBlank).base();
  return first < last ? std::string(first, last) : std::string();
}

// Counts up from 1 for each new handle, so 0 never names a live one; Dispatch treats 0 as no
// handle.
std::uint64_t NextHandle() {
  static std::uint64_t last = 0;
  return ++last;
}

}  // namespace

const char* SocketStateName(TSocketState state) {
  static const char* const kNames[] = {"wsInvalidState", "wsOpened",    "wsBound",     "wsConnecting",
                                       "wsConnected",    "wsAccepting", "wsListening", "wsClosed"};
  return kNames[state];
}

// The queue holds one empty chunk from the start, because QueueRaw writes into queue_.back() and
// needs it to exist.
TWSocket::TWSocket(QObject* parent) : QObject(parent) { queue_.emplace_back(kChunkSize); }

// Set first so that cancelling the lookup and closing raise neither OnDnsLookupDone nor
// OnSessionClosed during destruction.
TWSocket::~TWSocket() {
  destroying_ = true;
  CancelDnsLookup();
  if (fd_ >= 0) InternalClose(true, 0);
}

// ---- properties ----------------------------------------------------------

void TWSocket::SetAddr(const std::string& addr) {
  const std::string value = Trimmed(addr);
  // ResetSettings clears addrAssigned_ after each close, so setting the same address again then
  // reassigns it. Only an unchanged value on an assigned address returns early, and it does so
  // even while open.
  if (addrAssigned_ && value == addr_) return;
  if (state_ != wsClosed) {
    ReportError("Cannot change Addr if not closed");
    return;
  }
  addr_ = value;
  // A blank address stays unassigned, so Connect refuses with "No IP Address Specified".
  addrAssigned_ = !value.empty();
  addrResolved_ = false;
}

void TWSocket::SetPort(const std::string& port) {
  const std::string value = Trimmed(port);
  if (portAssigned_ && value == port_) return;
  if (state_ != wsClosed) {
    ReportError("Cannot change Port if not closed");
    return;
  }
  port_ = value;
  portAssigned_ = !value.empty();
  portResolved_ = false;
}

void TWSocket::SetProto(const std::string& proto) {
  const std::string value = Trimmed(proto);
  if (value == proto_) return;
  if (state_ != wsClosed) {
    ReportError("Cannot change Proto if not closed");
    return;
  }
  proto_ = value;
  protoResolved_ = false;
  // The remote port is looked up under the protocol's name ("udp" or "tcp" in ResolveAll), so a
  // new protocol invalidates it.
  portResolved_ = false;
}

void TWSocket::SetLocalAddr(const std::string& addr) {
  const std::string value = Trimmed(addr);
  localAddr_ = value.empty() ? "0.0.0.0" : value;
}

void TWSocket::SetLocalPort(const std::string& port) {
  localPort_ = Trimmed(port);
  localPortResolved_ = false;
}

// ---- error reporting -----------------------------------------------------

void TWSocket::ReportError(const std::string& message) {
  lastMessage_ = message;
  // With no OnError handler the error becomes an ESocketException, so a caller's return after
  // ReportError runs only when a handler is assigned.
  if (OnError) {
    OnError(this);
    return;
  }
  throw ESocketException(message);
}

void TWSocket::SocketError(const std::string& operation, int code, int systemErrno) {
  // A reset or not-connected code also ends the session: the handle is dropped, OnSessionClosed is
  // raised once per session and the state becomes wsClosed. Unlike InternalClose, the settings are
  // not reset.
  if (code == wsa::kConnectionReset || code == wsa::kNotConnected) {
    const bool wasOpen = state_ != wsClosed;
    CloseHandle();
    if (wasOpen && !closeEventRaised_) {
      closeEventRaised_ = true;
      TriggerSession(OnSessionClosed, code);
    }
    ChangeState(wsClosed);
  }
  lastError_ = code;
  // The number stays inside the program; the words are the system's own.
  ReportError(operation + ": " + (systemErrno != 0 ? SystemErrorText(systemErrno) : ErrorDesc(code)));
}

void TWSocket::ChangeState(TSocketState next) {
  const TSocketState old = state_;
  state_ = next;
  if (old != next && OnChangeState) OnChangeState(this, old, next);
}

void TWSocket::TriggerSession(const TSessionEvent& event, int error) {
  if (event) event(this, error);
}

// ---- connecting ----------------------------------------------------------

bool TWSocket::ResolveAll() {
  // Each part is resolved once and cached by its flag until a setter or ResetSettings clears it.
  // The protocol goes first because the port lookups use its name.
  try {
    if (!protoResolved_) {
      protoNumber_ = WSocketResolveProto(proto_);
      protoResolved_ = true;
    }
    const std::string protoName = protoNumber_ == IPPROTO_UDP ? "udp" : "tcp";
    if (!portResolved_) {
      remotePort_ = WSocketResolvePort(port_, protoName);
      portResolved_ = true;
    }
    if (!localPortResolved_) {
      localPortNumber_ = WSocketResolvePort(localPort_, protoName);
      localPortResolved_ = true;
    }
    if (!addrResolved_) {
      remoteAddr_ = WSocketResolveHost(addr_);
      addrResolved_ = true;
    }
  } catch (const ESocketException& error) {
    // A resolver failure is reported with a "connect:" prefix; without OnError this throws again.
    ReportError(std::string("connect: ") + error.what());
    return false;
  }
  return true;
}

void TWSocket::Connect() {
  // Reconnecting is allowed once the socket is closed. The checks run in this order, so a socket
  // missing both port and address reports the port.
  if (fd_ >= 0 && state_ != wsClosed) {
    ReportError("Connect: Socket already in use");
    return;
  }
  if (!portAssigned_) {
    ReportError("Connect: No Port Specified");
    return;
  }
  if (!addrAssigned_) {
    ReportError("Connect: No IP Address Specified");
    return;
  }
  if (proto_.empty()) {
    ReportError("Connect: No Protocol Specified");
    return;
  }
  if (!ResolveAll()) return;

  // TCP maps to a stream, UDP to datagrams and anything else to a raw socket; SOCK_NONBLOCK makes
  // connect return at once.
  const int type = protoNumber_ == IPPROTO_TCP ? SOCK_STREAM : protoNumber_ == IPPROTO_UDP ? SOCK_DGRAM : SOCK_RAW;
  fd_ = ::socket(AF_INET, type | SOCK_NONBLOCK | SOCK_CLOEXEC, protoNumber_);
  if (fd_ < 0) {
    const int systemErrno = errno;
    SocketError("Connect (socket)", SocketErrorFromErrno(systemErrno), systemErrno);
    return;
  }
  // The socket gets a fresh number before WatchHandle captures it, so notices left over from an
  // earlier descriptor with the same fd number are dropped.
  handle_ = NextHandle();
  closeEventRaised_ = false;
  allSent_ = true;
  ChangeState(wsOpened);
  if (protoNumber_ == IPPROTO_UDP) {
    ConnectUdp();
  } else {
    ConnectTcp();
  }
}

bool TWSocket::SetOption(int level, int name, const void* value, socklen_t size, const char* what) {
  if (::setsockopt(fd_, level, name, value, size) == 0) return true;
  const int systemErrno = errno;
  SocketError(what, SocketErrorFromErrno(systemErrno), systemErrno);
  return false;
}

void TWSocket::ConnectUdp() {
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_port = localPortNumber_;
  if (!ParseDotted(localAddr_, local.sin_addr.s_addr)) local.sin_addr.s_addr = INADDR_ANY;
  // UDP always binds, even to port 0, so that getsockname reveals the port the system chose; that
  // port is written back to LocalPort as decimal text.
  if (::bind(fd_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
    const int systemErrno = errno;
    lastError_ = SocketErrorFromErrno(systemErrno);
    ReportError("bind: " + SystemErrorText(systemErrno));
    return;
  }
  socklen_t length = sizeof local;
  if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&local), &length) != 0) {
    const int systemErrno = errno;
    lastError_ = SocketErrorFromErrno(systemErrno);
    ReportError("getsockname: " + SystemErrorText(systemErrno));
    return;
  }
  localPort_ = std::to_string(ntohs(local.sin_port));
  if (remoteAddr_ == INADDR_BROADCAST) {
    const int on = 1;
    if (!SetOption(SOL_SOCKET, SO_BROADCAST, &on, sizeof on, "setsockopt(SO_BROADCAST)")) return;
  }
  // UDP makes no connect() call: the socket is wsConnected at once, and TryToSend names the remote
  // in each sendto.
  WatchHandle();
  ChangeState(wsConnected);
  TriggerSession(OnSessionConnected, 0);
}

void TWSocket::ConnectTcp() {
  const int on = 1;
  if (!SetOption(SOL_SOCKET, SO_REUSEADDR, &on, sizeof on, "setsockopt(SO_REUSEADDR)")) return;
  if ((options_ & wsoTcpNoDelay) != 0 &&
      !SetOption(IPPROTO_TCP, TCP_NODELAY, &on, sizeof on, "setsockopt(IPPROTO_TCP, TCP_NODELAY)")) {
    return;
  }
  if (lingerOnOff_ != wsLingerNoSet) {
    linger value{};
    value.l_onoff = lingerOnOff_ == wsLingerOn ? 1 : 0;
    value.l_linger = lingerTimeout_;
    if (!SetOption(SOL_SOCKET, SO_LINGER, &value, sizeof value, "setsockopt(SO_LINGER)")) return;
  }
  if (!SetOption(SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on, "setsockopt(SO_KEEPALIVE)")) return;
  // Binding is skipped when neither a local port nor a local address was given.
  if (localPortNumber_ != 0 || localAddr_ != "0.0.0.0") {
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = localPortNumber_;
    if (!ParseDotted(localAddr_, local.sin_addr.s_addr)) local.sin_addr.s_addr = INADDR_ANY;
    if (::bind(fd_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
      const int systemErrno = errno;
      lastError_ = SocketErrorFromErrno(systemErrno);
      ReportError("bind: " + SystemErrorText(systemErrno));
      return;
    }
  }
  // The handle is watched before connect, but for TCP the read side stays off until the outcome is
  // known.
  WatchHandle();
  sockaddr_in remote{};
  remote.sin_family = AF_INET;
  remote.sin_port = remotePort_;
  remote.sin_addr.s_addr = remoteAddr_;
  if (::connect(fd_, reinterpret_cast<const sockaddr*>(&remote), sizeof remote) != 0 && errno != EINPROGRESS) {
    const int systemErrno = errno;
    const int code = SocketErrorFromErrno(systemErrno);
    lastError_ = code;
    SocketError("Connect", code, systemErrno);
    return;
  }
  // The outcome is reported once the handle turns writable.
  ChangeState(wsConnecting);
  // OnWriteReady, seeing wsConnecting, reads SO_ERROR and dispatches ConnectDone.
  WantWrite(true);
}

// ---- data ------------------------------------------------------------------

int TWSocket::Send(const void* data, int len) {
  // Sending before wsConnected, during wsConnecting too, goes through SocketError with
  // kNotConnected, which closes the handle and raises OnSessionClosed.
  if (state_ != wsConnected) {
    SocketError("Send", wsa::kNotConnected);
    return -1;
  }
  if (len <= 0) return 0;
  if (tls_ != nullptr) {
    // The plaintext is encrypted and its records are queued by FlushTls. The plaintext length is
    // returned, not the number of bytes put on the wire.
    if (!tls_->Write(static_cast<const char*>(data), static_cast<std::size_t>(len))) {
      TlsFailed(tls_->Error());
      return -1;
    }
    FlushTls();
    return len;
  }
  return QueueRaw(static_cast<const char*>(data), len);
}

int TWSocket::QueueRaw(const char* bytes, int len) {
  if (len <= 0) return 0;
  int done = 0;
  // Every byte is stored before anything is sent. A Write that takes nothing means the last chunk
  // is full, so another chunk is appended and the write retried.
  while (done < len) {
    const int written = queue_.back().Write(bytes + done, len - done);
    if (written == 0) {
      queue_.emplace_back(kChunkSize);
      continue;
    }
    done += written;
  }
  allSent_ = false;
  TryToSend();
  // If everything left at once, OnDataSent is still raised, but from the event loop through a
  // queued notice rather than inside Send.
  if (QueueEmpty()) PostWritable();
  return len;
}

int TWSocket::SendText(const std::string& text) {
  if (text.empty()) return 0;
  return Send(text.data(), static_cast<int>(text.size()));
}

int TWSocket::Receive(void* buffer, int size) {
  // Receive only records failures in LastError; it never reports through OnError.
  if (fd_ < 0) {
    lastError_ = wsa::kNotSocket;
    return -1;
  }
  if (tls_ != nullptr) {
    // With TLS, data comes from the buffer that TlsReceiveLoop decrypted into, never from the
    // handle; an empty buffer reads as would-block.
    if (tlsPlain_.empty()) {
      lastError_ = wsa::kWouldBlock;
      return -1;
    }
    const std::size_t n = std::min(tlsPlain_.size(), static_cast<std::size_t>(std::max(size, 0)));
    tlsPlain_.copy(static_cast<char*>(buffer), n);
    tlsPlain_.erase(0, n);
    return static_cast<int>(n);
  }
  // A return of 0 means the peer ended the stream. Under TLS, TlsReceiveLoop counts the encrypted
  // bytes instead.
  const ssize_t n = ::recv(fd_, buffer, static_cast<std::size_t>(std::max(size, 0)), 0);
  if (n < 0) {
    lastError_ = SocketErrorFromErrno(errno);
    return -1;
  }
  readCount_ += n;
  return static_cast<int>(n);
}

int TWSocket::ReceiveFrom(void* buffer, int size, sockaddr_in& from, socklen_t& fromLength) {
  if (fd_ < 0) {
    lastError_ = wsa::kNotSocket;
    return -1;
  }
  // Clamping keeps recvfrom from writing past `from`; on return, fromLength holds the sender's
  // address length.
  fromLength = std::min<socklen_t>(fromLength, sizeof from);
  const ssize_t n = ::recvfrom(fd_, buffer, static_cast<std::size_t>(std::max(size, 0)), 0,
                               reinterpret_cast<sockaddr*>(&from), &fromLength);
  if (n < 0) {
    lastError_ = SocketErrorFromErrno(errno);
    return -1;
  }
  readCount_ += n;
  return static_cast<int>(n);
}

}  // namespace kesto
