#pragma once
// The client side of one TLS session, kept apart from the socket: the bytes
// from the network are fed in, the bytes for the network are taken out, and
// in between OpenSSL runs on memory buffers, so the session never blocks and
// follows the socket's own readiness notifications.
//
// The server's certificate is checked against the system's trust store
// (SSL_CERT_FILE and SSL_CERT_DIR move it, as OpenSSL defines them) and
// against the host name or IP address the user gave; a failing check ends
// the handshake before any application data is exchanged.
#include <cstddef>
#include <string>

struct ssl_ctx_st;
struct ssl_st;

namespace kesto {

class TlsChannel {
 public:
  enum class Status { InProgress, Done, Failed };

  // `peerName` is what the certificate must name: a host name (also sent as
  // SNI) or a dotted IPv4 / IPv6 address.
  explicit TlsChannel(const std::string& peerName);
  ~TlsChannel();
  TlsChannel(const TlsChannel&) = delete;
  TlsChannel& operator=(const TlsChannel&) = delete;

  // Bytes read from the network.
  void Feed(const char* data, std::size_t length);
  // Moves the handshake on as far as the bytes fed so far allow.
  Status Handshake();
  bool Established() const { return established_; }
  // Encrypts application data (only once established); false on failure.
  bool Write(const char* data, std::size_t length);
  // Appends every byte of application data decrypted so far to `plain`;
  // false on failure. A close announced by the server is no failure.
  bool Read(std::string& plain);
  // The encrypted bytes waiting for the network.
  std::string TakeOutput();
  // Why the session failed, in plain words naming the peer.
  const std::string& Error() const { return error_; }
  // The reason alone, without the sentence around it ("unable to get local
  // issuer certificate"), and whether it was the certificate check that failed.
  const std::string& Reason() const { return reason_; }
  bool CertificateRejected() const { return certificateRejected_; }

 private:
  bool Fail(const std::string& what, int result);

  std::string peerName_;
  ssl_ctx_st* context_ = nullptr;
  ssl_st* ssl_ = nullptr;
  bool established_ = false;
  std::string error_;
  std::string reason_;
  bool certificateRejected_ = false;
};

}  // namespace kesto
