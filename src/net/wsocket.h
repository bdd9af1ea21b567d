#pragma once
// TWSocket: a non-blocking IPv4 socket whose outcomes arrive as events on the
// GUI thread. Operations return at once; readiness is watched by the Qt event
// loop and turned into the classic notifications (connect complete, readable,
// writable, peer closed), dispatched one at a time. Errors carry Windows
// Sockets numbers (see socket_errors.h) and reach the owner through OnError.
//
// StartTls() turns a connected stream into a TLS client session (see
// wsocket_tls.cpp): from then on Send encrypts, Receive hands out decrypted
// data, and OnTlsDone reports the finished handshake; a failed handshake is
// reported through OnError with the reason, and the connection is dropped.
//
// A handler may call back into the socket (Send from OnSessionConnected, Close
// from OnDataAvailable). It must not delete the socket: ReleaseLater() defers
// that until the current dispatch has returned.
#include <netinet/in.h>
#include <sys/socket.h>

#include <QObject>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/host_lookup.h"
#include "net/socket_buffer.h"
#include "net/tls_channel.h"

class QSocketNotifier;

namespace kesto {

enum TSocketState { wsInvalidState, wsOpened, wsBound, wsConnecting, wsConnected, wsAccepting, wsListening, wsClosed };

enum TSocketOption : unsigned { wsoNoReceiveLoop = 1u << 0, wsoTcpNoDelay = 1u << 1 };

enum TSocketLingerOnOff { wsLingerOff, wsLingerOn, wsLingerNoSet };

const char* SocketStateName(TSocketState state);

class TWSocket : public QObject {
  Q_OBJECT

 public:
  using TNotifyEvent = std::function<void(TWSocket* sender)>;
  using TSessionEvent = std::function<void(TWSocket* sender, int error)>;
  using TChangeStateEvent = std::function<void(TWSocket* sender, TSocketState oldState, TSocketState newState)>;
  using TBgExceptionEvent = std::function<void(TWSocket* sender, std::exception_ptr error, bool& canClose)>;

  // The send queue's chunk size: one TCP segment on an Ethernet link.
  static constexpr int kChunkSize = 1460;
  // Reads handed to OnDataAvailable per readiness notification at most; more
  // pending data waits for the next pass of the event loop, so a peer that
  // floods the socket cannot starve the GUI.
  static constexpr int kMaxReceivePasses = 64;

  explicit TWSocket(QObject* parent = nullptr);
  ~TWSocket() override;
  TWSocket(const TWSocket&) = delete;
  TWSocket& operator=(const TWSocket&) = delete;

  // Properties. Addr, Port and Proto may change only while closed.
  const std::string& Addr() const { return addr_; }
  void SetAddr(const std::string& addr);
  const std::string& Port() const { return port_; }
  void SetPort(const std::string& port);
  const std::string& Proto() const { return proto_; }
  void SetProto(const std::string& proto);
  const std::string& LocalAddr() const { return localAddr_; }
  void SetLocalAddr(const std::string& addr);
  const std::string& LocalPort() const { return localPort_; }
  void SetLocalPort(const std::string& port);
  TSocketState State() const { return state_; }
  int LastError() const { return lastError_; }
  const std::string& DnsResult() const { return dnsResult_; }
  const std::vector<std::string>& DnsResultList() const { return dnsResultList_; }
  // Why the last lookup failed, in the resolver's words ("Name or service not
  // known"); empty after a lookup that found the host.
  const std::string& DnsErrorText() const { return dnsErrorText_; }
  std::int64_t ReadCount() const { return readCount_; }
  unsigned ComponentOptions() const { return options_; }
  void SetComponentOptions(unsigned options) { options_ = options; }
  TSocketLingerOnOff LingerOnOff() const { return lingerOnOff_; }
  void SetLingerOnOff(TSocketLingerOnOff value) { lingerOnOff_ = value; }
  int LingerTimeout() const { return lingerTimeout_; }
  void SetLingerTimeout(int seconds) { lingerTimeout_ = seconds; }
  // The platform handle, -1 when there is none.
  int HSocket() const { return fd_; }
  // The text of the last reported error (OnError itself carries none).
  const std::string& LastErrorMessage() const { return lastMessage_; }
  // The remote end resolved by the last Connect (network byte order).
  in_addr_t RemoteAddress() const { return remoteAddr_; }
  std::uint16_t RemotePort() const { return remotePort_; }

