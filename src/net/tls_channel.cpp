/*
 * Runs an OpenSSL client session over two memory BIOs. Feed writes network bytes into the read
 * BIO, and Handshake, Read and Write drive the SSL object. TakeOutput drains whatever the session
 * has queued in the write BIO, for the caller to send. The constructor and Fail keep only the
 * first error; once error_ is set, Handshake returns Failed, Write returns false and Read returns
 * false. The usual order is: Feed, call Handshake until it returns Done, call TakeOutput after
 * each step, and then Write or Read.
 */
#include "net/tls_channel.h"

#include <arpa/inet.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

namespace kesto {

namespace {

bool IsIpAddress(const std::string& name) {
  unsigned char buffer[16];
  return ::inet_pton(AF_INET, name.c_str(), buffer) == 1 || ::inet_pton(AF_INET6, name.c_str(), buffer) == 1;
}

// The oldest OpenSSL error of this thread as text, and the queue emptied.
std::string OpenSslErrorText() {
  const unsigned long code = ERR_get_error();
  // Only the first code is kept. Clearing the queue stops later entries from leaking into the
  // message of the next call.
  ERR_clear_error();
  if (code == 0) return {};
  char text[256];
  ERR_error_string_n(code, text, sizeof text);
  return text;
}

}  // namespace

TlsChannel::TlsChannel(const std::string& peerName) : peerName_(peerName) {
  // OpenSSL initialises itself on this first use, so a gadget that never
  // checks mail over TLS never pays for it.
  ERR_clear_error();
  context_ = SSL_CTX_new(TLS_client_method());
  if (context_ == nullptr) {
    // A result of 0 means only an OpenSSL queue entry, if there is one, is added to the message.
    Fail("cannot set up TLS", 0);
    return;
  }
  SSL_CTX_set_min_proto_version(context_, TLS1_2_VERSION);
  SSL_CTX_set_verify(context_, SSL_VERIFY_PEER, nullptr);
  if (SSL_CTX_set_default_verify_paths(context_) != 1) {
    Fail("cannot read the system's trusted certificates", 0);
    return;
  }
  ssl_ = SSL_new(context_);
  if (ssl_ == nullptr) {
    Fail("cannot set up TLS", 0);
    return;
  }
  BIO* fromNetwork = BIO_new(BIO_s_mem());
  BIO* toNetwork = BIO_new(BIO_s_mem());
  if (fromNetwork == nullptr || toNetwork == nullptr) {
    BIO_free(fromNetwork);
    BIO_free(toNetwork);
    Fail("cannot set up TLS", 0);
    return;
  }
  // ssl_ takes over both BIOs and frees them with itself. Feed writes to the read side, and
  // TakeOutput drains the write side.
  SSL_set_bio(ssl_, fromNetwork, toNetwork);
  SSL_set_connect_state(ssl_);
  bool named = false;
  if (IsIpAddress(peerName_)) {
    // An address is checked against the certificate's IP entries; SNI
    // carries names only.
    named = X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl_), peerName_.c_str()) == 1;
  } else {
    named = SSL_set1_host(ssl_, peerName_.c_str()) == 1 && SSL_set_tlsext_host_name(ssl_, peerName_.c_str()) == 1;
  }
  // After this, ssl_ still exists, but error_ is set, so Handshake fails at once.
  if (!named) Fail("cannot check the certificate against the name " + peerName_, 0);
}

TlsChannel::~TlsChannel() {
  SSL_free(ssl_);  // frees both memory buffers with it
  SSL_CTX_free(context_);
}

bool TlsChannel::Fail(const std::string& what, int result) {
  std::string message = what;
  std::string detail = OpenSslErrorText();
  // Even with an empty queue, a syscall or protocol failure still gets a reason. For example,
  // Fail("X", SSL_ERROR_SSL) with nothing queued gives "X: the server broke off the protocol".
  if (detail.empty() && (result == SSL_ERROR_SYSCALL || result == SSL_ERROR_SSL))
    detail = "the server broke off the protocol";
  if (!detail.empty()) message += ": " + detail;
  // Only the first failure is recorded, so the root cause is not overwritten by errors that follow
  // from it.
  if (error_.empty()) {
    error_ = message;
    reason_ = detail.empty() ? what : detail;
  }
  return false;
}

void TlsChannel::Feed(const char* data, std::size_t length) {
  if (ssl_ == nullptr || length == 0) return;
  BIO_write(SSL_get_rbio(ssl_), data, static_cast<int>(length));
}

TlsChannel::Status TlsChannel::Handshake() {
  if (!error_.empty() || ssl_ == nullptr) return Status::Failed;
  if (established_) return Status::Done;
  ERR_clear_error();
  const int result = SSL_do_handshake(ssl_);
  if (result == 1) {
    established_ = true;
    return Status::Done;
  }
  const int reason = SSL_get_error(ssl_, result);
  // Wanting to read means more bytes must be fed in. Wanting to write means output is waiting for
  // TakeOutput.
  if (reason == SSL_ERROR_WANT_READ || reason == SSL_ERROR_WANT_WRITE) return Status::InProgress;
  // A rejected certificate also shows up as an SSL error, so the verify result is checked first.
  // This reports the certificate and its reason instead of a generic handshake failure.
  const long verify = SSL_get_verify_result(ssl_);
  if (verify != X509_V_OK) {
    ERR_clear_error();
    reason_ = X509_verify_cert_error_string(verify);
    error_ = "The certificate of " + peerName_ + " is not accepted: " + reason_;
    certificateRejected_ = true;
    return Status::Failed;
  }
  Fail("The TLS handshake with " + peerName_ + " failed", reason);
  return Status::Failed;
}

bool TlsChannel::Write(const char* data, std::size_t length) {
  if (!established_ || !error_.empty()) return Fail("No TLS session with " + peerName_ + " to send on", 0);
  if (length == 0) return true;
  ERR_clear_error();
  // A memory buffer takes everything at once, so a write is never partial.
  const int written = SSL_write(ssl_, data, static_cast<int>(length));
  if (written <= 0) return Fail("Cannot send to " + peerName_ + " over TLS", SSL_get_error(ssl_, written));
  return true;
}

bool TlsChannel::Read(std::string& plain) {
  // Before the session is established, the call reads nothing and is no failure. After a failure,
  // it returns false.
  if (!established_ || !error_.empty()) return error_.empty();
  char buffer[4096];
  for (;;) {
    ERR_clear_error();
    const int n = SSL_read(ssl_, buffer, sizeof buffer);
    if (n > 0) {
      plain.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    const int reason = SSL_get_error(ssl_, n);
    // ZERO_RETURN is the server's announced close: the bytes gathered so far stay in plain, and
    // the call returns true.
    if (reason == SSL_ERROR_WANT_READ || reason == SSL_ERROR_WANT_WRITE || reason == SSL_ERROR_ZERO_RETURN) {
      return true;
    }
    return Fail("Cannot read from " + peerName_ + " over TLS", reason);
  }
}

std::string TlsChannel::TakeOutput() {
  std::string bytes;
  if (ssl_ == nullptr) return bytes;
  BIO* toNetwork = SSL_get_wbio(ssl_);
  char buffer[4096];
  int n = 0;
  while ((n = BIO_read(toNetwork, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<std::size_t>(n));
  return bytes;
}

}  // namespace kesto