  // Operations.
  void Connect();
  int Send(const void* data, int len);
  int SendText(const std::string& text);
  int Receive(void* buffer, int size);
  int ReceiveFrom(void* buffer, int size, sockaddr_in& from, socklen_t& fromLength);
  void DnsLookup(const std::string& host);
  void Close();
  void Abort();
  // Starts a TLS handshake on the connected stream; the server's certificate
  // must name `peerName` (a host name or an IP address).
  void StartTls(const std::string& peerName);
  bool TlsActive() const { return tls_ != nullptr; }
  bool TlsEstablished() const;
  // Why the last TLS session failed, the reason alone, and whether the
  // server's certificate was what failed; empty and false after a success.
  const std::string& TlsFailureReason() const { return tlsFailureReason_; }
  bool TlsCertificateRejected() const { return tlsCertificateRejected_; }
  // Deletes the socket once the event loop regains control; safe from inside
  // any of the socket's own events.
  void ReleaseLater();

  // Events (raised only when assigned).
  TSessionEvent OnSessionConnected;
  TSessionEvent OnDataAvailable;
  TNotifyEvent OnError;
  TSessionEvent OnDnsLookupDone;
  TSessionEvent OnSessionClosed;
  TSessionEvent OnDataSent;
  TSessionEvent OnTlsDone;
  TChangeStateEvent OnChangeState;
  TBgExceptionEvent OnBgException;

 private:
  enum class Notice { ConnectDone, Readable, Writable, PeerClosed };

  bool IsTcp() const { return protoNumber_ == IPPROTO_TCP; }
  void ReportError(const std::string& message);
  // `systemErrno`, when known, gives the words; else the number's own.
  void SocketError(const std::string& operation, int code, int systemErrno = 0);
  void ChangeState(TSocketState next);
  void ResetSettings();
  void InternalClose(bool graceful, int error);
  void CloseHandle();
  void CancelDnsLookup();
  void DnsLookupCompleted(std::uint64_t handle, const HostLookupResult& result);
  bool ResolveAll();
  void ConnectUdp();
  void ConnectTcp();
  bool SetOption(int level, int name, const void* value, socklen_t size, const char* what);
  void WatchHandle();
  void WantWrite(bool on);
  void OnReadReady(std::uint64_t handle);
  void OnWriteReady(std::uint64_t handle);
  void Dispatch(std::uint64_t handle, Notice notice, int error);
  void DispatchNotice(Notice notice, int error);
  void ReceiveLoop(int error);
  void TryToSend();
  int QueueRaw(const char* data, int len);
  void TlsReceiveLoop(int error);
  void FlushTls();
  void TlsFailed(const std::string& message);
  bool QueueEmpty() const;
  void PostWritable();
  void HandleBackgroundException(std::exception_ptr error);
  void TriggerSession(const TSessionEvent& event, int error);

  std::string addr_;
  std::string port_;
  std::string proto_ = "tcp";
  std::string localAddr_ = "0.0.0.0";
  std::string localPort_ = "0";
  bool addrAssigned_ = false;
  bool portAssigned_ = false;
  bool addrResolved_ = false;
  bool portResolved_ = false;
  bool protoResolved_ = false;
  bool localPortResolved_ = false;
  int protoNumber_ = IPPROTO_TCP;
  in_addr_t remoteAddr_ = 0;
  std::uint16_t remotePort_ = 0;
  std::uint16_t localPortNumber_ = 0;

  TSocketState state_ = wsClosed;
  int lastError_ = 0;
  std::string lastMessage_;
  std::string dnsResult_;
  std::string dnsErrorText_;
  std::vector<std::string> dnsResultList_;
  std::int64_t readCount_ = 0;
  unsigned options_ = 0;
  TSocketLingerOnOff lingerOnOff_ = wsLingerOn;
  int lingerTimeout_ = 0;

  int fd_ = -1;
  std::uint64_t handle_ = 0;  // identifies the current handle; fd numbers get reused
  QSocketNotifier* readNotifier_ = nullptr;
  QSocketNotifier* writeNotifier_ = nullptr;
  std::deque<TBuffer> queue_;
  bool allSent_ = true;
  bool closeEventRaised_ = false;
  bool destroying_ = false;
  std::uint64_t pendingLookup_ = 0;
  std::unique_ptr<TlsChannel> tls_;
  std::string tlsPlain_;  // decrypted, not yet received
  std::string tlsFailureReason_;
  bool tlsCertificateRejected_ = false;
};

}  // namespace kesto
